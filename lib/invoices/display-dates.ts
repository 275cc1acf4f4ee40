/** A calendar date "YYYY-MM-DD" read as that local day (no time zone shift). */
function localDay(iso: string | null | undefined): Date | null {
  const m = /^(\d{4})-(\d{2})-(\d{2})/.exec(iso ?? "");
  if (!m) return null;
  return new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]));
}

// Built once: toLocaleDateString with options builds a new format on every call, dear in
// WebKit, and a list formats two dates per row on every render.
let dayFormat: Intl.DateTimeFormat | null = null;
let minuteFormat: Intl.DateTimeFormat | null = null;

/** "18.12.2026"; "—" when there is no date. */
export function formatRoDate(iso: string | null | undefined): string {
  const day = localDay(iso);
  dayFormat ??= new Intl.DateTimeFormat("ro-RO", { day: "2-digit", month: "2-digit", year: "numeric" });
  return day ? dayFormat.format(day) : "—";
}

function instant(value: string | null | undefined): Date | null {
  if (!value) return null;
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** A timestamp as the ro-RO date and time; "—" when absent or unreadable. */
export function formatRoDateTime(value: string | null | undefined): string {
  const date = instant(value);
  return date ? date.toLocaleString("ro-RO") : "—";
}

/** A timestamp as day, month, year, hour and minute in two digits; "—" when absent or unreadable. */
export function formatRoDateMinutes(value: string | null | undefined): string {
  const date = instant(value);
  minuteFormat ??= new Intl.DateTimeFormat("ro-RO", { day: "2-digit", month: "2-digit", year: "numeric", hour: "2-digit", minute: "2-digit" });
  return date ? minuteFormat.format(date) : "—";
}

/** Today as the local calendar date. */
export function localToday(now: Date = new Date()): string {
  const pad = (n: number) => String(n).padStart(2, "0");
  return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}
