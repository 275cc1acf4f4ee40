"use client";

import { useState } from "react";
import { BadgeCheck, Check } from "lucide-react";
import { toast } from "sonner";
import { authApi } from "@/lib/api/auth";
import { useAuthStore } from "@/lib/auth/store";
import { errorText } from "@/lib/api/error-text";
import { inputClass, secondaryButtonClass } from "../fields";

/** Under the phone field: the verified mark, or the SMS code check. */
export function PhoneVerification({ verified, phone, onVerified }: { verified: boolean; phone: string; onVerified: () => void }) {
  const [codeSent, setCodeSent] = useState(false);
  const [code, setCode] = useState("");
  const [busy, setBusy] = useState(false);

  if (verified) {
    return (
      <p className="mt-1 flex items-center text-xs text-emerald-700">
        <BadgeCheck className="h-3.5 w-3.5" aria-hidden /> Telefon verificat
      </p>
    );
  }

  const send = async () => {
    setBusy(true);
    try {
      await authApi.phoneSendOtp(phone || null);
      toast.success("Cod trimis prin SMS.");
      setCodeSent(true);
    } catch (error) {
      toast.error(errorText(error, "Nu am putut trimite SMS-ul."));
    } finally {
      setBusy(false);
    }
  };

  const confirm = async () => {
    setBusy(true);
    try {
      await authApi.phoneVerify(code.trim());
      useAuthStore.getState().updateUser({ is_phone_verified: true });
      toast.success("Telefon confirmat.");
      setCodeSent(false);
      setCode("");
      onVerified();
    } catch (error) {
      toast.error(errorText(error, "Cod invalid sau expirat."));
    } finally {
      setBusy(false);
    }
  };

  if (!codeSent) {
    return (
      <button type="button" onClick={() => void send()} disabled={busy} className="mt-1 text-xs font-medium text-slate-700 underline">
        Verifică telefonul prin SMS
      </button>
    );
  }

  return (
    <div className="mt-2 flex flex-wrap items-center gap-2">
      <input
        aria-label="Cod SMS"
        inputMode="numeric"
        autoComplete="one-time-code"
        value={code}
        onChange={(e) => setCode(e.target.value)}
        className={`${inputClass} w-32`}
      />
      <button type="button" onClick={() => void confirm()} disabled={busy || code.trim().length < 4} className={secondaryButtonClass}>
        <Check className="h-4 w-4" aria-hidden /> Confirmă
      </button>
      <button type="button" onClick={() => void send()} disabled={busy} className="text-xs text-slate-600 underline">
        Retrimite
      </button>
    </div>
  );
}
