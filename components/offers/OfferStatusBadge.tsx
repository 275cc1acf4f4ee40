import { offerStatusLabels, offerStatusTones, type OfferStatus, type OfferTone } from "@/lib/api/offers";
import { ownEntry } from "@/lib/format/own-key";

const toneClasses: Record<OfferTone, string> = {
  grey: "bg-slate-100 text-slate-700",
  blue: "bg-blue-100 text-blue-800",
  emerald: "bg-emerald-100 text-emerald-800",
  red: "bg-red-100 text-red-800",
  purple: "bg-purple-100 text-purple-800",
  amber: "bg-amber-100 text-amber-800",
  dark: "bg-slate-700 text-white",
};

export function OfferStatusBadge({ status }: { status: OfferStatus | string }) {
  const label = ownEntry(offerStatusLabels, status);
  const tone = (label !== undefined && ownEntry(offerStatusTones, status)) || "grey";
  return (
    <span className={`inline-flex whitespace-nowrap rounded-full px-2 py-0.5 text-xs font-medium ${toneClasses[tone]}`}>
      {label ?? status}
    </span>
  );
}
