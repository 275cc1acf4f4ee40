"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Plane, Plus } from "lucide-react";
import { useSaveAction, startSave } from "@/components/ui/use-save-action";
import { ReadGate } from "@/components/ui/read-gate";
import { buttonClass, Field, inputClass, Options, PageHeader } from "@/components/purchases/page-parts";
import { gateReads } from "@/components/ui/read-gate";
import { settlementRegimeLabels, settlementsApi, type DriverSettlement } from "@/lib/api/settlements";
import { driversApi } from "@/lib/api/transport-drivers";
import { useAuthStore } from "@/lib/auth/store";
import { localToday } from "@/lib/invoices/display-dates";
import { balanceTone, canMarkDeclared, declarationStatusText, needsCeilingHint, numberFieldText, settlementBody, type SettlementForm } from "@/lib/transport/settlements";
import { invalidateKeys } from "./parts";
import { ownEntry } from "@/lib/format/own-key";

const freshForm = (): SettlementForm => ({
  driver_id: "",
  settlement_date: localToday(),
  regime: "per_diem",
  per_diem_days: 0,
  per_diem_rate: 0,
  advance_total: 0,
  is_international: false,
  destination_country: "",
});

function NewSettlement({ companyId, onDone }: { companyId: unknown; onDone: () => void }) {
  const queryClient = useQueryClient();
  const [form, setForm] = useState(freshForm);
  const { saving, runSave } = useSaveAction();
  const drivers = useQuery({
    queryKey: ["drivers", companyId, "settlements"],
    queryFn: () => driversApi.list({ active_only: true, limit: 200 }),
    enabled: companyId !== null,
  });
  const set = <K extends keyof SettlementForm>(key: K, value: SettlementForm[K]) => setForm((f) => ({ ...f, [key]: value }));
  const numberInput = (key: "per_diem_days" | "per_diem_rate" | "advance_total", label: string) => (
    <Field label={label}>
      <input className={inputClass} type="number" min="0" step={key === "per_diem_days" ? "1" : "0.01"} value={numberFieldText(form[key])} onChange={(e) => set(key, Number(e.target.value) || 0)} />
    </Field>
  );
  const save = () =>
    runSave(async (done) => {
      await settlementsApi.create(settlementBody(form));
      done("Decont creat.");
      await invalidateKeys(queryClient, ["settlements"]);
      onDone();
    }, "Eroare.");
  const sorted = [...(drivers.data?.items ?? [])].sort((a, b) => a.full_name.localeCompare(b.full_name, "ro"));
  return (
    <section className="rounded-xl border border-slate-200 bg-white p-4" aria-label="Decont nou">
      <ReadGate reads={[drivers]}>
        <div className="grid gap-3 sm:grid-cols-2 lg:grid-cols-4">
          <Field label="Șofer">
            <select className={inputClass} value={form.driver_id} onChange={(e) => set("driver_id", e.target.value)}>
              <option value="">— Șofer —</option>
              {sorted.map((d) => (
                <option key={d.id} value={d.id}>
                  {d.full_name}
                </option>
              ))}
            </select>
          </Field>
          <Field label="Data">
            <input className={inputClass} type="date" value={form.settlement_date} onChange={(e) => set("settlement_date", e.target.value)} />
          </Field>
          <Field label="Regim">
            <select className={inputClass} value={form.regime} onChange={(e) => set("regime", e.target.value as SettlementForm["regime"])}>
              <Options labels={settlementRegimeLabels} />
            </select>
          </Field>
          {numberInput("per_diem_days", "Zile diurnă")}
          {numberInput("per_diem_rate", "Rată/zi")}
          {numberInput("advance_total", "Avans primit")}
          <label className="flex items-center gap-2 text-sm">
            <input type="checkbox" checked={form.is_international} onChange={(e) => set("is_international", e.target.checked)} /> Internațional (detașare)
          </label>
          <input className={inputClass} aria-label="Țară" placeholder="Țară (DE, FR…)" maxLength={2} value={form.destination_country} onChange={(e) => set("destination_country", e.target.value)} />
        </div>
        <div className="mt-3 flex justify-end">
          <button type="button" className={buttonClass.primary} disabled={!form.driver_id || saving} onClick={() => void save()}>
            {saving ? "Se salvează…" : "Salvează decont"}
          </button>
        </div>
      </ReadGate>
    </section>
  );
}

function MobilityPanel({ settlement }: { settlement: DriverSettlement }) {
  const queryClient = useQueryClient();
  const mobility = useQuery({ queryKey: ["settlement-mobility", settlement.id], queryFn: () => settlementsApi.mobility(settlement.id) });
  const [marking, setMarking] = useState(false);
  const mark = async () => {
    setMarking(true);
    const outcome = startSave();
    try {
      await settlementsApi.updateMobility(settlement.id, { posting_declared: true });
      outcome.done("Detașare marcată ca declarată.");
      await invalidateKeys(queryClient, ["settlement-mobility", "settlements"]);
    } catch {
      // The panel keeps showing the undeclared state.
    } finally {
      setMarking(false);
    }
  };
  const split = mobility.data?.tax_split;
  return (
    <div className="mt-3 grid gap-3 border-t border-slate-100 pt-3 text-sm sm:grid-cols-2" data-testid="mobility-panel">
      <div>
        <h3 className="font-semibold">Split fiscal</h3>
        {split ? (
          <ul className="mt-1 space-y-0.5">
            <li>Brut diurnă: {split.gross}</li>
            <li>Plafon zilnic: {split.daily_ceiling}</li>
            <li className="text-green-700">Neimpozabil: {split.non_taxable}</li>
            <li className="text-amber-700">Impozabil (→ D112): {split.taxable}</li>
            {needsCeilingHint(split.daily_ceiling) ? <li className="text-xs text-slate-500">Setează plafonul zilnic în Setări → Transport pentru split corect.</li> : null}
          </ul>
        ) : (
          gateReads([mobility], { loading: <p className="text-slate-500">Se încarcă…</p> })
        )}
      </div>
      <div>
        <h3 className="font-semibold">Declarație detașare (IMI)</h3>
        {mobility.data ? <p className="mt-1 text-slate-600">{mobility.data.posting_declaration.note}</p> : null}
        <p className="mt-1">{declarationStatusText(settlement)}</p>
        {canMarkDeclared(settlement) ? (
          <button type="button" className={`${buttonClass.small} mt-2`} disabled={marking} onClick={() => void mark()}>
            Marchează declarată
          </button>
        ) : null}
      </div>
    </div>
  );
}

function SettlementCard({ settlement }: { settlement: DriverSettlement }) {
  const queryClient = useQueryClient();
  const [open, setOpen] = useState(false);
  const { saving, runSave } = useSaveAction();
  const post = () =>
    runSave(async (done) => {
      await settlementsApi.post(settlement.id);
      done("Decont contabilizat.");
      await invalidateKeys(queryClient, ["settlements"]);
    }, "Eroare.");
  const s = settlement;
  return (
    <li className="rounded-xl border border-slate-200 bg-white p-4" data-testid="settlement-card">
      <div className="flex flex-wrap items-start justify-between gap-2">
        <div>
          <div className="font-medium">{s.driver_name}</div>
          <div className="flex items-center gap-2 text-xs text-slate-500">
            <span>{s.settlement_date}</span>
            {s.is_international ? (
              <span className="inline-flex items-center gap-1">
                <Plane className="h-3 w-3" aria-hidden /> {s.destination_country || "intl"}
              </span>
            ) : null}
            <span>{ownEntry(settlementRegimeLabels, s.regime) ?? s.regime}</span>
          </div>
        </div>
        <div className="text-right text-sm">
          <div>
            Diurnă: {s.per_diem_amount} {s.currency}
          </div>
          <div className={balanceTone(s.balance) === "green" ? "font-semibold text-green-700" : "font-semibold text-red-700"} data-testid="settlement-balance">
            Sold: {s.balance}
          </div>
        </div>
      </div>
      <div className="mt-2 flex gap-2">
        <button type="button" className={buttonClass.small} aria-expanded={open} onClick={() => setOpen((o) => !o)}>
          {open ? "Ascunde" : "Mobilitate"}
        </button>
        {s.journal_entry_id == null ? (
          <button type="button" className={buttonClass.small} disabled={saving} onClick={() => void post()}>
            Contabilizează
          </button>
        ) : null}
      </div>
      {open ? <MobilityPanel settlement={s} /> : null}
    </li>
  );
}

export function SettlementsPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [creating, setCreating] = useState(false);
  const list = useQuery({ queryKey: ["settlements", companyId], queryFn: () => settlementsApi.list(), enabled: companyId !== null });
  const items = list.data?.items ?? [];
  return (
    <div className="space-y-4">
      <PageHeader title="Decontări șoferi" subtitle="Diurne, avansuri și Pachetul Mobilitate.">
        <button type="button" className={buttonClass.primary} aria-expanded={creating} onClick={() => setCreating((c) => !c)}>
          <Plus className="h-4 w-4" aria-hidden /> Decont nou
        </button>
      </PageHeader>
      {creating ? <NewSettlement companyId={companyId} onDone={() => setCreating(false)} /> : null}
      {gateReads([list])}
      {list.data && items.length === 0 ? <p className="text-sm text-slate-500">Niciun decont încă.</p> : null}
      <ul className="space-y-3">
        {items.map((s) => (
          <SettlementCard key={s.id} settlement={s} />
        ))}
      </ul>
    </div>
  );
}
