"use client";

import Link from "next/link";
import { healthBandLabels, type Opportunity, type OpportunityHealth } from "@/lib/api/opportunities";
import { canGenerateOffer } from "@/lib/opportunities/pipeline";
import { money2 } from "@/lib/offers/offer-totals";
import { ownEntry } from "@/lib/format/own-key";

const BAND_CLASSES = { green: "bg-emerald-100 text-emerald-800", amber: "bg-amber-100 text-amber-800", red: "bg-red-100 text-red-800" } as const;

export function HealthBadge({ health }: { health: OpportunityHealth | undefined }) {
  if (!health) return null;
  let tip = `${ownEntry(healthBandLabels, health.band) ?? health.band} · scor ${health.score}/100`;
  if (health.is_stagnant) tip += ` · inactivă de ${health.days_inactive} zile`;
  return (
    <span title={tip} aria-label={tip} className={`rounded-full px-1.5 py-0.5 text-xs font-semibold tabular-nums ${ownEntry(BAND_CLASSES, health.band) ?? "bg-slate-100"}`}>
      {health.score}
    </span>
  );
}

export const partyName = (o: Opportunity) => o.client_name || o.lead_name || "(fără client)";

/** One deal on the board; `footer` holds what the layout adds (the stage select on narrow screens). */
export function OpportunityCard({
  opportunity: o,
  health,
  onGenerateOffer,
  offerLabel = "Generează ofertă",
  footer,
}: {
  opportunity: Opportunity;
  health: OpportunityHealth | undefined;
  onGenerateOffer: (o: Opportunity) => void;
  offerLabel?: string;
  footer?: React.ReactNode;
}) {
  return (
    <div data-testid="opportunity-card" className="space-y-1 rounded-lg border border-slate-200 bg-white p-2.5 text-sm shadow-sm">
      <div className="flex items-start justify-between gap-2">
        <Link href={`/oportunitati/${o.id}`} className="font-medium text-slate-900 hover:underline" onPointerDown={(e) => e.stopPropagation()}>
          {o.title}
        </Link>
        <HealthBadge health={health} />
      </div>
      <p className="text-xs text-slate-600">{partyName(o)}</p>
      <p className="text-xs text-slate-800">
        {money2(o.estimated_value, o.currency)} <span className="text-slate-500">• {o.probability}%</span>
      </p>
      {o.converted_offer_id ? <p className="text-xs font-medium text-emerald-700">✓ Convertită în ofertă</p> : null}
      {canGenerateOffer(o) ? (
        <button
          type="button"
          onPointerDown={(e) => e.stopPropagation()}
          onClick={() => onGenerateOffer(o)}
          className="rounded border border-indigo-200 px-2 py-0.5 text-xs font-medium text-indigo-700 hover:bg-indigo-50"
        >
          {offerLabel}
        </button>
      ) : null}
      {footer}
    </div>
  );
}
