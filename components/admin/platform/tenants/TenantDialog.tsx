"use client";

import { useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { toast } from "sonner";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { useSaveAction, startSave } from "@/components/ui/use-save-action";
import { canSaveTenant, stripeFeeOverride, vatCodeFor } from "@/lib/admin/tenants";
import { adminTenantsApi, type Tenant, type TenantFields } from "@/lib/api/admin-tenants";
import { ApiError } from "@/lib/api/api-error";
import { companyLookupApi } from "@/lib/api/company-lookup";
import { checkedLookupKey, lookupFill } from "@/lib/sales/company-lookup";
import { Check, Field, inputClass, primaryButton, secondaryButton } from "../shared";
import { useReadForm } from "@/lib/ui/use-read-form";

type Form = TenantFields & { fee: string };

const blank: Form = {
  name: "",
  cui: "",
  vat_number: "",
  registration_number: "",
  country: "RO",
  address: "",
  city: "",
  county: "",
  postal_code: "",
  is_vat_payer: false,
  fee: "",
};

function formOf(t: Tenant | null): Form {
  if (!t) return blank;
  return {
    name: t.name ?? "",
    cui: t.cui ?? "",
    vat_number: t.vat_number ?? "",
    registration_number: t.registration_number ?? "",
    country: t.country || "RO",
    address: t.address ?? "",
    city: t.city ?? "",
    county: t.county ?? "",
    postal_code: t.postal_code ?? "",
    is_vat_payer: t.is_vat_payer,
    fee: t.stripe_fee_percent >= 0 ? String(t.stripe_fee_percent) : "",
  };
}

/** "Tenant nou" / "Editează tenant", with the tax-id lookup. */
export function TenantDialog({ tenant, onClose }: { tenant: Tenant | null; onClose: () => void }) {
  const queryClient = useQueryClient();
  const editing = tenant !== null;
  const [form, setForm] = useReadForm(tenant, (): Form => formOf(tenant));
  const [looking, setLooking] = useState(false);
  const { saving, runSave } = useSaveAction();
  const set = (change: Partial<Form>) => setForm((f) => ({ ...f, ...change }));

  const lookup = async () => {
    const checked = checkedLookupKey(form.cui, "RO");
    if ("error" in checked) {
      toast.error(checked.error);
      return;
    }
    setLooking(true);
    const outcome = startSave();
    try {
      const answer = await companyLookupApi.lookup(checked.key);
      const fill = lookupFill(answer);
      setForm((f) => {
        const cui = fill.cui ?? f.cui;
        return {
          ...f,
          name: fill.name ?? f.name,
          cui,
          registration_number: fill.registration_number ?? f.registration_number,
          address: fill.address ?? f.address,
          city: fill.city ?? f.city,
          county: fill.county ?? f.county,
          postal_code: fill.postal_code ?? f.postal_code,
          is_vat_payer: fill.is_vat_payer,
          vat_number: fill.is_vat_payer ? vatCodeFor(cui) : f.vat_number,
        };
      });
      outcome.done(`Date completate din ${answer.source === "anaf" ? "ANAF" : "fallback"}.`);
    } catch (error) {
      toast.error(error instanceof ApiError && error.status === 404 ? "Firma nu a fost găsită la ANAF." : "Eroare la căutare CUI.");
    } finally {
      setLooking(false);
    }
  };

  const save = () =>
    runSave(async (done) => {
      const { fee, ...rest } = form;
      const fields: TenantFields = { ...rest, name: form.name.trim(), cui: form.cui.trim() };
      if (editing) await adminTenantsApi.update(tenant.id, { ...fields, stripe_fee_percent: stripeFeeOverride(fee) });
      else await adminTenantsApi.create(fields);
      done(editing ? "Tenant actualizat." : "Tenant creat.");
      await queryClient.invalidateQueries({ queryKey: ["admin-tenants"] });
      if (editing) await queryClient.invalidateQueries({ queryKey: ["admin-tenant", tenant.id] });
      onClose();
    }, "Salvare eșuată.");

  const text = (key: keyof Omit<Form, "is_vat_payer">, label: string, upper = false) => (
    <Field label={label}>
      <input className={inputClass} value={form[key]} onChange={(e) => set({ [key]: upper ? e.target.value.toUpperCase() : e.target.value } as Partial<Form>)} />
    </Field>
  );

  return (
    <PanelDialog
      open
      onClose={onClose}
      title={editing ? "Editează tenant" : "Tenant nou"}
      size="lg"
      footer={
        <>
          <button type="button" className={secondaryButton} onClick={onClose}>
            Anulează
          </button>
          <button type="button" className={primaryButton} disabled={!canSaveTenant(form.name, form.cui) || saving} onClick={() => void save()}>
            Salvează
          </button>
        </>
      }
    >
      <div className="grid gap-3 sm:grid-cols-2">
        <div className="sm:col-span-2">{text("name", "Nume firmă *")}</div>
        <div>
          <label className="block text-sm">
            <span className="text-slate-600">
              CUI * <span className="text-xs text-slate-400">(completare ANAF)</span>
            </span>
            <div className="mt-1 flex gap-2">
              <input
                className={`${inputClass} mt-0`}
                value={form.cui}
                onChange={(e) => set({ cui: e.target.value })}
                onKeyDown={(e) => {
                  if (e.key === "Enter") {
                    e.preventDefault();
                    void lookup();
                  }
                }}
              />
              <button type="button" className={secondaryButton} disabled={looking} onClick={() => void lookup()}>
                Caută
              </button>
            </div>
          </label>
        </div>
        {text("vat_number", "Cod TVA (opt.)")}
        {text("registration_number", "Nr. Reg. Com.")}
        {text("country", "Țară", true)}
        <div className="sm:col-span-2">{text("address", "Adresă")}</div>
        {text("city", "Localitate")}
        {text("county", "Județ")}
        {text("postal_code", "Cod poștal")}
        <div className="flex items-end pb-2">
          <Check label="Plătitor TVA" checked={form.is_vat_payer} onChange={(v) => set({ is_vat_payer: v })} />
        </div>
        {editing ? (
          <Field label="Comision Stripe (%) — override" note="Gol = comisionul implicit al platformei.">
            <input type="number" min={0} max={100} step={0.1} className={inputClass} value={form.fee} onChange={(e) => set({ fee: e.target.value })} />
          </Field>
        ) : null}
      </div>
    </PanelDialog>
  );
}
