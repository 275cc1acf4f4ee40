import type { ReactNode } from "react";

/** A titled group of settings rows. */
export function SettingsSection({ title, description, children }: { title?: string; description?: string; children: ReactNode }) {
  return (
    <section className="rounded-xl border border-slate-200 bg-white p-4">
      {title ? <h2 className="text-base font-semibold text-slate-900">{title}</h2> : null}
      {description ? <p className="mt-0.5 text-sm text-slate-600">{description}</p> : null}
      <div className={title || description ? "mt-3 divide-y divide-slate-100" : "divide-y divide-slate-100"}>{children}</div>
    </section>
  );
}
