import type { Client, ClientType, ClientWrite } from "@/lib/api/clients";
import type { LookupFill } from "@/lib/sales/company-lookup";

/** The countries of the tax-id field, in the dialog's order. */
export const clientCountries: { code: string; label: string }[] = [
  { code: "RO", label: "România (ANAF)" },
  { code: "AT", label: "Austria" },
  { code: "BE", label: "Belgia" },
  { code: "BG", label: "Bulgaria" },
  { code: "HR", label: "Croația" },
  { code: "CY", label: "Cipru" },
  { code: "CZ", label: "Cehia" },
  { code: "DK", label: "Danemarca" },
  { code: "EE", label: "Estonia" },
  { code: "FI", label: "Finlanda" },
  { code: "FR", label: "Franța" },
  { code: "DE", label: "Germania" },
  { code: "EL", label: "Grecia" },
  { code: "HU", label: "Ungaria" },
  { code: "IE", label: "Irlanda" },
  { code: "IT", label: "Italia" },
  { code: "LV", label: "Letonia" },
  { code: "LT", label: "Lituania" },
  { code: "LU", label: "Luxemburg" },
  { code: "MT", label: "Malta" },
  { code: "NL", label: "Olanda" },
  { code: "PL", label: "Polonia" },
  { code: "PT", label: "Portugalia" },
  { code: "SK", label: "Slovacia" },
  { code: "SI", label: "Slovenia" },
  { code: "ES", label: "Spania" },
  { code: "SE", label: "Suedia" },
  { code: "GB", label: "Marea Britanie (HMRC)" },
];

/** The flag of a country code (EL, the VAT prefix of Greece, is GR). */
export function countryFlag(code: string): string {
  const iso = code === "EL" ? "GR" : code;
  return [...iso.toUpperCase()].map((c) => String.fromCodePoint(0x1f1e6 + c.charCodeAt(0) - 65)).join("");
}

export interface ClientForm {
  type: ClientType;
  country: string;
  cui: string;
  name: string;
  registration_number: string;
  tax_id: string;
  is_vat_payer: boolean;
  email: string;
  phone: string;
  contact_person: string;
  address: string;
  city: string;
  county: string;
  postal_code: string;
  iban: string;
  bank_name: string;
  /** As typed; empty means the company default. */
  payment_term_days: string;
  price_list_id: number | null;
  notes: string;
}

export const emptyClientForm: ClientForm = {
  type: "company",
  country: "RO",
  cui: "",
  name: "",
  registration_number: "",
  tax_id: "",
  is_vat_payer: false,
  email: "",
  phone: "",
  contact_person: "",
  address: "",
  city: "",
  county: "",
  postal_code: "",
  iban: "",
  bank_name: "",
  payment_term_days: "",
  price_list_id: null,
  notes: "",
};

const text = (value: string | null | undefined) => value ?? "";

export function clientToForm(client: Client | undefined): ClientForm {
  if (!client) return { ...emptyClientForm };
  return {
    type: client.type === "individual" ? "individual" : "company",
    country: (client.country || "RO").toUpperCase(),
    cui: text(client.cui),
    name: text(client.name),
    registration_number: text(client.registration_number),
    tax_id: text(client.tax_id),
    is_vat_payer: Boolean(client.is_vat_payer),
    email: text(client.email),
    phone: text(client.phone),
    contact_person: text(client.contact_person),
    address: text(client.address),
    city: text(client.city),
    county: text(client.county),
    postal_code: text(client.postal_code),
    iban: text(client.iban),
    bank_name: text(client.bank_name),
    payment_term_days: client.payment_term_days === null || client.payment_term_days === undefined ? "" : String(client.payment_term_days),
    price_list_id: client.price_list_id ?? null,
    notes: text(client.notes),
  };
}

/** A register answer over the form: the fields it gives, and always the VAT box. */
export function applyLookup(form: ClientForm, fill: LookupFill): ClientForm {
  const { is_vat_payer, ...fields } = fill;
  const given = Object.fromEntries(Object.entries(fields).filter(([, v]) => v !== undefined));
  return { ...form, ...given, is_vat_payer };
}

export type ClientFormErrors = Partial<Record<"name" | "email" | "payment_term_days", string>>;

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

export function validateClientForm(form: ClientForm): ClientFormErrors {
  const errors: ClientFormErrors = {};
  if (form.name.trim().length < 2) errors.name = "Nume obligatoriu (min. 2 caractere)";
  if (form.email.trim() && !EMAIL.test(form.email.trim())) errors.email = "Email invalid";
  const term = form.payment_term_days.trim();
  if (term && !(/^\d+$/.test(term) && Number(term) <= 365)) errors.payment_term_days = "Termenul trebuie să fie un număr între 0 și 365.";
  return errors;
}

/** What both writes send: every field, the payment term as a number or null, and `legal_name` = `name`. */
export function clientFormBody(form: ClientForm): ClientWrite {
  const term = form.payment_term_days.trim();
  return {
    ...form,
    name: form.name.trim(),
    legal_name: form.name.trim(),
    email: form.email.trim(),
    payment_term_days: term === "" ? null : Number(term),
  };
}
