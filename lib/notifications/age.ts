const MINUTE_MS = 60_000;
const HOUR_MS = 60 * MINUTE_MS;
const DAY_MS = 24 * HOUR_MS;

const dayAndMonth = new Intl.DateTimeFormat("ro-RO", { day: "2-digit", month: "short" });

/** How old a notification is, as the feed shows it: "acum", "acum 5 min", "acum 3 h", then "12 mar.". */
export function notificationAge(createdAt: string, now: number = Date.now()): string {
  const at = Date.parse(createdAt);
  if (Number.isNaN(at)) return "";
  // A clock a little ahead of ours must not give "acum -2 min".
  const elapsed = Math.max(0, now - at);
  if (elapsed < MINUTE_MS) return "acum";
  if (elapsed < HOUR_MS) return `acum ${Math.floor(elapsed / MINUTE_MS)} min`;
  if (elapsed < DAY_MS) return `acum ${Math.floor(elapsed / HOUR_MS)} h`;
  return dayAndMonth.format(new Date(at));
}
