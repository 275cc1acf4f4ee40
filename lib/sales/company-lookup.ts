import type { CompanyLookupResult } from "@/lib/api/company-lookup";

/** Optional "RO", an optional blank, 2–10 digits. */
const TAX_ID_PATTERN = /^(RO)?\s?\d{2,10}$/i;

export function looksLikeRomanianTaxId(text: string): boolean {
  return TAX_ID_PATTERN.test(text.trim());
}

/** The register search runs from two characters of trimmed text. */
export function searchableText(text: string): string | null {
  const trimmed = text.trim();
  return trimmed.length >= 2 ? trimmed : null;
}

/** What the lookup sends: the digits for Romania, else upper case without blanks. */
export function lookupKey(text: string, country: string): string {
  return country === "RO" ? text.replace(/\D/g, "") : text.toUpperCase().replace(/\s+/g, "");
}

/** The key, or the message that it is too short (fewer than 2 digits, or 3 characters abroad). */
export function checkedLookupKey(text: string, country: string): { key: string } | { error: string } {
  const key = lookupKey(text, country);
  if (country === "RO") return key.length >= 2 ? { key } : { error: "Introdu un CUI valid." };
  return key.replace(/[^A-Z0-9]/g, "").length >= 3 ? { key } : { error: "Introdu un număr de TVA valid." };
}

/** The lookup button shows from 5 digits (Romania) or 3 letters and digits (abroad). */
export function showsLookupButton(text: string, country: string): boolean {
  if (country === "RO") return text.replace(/\D/g, "").length >= 5;
  return text.replace(/[^A-Za-z0-9]/g, "").length >= 3;
}

export function lookupSourceLabel(source: string | null | undefined): string {
  switch (source) {
    case "vies":
      return "VIES (UE)";
    case "hmrc":
      return "HMRC (UK)";
    case "anaf":
      return "ANAF";
    default:
      return "registrul de firme";
  }
}

/** The customer fields a register answer fills (only those it gives, and always the VAT box). */
export interface LookupFill {
  name?: string;
  cui?: string;
  registration_number?: string;
  address?: string;
  city?: string;
  county?: string;
  postal_code?: string;
  phone?: string;
  country?: string;
  is_vat_payer: boolean;
}

function given(value: string | null | undefined): string | undefined {
  const trimmed = typeof value === "string" ? value.trim() : "";
  return trimmed ? trimmed : undefined;
}

export function lookupFill(result: CompanyLookupResult): LookupFill {
  const fill: LookupFill = { is_vat_payer: given(result.platitorTVA)?.toLowerCase() === "da" };
  const pairs: [keyof Omit<LookupFill, "is_vat_payer">, string | null | undefined][] = [
    ["name", result.denumire],
    ["cui", result.cui],
    ["registration_number", result.regCom],
    ["address", result.adresa],
    ["city", result.localitate],
    ["county", result.judet],
    ["postal_code", result.codPostal],
    ["phone", result.telefon],
    ["country", result.country],
  ];
  for (const [key, value] of pairs) {
    const text = given(value);
    if (text !== undefined) fill[key] = key === "country" ? text.toUpperCase() : text;
  }
  return fill;
}
