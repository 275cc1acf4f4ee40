import type { Opportunity, OpportunityHealth } from "@/lib/api/opportunities";

export interface QuickAdd {
  title: string;
  value: number;
}

const TRAILING_AMOUNT = /^(.*?)[\s,]+([\d.,]+)\s*(?:lei|ron)?$/i;

/**
 * "Website nou ACME 5000" → the title and 5000. Thousands separators (a point or comma
 * before exactly three digits) go; the comma left is the decimal one. A trailing
 * "number" without a digit, or one that still does not read, is no amount.
 */
export function splitQuickAdd(typed: string): QuickAdd {
  const text = typed.trim();
  const match = TRAILING_AMOUNT.exec(text);
  if (!match || !/\d/.test(match[2])) return { title: text, value: 0 };
  const amount = Number(match[2].replace(/[.,](?=\d{3}\b)/g, "").replace(",", "."));
  const title = match[1].trim();
  if (!Number.isFinite(amount) || !title) return { title: text, value: 0 };
  return { title, value: amount };
}

export interface TodayAction {
  opportunity: Opportunity;
  health: OpportunityHealth;
}

/** Stagnant or endangered open deals with a suggested action, in the service's order, five at most. */
export function todaysActions(health: readonly OpportunityHealth[], opportunities: readonly Opportunity[]): TodayAction[] {
  const byId = new Map(opportunities.map((o) => [o.id, o]));
  const out: TodayAction[] = [];
  for (const h of health) {
    if (!(h.is_stagnant || h.band === "red") || !h.top_action) continue;
    const opportunity = byId.get(h.id);
    if (!opportunity || opportunity.stage === "won" || opportunity.stage === "lost") continue;
    out.push({ opportunity, health: h });
    if (out.length === 5) break;
  }
  return out;
}

/** The first letters of the first two words ("@" separates words too), upper-case; "?" for none. */
export function initials(name: string | null | undefined): string {
  const words = (name ?? "").replace(/@/g, " ").trim().split(/\s+/).filter(Boolean);
  if (words.length === 0) return "?";
  return words
    .slice(0, 2)
    .map((w) => w[0])
    .join("")
    .toUpperCase();
}

/** A deal can become an offer: it has a customer, no offer yet and is not lost. */
export function canGenerateOffer(o: Pick<Opportunity, "client_id" | "converted_offer_id" | "stage">): boolean {
  return Boolean(o.client_id) && !o.converted_offer_id && o.stage !== "lost";
}

/** ro-RO numbers without decimals. */
export function wholeRo(value: number | string | null | undefined): string {
  const n = Number(value ?? 0);
  return new Intl.NumberFormat("ro-RO", { maximumFractionDigits: 0 }).format(Number.isFinite(n) ? n : 0);
}
