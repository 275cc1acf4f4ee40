"use client";

import { useState } from "react";
import { useForm } from "react-hook-form";
import { toast } from "sonner";
import { authApi } from "@/lib/api/auth";
import { errorText } from "@/lib/api/error-text";
import { TextField, primaryButtonClass } from "../fields";
import { zodResolver } from "../zod-resolver";
import type { EmailRequestValues } from "./reset-schemas";

// The rules come with the first check of the form, not with the page.
const emailRequestRules = () => import("./reset-schemas").then((m) => m.emailRequestSchema);

export function EmailRecovery() {
  const [sent, setSent] = useState(false);
  const form = useForm<EmailRequestValues>({ resolver: zodResolver(emailRequestRules), defaultValues: { email: "" } });
  const submit = form.handleSubmit(async ({ email }) => {
    try {
      await authApi.passwordResetRequest(email.trim());
      setSent(true);
    } catch (error) {
      toast.error(errorText(error, "Eroare la cerere."));
    }
  });
  if (sent) {
    return (
      <p role="status" className="text-sm text-slate-700">
        Dacă există un cont cu acel email, vei primi instrucțiuni de resetare în câteva minute.
      </p>
    );
  }
  return (
    <form onSubmit={submit} noValidate className="space-y-4">
      <p className="text-sm text-slate-600">
        Introdu emailul contului — îți trimitem un link pentru a-ți seta o parolă nouă.
      </p>
      <TextField label="Email" type="email" autoComplete="email" error={form.formState.errors.email?.message} {...form.register("email")} />
      <button type="submit" disabled={form.formState.isSubmitting} className={primaryButtonClass}>
        Trimite link
      </button>
    </form>
  );
}
