"use client";

import { errorText } from "@/lib/api/error-text";
import { useEffect, useState } from "react";
import { toast } from "sonner";
import { inputClass, labelClass, primaryButton } from "@/components/documents/form-classes";
import { portalApi } from "@/lib/api/portal";

export const SETUP_REDIRECT_MS = 1_500;

export function SetupPasswordPage() {
  const [token, setToken] = useState<string | null | undefined>(undefined);
  const [password, setPassword] = useState("");
  const [confirm, setConfirm] = useState("");
  const [busy, setBusy] = useState(false);
  const [done, setDone] = useState(false);
  useEffect(() => setToken(new URLSearchParams(window.location.search).get("token")), []);

  const submit = async () => {
    if (!token) return;
    if (password.length < 8) return void toast.error("Parolă minim 8 caractere.");
    if (password !== confirm) return void toast.error("Parolele nu corespund.");
    setBusy(true);
    try {
      await portalApi.setupPassword(token, password);
      toast.success("Parolă setată cu succes!");
      setDone(true);
      setTimeout(() => window.location.replace("/portal/login"), SETUP_REDIRECT_MS);
    } catch (error) {
      toast.error(errorText(error, "Eșec setare parolă."));
    } finally {
      setBusy(false);
    }
  };

  return (
    <main className="flex min-h-screen items-center justify-center bg-slate-50 px-4">
      <div className="w-full max-w-sm space-y-4 rounded-2xl border border-slate-200 bg-white p-6 shadow-sm">
        <div className="text-center">
          <h1 className="text-xl font-semibold text-slate-900">Setează parola</h1>
          <p className="text-sm text-slate-600">Acces portal client LOM</p>
        </div>
        {token === null ? (
          <p role="alert" className="text-sm text-red-700">
            Token lipsă din URL. Verifică linkul din email.
          </p>
        ) : done ? (
          <div role="status" className="rounded-lg bg-emerald-50 p-4 text-center">
            <p className="font-semibold text-emerald-800">Parolă setată!</p>
            <p className="text-sm text-emerald-700">Te redirecționăm la login...</p>
          </div>
        ) : (
          <form
            className="space-y-3"
            onSubmit={(e) => {
              e.preventDefault();
              void submit();
            }}
          >
            <div>
              <label htmlFor="setup-pass" className={labelClass}>
                Parolă nouă (minim 8 caractere)
              </label>
              <input id="setup-pass" type="password" autoComplete="new-password" value={password} onChange={(e) => setPassword(e.target.value)} className={inputClass} />
            </div>
            <div>
              <label htmlFor="setup-confirm" className={labelClass}>
                Confirmă parola
              </label>
              <input id="setup-confirm" type="password" autoComplete="new-password" value={confirm} onChange={(e) => setConfirm(e.target.value)} className={inputClass} />
            </div>
            <button type="submit" disabled={busy || token === undefined} className={`${primaryButton} w-full`}>
              {busy ? "Se setează..." : "Setează parola"}
            </button>
          </form>
        )}
      </div>
    </main>
  );
}
