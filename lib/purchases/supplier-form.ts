import type { CompanyLookupResult } from "@/lib/api/company-lookup";
import type { SupplierOrderLine } from "@/lib/api/supplier-orders";
import type { Supplier, SupplierWrite } from "@/lib/api/suppliers";
import { formNumber } from "./product-form";

export const emptySupplier: SupplierWrite = {
  name: "",
  cui: "",
  legal_name: "",
  vat_number: "",
  registration_number: "",
  email: "",
  phone: "",
  contact_person: "",
  country: "RO",
  address: "",
  city: "",
  county: "",
  postal_code: "",
  iban: "",
  bank_name: "",
  notes: "",
  is_active: true,
};

/** The form's starting values: every field of the stored supplier, the defaults elsewhere. */
export function supplierFormValues(supplier: Supplier | null): SupplierWrite {
  if (!supplier) return { ...emptySupplier };
  const { id: _id, ...rest } = supplier;
  const out = { ...emptySupplier };
  for (const key of Object.keys(emptySupplier) as (keyof SupplierWrite)[]) {
    const value = rest[key];
    if (value !== null && value !== undefined) (out as Record<string, unknown>)[key] = value;
  }
  return out;
}

/**
 * What is saved: all fields. A new supplier's legal name is its name; an edit keeps the stored
 * legal name and follows the name only where the two were the same (or none was stored), so
 * changing an IBAN never overwrites "MATERIALE CONSTRUCT SRL" with "Materiale Construct SRL".
 */
export function supplierBody(values: SupplierWrite, stored: Supplier | null = null): SupplierWrite {
  const name = values.name.trim();
  const storedLegal = stored?.legal_name?.trim() ?? "";
  const follows = !stored || storedLegal === "" || storedLegal === (stored.name ?? "").trim();
  return { ...values, name, cui: values.cui.trim(), legal_name: follows ? name : (stored.legal_name ?? "") };
}

export function canSaveSupplier(values: Pick<SupplierWrite, "name" | "cui">): boolean {
  return values.name.trim() !== "" && values.cui.trim() !== "";
}

/** "ANAF" answers once the tax id holds two digits. */
export function canLookupCui(cui: string): boolean {
  return (cui.match(/\d/g) ?? []).length >= 2;
}

/** The register's answer over the form; the typed phone stays when the register has none. */
export function applyLookup(values: SupplierWrite, found: CompanyLookupResult): SupplierWrite {
  return {
    ...values,
    name: found.denumire ?? "",
    cui: found.cui ?? "",
    registration_number: found.regCom ?? "",
    address: found.adresa ?? "",
    city: found.localitate ?? "",
    county: found.judet ?? "",
    postal_code: found.codPostal ?? "",
    phone: found.telefon || values.phone,
  };
}

export function lookupToast(found: CompanyLookupResult): string {
  return found.source === "anaf" ? "Date completate din ANAF." : "Date completate din fallback.";
}

/** "{city}, {county}", else whichever is set, else "—". */
export function localityText(city: string | null | undefined, county: string | null | undefined): string {
  const parts = [city?.trim(), county?.trim()].filter(Boolean);
  return parts.length ? parts.join(", ") : "—";
}

export type DraftOrderLine = { name: string; quantity: string; unit_price: string };

/** Every order line goes with VAT 19: the form neither shows nor changes it. */
export function orderLines(lines: DraftOrderLine[]): SupplierOrderLine[] {
  return lines.map((l) => ({ name: l.name, quantity: formNumber(l.quantity), unit_price: formNumber(l.unit_price), vat_rate: 19 }));
}
