import * as z from "zod/mini";

export const loginSchema = z.object({
  email: z.string().check(z.trim(), z.minLength(3, "Introdu emailul sau numărul de telefon")),
  password: z.string().check(z.minLength(1, "Parolă obligatorie")),
  remember_me: z.boolean(),
});

export type LoginValues = z.infer<typeof loginSchema>;

export const codeSchema = z.object({
  code: z.string().check(z.regex(/^\d{6}$/, "Cod de 6 cifre")),
});

export type CodeValues = z.infer<typeof codeSchema>;
