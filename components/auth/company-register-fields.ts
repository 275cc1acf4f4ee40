import type { CompanyRegisterRecord } from "@/lib/api/company-lookup";

export type RegisterFields = {
  name?: string;
  cui?: string;
  registration_number?: string;
  address?: string;
  city?: string;
  county?: string;
  postal_code?: string;
  phone?: string;
  is_vat_payer: boolean;
};

function present(value: string | null | undefined): string | undefined {
  const trimmed = typeof value === "string" ? value.trim() : "";
  return trimmed === "" ? undefined : trimmed;
}

/** The register's answer in our field names; a field the register left empty is absent, so the typed value stays. */
export function registerFields(entry: CompanyRegisterRecord): RegisterFields {
  const fields: RegisterFields = { is_vat_payer: entry.platitorTVA === "Da" };
  const pairs: [keyof Omit<RegisterFields, "is_vat_payer">, string | null | undefined][] = [
    ["name", entry.denumire],
    ["cui", entry.cui],
    ["registration_number", entry.regCom],
    ["address", entry.adresa],
    ["city", entry.localitate],
    ["county", entry.judet],
    ["postal_code", entry.codPostal],
    ["phone", entry.telefon],
  ];
  for (const [key, value] of pairs) {
    const v = present(value);
    if (v !== undefined) fields[key] = v;
  }
  return fields;
}
