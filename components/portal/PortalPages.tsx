"use client";

import Link from "next/link";
import { useQuery } from "@tanstack/react-query";
import { ListTable } from "@/components/ui/list-table";
import { ReadFailure, failedRead, gateReads } from "@/components/ui/read-gate";
import { portalApi, type PortalDashboard } from "@/lib/api/portal";
import { formatRoDate, formatRoDateTime } from "@/lib/invoices/display-dates";
import { money2 } from "@/lib/offers/offer-totals";
import { wholeRo } from "@/lib/opportunities/pipeline";
import { portalContractStatus, portalOfferStatus, portalPaymentMethod, portalPaymentStatus } from "@/lib/portal/portal-labels";
import { portalMeQuery } from "./PortalLayout";

interface PortalContract {
  id: number;
  number: string;
  kind?: string;
  parent_number?: string | null;
  name?: string | null;
  issue_date?: string | null;
  valid_until?: string | null;
  total_value?: string | number | null;
  currency?: string | null;
  status: string;
  client_portal_token?: string | null;
}
interface PortalOffer {
  id: number;
  number: string;
  issue_date?: string | null;
  valid_until?: string | null;
  total?: string | number | null;
  currency?: string | null;
  status: string;
}
interface PortalPayment {
  id: number;
  payment_date?: string | null;
  method?: string | null;
  reference?: string | null;
  allocations?: { invoice_number: string }[];
  amount?: string | number | null;
  currency?: string | null;
  status?: string | null;
}

const count = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : Number(value ?? 0) || 0);

function Title({ children }: { children: string }) {
  return <h1 className="mb-4 text-2xl font-semibold text-slate-900">{children}</h1>;
}

function Card({ title, value, note }: { title: string; value: string; note: string }) {
  return (
    <div className="rounded-xl border border-slate-200 bg-white p-4">
      <p className="text-xs font-medium text-slate-500">{title}</p>
      <p className="text-2xl font-semibold tabular-nums text-slate-900">{value}</p>
      <p className="text-xs text-slate-500">{note}</p>
    </div>
  );
}

export function PortalDashboardPage() {
  const me = useQuery(portalMeQuery);
  const dashboard = useQuery({ queryKey: ["portal-dashboard"], queryFn: () => portalApi.dashboard(), staleTime: 60_000 });
  // The counts and sums only once the service gave them: a failed read is never shown as zeros.
  const blocked = gateReads([dashboard]);
  const d: Partial<PortalDashboard> = dashboard.data ?? {};
  const links: [string, string, string][] = [
    ["/portal/facturi", "Facturile mele", `${count(d.invoices_count)} total, ${count(d.invoices_unpaid_count)} neplătite`],
    ["/portal/contracte", "Contracte", `${count(d.contracts_active_count)} active`],
    ["/portal/oferte", "Oferte", `${count(d.offers_open_count)} deschise`],
    ["/portal/plati", "Istoric plăți", "Toate plățile efectuate"],
    ["/portal/profil", "Profil", "Date contact și firmă"],
  ];
  return (
    <div className="space-y-5">
      <div>
        <h1 className="text-2xl font-semibold text-slate-900">Bine ai venit, {me.data?.name ?? "client"}</h1>
        <p className="text-sm text-slate-600">Privire de ansamblu pentru relația cu {me.data?.company?.name ?? ""}</p>
      </div>
      {/* The counters may all be zeros by right; a failed profile is said, not shown as "client". */}
      {failedRead(me) ? <ReadFailure error={me.error} onRetry={() => me.refetch()} /> : null}
      {blocked ?? (
        <>
          <div className="grid gap-3 sm:grid-cols-2 lg:grid-cols-4">
            <Card title="Facturi neplătite" value={String(count(d.invoices_unpaid_count))} note={`${money2(d.invoices_unpaid_total)} RON`} />
            <Card title="Total plătit" value={`${wholeRo(d.payments_total)} RON`} note="confirmat în sistem" />
            <Card title="Contracte active" value={String(count(d.contracts_active_count))} note="în vigoare" />
            <Card title="Oferte deschise" value={String(count(d.offers_open_count))} note="în așteptare răspuns" />
          </div>
          <div className="grid gap-3 sm:grid-cols-2 lg:grid-cols-3">
            {links.map(([href, title, note]) => (
              <Link key={href} href={href} className="rounded-xl border border-slate-200 bg-white p-4 hover:border-slate-400">
                <p className="font-medium text-slate-900">{title}</p>
                <p className="text-xs text-slate-500">{note}</p>
              </Link>
            ))}
          </div>
        </>
      )}
    </div>
  );
}

export function PortalContractsPage() {
  const list = useQuery({ queryKey: ["portal-contracts"], queryFn: () => portalApi.listContracts() as Promise<PortalContract[]> });
  const rows = Array.isArray(list.data) ? list.data : [];
  return (
    <div>
      <Title>Contractele mele</Title>
      {list.isError ? (
        <ReadFailure error={list.error} fallback="Eroare." onRetry={() => list.refetch()} />
      ) : list.isLoading ? (
        <p className="text-sm text-slate-500">Se încarcă…</p>
      ) : rows.length === 0 ? (
        <p className="text-sm text-slate-500">Niciun contract.</p>
      ) : (
        <ListTable headers={["Nr.", "Subiect", "Data", "Valabil până", "Valoare", "Status", ""]}>
          {rows.map((c) => (
            <tr key={c.id}>
              <td className="whitespace-nowrap px-3 py-2 font-medium">{c.number}</td>
              <td className="px-3 py-2">
                {c.kind === "addendum" ? <span className="block text-xs text-slate-500">Act adițional{c.parent_number ? ` la ${c.parent_number}` : ""}</span> : null}
                {c.name}
              </td>
              <td className="whitespace-nowrap px-3 py-2">{formatRoDate(c.issue_date)}</td>
              <td className="whitespace-nowrap px-3 py-2">{c.valid_until ? formatRoDate(c.valid_until) : "—"}</td>
              <td className="whitespace-nowrap px-3 py-2 tabular-nums">{money2(c.total_value, c.currency ?? "")}</td>
              <td className="px-3 py-2">{portalContractStatus(c.status)}</td>
              <td className="px-3 py-2">
                {c.client_portal_token ? (
                  <a href={`/c/${encodeURIComponent(c.client_portal_token)}`} target="_blank" rel="noopener noreferrer" className="text-sm font-medium text-indigo-700 hover:underline">
                    Deschide
                  </a>
                ) : null}
              </td>
            </tr>
          ))}
        </ListTable>
      )}
    </div>
  );
}

export function PortalOffersPage() {
  const list = useQuery({ queryKey: ["portal-offers"], queryFn: () => portalApi.listOffers() as Promise<PortalOffer[]> });
  const rows = Array.isArray(list.data) ? list.data : [];
  return (
    <div>
      <Title>Ofertele mele</Title>
      {list.isError ? (
        <ReadFailure error={list.error} fallback="Eroare." onRetry={() => list.refetch()} />
      ) : list.isLoading ? (
        <p className="text-sm text-slate-500">Se încarcă…</p>
      ) : rows.length === 0 ? (
        <p className="text-sm text-slate-500">Nicio ofertă.</p>
      ) : (
        <ListTable headers={["Nr.", "Data", "Valabil până", "Total", "Status"]}>
          {rows.map((o) => (
            <tr key={o.id}>
              <td className="whitespace-nowrap px-3 py-2 font-medium">{o.number}</td>
              <td className="whitespace-nowrap px-3 py-2">{formatRoDate(o.issue_date)}</td>
              <td className="whitespace-nowrap px-3 py-2">{o.valid_until ? formatRoDate(o.valid_until) : "—"}</td>
              <td className="whitespace-nowrap px-3 py-2 tabular-nums">{money2(o.total, o.currency ?? "")}</td>
              <td className="px-3 py-2">{portalOfferStatus(o.status)}</td>
            </tr>
          ))}
        </ListTable>
      )}
    </div>
  );
}

export function PortalPaymentsPage() {
  const list = useQuery({ queryKey: ["portal-payments"], queryFn: () => portalApi.listPayments() as Promise<PortalPayment[]> });
  const rows = Array.isArray(list.data) ? list.data : [];
  return (
    <div>
      <Title>Istoric plăți</Title>
      {list.isError ? (
        <ReadFailure error={list.error} fallback="Eroare." onRetry={() => list.refetch()} />
      ) : list.isLoading ? (
        <p className="text-sm text-slate-500">Se încarcă…</p>
      ) : rows.length === 0 ? (
        <p className="text-sm text-slate-500">Nicio plată încă.</p>
      ) : (
        <ListTable headers={["Data", "Metodă", "Referință", "Facturi", "Sumă", "Status"]}>
          {rows.map((p) => (
            <tr key={p.id}>
              <td className="whitespace-nowrap px-3 py-2">{formatRoDate(p.payment_date)}</td>
              <td className="px-3 py-2">{portalPaymentMethod(p.method)}</td>
              <td className="px-3 py-2">{p.reference || "—"}</td>
              <td className="px-3 py-2">{p.allocations?.length ? p.allocations.map((a) => a.invoice_number).join(", ") : "—"}</td>
              <td className="whitespace-nowrap px-3 py-2 tabular-nums">{money2(p.amount, p.currency ?? "")}</td>
              <td className="px-3 py-2">{portalPaymentStatus(p.status)}</td>
            </tr>
          ))}
        </ListTable>
      )}
    </div>
  );
}

export function PortalProfilePage() {
  const me = useQuery(portalMeQuery);
  if (me.isError)
    return (
      <div>
        <Title>Profil</Title>
        <ReadFailure error={me.error} fallback="Nu am putut încărca profilul." onRetry={() => me.refetch()} />
      </div>
    );
  if (!me.data)
    return (
      <div>
        <Title>Profil</Title>
        <p className="text-sm text-slate-500">Se încarcă…</p>
      </div>
    );
  const p = me.data;
  const address = [p.address, p.city, p.county].filter((v) => v && String(v).trim()).join(", ") || "—";
  const row = (label: string, value: string) => (
    <div className="grid grid-cols-[8rem_1fr] gap-2 py-1 text-sm">
      <dt className="text-slate-500">{label}</dt>
      <dd className="text-slate-900">{value}</dd>
    </div>
  );
  return (
    <div className="space-y-4">
      <Title>Profil</Title>
      <div className="grid gap-4 md:grid-cols-2">
        <section className="rounded-xl border border-slate-200 bg-white p-4">
          <h2 className="mb-2 text-sm font-semibold text-slate-800">Datele tale</h2>
          <dl>
            {row("Nume", p.name)}
            {row("Email", p.email ?? "—")}
            {row("Telefon", p.phone || "—")}
            {p.cui ? row("CUI", p.cui) : null}
            {row("Adresă", address)}
          </dl>
        </section>
        <section className="rounded-xl border border-slate-200 bg-white p-4">
          <h2 className="mb-2 text-sm font-semibold text-slate-800">Furnizor</h2>
          <dl>
            {row("Nume firmă", p.company?.name ?? "—")}
            {row("CUI", p.company?.cui || "—")}
          </dl>
          <p className="mt-2 text-xs text-slate-500">Pentru a actualiza datele tale, contactează furnizorul direct.</p>
        </section>
      </div>
      {p.portal_last_login_at ? <p className="text-xs text-slate-500">Ultima autentificare: {formatRoDateTime(p.portal_last_login_at)}</p> : null}
    </div>
  );
}
