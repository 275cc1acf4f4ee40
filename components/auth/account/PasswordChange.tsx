"use client";

import { useState } from "react";
import { toast } from "sonner";
import { authApi } from "@/lib/api/auth";
import { PasswordField, secondaryButtonClass } from "../fields";

function changeFailure(current: string, next: string, confirm: string): string | null {
  if (!current || !next) return "Completează parola curentă și parola nouă.";
  if (next.length < 12) return "Parola nouă trebuie să aibă cel puțin 12 caractere.";
  if (next !== confirm) return "Parola nouă și confirmarea nu coincid.";
  return null;
}

export function PasswordChange() {
  const [current, setCurrent] = useState("");
  const [next, setNext] = useState("");
  const [confirm, setConfirm] = useState("");
  const [busy, setBusy] = useState(false);
  const [changed, setChanged] = useState(false);

  const change = async () => {
    const problem = changeFailure(current, next, confirm);
    if (problem) {
      toast.error(problem);
      return;
    }
    setBusy(true);
    try {
      await authApi.changePassword(current, next);
      toast.success("Parolă schimbată.");
      setCurrent("");
      setNext("");
      setConfirm("");
      setChanged(true);
    } catch (error) {
      toast.error(error instanceof Error && error.message ? error.message : "Eroare la schimbarea parolei.");
    } finally {
      setBusy(false);
    }
  };

  return (
    <section className="space-y-3 border-t border-slate-100 pt-4">
      <h3 className="text-sm font-semibold text-slate-900">Schimbare parolă</h3>
      <PasswordField label="Parola curentă" autoComplete="current-password" value={current} onChange={(e) => setCurrent(e.target.value)} />
      <PasswordField label="Parola nouă (min. 12)" autoComplete="new-password" value={next} onChange={(e) => setNext(e.target.value)} />
      <PasswordField label="Confirmă parola" autoComplete="new-password" value={confirm} onChange={(e) => setConfirm(e.target.value)} />
      <button type="button" onClick={() => void change()} disabled={busy} className={secondaryButtonClass}>
        {busy ? "Se schimbă…" : "Schimbă parola"}
      </button>
      {changed ? (
        <p className="text-xs text-slate-600">Rămâi logat pe acest dispozitiv. Gestionează celelalte din Setări → Dispozitive.</p>
      ) : null}
    </section>
  );
}
