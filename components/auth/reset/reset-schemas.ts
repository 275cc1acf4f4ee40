import { z } from "zod";

const newPassword = {
  new_password: z.string().min(12, "Parola trebuie să aibă cel puțin 12 caractere"),
  confirm_password: z.string(),
};

function matching<T extends { new_password: string; confirm_password: string }>(values: T, ctx: z.RefinementCtx) {
  if (values.confirm_password !== values.new_password) {
    ctx.addIssue({ code: "custom", path: ["confirm_password"], message: "Parolele nu coincid" });
  }
}

export const tokenResetSchema = z.object(newPassword).superRefine(matching);
export type TokenResetValues = z.infer<typeof tokenResetSchema>;

export const smsResetSchema = z
  .object({ code: z.string().trim().min(4, "Cod invalid").max(8, "Cod invalid"), ...newPassword })
  .superRefine(matching);
export type SmsResetValues = z.infer<typeof smsResetSchema>;

export const emailRequestSchema = z.object({ email: z.string().trim().email("Adresă de email invalidă") });
export type EmailRequestValues = z.infer<typeof emailRequestSchema>;
