import { offerStatusLabels, offerStatusTones, type OfferStatus, type OfferTone } from "@/lib/api/offers";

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
  const known = status in offerStatusLabels;
  const tone = known ? offerStatusTones[status as OfferStatus] : "grey";
  return (
    <span className={`inline-flex whitespace-nowrap rounded-full px-2 py-0.5 text-xs font-medium ${toneClasses[tone]}`}>
      {known ? offerStatusLabels[status as OfferStatus] : status}
    </span>
  );
}
