"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { toast } from "sonner";
import { gateReads } from "@/components/ui/read-gate";
import { errorText } from "@/lib/api/error-text";
import { smsPlatformApi, smsPlatformQueryKeys } from "@/lib/api/sms-platform";
import { useAuthStore } from "@/lib/auth/store";
import { useIsIosShell } from "@/lib/desktop/mobile-shell";
import { formatCents, smsCapText, smsCostCell, smsDateCell, smsPurposeLabel, thresholdCents, wholeUnits } from "@/lib/settings/usage-billing";
import { type SaveWrite, useSaveAction } from "@/components/ui/use-save-action";
import { useReadForm } from "@/lib/ui/use-read-form";

const button =
  "rounded-md border border-slate-300 bg-white px-3 py-1.5 text-sm font-medium text-slate-700 hover:bg-slate-50 disabled:cursor-not-allowed disabled:opacity-50";
const input = "w-28 rounded-md border border-slate-300 px-3 py-1.5 text-sm focus:border-indigo-500 focus:outline-none";

/** The platform's SMS service, paid by use. */
export function SmsPlatformCard() {
  const ios = useIsIosShell();
  if (ios) return <p className="py-3 text-sm text-slate-600">Configurarea serviciului SMS nu este disponibilă în aplicație.</p>;
  return <SmsPlatformCardBody />;
}

function SmsPlatformCardBody() {
  const companyId = useAuthStore((s) => s.selectedCompanyId);
  const queryClient = useQueryClient();
  const keys = smsPlatformQueryKeys;
  const status = useQuery({ queryKey: keys.status(companyId), queryFn: () => smsPlatformApi.getStatus() });
  const available = status.data?.available === true;
  const billing = useQuery({ queryKey: keys.billing(companyId), queryFn: () => smsPlatformApi.getBilling(), enabled: available });
  const [historyOpen, setHistoryOpen] = useState(false);
  const history = useQuery({ queryKey: keys.history(companyId), queryFn: () => smsPlatformApi.history(100), enabled: historyOpen });
  const { saving: busy, runSave: runBusyWrite } = useSaveAction();
  const storedThreshold = billing.data?.threshold_cents;
  const [threshold, setThreshold] = useReadForm(storedThreshold, (stored) => (stored === undefined ? "" : wholeUnits(stored)));

  // A failed read is told as such, never as the service being unavailable.
  const unread = gateReads([status], { loading: <p className="py-3 text-sm text-slate-600">Se încarcă…</p> });
  if (unread) return unread;
  const s = status.data;
  if (!s || !available) {
    return (
      <div className="space-y-1 py-3">
        <p className="text-sm font-medium text-slate-900">SMS către clienți</p>
        <p className="text-sm text-slate-600">Indisponibil momentan. Revino mai târziu.</p>
      </div>
    );
  }

  const currency = s.currency ?? "RON";
  const price = formatCents(s.price_per_sms_cents, currency);
  const b = billing.data;
  const hasCard = b ? b.has_card : s.has_card;
  const balanceCents = b ? b.balance_cents : s.unbilled_cents;
  const balanceCurrency = b ? b.currency : currency;

  const run = async (action: SaveWrite) => {
    await runBusyWrite(action, "Eroare.");
    await Promise.all([
      queryClient.invalidateQueries({ queryKey: keys.status(companyId) }),
      queryClient.invalidateQueries({ queryKey: keys.billing(companyId) }),
    ]);
  };

  const toggle = () =>
    run(async (done) => {
      const answer = await smsPlatformApi.toggle(!s.enabled);
      done("Funcția SMS actualizată.");
      if (answer?.enabled && !answer.has_card) toast.info("Atașează un card — fără el funcția SMS devine indisponibilă la prima încasare.");
    });
  const payNow = () =>
    run(async (done) => {
      const answer = await smsPlatformApi.payNow();
      done(answer?.message || `Încasat ${formatCents(answer?.amount_cents ?? 0, answer?.currency ?? balanceCurrency)}. Factura ${answer?.invoice_number ?? ""}.`);
    });
  const saveThreshold = () =>
    run(async (done) => {
      await smsPlatformApi.setThreshold(thresholdCents(threshold));
      done("Limită actualizată.");
    });

  return (
    <div className="space-y-3 py-3">
      <div className="flex items-start justify-between gap-3">
        <div>
          <p className="text-sm font-medium text-slate-900">SMS către clienți</p>
          <p className="text-sm text-slate-600">{`${s.enabled ? "Activ" : "Dezactivat"} · plată pe utilizare · ${price}/SMS · ai trimis ${s.sent_count} SMS`}</p>
        </div>
        <button type="button" className={button} disabled={busy} onClick={() => void toggle()}>
          {s.enabled ? "Dezactivează" : "Activează"}
        </button>
      </div>
      <div className="rounded-lg bg-slate-50 p-3 text-sm">
        <p className="font-medium text-slate-900">Cost pe utilizare — plătești doar ce trimiți</p>
        <p className="text-slate-600">{`Fiecare SMS costă ${price} și se adună pe un sold. Soldul se încasează automat de pe cardul tău când atinge limita setată mai jos, iar pentru fiecare încasare se generează automat o factură.`}</p>
      </div>
      <div className="flex flex-wrap items-center gap-3">
        <p className="text-sm text-slate-800">
          {`Sold de încasat: ${formatCents(balanceCents, balanceCurrency)}`}
          {b && b.balance_count > 0 ? ` · ${b.balance_count} SMS` : ""}
        </p>
        {balanceCents > 0 ? (
          <button type="button" className={button} disabled={busy || !hasCard} title={hasCard ? "Încasează acum soldul" : "Atașează întâi un card"} onClick={() => void payNow()}>
            Încasează acum
          </button>
        ) : null}
      </div>
      {gateReads([billing], { loading: null })}
      {b ? (
        <div className="space-y-1">
          <label className="flex flex-wrap items-center gap-2 text-sm text-slate-800">
            Limită de auto-facturare
            <input
              className={input}
              type="number"
              min={0}
              max={Number(wholeUnits(b.threshold_cap_cents))}
              step={1}
              value={threshold}
              onChange={(e) => setThreshold(e.target.value)}
            />
            <span>{b.currency}</span>
            <button type="button" className={button} disabled={busy || thresholdCents(threshold) === b.threshold_cents} onClick={() => void saveThreshold()}>
              Salvează
            </button>
          </label>
          <p className="text-xs text-slate-500">{smsCapText(b.threshold_cap_cents, b.currency, b.trusted)}</p>
        </div>
      ) : null}
      <p className="text-sm text-slate-700">
        {hasCard
          ? "Card atașat — soldul se încasează automat, cu factură."
          : "Trebuie să atașezi un card. Costul SMS se adună pe sold; fără card pentru încasare, funcția devine indisponibilă. La fiecare încasare se emite automat o factură."}
      </p>
      <button type="button" className="text-sm font-medium text-indigo-700 hover:underline" aria-expanded={historyOpen} onClick={() => setHistoryOpen((o) => !o)}>
        Istoric SMS trimise
      </button>
      {historyOpen ? (
        (gateReads([history], { loading: <p className="text-sm text-slate-600">Se încarcă…</p> }) ??
        ((history.data ?? []).length === 0 ? (
          <p className="text-sm text-slate-600">Niciun SMS trimis încă.</p>
        ) : (
          <div className="max-h-80 overflow-auto rounded-lg border border-slate-200">
            <table className="w-full text-left text-sm">
              <thead className="bg-slate-50 text-xs uppercase text-slate-500">
                <tr>
                  <th className="px-3 py-2">Data</th>
                  <th className="px-3 py-2">Destinatar</th>
                  <th className="px-3 py-2">Tip</th>
                  <th className="px-3 py-2">Status</th>
                  <th className="px-3 py-2 text-right">Cost</th>
                </tr>
              </thead>
              <tbody className="divide-y divide-slate-100">
                {(history.data ?? []).map((row) => (
                  <tr key={row.id}>
                    <td className="whitespace-nowrap px-3 py-2">{smsDateCell(row.created_at)}</td>
                    <td className="px-3 py-2">{row.recipient}</td>
                    <td className="px-3 py-2">{smsPurposeLabel(row.purpose)}</td>
                    <td className="px-3 py-2" title={row.status === "sent" ? undefined : (row.error ?? undefined)}>
                      {row.status === "sent" ? "Trimis" : "Eșuat"}
                    </td>
                    <td className="whitespace-nowrap px-3 py-2 text-right">{smsCostCell(row)}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        )))
      ) : null}
    </div>
  );
}

