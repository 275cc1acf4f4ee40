"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { CheckCircle2, Plus, Send, Trash2, Undo2, XCircle } from "lucide-react";
import { StatusBadge } from "@/components/invoices/StatusBadge";
import { ListTable } from "@/components/ui/list-table";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { useSaveAction, saveAndTell } from "@/components/ui/use-save-action";
import { buttonClass, cellClass, DialogActions, EmptyRow, Field, inputClass, PageHeader } from "@/components/purchases/page-parts";
import { freightExchangesApi, type FreightExchange, type FreightOffer } from "@/lib/api/freight-exchanges";
import { useAuthStore } from "@/lib/auth/store";
import { countryFilter, isMaskedCredential, offerStatusLabels, offerStatusTones, providersText, publishedText, websiteHref, websiteText } from "@/lib/transport/exchanges";
import { priceText } from "@/lib/transport/trips";
import { invalidateKeys } from "./parts";
import { ReadFailureRow, failedRead, gateReads } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";

type Tab = "exchanges" | "offers" | "external";

function ConnectDialog({ exchange, onClose }: { exchange: FreightExchange; onClose: () => void }) {
  const queryClient = useQueryClient();
  const [values, setValues] = useState<Record<string, string>>({});
  const { saving, runSave } = useSaveAction();
  const filled = Object.values(values).some((v) => v !== "");
  const connect = () =>
    runSave(async (done) => {
      await freightExchangesApi.connect(exchange.provider, values);
      done(`${exchange.display_name} conectată.`);
      await invalidateKeys(queryClient, ["freight-integrations"]);
      onClose();
    }, "Conectare eșuată.");
  return (
    <PanelDialog
      open
      onClose={onClose}
      title={`Conectează ${exchange.display_name}`}
      footer={
        <DialogActions onCancel={onClose} onConfirm={() => void connect()} disabled={!filled || saving}>
          {saving ? "..." : "Conectează"}
        </DialogActions>
      }
    >
      <p className="mb-3 rounded-md bg-amber-50 px-3 py-2 text-sm text-amber-800">⚠ {exchange.description} Credențialele sunt criptate și stocate securizat.</p>
      <div className="space-y-3">
        {Object.entries(exchange.credential_fields).map(([key, label]) => (
          <Field key={key} label={label}>
            <input
              className={inputClass}
              type={isMaskedCredential(key) ? "password" : "text"}
              autoComplete="off"
              value={values[key] ?? ""}
              onChange={(e) => setValues((v) => ({ ...v, [key]: e.target.value }))}
            />
          </Field>
        ))}
      </div>
    </PanelDialog>
  );
}

function ExchangesTab({ companyId }: { companyId: unknown }) {
  const queryClient = useQueryClient();
  const list = useQuery({ queryKey: ["freight-integrations", companyId], queryFn: () => freightExchangesApi.listIntegrations() });
  const [connecting, setConnecting] = useState<FreightExchange | null>(null);
  const disconnect = async (exchange: FreightExchange) => {
    await saveAndTell(async (done) => {
      await freightExchangesApi.disconnect(exchange.provider);
      done("Bursă deconectată.");
      await invalidateKeys(queryClient, ["freight-integrations"]);
    }, "Deconectare eșuată.");
  };
  const blocked = gateReads([list]);
  if (blocked !== null) return <>{blocked}</>;
  return (
    <div className="grid gap-3 md:grid-cols-2 xl:grid-cols-3">
      {list.data?.map((exchange) => {
        const href = websiteHref(exchange.website);
        return (
          <article key={exchange.provider} className="rounded-xl border border-slate-200 bg-white p-4 text-sm" data-testid="exchange-card">
            <div className="flex items-center justify-between gap-2">
              <h3 className="font-semibold">{exchange.display_name}</h3>
              {exchange.connected ? (
                <span className="inline-flex items-center gap-1 text-xs text-emerald-700">
                  <CheckCircle2 className="h-3.5 w-3.5" aria-hidden /> Conectat
                </span>
              ) : (
                <span className="inline-flex items-center gap-1 text-xs text-slate-500">
                  <XCircle className="h-3.5 w-3.5" aria-hidden /> Neconectat
                </span>
              )}
            </div>
            <p className="text-xs text-slate-500">{exchange.country_focus}</p>
            <p className="mt-1 text-slate-700">{exchange.description}</p>
            {href ? (
              <a href={href} target="_blank" rel="noopener noreferrer" className="text-xs text-indigo-700 hover:underline">
                {websiteText(exchange.website)}
              </a>
            ) : (
              <span className="text-xs text-slate-500">{websiteText(exchange.website)}</span>
            )}
            <div className="mt-3">
              {exchange.connected ? (
                <button type="button" className={buttonClass.secondary} onClick={() => void disconnect(exchange)}>
                  Deconectează
                </button>
              ) : (
                <button type="button" className={buttonClass.primary} onClick={() => setConnecting(exchange)}>
                  Conectează
                </button>
              )}
            </div>
          </article>
        );
      })}
      {connecting ? <ConnectDialog exchange={connecting} onClose={() => setConnecting(null)} /> : null}
    </div>
  );
}

const emptyOffer = { code: "", origin_address: "", dest_address: "", cargo_description: "", weight_kg: "", price: "", currency: "EUR" };

function NewOfferDialog({ onClose }: { onClose: () => void }) {
  const queryClient = useQueryClient();
  const [values, setValues] = useState(emptyOffer);
  const { saving, runSave } = useSaveAction();
  const set = (key: keyof typeof emptyOffer, value: string) => setValues((v) => ({ ...v, [key]: value }));
  const save = () =>
    runSave(async (done) => {
      await freightExchangesApi.createOffer({
        code: values.code,
        origin_address: values.origin_address,
        dest_address: values.dest_address,
        cargo_description: values.cargo_description,
        weight_kg: values.weight_kg === "" ? null : Number(values.weight_kg),
        price: values.price === "" ? null : Number(values.price),
        currency: values.currency,
      });
      done("Ofertă creată.");
      await invalidateKeys(queryClient, ["freight-offers"]);
      onClose();
    }, "Creare eșuată.");
  const input = (key: keyof typeof emptyOffer, label: string, extra: { type?: string; placeholder?: string } = {}) => (
    <Field label={label}>
      <input className={inputClass} type={extra.type ?? "text"} placeholder={extra.placeholder} value={values[key]} onChange={(e) => set(key, e.target.value)} />
    </Field>
  );
  return (
    <PanelDialog
      open
      onClose={onClose}
      title="Ofertă de marfă nouă"
      footer={
        <DialogActions onCancel={onClose} onConfirm={() => void save()} disabled={!values.code.trim() || saving}>
          Creează
        </DialogActions>
      }
    >
      <div className="grid gap-3 sm:grid-cols-2">
        {input("code", "Cod *", { placeholder: "BRS-2026-0001" })}
        {input("origin_address", "Origine")}
        {input("dest_address", "Destinație")}
        {input("cargo_description", "Marfă")}
        {input("weight_kg", "Greutate (kg)", { type: "number" })}
        {input("price", "Preț", { type: "number" })}
        {input("currency", "Valută")}
      </div>
    </PanelDialog>
  );
}

function OffersTab({ companyId }: { companyId: unknown }) {
  const queryClient = useQueryClient();
  const list = useQuery({ queryKey: ["freight-offers", companyId], queryFn: () => freightExchangesApi.listOffers() });
  const [creating, setCreating] = useState(false);
  const act = (call: () => Promise<unknown>, success: (answer: unknown) => string, failure: string) =>
    saveAndTell(async (done) => {
      const answer = await call();
      done(success(answer));
      await invalidateKeys(queryClient, ["freight-offers"]);
    }, failure);
  const offers = list.data ?? [];
  return (
    <div className="space-y-3">
      <div className="flex justify-end">
        <button type="button" className={buttonClass.primary} onClick={() => setCreating(true)}>
          <Plus className="h-4 w-4" aria-hidden /> Ofertă nouă
        </button>
      </div>
      <ListTable headers={["Cod", "Rută", "Marfă", "Preț", "Status", "Burse", ""]}>
        {failedRead(list) ? (
          <ReadFailureRow span={7} read={list} />
        ) : list.data && offers.length === 0 ? (
          <EmptyRow span={7}>Nicio ofertă. Creează una și publică pe bursele conectate.</EmptyRow>
        ) : (
          offers.map((offer: FreightOffer) => (
            <tr key={offer.id} data-testid="offer-row">
              <td className={`${cellClass} font-medium`}>{offer.code}</td>
              <td className={cellClass}>
                {offer.origin_address || "—"} → {offer.dest_address || "—"}
              </td>
              <td className={cellClass}>{offer.cargo_description || "—"}</td>
              <td className={cellClass}>{priceText(offer.price, offer.currency)}</td>
              <td className={cellClass}>
                <StatusBadge tone={ownEntry(offerStatusTones, offer.status) ?? "grey"}>{ownEntry(offerStatusLabels, offer.status) ?? offer.status}</StatusBadge>
              </td>
              <td className={cellClass}>{providersText(offer.published_to)}</td>
              <td className={`${cellClass} whitespace-nowrap text-right`}>
                {offer.status !== "withdrawn" ? (
                  <button
                    type="button"
                    className={buttonClass.icon}
                    title="Publică"
                    aria-label={`Publică ${offer.code}`}
                    onClick={() =>
                      void act(() => freightExchangesApi.publishOffer(offer.id, []), (a) => publishedText((a as FreightOffer).published_to?.length ?? 0), "Publicare eșuată.")
                    }
                  >
                    <Send className="h-4 w-4" aria-hidden />
                  </button>
                ) : null}
                {offer.status === "published" ? (
                  <button
                    type="button"
                    className={buttonClass.icon}
                    title="Retrage"
                    aria-label={`Retrage ${offer.code}`}
                    onClick={() => void act(() => freightExchangesApi.withdrawOffer(offer.id), () => "Ofertă retrasă.", "Retragere eșuată.")}
                  >
                    <Undo2 className="h-4 w-4" aria-hidden />
                  </button>
                ) : null}
                <button
                  type="button"
                  className={buttonClass.danger}
                  title="Șterge"
                  aria-label={`Șterge ${offer.code}`}
                  onClick={() => void act(() => freightExchangesApi.deleteOffer(offer.id), () => "Ofertă ștearsă.", "Ștergere eșuată.")}
                >
                  <Trash2 className="h-4 w-4" aria-hidden />
                </button>
              </td>
            </tr>
          ))
        )}
      </ListTable>
      {creating ? <NewOfferDialog onClose={() => setCreating(false)} /> : null}
    </div>
  );
}

function ExternalTab({ companyId }: { companyId: unknown }) {
  const [filter, setFilter] = useState("");
  const list = useQuery({ queryKey: ["freight-external", companyId, filter], queryFn: () => freightExchangesApi.listExternal(filter || undefined) });
  const rows = list.data ?? [];
  return (
    <div className="space-y-3">
      <input
        className={`${inputClass} w-64`}
        placeholder="Filtru țară origine (ex. DE)"
        aria-label="Filtru țară origine (ex. DE)"
        maxLength={2}
        value={filter}
        onChange={(e) => setFilter(countryFilter(e.target.value))}
      />
      <ListTable headers={["Rută", "Marfă", "Greutate", "Preț", "Încărcare", "Bursă"]}>
        {failedRead(list) ? (
          <ReadFailureRow span={6} read={list} />
        ) : list.data && rows.length === 0 ? (
          <EmptyRow span={6}>Nicio ofertă externă. Conectează o bursă din tab-ul „Burse&quot;.</EmptyRow>
        ) : (
          rows.map((o) => (
            <tr key={o.external_ref} data-testid="external-offer-row">
              <td className={cellClass}>
                {o.origin_country} {o.origin_city} → {o.dest_country} {o.dest_city}
              </td>
              <td className={cellClass}>{o.cargo}</td>
              <td className={cellClass}>{o.weight_kg} kg</td>
              <td className={cellClass}>{priceText(o.price, o.currency)}</td>
              <td className={cellClass}>{o.loading_date || "—"}</td>
              <td className={cellClass}>{o.source_display_name}</td>
            </tr>
          ))
        )}
      </ListTable>
    </div>
  );
}

const TABS: Array<[Tab, string]> = [
  ["exchanges", "Burse"],
  ["offers", "Ofertele mele"],
  ["external", "Oferte externe"],
];

export function FreightExchangesPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [tab, setTab] = useState<Tab>("exchanges");
  return (
    <div className="space-y-4">
      <PageHeader
        title="Integrări — Burse de transport"
        subtitle="Conectează bursele de marfă, publică-ți cursele și vezi oferte externe. Conectarea reală necesită contract API la fiecare bursă."
      />
      {companyId === null ? (
        <p className="text-sm text-slate-600">Selectează o firmă.</p>
      ) : (
        <>
          <div role="tablist" className="flex gap-1 border-b border-slate-200">
            {TABS.map(([key, label]) => (
              <button
                key={key}
                type="button"
                role="tab"
                aria-selected={tab === key}
                className={`px-3 py-2 text-sm ${tab === key ? "border-b-2 border-indigo-600 font-medium text-indigo-700" : "text-slate-600"}`}
                onClick={() => setTab(key)}
              >
                {label}
              </button>
            ))}
          </div>
          {tab === "exchanges" ? <ExchangesTab companyId={companyId} /> : null}
          {tab === "offers" ? <OffersTab companyId={companyId} /> : null}
          {tab === "external" ? <ExternalTab companyId={companyId} /> : null}
        </>
      )}
    </div>
  );
}
