"use client";

import { useState } from "react";
import { useSearchParams } from "next/navigation";
import { toast } from "sonner";
import { authApi } from "@/lib/api/auth";
import { AuthCard } from "../AuthCard";
import { DoneCard } from "../DoneCard";
import { errorText } from "@/lib/api/error-text";
import { TextField, primaryButtonClass, secondaryButtonClass } from "../fields";

export function VerifyAccountPage() {
  const queryEmail = (useSearchParams().get("email") ?? "").trim();
  const [typedEmail, setTypedEmail] = useState("");
  const email = queryEmail || typedEmail.trim();
  const [codeAsked, setCodeAsked] = useState(false);
  const [code, setCode] = useState("");
  const [busy, setBusy] = useState(false);
  const [confirmed, setConfirmed] = useState(false);

  const sendSms = async () => {
    setBusy(true);
    try {
      await authApi.verifyAccountSendSms(email);
      toast.success("Dacă ai un telefon asociat, vei primi un cod prin SMS.");
      setCodeAsked(true);
    } catch (error) {
      toast.error(errorText(error, "Eroare la trimitere."));
    } finally {
      setBusy(false);
    }
  };

  const confirm = async () => {
    setBusy(true);
    try {
      await authApi.verifyAccountConfirmSms(email, code.trim());
      toast.success("Cont confirmat prin SMS.");
      setConfirmed(true);
    } catch (error) {
      toast.error(errorText(error, "Cod invalid sau expirat."));
    } finally {
      setBusy(false);
    }
  };

  if (confirmed) {
    return (
      <AuthCard title="Cont confirmat">
        <DoneCard text="Contul tău e confirmat. Te poți autentifica." />
      </AuthCard>
    );
  }

  return (
    <AuthCard
      title="Confirmă-ți contul"
      subtitle={`Ți-am trimis un email de confirmare${queryEmail ? ` la ${queryEmail}` : ""}. Deschide-l și apasă pe link.`}
    >
      <div className="space-y-4">
        <p className="text-sm font-medium text-slate-700">Nu ai primit emailul?</p>
        {!queryEmail ? (
          <TextField label="Email" type="email" value={typedEmail} onChange={(e) => setTypedEmail(e.target.value)} />
        ) : null}
        {!codeAsked ? (
          <button type="button" onClick={() => void sendSms()} disabled={busy || !email} className={primaryButtonClass}>
            Confirmă prin SMS
          </button>
        ) : (
          <form
            className="space-y-3"
            onSubmit={(e) => {
              e.preventDefault();
              if (code.trim().length >= 4) void confirm();
            }}
          >
            <p className="text-sm text-slate-600">Introdu codul primit prin SMS pentru a confirma contul.</p>
            <TextField
              label="Cod SMS"
              inputMode="numeric"
              autoComplete="one-time-code"
              value={code}
              onChange={(e) => setCode(e.target.value)}
            />
            <button type="submit" disabled={busy || code.trim().length < 4} className={primaryButtonClass}>
              Confirmă codul
            </button>
            <button type="button" onClick={() => void sendSms()} disabled={busy} className={`${secondaryButtonClass} w-full`}>
              Retrimite codul
            </button>
          </form>
        )}
      </div>
    </AuthCard>
  );
}
