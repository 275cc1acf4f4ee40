import type { ReactNode } from "react";
import Link from "next/link";
import { ArrowRight } from "lucide-react";

/** A settings category on the index: a card that links to its page. */
export function SettingsLinkCard({ href, icon, title, description }: { href: string; icon?: ReactNode; title: string; description?: string }) {
  return (
    <Link href={href} className="group flex items-start gap-3 rounded-xl border border-slate-200 bg-white p-4 hover:border-slate-300 hover:shadow-sm">
      {icon ? <span className="mt-0.5 text-slate-500">{icon}</span> : null}
      <span className="min-w-0 flex-1">
        <span className="block text-sm font-semibold text-slate-900">{title}</span>
        {description ? <span className="mt-0.5 block text-sm text-slate-600">{description}</span> : null}
      </span>
      <ArrowRight className="mt-0.5 h-4 w-4 text-slate-400 group-hover:text-slate-700" aria-hidden />
    </Link>
  );
}
