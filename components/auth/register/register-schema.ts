import { z } from "zod";

// Every limit here is 20 or more, which Romanian counts "de caractere".
const atMost = (n: number) => `Cel mult ${n} de caractere`;

export const registerSchema = z
  .object({
    company_cui: z.string().trim().min(2, "CUI obligatoriu").max(20, "CUI prea lung"),
    company_name: z.string().trim().min(2, "Denumirea firmei este obligatorie"),
    company_registration_number: z.string().trim().max(50, atMost(50)),
    company_address: z.string().trim().max(1000, atMost(1000)),
    company_city: z.string().trim().max(100, atMost(100)),
    company_county: z.string().trim().max(100, atMost(100)),
    company_postal_code: z.string().trim().max(20, atMost(20)),
    company_is_vat_payer: z.boolean(),
    full_name: z.string().trim().min(2, "Numele este obligatoriu (min. 2 caractere)"),
    email: z.string().trim().email("Adresă de email invalidă"),
    password: z.string().min(12, "Parola trebuie să aibă cel puțin 12 caractere"),
    confirm_password: z.string(),
    phone: z.string().max(32, atMost(32)),
    accepts_marketing_email: z.boolean(),
    accepts_marketing_sms: z.boolean(),
  })
  .superRefine((values, ctx) => {
    if (values.confirm_password !== values.password) {
      ctx.addIssue({ code: "custom", path: ["confirm_password"], message: "Parolele nu coincid" });
    }
  });

export type RegisterValues = z.infer<typeof registerSchema>;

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
