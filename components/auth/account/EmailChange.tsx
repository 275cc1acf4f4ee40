"use client";

import { useState } from "react";
import { Mail } from "lucide-react";
import { toast } from "sonner";
import { authApi, type EmailChangeStart } from "@/lib/api/auth";
import { useAuthStore } from "@/lib/auth/store";
import { errorText } from "@/lib/api/error-text";
import { TextField, primaryButtonClass, secondaryButtonClass } from "../fields";

type Started = EmailChangeStart & { address: string };

export function EmailChange({ phoneVerified, onChanged }: { phoneVerified: boolean; onChanged: () => void }) {
  const [open, setOpen] = useState(false);
  const [address, setAddress] = useState("");
  const [started, setStarted] = useState<Started | null>(null);
  const [emailCode, setEmailCode] = useState("");
  const [smsCode, setSmsCode] = useState("");
  const [busy, setBusy] = useState(false);

  const reset = () => {
    setOpen(false);
    setAddress("");
    setStarted(null);
    setEmailCode("");
    setSmsCode("");
  };

  const start = async () => {
    setBusy(true);
    const target = address.trim();
    try {
      const answer = await authApi.emailChangeStart(target);
      setStarted({ ...answer, address: target });
      toast.success(answer.sms_required ? "Cod trimis pe noul email + cod prin SMS." : "Cod trimis pe noul email.");
    } catch (error) {
      toast.error(errorText(error, "Nu am putut porni schimbarea emailului."));
    } finally {
      setBusy(false);
    }
  };

  const confirm = async () => {
    if (!started) return;
    setBusy(true);
    try {
      await authApi.emailChangeConfirm(emailCode.trim(), started.sms_required ? smsCode.trim() : "");
      useAuthStore.getState().updateUser({ email: started.address.toLowerCase() });
      toast.success("Emailul contului a fost schimbat.");
      reset();
      onChanged();
    } catch (error) {
      toast.error(errorText(error, "Confirmarea a eșuat."));
    } finally {
      setBusy(false);
    }
  };

  if (!open) {
    return (
      <button type="button" onClick={() => setOpen(true)} className="flex items-center text-sm font-medium text-slate-700 underline">
        <Mail className="h-4 w-4" aria-hidden /> Schimbă emailul de autentificare
      </button>
    );
  }

  const codesReady = emailCode.trim().length >= 6 && (!started?.sms_required || smsCode.trim().length >= 6);

  return (
    <div className="space-y-3 rounded-lg border border-slate-200 p-3">
      {!started ? (
        <>
          <p className="text-sm text-slate-600">
            {"Introdu noua adresă — îți trimitem un cod de confirmare pe ea" +
              (phoneVerified ? " și un cod prin SMS, pentru siguranță" : "") +
              "."}
          </p>
          <TextField label="Email nou" type="email" value={address} onChange={(e) => setAddress(e.target.value)} />
          <button type="button" onClick={() => void start()} disabled={busy || !address.includes("@")} className={primaryButtonClass}>
            Trimite codul
          </button>
        </>
      ) : (
        <>
          <p className="text-sm text-slate-600">
            {"Cod trimis pe " +
              started.address +
              (started.sms_required
                ? " + cod SMS pe " + (started.masked_phone ?? "") + ". Introdu ambele coduri:"
                : ". Introdu codul primit:")}
          </p>
          <TextField
            label="Codul de pe email (6 cifre)"
            inputMode="numeric"
            autoComplete="one-time-code"
            value={emailCode}
            onChange={(e) => setEmailCode(e.target.value)}
          />
          {started.sms_required ? (
            <TextField
              label="Codul din SMS (6 cifre)"
              inputMode="numeric"
              autoComplete="one-time-code"
              value={smsCode}
              onChange={(e) => setSmsCode(e.target.value)}
            />
          ) : null}
          <button type="button" onClick={() => void confirm()} disabled={busy || !codesReady} className={primaryButtonClass}>
            Confirmă schimbarea
          </button>
        </>
      )}
      <button type="button" onClick={reset} className={`${secondaryButtonClass} w-full`}>
        Renunță
      </button>
    </div>
  );
}
