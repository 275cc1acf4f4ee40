import * as z from "zod/mini";

const newPassword = {
  new_password: z.string().check(z.minLength(12, "Parola trebuie să aibă cel puțin 12 caractere")),
  confirm_password: z.string(),
};

function matching<T extends { new_password: string; confirm_password: string }>(values: T, ctx: z.core.$RefinementCtx<T>) {
  if (values.confirm_password !== values.new_password) {
    ctx.addIssue({ code: "custom", path: ["confirm_password"], message: "Parolele nu coincid" });
  }
}

export const tokenResetSchema = z.object(newPassword).check(z.superRefine(matching));
export type TokenResetValues = z.infer<typeof tokenResetSchema>;

export const smsResetSchema = z
  .object({ code: z.string().check(z.trim(), z.minLength(4, "Cod invalid"), z.maxLength(8, "Cod invalid")), ...newPassword })
  .check(z.superRefine(matching));
export type SmsResetValues = z.infer<typeof smsResetSchema>;

export const emailRequestSchema = z.object({ email: z.string().check(z.trim(), z.email("Adresă de email invalidă")) });
export type EmailRequestValues = z.infer<typeof emailRequestSchema>;
