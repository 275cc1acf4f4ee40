"use client";

import { useForm } from "react-hook-form";
import { FieldError, inputClass, primaryButtonClass } from "../fields";
import { zodResolver } from "../zod-resolver";
import type { CodeValues } from "./login-schemas";

// The rules come with the first check of the form, not with the page.
const codeRules = () => import("./login-schemas").then((m) => m.codeSchema);

/** The six-digit code of the two-factor step. Answers false when the code was refused, to empty the field. */
export function CodeStep({ onSubmit, onBack, placeholder }: { onSubmit: (code: string) => Promise<boolean>; onBack: () => void; placeholder?: string }) {
  const form = useForm<CodeValues>({ resolver: zodResolver(codeRules), defaultValues: { code: "" } });
  const submit = form.handleSubmit(async ({ code }) => {
    const accepted = await onSubmit(code);
    if (!accepted) form.reset({ code: "" });
  });
  return (
    <form onSubmit={submit} noValidate className="space-y-4">
      <div>
        <h2 className="text-lg font-semibold text-slate-900">Verificare în doi pași</h2>
        <p className="mt-1 text-sm text-slate-600">Introdu codul de 6 cifre din aplicația de autentificare.</p>
      </div>
      <div>
        <label htmlFor="two-factor-code" className="sr-only">
          Cod
        </label>
        <input
          id="two-factor-code"
          inputMode="numeric"
          autoComplete="one-time-code"
          maxLength={6}
          placeholder={placeholder}
          autoFocus
          className={`${inputClass} text-center text-lg tracking-[0.5em]`}
          aria-invalid={form.formState.errors.code ? true : undefined}
          {...form.register("code")}
        />
        <FieldError message={form.formState.errors.code?.message} />
      </div>
      <button type="submit" disabled={form.formState.isSubmitting} className={primaryButtonClass}>
        Confirmă
      </button>
      <button type="button" onClick={onBack} className="w-full text-center text-sm text-slate-600 hover:text-slate-900">
        Înapoi la autentificare
      </button>
    </form>
  );
}
