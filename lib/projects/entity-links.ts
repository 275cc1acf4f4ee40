import { entityActionLabels, type TimelineEvent } from "@/lib/api/entity-links";
import { ownEntry } from "@/lib/format/own-key";

export type StatusTone = "green" | "red" | "grey" | "blue";

const TONE_RULES: ReadonlyArray<readonly [StatusTone, readonly string[]]> = [
  ["green", ["won", "accepted", "paid", "active", "done", "issued", "resolved", "closed"]],
  ["red", ["lost", "rejected", "cancelled", "canceled", "overdue"]],
  ["grey", ["draft", "lead", "planned", "open", "pending"]],
];

/** The badge colour of a related record's status: the first rule whose word the status contains. */
export function statusTone(status: string): StatusTone {
  const text = status.toLowerCase();
  for (const [tone, words] of TONE_RULES) if (words.some((w) => text.includes(w))) return tone;
  return "blue";
}

export const statusToneClasses: Record<StatusTone, string> = {
  green: "bg-emerald-100 text-emerald-800",
  red: "bg-red-100 text-red-800",
  grey: "bg-slate-100 text-slate-700",
  blue: "bg-blue-100 text-blue-800",
};

/** How long ago, floored: "acum", minutes, hours, days, then the plain date. */
export function relativeTime(iso: string, now: Date = new Date()): string {
  const at = new Date(iso);
  if (Number.isNaN(at.getTime())) return "";
  const s = Math.max(0, (now.getTime() - at.getTime()) / 1000);
  if (s < 60) return "acum";
  if (s < 3_600) return `acum ${Math.floor(s / 60)} min`;
  if (s < 86_400) return `acum ${Math.floor(s / 3_600)} h`;
  if (s < 604_800) return `acum ${Math.floor(s / 86_400)} zile`;
  return at.toLocaleDateString("ro-RO");
}

export function timelineLabel(event: Pick<TimelineEvent, "action" | "context">): string {
  const label = ownEntry(entityActionLabels, event.action) ?? event.action;
  const stage = event.context?.new_stage;
  if (event.action === "opportunity.stage_change" && stage !== undefined && stage !== null && stage !== "") return `${label} → ${String(stage)}`;
  return label;
}
