import type { RegisterValues } from "./register-schema";

export const registerDefaults: RegisterValues = {
  company_cui: "",
  company_name: "",
  company_registration_number: "",
  company_address: "",
  company_city: "",
  company_county: "",
  company_postal_code: "",
  company_is_vat_payer: true,
  full_name: "",
  email: "",
  password: "",
  confirm_password: "",
  phone: "",
  accepts_marketing_email: false,
  accepts_marketing_sms: false,
};

export const STEPS = ["Firmă", "Cont", "Contact"] as const;

/** Fields that "Continuă" checks on each step. */
export const STEP_FIELDS: Record<1 | 2 | 3, (keyof RegisterValues)[]> = {
  1: ["company_cui", "company_name"],
  2: ["full_name", "email", "password", "confirm_password"],
  3: ["phone"],
};

/** The step that shows a field: the company's on the first, the account's on the second, the rest on the last. */
export function stepOfField(field: keyof RegisterValues): 1 | 2 | 3 {
  if (field.startsWith("company_")) return 1;
  return STEP_FIELDS[2].includes(field) ? 2 : 3;
}
