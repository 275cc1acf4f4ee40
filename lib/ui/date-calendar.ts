/*
 * Rules of the calendar that the client shows on date fields in place of the engine's own where
 * that one does not serve: every other engine keeps its own picker.
 */

/**
 * Which calendar a date field opens in the engine behind this user agent. WebKitGTK (the
 * program's window on Linux) draws a toolkit popup in the system's locale, not the page's: under
 * "C" English, weeks from Sunday, and while it is up it takes the keys and the first click. There
 * the client's calendar is shown and the engine's stopped; older WebKitGTK drew none at all.
 * The other engines draw theirs in the page's language and keep it.
 */
export function dateFieldCalendar(userAgent: string): "engine" | "client" {
  const webkitOnly = /AppleWebKit\//.test(userAgent) && !/(Chrome|Chromium|CriOS|Edg|EdgA|OPR|SamsungBrowser)\//.test(userAgent);
  const gtk = /\b(X11|Linux)\b/.test(userAgent) && !/\bAndroid\b/.test(userAgent);
  return webkitOnly && gtk ? "client" : "engine";
}

const ISO_DATE = /^(\d{4})-(\d{2})-(\d{2})$/;

/** The local calendar day of a field's value ("yyyy-mm-dd"), or undefined when it holds none. */
export function dayOfIsoDate(value: string | null | undefined): Date | undefined {
  const match = ISO_DATE.exec(value ?? "");
  if (!match) return undefined;
  const [year, month, day] = [Number(match[1]), Number(match[2]), Number(match[3])];
  const date = new Date(year, month - 1, day);
  // 2026-02-31 is no day: Date would roll it over into March.
  if (date.getFullYear() !== year || date.getMonth() !== month - 1 || date.getDate() !== day) return undefined;
  return date;
}

/** The field's value for a local calendar day. */
export function isoDateOfDay(day: Date): string {
  const pad = (n: number, width = 2) => String(n).padStart(width, "0");
  return `${pad(day.getFullYear(), 4)}-${pad(day.getMonth() + 1)}-${pad(day.getDate())}`;
}

/** The days a field's `min` and `max` leave out, each bound on its own (together they would mean the days between). */
export function outOfRange(min: string | null | undefined, max: string | null | undefined): ({ before: Date } | { after: Date })[] {
  const before = dayOfIsoDate(min);
  const after = dayOfIsoDate(max);
  return [...(before ? [{ before }] : []), ...(after ? [{ after }] : [])];
}
