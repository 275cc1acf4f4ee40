import type { ReactNode } from "react";

/** The classes of the purchase and stock screens' buttons and fields. */
export const buttonClass = {
  primary: "inline-flex items-center gap-1 rounded-md bg-slate-900 px-3 py-2 text-sm font-medium text-white hover:bg-slate-800 disabled:opacity-50",
  secondary: "inline-flex items-center gap-1 rounded-md border border-slate-300 bg-white px-3 py-2 text-sm text-slate-700 hover:bg-slate-50 disabled:opacity-50",
  small: "inline-flex items-center gap-1 rounded-md border border-slate-300 bg-white px-2 py-1 text-xs text-slate-700 hover:bg-slate-50 disabled:opacity-50",
  icon: "inline-flex h-7 w-7 items-center justify-center rounded-md text-slate-600 hover:bg-slate-100 disabled:opacity-40",
  danger: "inline-flex h-7 w-7 items-center justify-center rounded-md text-red-600 hover:bg-red-50 disabled:opacity-40",
} as const;

export const inputClass = "w-full rounded-md border border-slate-300 px-2 py-1.5 text-sm disabled:bg-slate-50";

export function PageHeader({ title, subtitle, children }: { title: string; subtitle?: ReactNode; children?: ReactNode }) {
  return (
    <header className="flex flex-wrap items-end justify-between gap-3">
      <div>
        <h1 className="text-2xl font-semibold text-slate-900">{title}</h1>
        {subtitle ? <p className="text-sm text-slate-600">{subtitle}</p> : null}
      </div>
      {children ? <div className="flex flex-wrap items-center gap-2">{children}</div> : null}
    </header>
  );
}

/** A labelled form field. */
export function Field({ label, children, className = "" }: { label: ReactNode; children: ReactNode; className?: string }) {
  return (
    <label className={`block text-sm ${className}`}>
      <span className="mb-1 block text-xs font-medium text-slate-600">{label}</span>
      {children}
    </label>
  );
}

/** A select's options from a value → label map. */
export function Options({ labels }: { labels: Record<string, string> }) {
  return (
    <>
      {Object.entries(labels).map(([value, label]) => (
        <option key={value} value={value}>
          {label}
        </option>
      ))}
    </>
  );
}

/** The one row of an empty table. */
export function EmptyRow({ span, children }: { span: number; children: ReactNode }) {
  return (
    <tr>
      <td colSpan={span} className="px-3 py-6 text-center text-sm text-slate-500">
        {children}
      </td>
    </tr>
  );
}

export const cellClass = "px-3 py-2 align-top";

/** The footer of a form dialog: "Anulează" and the dialog's own action, in the screen's own button look. */
export function DialogActions({
  onCancel,
  onConfirm,
  disabled,
  children,
  look = buttonClass,
}: {
  onCancel: () => void;
  onConfirm: () => void;
  disabled?: boolean;
  children: ReactNode;
  look?: { primary: string; secondary: string };
}) {
  return (
    <>
      <button type="button" className={look.secondary} onClick={onCancel}>
        Anulează
      </button>
      <button type="button" className={look.primary} disabled={disabled} onClick={onConfirm}>
        {children}
      </button>
    </>
  );
}

/** A list's loading failure. */
export { ReadFailure as LoadError } from "@/components/ui/read-gate";
