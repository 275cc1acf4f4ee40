"use client";

import { useEffect } from "react";

export interface ErrorViewProps {
  error: Error & { digest?: string };
  reset: () => void;
}

/** The panel of a failure the user can retry. */
export function ErrorPanel({ title, text, digest, onRetry }: { title: string; text: string; digest?: string; onRetry: () => void }) {
  return (
    <div role="alert" className="mx-auto my-16 max-w-md rounded-xl border border-slate-200 bg-white p-6 text-center shadow-sm">
      <h1 className="text-lg font-semibold text-slate-900">{title}</h1>
      <p className="mt-2 text-sm text-slate-600">{text}</p>
      {digest ? <p className="mt-3 font-mono text-xs text-slate-400">ID: {digest}</p> : null}
      <button
        type="button"
        onClick={onRetry}
        className="mt-5 rounded-lg bg-slate-900 px-4 py-2 text-sm font-medium text-white hover:bg-slate-700"
      >
        Încearcă din nou
      </button>
    </div>
  );
}

/** A failure inside a signed-in page. */
export function AppErrorView({ error, reset }: ErrorViewProps) {
  useEffect(() => {
    console.error("App error:", error);
  }, [error]);
  return (
    <ErrorPanel
      title="Ceva nu a mers bine"
      text="A apărut o eroare neașteptată. Echipa noastră a fost notificată. Încearcă să reîncarci pagina."
      digest={error.digest}
      onRetry={reset}
    />
  );
}

/** A failure on the sign-in pages. */
export function AuthErrorView({ error, reset }: ErrorViewProps) {
  useEffect(() => {
    console.error("Auth error:", error);
  }, [error]);
  return (
    <ErrorPanel
      title="Eroare la autentificare"
      text="Nu am putut procesa cererea. Verifică conexiunea și încearcă din nou."
      onRetry={reset}
    />
  );
}
