"use client";

import { useMemo } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { useSaveAction } from "@/components/ui/use-save-action";
import { cashAccountsApi, cashAccountsPickerQueryKey } from "@/lib/api/cash-accounts";
import { paymentsApi } from "@/lib/api/payments";
import { COMPANY_SETTINGS_STALE_MS, companySettingsCalls, companySettingsQueryKey, paymentMethodLabels } from "@/lib/api/settings";
import type { SupplierInvoice } from "@/lib/api/supplier-invoices";
import { formatMoney } from "@/lib/format/money";
import { localToday } from "@/lib/invoices/display-dates";
import { accountsForMethod, centsText, exceedsCashCap, offeredCollectionMethods, preselectedAccount, restToCollect } from "@/lib/payments/collection";
import { canSaveSettlement, SETTLEMENT_CASH_CAP_TEXT, settlementBody } from "@/lib/purchases/settlement";
import { buttonClass, Field, inputClass, DialogActions } from "./page-parts";
import { useReadForm } from "@/lib/ui/use-read-form";

/** "Decontează": an outgoing payment of what is left of a received invoice. */
export function SupplierPaymentDialog({ invoice, onClose }: { invoice: SupplierInvoice | null; onClose: () => void }) {
  const queryClient = useQueryClient();
  const open = invoice !== null;
  const settings = useQuery({ queryKey: companySettingsQueryKey, queryFn: () => companySettingsCalls.getSettings(), staleTime: COMPANY_SETTINGS_STALE_MS, enabled: open });
  const accountsQuery = useQuery({ queryKey: cashAccountsPickerQueryKey, queryFn: () => cashAccountsApi.list(true), staleTime: 60_000, enabled: open });
  const accounts = useMemo(() => (accountsQuery.data?.items ?? []).filter((a) => a.is_active !== false), [accountsQuery.data]);
  const offered = offeredCollectionMethods(settings.data?.invoicing?.enabled_payment_methods, settings.data?.invoicing?.default_payment_method);
  const rest = restToCollect(invoice?.total, invoice?.paid_amount);
  const currency = invoice?.currency || "RON";

  // Every opening starts over from the invoice's rest, the company's preferred method and its
  // account; what the user changes stays through the reads that come back meanwhile.
  const [form, setForm] = useReadForm(
    { rest: centsText(rest), selected: offered.selected as string, account: preselectedAccount(offered.selected, accounts)?.id ?? null },
    (read) => ({ amount: read.rest, date: localToday(), method: read.selected, accountId: read.account, reference: "", notes: "" }),
    invoice?.id ?? null,
  );
  const { amount, date, method, accountId, reference, notes } = form;
  const set = (patch: Partial<typeof form>) => setForm((f) => ({ ...f, ...patch }));
  const [setAmount, setDate, setReference, setNotes] = (["amount", "date", "reference", "notes"] as const).map((key) => (value: string) => set({ [key]: value }));
  const setMethod = (next: string) => set({ method: next, accountId: preselectedAccount(next, accounts)?.id ?? null });
  const setAccountId = (next: number | null) => set({ accountId: next });
  const { saving, runSave } = useSaveAction();

  if (!invoice) return null;
  const capped = exceedsCashCap(method, currency, amount || "0");
  const choices = accountsForMethod(method, accounts);

  const save = () =>
    runSave(async (done) => {
      const body = settlementBody({ invoice, method, amount, paymentDate: date, accountId, reference, notes });
      await paymentsApi.create(body);
      done(`Decontare înregistrată: ${body.amount} ${body.currency}`);
      await Promise.all([["facturi-furnizori"], ["payments"], ["cash-accounts"], ["cash-accounts-picker"]].map((queryKey) => queryClient.invalidateQueries({ queryKey })));
      onClose();
    }, "Înregistrare eșuată.");

  return (
    <PanelDialog
      open={open}
      onClose={onClose}
      title={`Decontează factura ${invoice.invoice_number}`}
      description={`Furnizor: ${invoice.supplier_name}`}
      reads={[settings, accountsQuery]}
      footer={
        <DialogActions onCancel={onClose} onConfirm={() => void save()} disabled={!canSaveSettlement(method, currency, amount) || saving}>
          Înregistrează plata
        </DialogActions>
      }
    >
      <div className="mb-4 grid grid-cols-3 gap-2 text-sm">
        {[
          ["Total factură", invoice.total],
          ["Plătit deja", invoice.paid_amount],
          ["Rest de plată", centsText(rest)],
        ].map(([label, value]) => (
          <div key={label} className="rounded-lg bg-slate-50 p-2">
            <p className="text-xs text-slate-500">{label}</p>
            <p className="font-semibold">{formatMoney(value, currency)}</p>
          </div>
        ))}
      </div>
      <div className="grid gap-3 md:grid-cols-2">
        <Field label="Sumă">
          <input className={inputClass} type="number" step="0.01" value={amount} onChange={(e) => setAmount(e.target.value)} />
        </Field>
        <Field label="Data plății">
          <input className={inputClass} type="date" value={date} onChange={(e) => setDate(e.target.value)} />
        </Field>
        <Field label="Metodă de plată">
          <select className={inputClass} value={method} onChange={(e) => setMethod(e.target.value)}>
            {offered.methods.map((m) => (
              <option key={m} value={m}>
                {paymentMethodLabels[m]}
              </option>
            ))}
          </select>
        </Field>
        <Field label=" Din contul">
          <select className={inputClass} value={accountId ?? ""} onChange={(e) => setAccountId(e.target.value ? Number(e.target.value) : null)} disabled={accounts.length === 0}>
            {accounts.length === 0 ? <option value="">— niciun cont —</option> : null}
            {choices.map((a) => (
              <option key={a.id} value={a.id}>
                {a.name} ({formatMoney(a.current_balance, a.currency)})
              </option>
            ))}
          </select>
        </Field>
        <Field label="Referință (opțional)">
          <input className={inputClass} placeholder="Nr. OP, ordin de plată, etc." value={reference} onChange={(e) => setReference(e.target.value)} />
        </Field>
        <Field label="Note (opțional)">
          <input className={inputClass} value={notes} onChange={(e) => setNotes(e.target.value)} />
        </Field>
      </div>
      {accountsQuery.data && accounts.length === 0 ? (
        <p className="mt-3 text-sm text-amber-800">Niciun cont casă/bancă configurat. Adaugă unul din Setări → Conturi casă &amp; bancă ca să poți alege sursa plății.</p>
      ) : null}
      {capped ? (
        <p role="alert" className="mt-3 text-sm text-red-700">
          {SETTLEMENT_CASH_CAP_TEXT}
        </p>
      ) : null}
    </PanelDialog>
  );
}
