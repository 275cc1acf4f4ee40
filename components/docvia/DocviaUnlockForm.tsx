"use client";

import { useState } from "react";
import { docviaPublicApi, type DocviaMeta } from "@/lib/api/docvia";
import { errorText } from "@/lib/api/error-text";
import { codeInput } from "@/lib/docvia/rules";

const input = "w-full rounded-md border border-slate-300 bg-white px-3 py-2 text-sm";

/** The password and/or one-time code of a protected link; answers the session. */
export function DocviaUnlockForm({ token, meta, onUnlocked }: { token: string; meta: DocviaMeta; onUnlocked: (session: string) => void }) {
  const channels = meta.protection.otp_channels ?? [];
  const needsCode = channels.length > 0;
  const [password, setPassword] = useState("");
  const [code, setCode] = useState("");
  const [sending, setSending] = useState(false);
  const [sent, setSent] = useState(false);
  const [verifying, setVerifying] = useState(false);
  const [message, setMessage] = useState<{ text: string; error: boolean } | null>(null);
  const destinations = [channels.includes("email") ? meta.protection.masked_email : "", channels.includes("sms") ? meta.protection.masked_phone : ""].filter(Boolean).join(", ");

  const sendCode = async () => {
    setSending(true);
    try {
      await docviaPublicApi.sendOtp(token);
      setSent(true);
      setMessage({ text: "Codul a fost trimis (valabil 10 minute).", error: false });
    } catch (error) {
      setMessage({ text: errorText(error, "Trimiterea codului a eșuat."), error: true });
    } finally {
      setSending(false);
    }
  };
  const verify = async () => {
    setVerifying(true);
    try {
      const { session } = await docviaPublicApi.verify(token, password, code);
      onUnlocked(session);
    } catch (error) {
      setMessage({ text: errorText(error, "Verificarea a eșuat."), error: true });
    } finally {
      setVerifying(false);
    }
  };

  return (
    <form
      aria-label="Deblocare documente"
      className="mx-auto max-w-md space-y-4 rounded-xl border border-slate-200 bg-white p-6"
      onSubmit={(e) => {
        e.preventDefault();
        void verify();
      }}
    >
      <div>
        <h1 className="text-xl font-semibold text-slate-900">Documente contabile — {meta.company_name}</h1>
        <p className="text-sm text-slate-600">Accesul este protejat de firmă.</p>
      </div>
      {meta.protection.password ? (
        <label className="block space-y-1 text-sm">
          <span className="font-medium">Parolă</span>
          <input type="password" autoComplete="current-password" value={password} onChange={(e) => setPassword(e.target.value)} className={input} />
        </label>
      ) : null}
      {needsCode ? (
        <div className="space-y-2 text-sm">
          <p>Cod de acces trimis pe: {destinations}</p>
          <div className="flex gap-2">
            <input
              inputMode="numeric"
              autoComplete="one-time-code"
              aria-label="Cod de acces"
              placeholder="cod din 6 cifre"
              value={code}
              onChange={(e) => setCode(codeInput(e.target.value))}
              className={input}
            />
            <button type="button" disabled={sending} onClick={() => void sendCode()} className="whitespace-nowrap rounded-md border border-slate-300 px-3 py-2 text-sm disabled:opacity-50">
              {sending ? "Se trimite…" : sent ? "Retrimite codul" : "Trimite cod"}
            </button>
          </div>
        </div>
      ) : null}
      {message ? (
        <p role={message.error ? "alert" : "status"} className={`text-sm ${message.error ? "text-red-700" : "text-green-700"}`}>
          {message.text}
        </p>
      ) : null}
      <button
        type="submit"
        disabled={verifying || (needsCode && code.length !== 6)}
        className="w-full rounded-md bg-slate-900 px-3 py-2 text-sm font-medium text-white disabled:opacity-50"
      >
        {verifying ? "Se verifică…" : "Deblochează documentele"}
      </button>
    </form>
  );
}
