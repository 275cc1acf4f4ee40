import { z } from "zod";

export const loginSchema = z.object({
  email: z.string().trim().min(3, "Introdu emailul sau numărul de telefon"),
  password: z.string().min(1, "Parolă obligatorie"),
  remember_me: z.boolean(),
});

export type LoginValues = z.infer<typeof loginSchema>;

export const codeSchema = z.object({
  code: z.string().regex(/^\d{6}$/, "Cod de 6 cifre"),
});

export type CodeValues = z.infer<typeof codeSchema>;
