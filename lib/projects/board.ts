import type { TeamMember } from "@/lib/api/team";
import type { PersonRef } from "@/lib/api/projects";

/** Minutes as hours to one decimal, half up, with a point: 125 → "2.1h". */
export function hoursText(minutes: number): string {
  const tenths = Math.round(((Number(minutes) || 0) * 10) / 60);
  return `${tenths / 10}h`;
}

/** The company's users who are not on the project yet, by user id. */
export function nonMembers(users: TeamMember[], members: PersonRef[]): TeamMember[] {
  const ids = new Set(members.map((m) => Number(m.id)));
  return users.filter((u) => !ids.has(Number(u.user_id)));
}

/** A price or rate field: an unparsable entry counts as 0. */
export function amountOf(text: string): number {
  const n = Number(String(text).replace(",", ".").trim());
  return Number.isFinite(n) ? n : 0;
}

/** A rate field starts empty when the saved rate is 0. */
export function rateFieldText(saved: string | number | null | undefined): string {
  const n = Number(saved ?? 0);
  return !Number.isFinite(n) || n === 0 ? "" : String(saved);
}

/** The per-task price is saved on blur only when its number (or 0) changed. */
export function changedTaskPrice(field: string, saved: string | number): number | null {
  const next = amountOf(field);
  return next === amountOf(String(saved ?? 0)) ? null : next;
}
