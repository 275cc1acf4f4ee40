"use client";

import { useCallback, type ReactNode } from "react";
import { useQuery, useQueryClient, type UseQueryResult } from "@tanstack/react-query";
import { Lock } from "lucide-react";
import { toast } from "sonner";
import { useSaveAction } from "@/components/ui/use-save-action";
import { useAuthStore } from "@/lib/auth/store";
import { useReadForm, type MarkStored } from "@/lib/ui/use-read-form";

export const DENIED = "Acces interzis. Pagină disponibilă doar pentru administratori platformă.";

export const inputClass = "mt-1 w-full rounded-md border border-slate-300 px-3 py-2 text-sm focus:border-indigo-500 focus:outline-none disabled:bg-slate-50";
export const primaryButton = "rounded-md bg-indigo-600 px-4 py-2 text-sm text-white hover:bg-indigo-700 disabled:opacity-50";
export const secondaryButton = "rounded-md border border-slate-300 bg-white px-3 py-2 text-sm text-slate-700 hover:bg-slate-50 disabled:opacity-50";
export const cardClass = "space-y-3 rounded-xl border border-slate-200 bg-white p-4";

/** Every operators' page checks the flag itself: loading until the user is known, then the page or its own refusal. */
export function AdminGate({ denied = DENIED, children }: { denied?: string; children: ReactNode }) {
  const user = useAuthStore((s) => s.user);
  if (!user) return <p className="py-10 text-center text-sm text-slate-500">Se încarcă…</p>;
  if (user.is_platform_admin !== true) {
    return (
      <div className="flex flex-col items-center gap-2 py-16 text-slate-500">
        <Lock className="h-8 w-8" aria-hidden />
        <p>{denied}</p>
      </div>
    );
  }
  return <>{children}</>;
}

export function PageHeader({ title, subtitle, actions }: { title: string; subtitle?: ReactNode; actions?: ReactNode }) {
  return (
    <header className="flex flex-wrap items-start justify-between gap-3">
      <div>
        <h1 className="text-2xl font-semibold text-slate-900">{title}</h1>
        {subtitle ? <p className="mt-1 text-sm text-slate-500">{subtitle}</p> : null}
      </div>
      {actions}
    </header>
  );
}

export function Field({ label, note, children }: { label: ReactNode; note?: ReactNode; children: ReactNode }) {
  return (
    <label className="block text-sm">
      <span className="text-slate-600">{label}</span>
      {children}
      {note ? <span className="mt-1 block text-xs text-slate-500">{note}</span> : null}
    </label>
  );
}

export function Check({ label, checked, onChange, disabled }: { label: ReactNode; checked: boolean; onChange: (value: boolean) => void; disabled?: boolean }) {
  return (
    <label className="flex items-center gap-2 text-sm text-slate-700">
      <input type="checkbox" checked={checked} disabled={disabled} onChange={(e) => onChange(e.target.checked)} className="h-4 w-4 rounded border-slate-300" />
      {label}
    </label>
  );
}

export function Tile({ label, value, tone }: { label: string; value: ReactNode; tone?: "good" | "bad" }) {
  const colour = tone === "good" ? "text-emerald-700" : tone === "bad" ? "text-slate-500" : "text-slate-900";
  return (
    <div className="rounded-lg border border-slate-200 bg-white p-3">
      <div className="text-xs uppercase text-slate-500">{label}</div>
      <div className={`mt-1 text-lg font-semibold ${colour}`}>{value}</div>
    </div>
  );
}

/** A write-only field: starts empty, says an empty field keeps what is stored. */
export function SecretInput({
  value,
  onChange,
  stored,
  label,
  rows,
  shape,
}: {
  value: string;
  onChange: (value: string) => void;
  stored: boolean;
  label: ReactNode;
  rows?: number;
  /** What a value looks like, shown under the keep-note (a PEM block). */
  shape?: string;
}) {
  const note = stored ? "Setat — lasă gol pentru a păstra valoarea" : "Nesetat";
  const placeholder = shape ? `${note}\n${shape}` : note;
  return (
    <Field label={label}>
      {rows ? (
        <textarea rows={rows} autoComplete="off" spellCheck={false} className={`${inputClass} font-mono ${value ? "[-webkit-text-security:disc]" : ""}`} value={value} placeholder={placeholder} onChange={(e) => onChange(e.target.value)} />
      ) : (
        <input type="password" autoComplete="new-password" className={inputClass} value={value} placeholder={placeholder} onChange={(e) => onChange(e.target.value)} />
      )}
    </Field>
  );
}

/**
 * The form of a settings panel, filled from its status read by the one rule of forms filled from
 * reads: a new answer refills the fields the user left, in the same render that shows it (so no
 * frame offers the save over the defaults), and keeps the ones the user changed. The third value
 * marks the form stored after a save, so the status read next shows what the service stored.
 */
export function useStatusForm<S, F>(query: UseQueryResult<S>, toForm: (status: S | undefined) => F): [F, (change: Partial<F>) => void, MarkStored] {
  const [form, setForm, , markStored] = useReadForm(query.data, toForm);
  const set = useCallback((change: Partial<F>) => setForm((f) => ({ ...f, ...change })), [setForm]);
  return [form, set, markStored];
}

export function formatDateTime(value: string | null | undefined): string {
  if (!value) return "—";
  const d = new Date(value);
  return Number.isNaN(d.getTime()) ? "—" : d.toLocaleString("ro-RO");
}

/**
 * A panel's connection test or test message: the answer's `message` is the toast,
 * the service's detail or the action's own text tells a failure, the status is read again.
 */
export function useServiceCall(queryKey: readonly unknown[]) {
  const queryClient = useQueryClient();
  const { saving: busy, runSave: runBusySave } = useSaveAction();
  const call = async (work: () => Promise<{ message?: string } | undefined>, failure: string, success = "Conexiune OK.") => {
    await runBusySave(async (done) => {
      const answer = await work();
      done(answer?.message || success);
      await queryClient.invalidateQueries({ queryKey });
    }, failure);
  };
  return { busy, call };
}

/**
 * The one pattern of the platform service panels: the status read and refilling the form,
 * the save of the whole form that empties the typed secrets, and the panel's test calls.
 */
export function useSettingsPanel<S, F>(queryKey: readonly unknown[], get: () => Promise<S>, toForm: (status: S | undefined) => F) {
  const queryClient = useQueryClient();
  const status = useQuery({ queryKey, queryFn: get });
  const [form, set, markStored] = useStatusForm(status, toForm);
  const { saving, runSave } = useSaveAction();
  const { busy, call } = useServiceCall(queryKey);
  const save = <A,>(write: () => Promise<A>, secrets: Partial<F>, success: string | ((answer: A) => string)) =>
    runSave(async (done) => {
      const answer = await write();
      set(secrets);
      markStored();
      done(typeof success === "function" ? success(answer) : success);
      await queryClient.invalidateQueries({ queryKey });
    }, "Salvare eșuată.");
  return { status, form, set, saving, save, busy, call };
}

/** A card form named by its title, checked by the panel's own rules rather than the browser's. */
function CardForm({ title, heading, onSubmit, children }: { title: string; heading: ReactNode; onSubmit: () => void; children: ReactNode }) {
  return (
    <form
      noValidate
      className={cardClass}
      aria-label={title}
      onSubmit={(e) => {
        e.preventDefault();
        onSubmit();
      }}
    >
      {heading}
      {children}
    </form>
  );
}

/** A panel's form. */
export function PanelForm({ title, onSave, children }: { title: string; onSave: () => void; children: ReactNode }) {
  return (
    <CardForm title={title} heading={<h2 className="text-base font-semibold text-slate-900">{title}</h2>} onSubmit={onSave}>
      {children}
    </CardForm>
  );
}

/** The panel's "Salvează" and, once a service is set up, its test button. */
export function SaveRow({ saving, label = "Salvează", children }: { saving: boolean; label?: string; children?: ReactNode }) {
  return (
    <div className="flex flex-wrap gap-2">
      <button type="submit" className={primaryButton} disabled={saving}>
        {label}
      </button>
      {children}
    </div>
  );
}

/** A small form that sends one real test message to the address or number typed in it. */
export function TestSendForm({ title, note, onSend, disabled, children }: { title: string; note?: string; onSend: () => void; disabled: boolean; children: ReactNode }) {
  return (
    <CardForm title={title} heading={<h3 className="text-sm font-semibold text-slate-800">{title}</h3>} onSubmit={onSend}>
      {note ? <p className="text-xs text-slate-500">{note}</p> : null}
      <div className="flex flex-wrap gap-2">
        {children}
        <button type="submit" className={secondaryButton} disabled={disabled}>
          Trimite test
        </button>
      </div>
    </CardForm>
  );
}
