import * as z from "zod/mini";

// Every limit here is 20 or more, which Romanian counts "de caractere".
const atMost = (n: number) => `Cel mult ${n} de caractere`;

export const registerSchema = z
  .object({
    company_cui: z.string().check(z.trim(), z.minLength(2, "CUI obligatoriu"), z.maxLength(20, "CUI prea lung")),
    company_name: z.string().check(z.trim(), z.minLength(2, "Denumirea firmei este obligatorie")),
    company_registration_number: z.string().check(z.trim(), z.maxLength(50, atMost(50))),
    company_address: z.string().check(z.trim(), z.maxLength(1000, atMost(1000))),
    company_city: z.string().check(z.trim(), z.maxLength(100, atMost(100))),
    company_county: z.string().check(z.trim(), z.maxLength(100, atMost(100))),
    company_postal_code: z.string().check(z.trim(), z.maxLength(20, atMost(20))),
    company_is_vat_payer: z.boolean(),
    full_name: z.string().check(z.trim(), z.minLength(2, "Numele este obligatoriu (min. 2 caractere)")),
    email: z.string().check(z.trim(), z.email("Adresă de email invalidă")),
    password: z.string().check(z.minLength(12, "Parola trebuie să aibă cel puțin 12 caractere")),
    confirm_password: z.string(),
    phone: z.string().check(z.maxLength(32, atMost(32))),
    accepts_marketing_email: z.boolean(),
    accepts_marketing_sms: z.boolean(),
  })
  .check(
    z.superRefine((values, ctx) => {
      if (values.confirm_password !== values.password) {
        ctx.addIssue({ code: "custom", path: ["confirm_password"], message: "Parolele nu coincid" });
      }
    }),
  );

export type RegisterValues = z.infer<typeof registerSchema>;
