"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { CreditCard, Fuel, Upload } from "lucide-react";
import { ListTable } from "@/components/ui/list-table";
import { useSaveAction, startSave } from "@/components/ui/use-save-action";
import { buttonClass, cellClass, EmptyRow, Field, inputClass, PageHeader } from "@/components/purchases/page-parts";
import { FUEL_PROVIDERS, fuelApi } from "@/lib/api/fuel";
import { vehiclesApi } from "@/lib/api/vehicles";
import { useAuthStore } from "@/lib/auth/store";
import { exciseTotalText, importToastText, monthToDate, providerText, txnTimeText } from "@/lib/transport/fuel";
import { TabStrip } from "../tab-strip";
import { ReadFailureRow, failedRead, gateReads } from "@/components/ui/read-gate";

type Tab = "cards" | "txns" | "import" | "consumption" | "excise";
type CompanyId = string | number;
const TABS: Array<[Tab, string]> = [
  ["cards", "Carduri"],
  ["txns", "Alimentări"],
  ["import", "Import CSV"],
  ["consumption", "Consum normat"],
  ["excise", "Recuperare acciză"],
];

function CardsTab({ companyId }: { companyId: CompanyId }) {
  const queryClient = useQueryClient();
  const cards = useQuery({ queryKey: ["fuel-cards", companyId], queryFn: () => fuelApi.listCards() });
  const vehicles = useQuery({ queryKey: ["vehicles", companyId, "fuel"], queryFn: () => vehiclesApi.list({ active_only: true, limit: 200 }) });
  const [provider, setProvider] = useState<string>("dkv");
  const [number, setNumber] = useState("");
  const [vehicleId, setVehicleId] = useState("");
  const { saving, runSave } = useSaveAction();
  const add = () =>
    runSave(async (done) => {
      await fuelApi.createCard({ provider, card_number: number, ...(vehicleId ? { vehicle_id: Number(vehicleId) } : {}) });
      done("Card adăugat.");
      setProvider("dkv");
      setNumber("");
      setVehicleId("");
      await queryClient.invalidateQueries({ queryKey: ["fuel-cards"] });
    }, "Eroare.");
  const deactivate = async (id: number) => {
    const outcome = startSave();
    try {
      await fuelApi.deleteCard(id);
      outcome.done("Card dezactivat.");
      await queryClient.invalidateQueries({ queryKey: ["fuel-cards"] });
    } catch {
      // Nothing of its own: the card stays as listed.
    }
  };
  return (
    <div className="grid gap-4 lg:grid-cols-2">
      <section className="rounded-xl border border-slate-200 bg-white p-4">
        <h2 className="mb-2 font-semibold">Carduri de combustibil</h2>
        {gateReads([cards]) ?? (
          <>
            {cards.data && cards.data.length === 0 ? <p className="text-sm text-slate-500">Niciun card înregistrat.</p> : null}
            <ul className="divide-y divide-slate-100 text-sm">
              {cards.data?.map((c) => (
                <li key={c.id} className="flex items-center justify-between gap-2 py-2" data-testid="fuel-card">
                  <span>
                    <span className="font-medium">{providerText(c.provider)}</span> {c.card_number} {c.is_active ? null : <span className="text-slate-500">(inactiv)</span>}
                  </span>
                  {c.is_active ? (
                    <button type="button" className={buttonClass.small} onClick={() => void deactivate(c.id)}>
                      Dezactivează
                    </button>
                  ) : null}
                </li>
              ))}
            </ul>
          </>
        )}
      </section>
      <section className="space-y-2 rounded-xl border border-slate-200 bg-white p-4">
        <h2 className="flex items-center gap-1 font-semibold">
          <CreditCard className="h-4 w-4" aria-hidden /> Card nou
        </h2>
        {gateReads([vehicles]) ?? (
          <>
            <Field label="Furnizor">
              <select className={inputClass} value={provider} onChange={(e) => setProvider(e.target.value)}>
                {FUEL_PROVIDERS.map((p) => (
                  <option key={p} value={p}>
                    {providerText(p)}
                  </option>
                ))}
              </select>
            </Field>
            <Field label="Număr card">
              <input className={inputClass} value={number} onChange={(e) => setNumber(e.target.value)} />
            </Field>
            <select aria-label="Vehicul" className={inputClass} value={vehicleId} onChange={(e) => setVehicleId(e.target.value)}>
              <option value="">— Vehicul (opțional) —</option>
              {vehicles.data?.items.map((v) => (
                <option key={v.id} value={String(v.id)}>
                  {v.plate_number}
                </option>
              ))}
            </select>
            <button type="button" className={buttonClass.primary} disabled={!number.trim() || saving} onClick={() => void add()}>
              {saving ? "Se salvează…" : "Adaugă card"}
            </button>
          </>
        )}
      </section>
    </div>
  );
}

function TxnsTab({ companyId }: { companyId: CompanyId }) {
  const [suspectOnly, setSuspectOnly] = useState(false);
  const txns = useQuery({ queryKey: ["fuel-txns", companyId, suspectOnly], queryFn: () => fuelApi.listTxns({ suspect_only: suspectOnly }) });
  return (
    <section className="space-y-2">
      <div className="flex items-center justify-between">
        <h2 className="flex items-center gap-1 font-semibold">
          <Fuel className="h-4 w-4" aria-hidden /> Alimentări
        </h2>
        <label className="flex items-center gap-2 text-sm">
          <input type="checkbox" checked={suspectOnly} onChange={(e) => setSuspectOnly(e.target.checked)} /> Doar suspecte
        </label>
      </div>
      <ListTable headers={["Data", "Țară", "Stație", "Litri", "Total", ""]}>
        {failedRead(txns) ? (
          <ReadFailureRow span={6} read={txns} />
        ) : txns.data && txns.data.length === 0 ? (
          <EmptyRow span={6}>Nicio alimentare.</EmptyRow>
        ) : (
          txns.data?.map((t) => (
            <tr key={t.id} className={t.is_suspect ? "bg-amber-50" : undefined} data-testid="fuel-txn" data-suspect={t.is_suspect ? "true" : undefined}>
              <td className={cellClass}>{txnTimeText(t.transacted_at)}</td>
              <td className={cellClass}>{t.country}</td>
              <td className={cellClass}>{t.station_name}</td>
              <td className={cellClass}>{t.liters}</td>
              <td className={cellClass}>
                {t.amount_gross} {t.currency}
              </td>
              <td className={cellClass}>
                {t.is_suspect ? (
                  <span className="text-amber-700" title={t.suspect_reason}>
                    {" "}
                    suspect
                  </span>
                ) : null}
              </td>
            </tr>
          ))
        )}
      </ListTable>
    </section>
  );
}

function ImportTab() {
  const queryClient = useQueryClient();
  const [content, setContent] = useState("");
  const { saving, runSave } = useSaveAction();
  const readFile = async (file: File | undefined) => {
    if (file) setContent(await file.text());
  };
  const send = () =>
    runSave(async (done) => {
      const result = await fuelApi.importCsv(content, "generic");
      done(importToastText(result));
      setContent("");
      await queryClient.invalidateQueries({ queryKey: ["fuel-txns"] });
    }, "Eroare import.");
  return (
    <section className="space-y-2 rounded-xl border border-slate-200 bg-white p-4">
      <h2 className="flex items-center gap-1 font-semibold">
        <Upload className="h-4 w-4" aria-hidden /> Import extras card (CSV)
      </h2>
      <p className="text-xs text-slate-600">Antet recunoscut automat (Data, Țară, Stație, Produs, Litri, Preț, Total, Card, Km). Delimitator „,” sau „;”. Dubluri ignorate automat.</p>
      <input type="file" accept=".csv" aria-label="Fișier CSV" className="text-sm" onChange={(e) => void readFile(e.target.files?.[0])} />
      <textarea aria-label="Conținut CSV" className={`${inputClass} h-40 font-mono`} placeholder="…sau lipiți conținutul CSV aici" value={content} onChange={(e) => setContent(e.target.value)} />
      <button type="button" className={buttonClass.primary} disabled={!content || saving} onClick={() => void send()}>
        {saving ? "Se importă…" : "Importă"}
      </button>
    </section>
  );
}

function RangeFields({ range, onChange }: { range: { from: string; to: string }; onChange: (r: { from: string; to: string }) => void }) {
  return (
    <div className="flex gap-2">
      <Field label="De la">
        <input type="date" className={inputClass} value={range.from} onChange={(e) => onChange({ ...range, from: e.target.value })} />
      </Field>
      <Field label="Până la">
        <input type="date" className={inputClass} value={range.to} onChange={(e) => onChange({ ...range, to: e.target.value })} />
      </Field>
    </div>
  );
}

function ConsumptionTab({ companyId, range, onRange }: { companyId: CompanyId; range: { from: string; to: string }; onRange: (r: { from: string; to: string }) => void }) {
  const report = useQuery({ queryKey: ["fuel-consumption", companyId, range.from, range.to], queryFn: () => fuelApi.consumption(range.from, range.to) });
  const rows = report.data?.rows ?? [];
  const per100 = (v: number | null) => (v === null ? "—" : String(v));
  return (
    <section className="space-y-2">
      <h2 className="font-semibold">Consum normat vs efectiv</h2>
      <RangeFields range={range} onChange={onRange} />
      <ListTable headers={["Vehicul", "Litri", "Km", "Efectiv", "Normat", "Deviație"]}>
        {failedRead(report) ? (
          <ReadFailureRow span={6} read={report} />
        ) : report.data && rows.length === 0 ? (
          <EmptyRow span={6}>Fără date pentru perioada selectată.</EmptyRow>
        ) : (
          rows.map((r) => (
            <tr key={r.vehicle_id}>
              <td className={cellClass}>{r.plate_number}</td>
              <td className={cellClass}>{r.total_liters}</td>
              <td className={cellClass}>{r.km}</td>
              <td className={cellClass}>{per100(r.actual_l_per_100km)}</td>
              <td className={cellClass}>{per100(r.norm_l_per_100km)}</td>
              <td className={`${cellClass} ${r.over_norm ? "text-red-600" : "text-emerald-600"}`}>{r.deviation_pct === null ? "—" : `${r.deviation_pct}%`}</td>
            </tr>
          ))
        )}
      </ListTable>
    </section>
  );
}

function ExciseTab({ companyId, range, onRange }: { companyId: CompanyId; range: { from: string; to: string }; onRange: (r: { from: string; to: string }) => void }) {
  const queryClient = useQueryClient();
  const report = useQuery({ queryKey: ["fuel-excise", companyId, range.from, range.to], queryFn: () => fuelApi.excise(range.from, range.to) });
  const seed = async () => {
    const outcome = startSave();
    try {
      const answer = await fuelApi.seedExciseRates();
      outcome.done(`${answer.created} rate implicite adăugate.`);
      await queryClient.invalidateQueries({ queryKey: ["fuel-excise"] });
    } catch {
      // Seeding shows nothing of its own on failure.
    }
  };
  return (
    <section className="space-y-2">
      <div className="flex items-center justify-between">
        <h2 className="font-semibold">Recuperare acciză pe țări</h2>
        <button type="button" className={buttonClass.secondary} onClick={() => void seed()}>
          Populează rate implicite
        </button>
      </div>
      <RangeFields range={range} onChange={onRange} />
      <ListTable headers={["Țară", "Litri", "Rată/1000L", "Rambursabil"]}>
        {failedRead(report) ? (
          <ReadFailureRow span={4} read={report} />
        ) : (
          report.data?.lines.map((l) => (
            <tr key={l.country}>
              <td className={cellClass}>{l.country}</td>
              <td className={cellClass}>{l.liters}</td>
              <td className={cellClass}>{l.refund_per_1000l === null ? "—" : l.refund_per_1000l}</td>
              <td className={cellClass}>{l.refund_amount}</td>
            </tr>
          ))
        )}
      </ListTable>
      {report.data ? <p className="text-sm font-medium">Total estimat rambursabil: {exciseTotalText(report.data.total_refund)}</p> : null}
    </section>
  );
}

export function FuelPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [tab, setTab] = useState<Tab>("cards");
  const [range, setRange] = useState(() => monthToDate());
  return (
    <div className="space-y-4">
      <PageHeader title="Combustibil" subtitle="Carduri, alimentări, consum normat vs efectiv și recuperare acciză." />
      {companyId === null ? (
        <p className="text-sm text-slate-500">Selectați o firmă.</p>
      ) : (
        <>
          <TabStrip tabs={TABS} value={tab} onChange={setTab} />
          {tab === "cards" ? <CardsTab companyId={companyId} /> : null}
          {tab === "txns" ? <TxnsTab companyId={companyId} /> : null}
          {tab === "import" ? <ImportTab /> : null}
          {tab === "consumption" ? <ConsumptionTab companyId={companyId} range={range} onRange={setRange} /> : null}
          {tab === "excise" ? <ExciseTab companyId={companyId} range={range} onRange={setRange} /> : null}
        </>
      )}
    </div>
  );
}
