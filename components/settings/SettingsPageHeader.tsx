import Link from "next/link";
import { ArrowLeft } from "lucide-react";

/** The head of a settings page: back to all settings, the title and its description. */
export function SettingsPageHeader({ title, description }: { title: string; description?: string }) {
  return (
    <header className="space-y-1">
      <Link href="/setari" className="inline-flex items-center gap-1 text-sm text-slate-600 hover:text-slate-900">
        <ArrowLeft className="h-4 w-4" aria-hidden /> Toate setările
      </Link>
      <h1 className="text-2xl font-semibold text-slate-900">{title}</h1>
      {description ? <p className="text-sm text-slate-600">{description}</p> : null}
    </header>
  );
}
