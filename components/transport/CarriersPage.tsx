"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { BarChart3, Plus, RefreshCw, Tags, Trash2 } from "lucide-react";
import { DroppedFields, ListTable, wideColumn } from "@/components/ui/list-table";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { Pagination } from "@/components/ui/pagination";
import { SearchField } from "@/components/ui/search-field";
import { SideDrawer } from "@/components/ui/side-drawer";
import { startSave, useSaveAction } from "@/components/ui/use-save-action";
import { buttonClass, cellClass, DialogActions, EmptyRow, Field, inputClass, Options, PageHeader } from "@/components/purchases/page-parts";
import { carriersApi, type Carrier, type CarrierComparisonRow } from "@/lib/api/carriers";
import { useAuthStore } from "@/lib/auth/store";
import { distanceValue, percentText, rankText, rateTitle, rateTypeLabels, ratingText } from "@/lib/transport/carriers";
import { invalidateKeys, removeAfterConfirm, useSearchedList } from "./parts";
import { ReadFailure, ReadFailureRow, failedRead } from "@/components/ui/read-gate";

const emptyCarrier = { name: "", cui: "", rating: "", contact_name: "", phone: "", email: "" };

function NewCarrierDialog({ onClose }: { onClose: () => void }) {
  const queryClient = useQueryClient();
  const [values, setValues] = useState(emptyCarrier);
  const { saving, runSave } = useSaveAction();
  const set = (key: keyof typeof emptyCarrier, value: string) => setValues((v) => ({ ...v, [key]: value }));
  const save = () =>
    runSave(async (done) => {
      await carriersApi.create({
        name: values.name,
        cui: values.cui,
        contact_name: values.contact_name,
        phone: values.phone,
        email: values.email,
        rating: values.rating === "" ? null : Number(values.rating),
      });
      done("Transportator adăugat.");
      await invalidateKeys(queryClient, ["carriers", "carriers-picker"]);
      onClose();
    }, "Eroare.", "transportatorul");
  const input = (key: keyof typeof emptyCarrier, label: string, extra: { type?: string; step?: string } = {}) => (
    <Field label={label}>
      <input className={inputClass} type={extra.type ?? "text"} step={extra.step} value={values[key]} onChange={(e) => set(key, e.target.value)} />
    </Field>
  );
  return (
    <PanelDialog
      open
      onClose={onClose}
      title="Transportator nou"
      footer={
        <DialogActions onCancel={onClose} onConfirm={() => void save()} disabled={!values.name.trim() || saving}>
          Salvează
        </DialogActions>
      }
    >
      <div className="grid gap-3 sm:grid-cols-2">
        {input("name", "Nume *")}
        {input("cui", "CUI")}
        {input("rating", "Rating (0-5)", { type: "number", step: "0.1" })}
        {input("contact_name", "Persoană contact")}
        {input("phone", "Telefon")}
        {input("email", "Email", { type: "email" })}
      </div>
    </PanelDialog>
  );
}

function RatesDrawer({ carrier, onClose }: { carrier: Carrier; onClose: () => void }) {
  const queryClient = useQueryClient();
  const rates = useQuery({ queryKey: ["carrier-rates", carrier.id], queryFn: () => carriersApi.rates(carrier.id) });
  const [name, setName] = useState("");
  const [type, setType] = useState("per_km");
  const [amount, setAmount] = useState("");
  const { saving, runSave } = useSaveAction();
  const reload = () => invalidateKeys(queryClient, ["carrier-rates"]);
  const add = () =>
    runSave(async (done) => {
      await carriersApi.addRate(carrier.id, { name, rate_type: type, amount: Number(amount) });
      done("Tarif adăugat.");
      setName("");
      setType("per_km");
      setAmount("");
      await reload();
    }, "Eroare.");
  const remove = async (rateId: number) => {
    const outcome = startSave();
    try {
      await carriersApi.deleteRate(rateId);
      outcome.settle();
      await reload();
    } catch {
      // The rate stays listed; nothing else to tell.
    }
  };
  return (
    <SideDrawer open onClose={onClose} title={`Tarife · ${carrier.name}`} description="Tarife negociate, folosite la comparare." reads={[rates]}>
      <div className="flex flex-wrap items-end gap-2">
        <input className={`${inputClass} flex-1`} placeholder="Denumire" aria-label="Denumire" value={name} onChange={(e) => setName(e.target.value)} />
        <select className={`${inputClass} w-28`} aria-label="Tip tarif" value={type} onChange={(e) => setType(e.target.value)}>
          <Options labels={rateTypeLabels} />
        </select>
        <input className={`${inputClass} w-24`} type="number" placeholder="Sumă" aria-label="Sumă" value={amount} onChange={(e) => setAmount(e.target.value)} />
        <button type="button" className={buttonClass.primary} aria-label="Adaugă tarif" disabled={!Number(amount) || saving} onClick={() => void add()}>
          +
        </button>
      </div>
      <ul className="mt-4 divide-y divide-slate-100 text-sm">
        {rates.data && rates.data.length === 0 ? <li className="py-3 text-slate-500">Niciun tarif.</li> : null}
        {rates.data?.map((rate) => (
          <li key={rate.id} className="flex items-center justify-between gap-2 py-2" data-testid="carrier-rate">
            <span>{rateTitle(rate)}</span>
            <span className="flex items-center gap-2">
              {rate.amount} {rate.currency}
              <button type="button" className={buttonClass.danger} aria-label={`Șterge tariful ${rateTitle(rate)}`} onClick={() => void remove(rate.id)}>
                <Trash2 className="h-4 w-4" aria-hidden />
              </button>
            </span>
          </li>
        ))}
      </ul>
    </SideDrawer>
  );
}

function StatsDialog({ carrier, onClose }: { carrier: Carrier; onClose: () => void }) {
  const stats = useQuery({ queryKey: ["carrier-stats", carrier.id], queryFn: () => carriersApi.stats(carrier.id) });
  const s = stats.data;
  return (
    <PanelDialog open onClose={onClose} title={`Performanță · ${carrier.name}`} reads={[stats]}>
      {() =>
        s ? (
          <dl className="grid grid-cols-2 gap-3 text-sm">
            {(
              [
                ["Curse", String(s.trips_total)],
                ["Livrate", String(s.trips_delivered)],
                ["On-time", percentText(s.on_time_pct)],
                ["Cost total", `${s.total_cost} ${s.currency}`],
              ] as const
            ).map(([label, value]) => (
              <div key={label} className="rounded-lg border border-slate-200 p-3">
                <dt className="text-xs text-slate-500">{label}</dt>
                <dd className="font-semibold">{value}</dd>
              </div>
            ))}
          </dl>
        ) : null
      }
    </PanelDialog>
  );
}

function Comparison() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [distance, setDistance] = useState("500");
  // The distance last asked for: the comparison is a read, so its failure shows here with its retry.
  const [asked, setAsked] = useState<number | null>(null);
  const comparison = useQuery({
    queryKey: ["carrier-comparison", companyId, asked],
    queryFn: () => carriersApi.compare(asked ?? 0, 0),
    enabled: asked !== null,
  });
  const rows: CarrierComparisonRow[] | null = comparison.data ?? null;
  const compare = () => {
    const km = distanceValue(distance);
    if (km === asked) void comparison.refetch();
    else setAsked(km);
  };
  return (
    <section className="rounded-xl border border-slate-200 bg-white p-4">
      <h2 className="mb-2 text-sm font-semibold">Comparare tarife</h2>
      <div className="flex items-center gap-2 text-sm">
        <input className={`${inputClass} w-28`} type="number" aria-label="distanță km" placeholder="distanță km" value={distance} onChange={(e) => setDistance(e.target.value)} />
        <span>km</span>
        <button type="button" className={buttonClass.secondary} disabled={comparison.isFetching} onClick={compare}>
          Compară
        </button>
      </div>
      {comparison.isError ? <ReadFailure error={comparison.error} fallback="Eroare." onRetry={() => comparison.refetch()} className="mt-2" /> : null}
      {rows ? (
        rows.length === 0 ? (
          <p className="mt-2 text-sm text-slate-500">Niciun tarif definit. Adaugă tarife la transportatori.</p>
        ) : (
          <ul className="mt-2 space-y-1 text-sm">
            {rows.map((row, index) => (
              <li key={`${row.carrier_id}-${row.rate_name}-${index}`} className={`flex justify-between rounded px-2 py-1 ${index === 0 ? "bg-emerald-50 text-emerald-800" : ""}`} data-testid="comparison-row">
                <span>
                  {index === 0 ? "🥇 " : ""}
                  {row.carrier_name} ({row.rate_name})
                </span>
                <span>
                  {row.estimated_cost} {row.currency}
                </span>
              </li>
            ))}
          </ul>
        )
      ) : null}
    </section>
  );
}

function Performance() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const perf = useQuery({ queryKey: ["carrier-performance", companyId], queryFn: () => carriersApi.performance(), enabled: companyId !== null });
  const { saving, runSave } = useSaveAction();
  const recompute = () =>
    runSave(async (done) => {
      const answer = await carriersApi.recomputeKpi();
      done(`KPI recalculate pentru ${answer.carriers_updated} transportatori.`);
      await invalidateKeys(queryClient, ["carrier-performance"]);
    }, "Eroare.");
  return (
    <section className="rounded-xl border border-slate-200 bg-white p-4">
      <div className="mb-2 flex items-center justify-between gap-2">
        <h2 className="text-sm font-semibold">Performanță transportatori (clasament)</h2>
        <button type="button" className={buttonClass.small} disabled={saving} onClick={() => void recompute()}>
          <RefreshCw className={`h-3.5 w-3.5 ${saving ? "animate-spin" : ""}`} aria-hidden /> Recalculează KPI
        </button>
      </div>
      <ListTable headers={["#", "Transportator", "Rating", "Curse", "On-time", "POD", "Cost/km", "Incidente"]} wideHeaders={["Curse", "POD", "Incidente"]}>
        {failedRead(perf) ? (
          <ReadFailureRow span={8} read={perf} />
        ) : perf.data && perf.data.length === 0 ? (
          <EmptyRow span={8}>Niciun KPI încă. Apasă „Recalculează KPI&quot;.</EmptyRow>
        ) : (
          perf.data?.map((row, index) => (
            <tr key={row.carrier_id} data-testid="performance-row">
              <td className={cellClass}>{rankText(index)}</td>
              <td className={cellClass}>
                {row.carrier_name}
                <DroppedFields fields={[`${row.trips_completed} curse`, `POD ${percentText(row.pod_rate_pct)}`, `${row.incidents} incidente`]} />
              </td>
              <td className={cellClass}>{ratingText(row.rating)}</td>
              <td className={`${cellClass} ${wideColumn}`}>{row.trips_completed}</td>
              <td className={cellClass}>{percentText(row.on_time_pct)}</td>
              <td className={`${cellClass} ${wideColumn}`}>{percentText(row.pod_rate_pct)}</td>
              <td className={cellClass}>{row.avg_cost_per_km ?? "—"}</td>
              <td className={`${cellClass} ${wideColumn}`}>{row.incidents}</td>
            </tr>
          ))
        )}
      </ListTable>
    </section>
  );
}

export function CarriersPage() {
  const queryClient = useQueryClient();
  const [creating, setCreating] = useState(false);
  const [rates, setRates] = useState<Carrier | null>(null);
  const [stats, setStats] = useState<Carrier | null>(null);
  const { typed, setTyped, page, perPage, setPage, setPerPage, list } = useSearchedList("carriers", carriersApi.list);
  const rows = list.data?.items ?? [];

  const deactivate = (carrier: Carrier) =>
    removeAfterConfirm(queryClient, { question: `Dezactivezi „${carrier.name}"?`, danger: true, remove: () => carriersApi.remove(carrier.id), done: "Transportator dezactivat.", keys: ["carriers", "carriers-picker", "carrier-performance"] });

  return (
    <div className="space-y-4">
      <PageHeader title="Transportatori" subtitle="Subcontractanți, tarife negociate, comparare și performanță.">
        <SearchField value={typed} onChange={setTyped} placeholder="Caută nume, CUI, contact…" label="Caută transportatori" className="relative w-64" />
        <button type="button" className={buttonClass.primary} onClick={() => setCreating(true)}>
          <Plus className="h-4 w-4" aria-hidden /> Transportator nou
        </button>
      </PageHeader>
      <div className="grid gap-4 lg:grid-cols-2">
        <Comparison />
        <Performance />
      </div>
      <ListTable headers={["Nume", "CUI", "Contact", "Flotă", "Rating", "Acțiuni"]}>
        {failedRead(list) ? (
          <ReadFailureRow span={6} read={list} />
        ) : rows.length === 0 && !list.isFetching ? (
          <EmptyRow span={6}>Niciun transportator. Adaugă primul.</EmptyRow>
        ) : (
          rows.map((c) => (
            <tr key={c.id} data-testid="carrier-row">
              <td className={cellClass}>
                <div className="font-medium">{c.name}</div>
                <div className="text-xs text-slate-500 md:hidden">
                  CUI: {c.cui} · Flotă: {c.fleet_size ?? "—"}
                </div>
              </td>
              <td className={cellClass}>{c.cui}</td>
              <td className={cellClass}>{[c.contact_name, c.phone].filter(Boolean).join(" · ")}</td>
              <td className={cellClass}>{c.fleet_size ?? "—"}</td>
              <td className={cellClass}>{ratingText(c.rating)}</td>
              <td className={`${cellClass} whitespace-nowrap`}>
                <div className="flex justify-end gap-1">
                  <button type="button" className={buttonClass.small} onClick={() => setRates(c)}>
                    <Tags className="h-3.5 w-3.5" aria-hidden /> Tarife
                  </button>
                  <button type="button" className={buttonClass.small} onClick={() => setStats(c)}>
                    <BarChart3 className="h-3.5 w-3.5" aria-hidden /> Stats
                  </button>
                  <button type="button" className={buttonClass.danger} aria-label={`Dezactivează ${c.name}`} title="Dezactivează" onClick={() => void deactivate(c)}>
                    <Trash2 className="h-4 w-4" aria-hidden />
                  </button>
                </div>
              </td>
            </tr>
          ))
        )}
      </ListTable>
      <Pagination page={page} perPage={perPage} total={list.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />
      {creating ? <NewCarrierDialog onClose={() => setCreating(false)} /> : null}
      {rates ? <RatesDrawer carrier={rates} onClose={() => setRates(null)} /> : null}
      {stats ? <StatsDialog carrier={stats} onClose={() => setStats(null)} /> : null}
    </div>
  );
}
