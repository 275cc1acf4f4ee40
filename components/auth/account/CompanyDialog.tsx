"use client";

import { useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { LoaderCircle, Search } from "lucide-react";
import { toast } from "sonner";
import { ApiError } from "@/lib/api/api-error";
import { companiesApi, type CurrentCompany } from "@/lib/api/companies";
import { companyLookupApi } from "@/lib/api/company-lookup";
import { registerFields } from "../company-register-fields";
import { errorText } from "@/lib/api/error-text";
import { useSaveAction } from "@/components/ui/use-save-action";
import { TextField, primaryButtonClass, secondaryButtonClass } from "../fields";
import { AccountDialog } from "./AccountDialog";
import { companyQueryKey } from "./account-queries";
import { cuiDigits } from "./summaries";
import type { GatedRead } from "@/components/ui/read-gate";
import { useReadForm } from "@/lib/ui/use-read-form";

type CompanyForm = Required<{ [K in keyof Omit<CurrentCompany, "id" | "is_vat_payer" | "default_signing_method">]: string }> & { is_vat_payer: boolean };

const TEXT_FIELDS: [keyof Omit<CompanyForm, "is_vat_payer" | "cui">, string][] = [
  ["registration_number", "Nr. Reg. Comerț"],
  ["county", "Județ"],
  ["city", "Localitate"],
  ["address", "Adresă"],
  ["postal_code", "Cod poștal"],
  ["website", "Website"],
  ["phone", "Telefon"],
  ["email", "Email"],
  ["legal_representative", "Reprezentant legal"],
];

function toForm(company: CurrentCompany | undefined): CompanyForm {
  const text = (v: string | null | undefined) => v ?? "";
  return {
    name: text(company?.name),
    is_vat_payer: Boolean(company?.is_vat_payer),
    cui: text(company?.cui),
    registration_number: text(company?.registration_number),
    county: text(company?.county),
    city: text(company?.city),
    address: text(company?.address),
    postal_code: text(company?.postal_code),
    website: text(company?.website),
    phone: text(company?.phone),
    email: text(company?.email),
    legal_representative: text(company?.legal_representative),
    capital_social: text(company?.capital_social),
  };
}

export function CompanyDialog({
  open,
  onClose,
  company,
  reads,
}: {
  open: boolean;
  onClose: () => void;
  company: CurrentCompany | undefined;
  reads?: readonly GatedRead[];
}) {
  const queryClient = useQueryClient();
  const [form, setForm] = useReadForm(company, (): CompanyForm => toForm(company), open);
  const [lookingUp, setLookingUp] = useState(false);
  const { saving, runSave } = useSaveAction();

  const set = <K extends keyof CompanyForm>(key: K, value: CompanyForm[K]) => setForm((f) => ({ ...f, [key]: value }));
  const canLookUp = cuiDigits(form.cui) >= 2;

  const lookUp = async () => {
    setLookingUp(true);
    try {
      const entry = await companyLookupApi.lookup(form.cui.trim());
      const found = registerFields(entry);
      setForm((f) => ({
        ...f,
        name: found.name ?? f.name,
        cui: found.cui ?? f.cui,
        is_vat_payer: found.is_vat_payer,
        registration_number: found.registration_number ?? f.registration_number,
        address: found.address ?? f.address,
        city: found.city ?? f.city,
        county: found.county ?? f.county,
        postal_code: found.postal_code ?? f.postal_code,
        phone: found.phone ?? f.phone,
      }));
      toast.success(`Date completate din ${entry.source === "anaf" ? "ANAF" : "fallback"}.`);
    } catch (error) {
      if (error instanceof ApiError && error.status === 404) toast.error("Firma nu a fost găsită în ANAF.");
      else toast.error(errorText(error, "Eroare la căutare CUI."));
    } finally {
      setLookingUp(false);
    }
  };

  const save = () =>
    runSave(async (done) => {
      await companiesApi.updateCurrent(form);
      done("Datele firmei au fost salvate.");
      void queryClient.invalidateQueries({ queryKey: companyQueryKey });
    }, "Salvare eșuată.");

  return (
    <AccountDialog open={open} onClose={onClose} title="Date firmă" reads={reads}>
      <div className="space-y-3">
        <TextField label="Denumire firmă" value={form.name} onChange={(e) => set("name", e.target.value)} />
        <div className="flex items-center justify-between rounded-lg border border-slate-200 px-3 py-2">
          <span id="vat-label" className="text-sm font-medium text-slate-700">
            Plătitor TVA
          </span>
          <button
            type="button"
            role="switch"
            aria-checked={form.is_vat_payer}
            aria-labelledby="vat-label"
            onClick={() => set("is_vat_payer", !form.is_vat_payer)}
            className={`rounded-full px-3 py-1 text-xs font-semibold ${form.is_vat_payer ? "bg-emerald-600 text-white" : "bg-slate-200 text-slate-700"}`}
          >
            {form.is_vat_payer ? "DA" : "NU"}
          </button>
        </div>
        <div>
          <TextField label="CUI" value={form.cui} onChange={(e) => set("cui", e.target.value)} />
          <button type="button" onClick={() => void lookUp()} disabled={!canLookUp || lookingUp} className={`${secondaryButtonClass} mt-2`}>
            {lookingUp ? <LoaderCircle className="h-4 w-4 animate-spin" aria-hidden /> : <Search className="h-4 w-4" aria-hidden />}
            Caută date firmă în ANAF după CUI
          </button>
          {!canLookUp ? <p className="mt-1 text-xs text-slate-500">Introdu un CUI valid.</p> : null}
        </div>
        {TEXT_FIELDS.map(([key, label]) => (
          <TextField key={key} label={label} value={form[key]} onChange={(e) => set(key, e.target.value)} />
        ))}
        <TextField
          label="Capital social"
          value={form.capital_social}
          onChange={(e) => set("capital_social", e.target.value)}
          hint={<p className="mt-1 text-xs text-slate-500">Apare pe factură (obligatoriu legal — Legea 31/1990).</p>}
        />
        <button type="button" onClick={() => void save()} disabled={saving} className={primaryButtonClass}>
          Salvează
        </button>
      </div>
    </AccountDialog>
  );
}
