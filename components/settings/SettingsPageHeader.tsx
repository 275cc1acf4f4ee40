import type { ReactNode } from "react";
import Link from "next/link";
import { ArrowLeft } from "lucide-react";

/** The head of a settings page: back to all settings, the title, its description and the page's own button. */
export function SettingsPageHeader({ title, description, action }: { title: string; description?: ReactNode; action?: ReactNode }) {
  const head = (
    <div className="space-y-1">
      <Link href="/setari" className="inline-flex items-center gap-1 text-sm text-slate-600 hover:text-slate-900">
        <ArrowLeft className="h-4 w-4" aria-hidden /> Toate setările
      </Link>
      <h1 className="text-2xl font-semibold text-slate-900">{title}</h1>
      {description ? <p className="text-sm text-slate-600">{description}</p> : null}
    </div>
  );
  if (!action) return <header>{head}</header>;
  return (
    <header className="flex flex-wrap items-start justify-between gap-3">
      {head}
      {action}
    </header>
  );
}
