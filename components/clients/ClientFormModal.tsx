"use client";

import { useMemo, useState, type ReactNode } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { toast } from "sonner";
import { useSaveAction } from "@/components/ui/use-save-action";
import { dangerButton, hintClass, inputClass, labelClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { useCompanySettings } from "@/components/settings/use-company-settings";
import { useLeaveWarning } from "@/components/documents/use-leave-warning";
import { ApiError } from "@/lib/api/api-error";
import { clientsApi, type Client } from "@/lib/api/clients";
import { companyLookupApi, type CompanyLookupResult } from "@/lib/api/company-lookup";
import { priceListsApi } from "@/lib/api/price-lists";
import { checkedLookupKey, lookupFill, lookupSourceLabel } from "@/lib/sales/company-lookup";
import { companyDueDays } from "@/lib/sales/due-dates";
import { useReadForm } from "@/lib/ui/use-read-form";
import { applyLookup, clientFormBody, clientToForm, validateClientForm, type ClientForm, type ClientFormErrors } from "./client-form";
import { TaxIdField } from "./TaxIdField";

export interface ClientFormModalProps {
  isOpen: boolean;
  onClose: () => void;
  editing?: Client;
  onCreated?: (client: Client) => void;
}

function Field({ label, htmlFor, error, hint, children }: { label: string; htmlFor: string; error?: string; hint?: ReactNode; children: ReactNode }) {
  return (
    <div>
      <label className={labelClass} htmlFor={htmlFor}>
        {label}
      </label>
      {children}
      {hint ? <p className={hintClass}>{hint}</p> : null}
      {error ? (
        <p role="alert" className="mt-1 text-xs text-red-600">
          {error}
        </p>
      ) : null}
    </div>
  );
}

/** "Adaugă client nou" / "Editează client", with the company-register lookup. Each opening starts from the customer given. */
export function ClientFormModal(props: ClientFormModalProps) {
  return props.isOpen ? <ClientFormDialog {...props} /> : null;
}

function ClientFormDialog({ isOpen, onClose, editing, onCreated }: ClientFormModalProps) {
  const queryClient = useQueryClient();
  const settings = useCompanySettings();
  const priceLists = useQuery({ queryKey: ["price-lists-picker"], queryFn: () => priceListsApi.list() });
  // The customer read again (a queued edit laid over it, another user's save) refills an untouched form.
  const [form, setForm, initial] = useReadForm(editing, clientToForm);
  const [errors, setErrors] = useState<ClientFormErrors>({});
  const { saving, runSave } = useSaveAction();
  const [lookingUp, setLookingUp] = useState(false);
  const [asking, setAsking] = useState(false);
  const [saved, setSaved] = useState(false);

  const dirty = useMemo(() => !saved && JSON.stringify(form) !== JSON.stringify(initial), [saved, form, initial]);
  useLeaveWarning(dirty);

  const set = <K extends keyof ClientForm>(key: K, value: ClientForm[K]) => setForm((f) => ({ ...f, [key]: value }));
  const tryClose = () => (dirty ? setAsking(true) : onClose());

  const pick = (hit: CompanyLookupResult) => {
    setForm((f) => applyLookup(f, lookupFill(hit)));
    toast.success("Date completate din registru.");
  };

  const lookUp = async (text: string, force: boolean) => {
    const checked = checkedLookupKey(text, form.country);
    if ("error" in checked) {
      toast.error(checked.error);
      return;
    }
    setLookingUp(true);
    try {
      const answer = await companyLookupApi.lookup(checked.key, force, form.country);
      setForm((f) => applyLookup(f, lookupFill(answer)));
      toast.success(force ? "Date actualizate din ANAF." : `Date completate din ${lookupSourceLabel(answer.source)}.`);
    } catch (error) {
      if (error instanceof ApiError && error.status === 404) {
        toast.error(form.country === "RO" ? "Firma nu a fost găsită la ANAF." : "Firma nu a fost găsită (TVA invalid sau serviciul indisponibil).");
      } else toast.error("Eroare la căutare.");
    } finally {
      setLookingUp(false);
    }
  };

  const save = async () => {
    const found = validateClientForm(form);
    setErrors(found);
    if (Object.keys(found).length) return;
    await runSave(async (done) => {
      if (editing) {
        await clientsApi.update(editing.id, clientFormBody(form));
        done("Client actualizat.");
        void queryClient.invalidateQueries();
      } else {
        const created = await clientsApi.create(clientFormBody(form));
        done("Client adăugat.");
        void queryClient.invalidateQueries();
        onCreated?.(created);
      }
      setSaved(true);
      onClose();
    }, editing ? "Eroare la actualizare." : "Eroare la salvare.", editing ? "modificarea clientului" : "clientul");
  };

  const text = (key: keyof ClientForm, label: string, extra: { placeholder?: string; type?: string } = {}) => (
    <Field label={label} htmlFor={`client-${key}`} error={errors[key as keyof ClientFormErrors]}>
      <input id={`client-${key}`} value={String(form[key] ?? "")} onChange={(e) => set(key, e.target.value as never)} className={inputClass} {...extra} />
    </Field>
  );

  return (
    <>
      <PanelDialog
        open={isOpen}
        onClose={tryClose}
        onEscape={(e) => {
          e.preventDefault();
          tryClose();
        }}
        size="lg"
        title={editing ? "Editează client" : "Adaugă client nou"}
        reads={[settings, priceLists]}
        footer={
          <>
            <button type="button" onClick={tryClose} className={secondaryButton}>
              Renunță
            </button>
            <button type="button" onClick={() => void save()} disabled={saving} className={primaryButton}>
              {editing ? "Salvează modificările" : "Adaugă client"}
            </button>
          </>
        }
      >
        <div className="space-y-3">
          <div role="radiogroup" aria-label="Tip" className="flex gap-2">
            <span className={labelClass}>Tip</span>
            {(["company", "individual"] as const).map((t) => (
              <label key={t} className="flex items-center gap-1 text-sm text-slate-800">
                <input type="radio" name="client-type" checked={form.type === t} onChange={() => set("type", t)} />
                {t === "company" ? "Firmă" : "Persoană fizică"}
              </label>
            ))}
          </div>
          <TaxIdField
            country={form.country}
            value={form.cui}
            onCountry={(code) => set("country", code)}
            onChange={(value) => set("cui", value)}
            onPick={pick}
            onLookup={(value, force) => void lookUp(value, force)}
            lookingUp={lookingUp}
          />
          {text("name", "Denumire *")}
          <div className="grid grid-cols-2 gap-3">
            {text("registration_number", "Nr. Reg. Com.", { placeholder: "J40/1234/2026" })}
            {text("tax_id", "CNP (PF)")}
          </div>
          <label className="flex items-center gap-2 text-sm text-slate-800">
            <input type="checkbox" checked={form.is_vat_payer} onChange={(e) => set("is_vat_payer", e.target.checked)} />
            Plătitor de TVA
          </label>
          <div className="grid grid-cols-3 gap-3">
            {text("email", "Email", { type: "email" })}
            {text("phone", "Telefon")}
            {text("contact_person", "Persoană contact")}
          </div>
          {text("address", "Adresă")}
          <div className="grid grid-cols-3 gap-3">
            {text("city", "Localitate")}
            {text("county", "Județ")}
            {text("postal_code", "Cod poștal")}
          </div>
          <div className="grid grid-cols-2 gap-3">
            {text("iban", "IBAN")}
            {text("bank_name", "Bancă")}
          </div>
          <div className="grid grid-cols-2 gap-3">
            <Field
              label="Termen plată (zile)"
              htmlFor="client-payment_term_days"
              error={errors.payment_term_days}
              hint="Lasă gol pentru a folosi termenul implicit din Setări facturare."
            >
              <input
                id="client-payment_term_days"
                inputMode="numeric"
                value={form.payment_term_days}
                placeholder={`Implicit firmă: ${companyDueDays(settings.data?.invoicing)} zile`}
                onChange={(e) => set("payment_term_days", e.target.value)}
                className={inputClass}
              />
            </Field>
            <Field label="Listă de prețuri" htmlFor="client-price-list" hint="Prețurile din listă se aplică automat la facturi și comenzi.">
              <select
                id="client-price-list"
                value={form.price_list_id ?? ""}
                onChange={(e) => set("price_list_id", e.target.value ? Number(e.target.value) : null)}
                className={inputClass}
              >
                <option value="">Prețuri standard</option>
                {(Array.isArray(priceLists.data) ? priceLists.data : []).map((l) => (
                  <option key={l.id} value={l.id}>
                    {l.name}
                  </option>
                ))}
              </select>
            </Field>
          </div>
          <Field label="Note interne" htmlFor="client-notes">
            <textarea id="client-notes" rows={2} value={form.notes} onChange={(e) => set("notes", e.target.value)} className={inputClass} />
          </Field>
        </div>
      </PanelDialog>
      <PanelDialog
        open={isOpen && asking}
        onClose={() => setAsking(false)}
        title="Modificări nesalvate"
        footer={
          <>
            <button type="button" onClick={() => setAsking(false)} className={secondaryButton}>
              Rămâi
            </button>
            <button
              type="button"
              onClick={() => {
                setAsking(false);
                onClose();
              }}
              className={dangerButton}
            >
              Renunță la modificări
            </button>
          </>
        }
      >
        <p className="text-sm text-slate-700">Ai completat date despre client. Sigur vrei să închizi fără să salvezi?</p>
      </PanelDialog>
    </>
  );
}
