"use client";

import { useState } from "react";
import { useForm } from "react-hook-form";
import { toast } from "sonner";
import { PhoneField } from "@/components/ui/phone-field";
import { authApi } from "@/lib/api/auth";
import { errorText } from "@/lib/api/error-text";
import { TextField, primaryButtonClass, secondaryButtonClass } from "../fields";
import { zodResolver } from "../zod-resolver";
import { NewPasswordFields } from "./NewPasswordFields";
import type { SmsResetValues } from "./reset-schemas";

// The rules come with the first check of the form, not with the page.
const smsResetRules = () => import("./reset-schemas").then((m) => m.smsResetSchema);

export function SmsRecovery({ onDone }: { onDone: () => void }) {
  const [phone, setPhone] = useState("");
  const [codeSent, setCodeSent] = useState(false);
  const [sending, setSending] = useState(false);
  const form = useForm<SmsResetValues>({
    resolver: zodResolver(smsResetRules),
    defaultValues: { code: "", new_password: "", confirm_password: "" },
  });

  const sendCode = async () => {
    setSending(true);
    try {
      await authApi.passwordResetRequestSms(phone);
      toast.success("Dacă numărul e verificat, vei primi un cod prin SMS.");
      setCodeSent(true);
    } catch (error) {
      toast.error(errorText(error, "Eroare la cerere."));
    } finally {
      setSending(false);
    }
  };

  const submit = form.handleSubmit(async ({ code, new_password }) => {
    try {
      await authApi.passwordResetConfirmSms(phone, code.trim(), new_password);
      onDone();
    } catch (error) {
      toast.error(errorText(error, "Cod invalid sau expirat."));
    }
  });

  if (!codeSent) {
    return (
      <div className="space-y-4">
        <p className="text-sm text-slate-600">
          Introdu numărul de telefon verificat al contului — îți trimitem un cod prin SMS.
        </p>
        <PhoneField value={phone} onChange={setPhone} />
        <button type="button" onClick={() => void sendCode()} disabled={sending || phone.length < 6} className={primaryButtonClass}>
          Trimite cod SMS
        </button>
      </div>
    );
  }

  return (
    <form onSubmit={submit} noValidate className="space-y-4">
      <p className="text-sm text-slate-600">Am trimis un cod la {phone}. Introdu-l mai jos împreună cu noua parolă.</p>
      <TextField
        label="Cod SMS"
        inputMode="numeric"
        autoComplete="one-time-code"
        error={form.formState.errors.code?.message}
        {...form.register("code")}
      />
      <NewPasswordFields register={form.register} errors={form.formState.errors} />
      <button type="submit" disabled={form.formState.isSubmitting} className={primaryButtonClass}>
        Resetează parola
      </button>
      <button
        type="button"
        onClick={() => {
          setCodeSent(false);
          form.reset();
        }}
        className={`${secondaryButtonClass} w-full`}
      >
        Retrimite codul
      </button>
    </form>
  );
}
