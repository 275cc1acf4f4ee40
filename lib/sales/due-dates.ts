/** Used wherever the company's `default_due_days` is absent. */
export const FALLBACK_DUE_DAYS = 30;

function pad(n: number, width = 2): string {
  return String(n).padStart(width, "0");
}

/** The local calendar date of `now` as "YYYY-MM-DD". */
export function localIsoDate(now: Date = new Date()): string {
  return `${pad(now.getFullYear(), 4)}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}

/** The first day of `now`'s local month, "YYYY-MM-01". */
export function localMonthStart(now: Date = new Date()): string {
  return localIsoDate(new Date(now.getFullYear(), now.getMonth(), 1));
}

/** The last day of `now`'s local month (day 0 of the next month is the last of this one). */
export function localMonthEnd(now: Date = new Date()): string {
  return localIsoDate(new Date(now.getFullYear(), now.getMonth() + 1, 0));
}

/** 1 January of `now`'s local year. */
export function localYearStart(now: Date = new Date()): string {
  return `${pad(now.getFullYear(), 4)}-01-01`;
}

/** The local calendar date `days` after `now` (the clock time plays no part, nor does a DST change). */
export function localIsoDateAfter(days: number, now: Date = new Date()): string {
  return localIsoDate(new Date(now.getFullYear(), now.getMonth(), now.getDate() + days));
}

/** The company's due days, 30 when the settings have none (or hold no whole number ≥ 0). */
export function companyDueDays(settings: { default_due_days?: number | null } | null | undefined): number {
  const days = settings?.default_due_days;
  return typeof days === "number" && Number.isInteger(days) && days >= 0 ? days : FALLBACK_DUE_DAYS;
}

/**
 * The due date set when a customer is picked: today + the customer's payment term, or the
 * company's due days when the customer has none. The issue date plays no part.
 */
export function dueDateForClient(
  client: { payment_term_days?: number | null } | null | undefined,
  settings: { default_due_days?: number | null } | null | undefined,
  now: Date = new Date(),
): string {
  const own = client?.payment_term_days;
  const days = typeof own === "number" && Number.isFinite(own) && own >= 0 ? own : companyDueDays(settings);
  return localIsoDateAfter(days, now);
}
