import type { BadgeTone } from "@/lib/efactura/status";

const toneClasses: Record<BadgeTone, string> = {
  grey: "bg-slate-100 text-slate-700",
  amber: "bg-amber-100 text-amber-800",
  blue: "bg-blue-100 text-blue-800",
  emerald: "bg-emerald-100 text-emerald-800",
  red: "bg-red-100 text-red-800",
  light: "bg-slate-50 text-slate-400",
  "dark-green": "bg-green-700 text-white",
  "light-green": "bg-green-50 text-green-700",
  "light-red": "bg-red-50 text-red-700",
  sky: "bg-sky-100 text-sky-800",
  "light-sky": "bg-sky-50 text-sky-700",
  orange: "bg-orange-100 text-orange-800",
  rose: "bg-rose-100 text-rose-800",
  indigo: "bg-indigo-100 text-indigo-800",
  teal: "bg-teal-100 text-teal-800",
  "dark-grey": "bg-slate-600 text-white",
  green: "bg-green-100 text-green-800",
};

export function StatusBadge({ tone, children }: { tone: BadgeTone; children: string }) {
  return <span className={`inline-flex rounded-full px-2 py-0.5 text-xs font-medium ${toneClasses[tone]}`}>{children}</span>;
}
