"use client";

import { useEffect } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { useSaveAction } from "@/components/ui/use-save-action";
import { inputClass, labelClass, hintClass } from "@/components/documents/form-classes";
import { SaveCancelButtons } from "./SaveCancelButtons";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { companiesApi } from "@/lib/api/companies";
import { defaultInvoicingSettings, paymentMethodLabels, PAYMENT_METHODS, type InvoicingSettings } from "@/lib/api/settings";
import { formatVatRates, offeredPaymentMethods, parseVatRates, shownDefaultPaymentMethod, togglePaymentMethod } from "@/lib/sales/invoicing-settings";
import { useCompanySettings } from "./use-company-settings";
import { useReadForm } from "@/lib/ui/use-read-form";

type Form = InvoicingSettings & { ratesText: string };

function toForm(section: InvoicingSettings | undefined): Form {
  const s = section ?? defaultInvoicingSettings;
  return { ...s, vat_rates: s.vat_rates ?? [], enabled_payment_methods: s.enabled_payment_methods ?? [], ratesText: formatVatRates(s.vat_rates ?? []) };
}

const optionalNumber = (text: string): number | null => (text.trim() === "" ? null : Math.max(0, Number(text)));

/** "Setări facturare": due days, currency, payment methods, VAT rates, target, prefix and footer. */
export function InvoicingSettingsDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  const queryClient = useQueryClient();
  const settings = useCompanySettings();
  // Each opening starts from the stored section, then the fresh copy it reloads (or a retry's
  // answer) fills what the user has not changed.
  const [form, setForm] = useReadForm(settings.data?.invoicing, toForm, open);
  const { saving, runSave } = useSaveAction();
  const { refetch } = settings;
  useEffect(() => {
    if (open) void refetch();
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [open]);

  const set = (fields: Partial<Form>) => setForm((f) => ({ ...f, ...fields }));
  const offered = offeredPaymentMethods(form.enabled_payment_methods);
  const shownMethod = shownDefaultPaymentMethod(form.default_payment_method, form.enabled_payment_methods);
  const ticked = offeredPaymentMethods(form.enabled_payment_methods);

  const save = () =>
    runSave(async (done) => {
      const { ratesText: _text, ...section } = form;
      await companiesApi.updateSettings({ invoicing: { ...section, default_payment_method: shownMethod } });
      done("Setările de facturare au fost salvate.");
      // Every successful write refreshes the whole cache (the form and the analyses read these).
      void queryClient.invalidateQueries();
      onClose();
    }, "Salvare eșuată.");

  return (
    <PanelDialog
      open={open}
      onClose={onClose}
      size="lg"
      title="Setări facturare"
      footer={<SaveCancelButtons onCancel={onClose} onSave={() => void save()} saving={saving} />}
      reads={[settings]}
    >
      <div className="grid grid-cols-1 gap-4 md:grid-cols-2">
        <div>
          <label className={labelClass} htmlFor="inv-due-days">
            Termen de plată implicit (zile)
          </label>
          <input
            id="inv-due-days"
            type="number"
            min={0}
            step={1}
            value={form.default_due_days ?? ""}
            onChange={(e) => set({ default_due_days: e.target.value === "" ? null : Math.max(0, Math.floor(Number(e.target.value))) })}
            className={inputClass}
          />
          <p className={hintClass}>Scadența implicită pe facturi. Se folosește doar dacă clientul nu are un termen propriu setat în fișa lui.</p>
        </div>
        <div>
          <label className={labelClass} htmlFor="inv-currency">
            Monedă implicită
          </label>
          <select id="inv-currency" value={form.default_currency ?? "RON"} onChange={(e) => set({ default_currency: e.target.value })} className={inputClass}>
            {["RON", "EUR", "USD"].map((c) => (
              <option key={c} value={c}>
                {c}
              </option>
            ))}
          </select>
        </div>
        <div>
          <label className={labelClass} htmlFor="inv-method">
            Metodă de plată implicită
          </label>
          <select id="inv-method" value={shownMethod} onChange={(e) => set({ default_payment_method: e.target.value })} className={inputClass}>
            {offered.map((m) => (
              <option key={m} value={m}>
                {paymentMethodLabels[m]}
              </option>
            ))}
          </select>
          <p className={hintClass}>Metoda aceasta este preselectată în dialogul de încasare; acolo apar doar metodele bifate mai jos.</p>
        </div>
        <div>
          <label className={labelClass} htmlFor="inv-vat">
            Cotă TVA implicită (%)
          </label>
          <input
            id="inv-vat"
            type="number"
            min={0}
            step={0.01}
            value={form.default_vat_rate ?? ""}
            onChange={(e) => set({ default_vat_rate: optionalNumber(e.target.value) })}
            className={inputClass}
          />
        </div>
        <div>
          <label className={labelClass} htmlFor="inv-rates">
            Cote TVA disponibile
          </label>
          <input
            id="inv-rates"
            value={form.ratesText}
            placeholder="0, 5, 9, 11, 21"
            onChange={(e) => set({ ratesText: e.target.value, vat_rates: parseVatRates(e.target.value) })}
            className={inputClass}
          />
          <p className={hintClass}>Separate prin virgulă. Apar în selectorul de TVA de pe articole.</p>
        </div>
        <div>
          <label className={labelClass} htmlFor="inv-target">
            Țintă lunară de venit (RON)
          </label>
          <input
            id="inv-target"
            type="number"
            min={0}
            step={100}
            value={form.monthly_revenue_target ?? 0}
            onChange={(e) => set({ monthly_revenue_target: optionalNumber(e.target.value) ?? 0 })}
            className={inputClass}
          />
          <p className={hintClass}>Progresul apare în Analize. 0 = fără țintă.</p>
        </div>
        <fieldset className="md:col-span-2">
          <legend className={labelClass}>Metode de încasare disponibile</legend>
          <div className="grid grid-cols-2 gap-1 md:grid-cols-3">
            {PAYMENT_METHODS.map((m) => (
              <label key={m} className="flex items-center gap-2 text-sm text-slate-800">
                <input
                  type="checkbox"
                  checked={ticked.includes(m)}
                  onChange={() => set({ enabled_payment_methods: togglePaymentMethod(form.enabled_payment_methods, m) })}
                />
                {paymentMethodLabels[m]}
              </label>
            ))}
          </div>
          {form.enabled_payment_methods?.length === 1 ? (
            <p role="alert" className="mt-1 text-xs text-amber-700">
              Atenție: o singură metodă activă — clienții nu vor avea alternative.
            </p>
          ) : null}
          <p className={hintClass}>
            Metodele bifate apar în dialogul de încasare; nicio bifă înseamnă toate metodele. Plățile cu cardul făcute prin platformă se înregistrează ca „Card”.
          </p>
        </fieldset>
        <div>
          <label className={labelClass} htmlFor="inv-prefix">
            Prefix serie factură
          </label>
          <input id="inv-prefix" value={form.invoice_series_prefix ?? ""} onChange={(e) => set({ invoice_series_prefix: e.target.value })} className={inputClass} />
        </div>
        <div className="md:col-span-2">
          <label className={labelClass} htmlFor="inv-footer">
            Text subsol factură
          </label>
          <textarea
            id="inv-footer"
            rows={3}
            value={form.invoice_footer ?? ""}
            placeholder="Ex: Mențiuni legale, IBAN, condiții de plată…"
            onChange={(e) => set({ invoice_footer: e.target.value })}
            className={inputClass}
          />
        </div>
      </div>
    </PanelDialog>
  );
}
