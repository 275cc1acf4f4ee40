/** Remaining driving time on the dispatch board: 245 → "4h 5m", 240 → "4h". */
export function boardRemainingText(minutes: number): string {
  const h = Math.floor(minutes / 60);
  const m = minutes % 60;
  return m ? `${h}h ${m}m` : `${h}h`;
}

/** Hours and two-digit minutes: 245 → "4h05". */
export function hoursMinutes(minutes: number): string {
  const h = Math.floor(minutes / 60);
  const m = minutes % 60;
  return `${h}h${String(m).padStart(2, "0")}`;
}

/** The allocation dialog's and the driver page's form: "4h05 rămase". */
export function remainingText(minutes: number): string {
  return `${hoursMinutes(minutes)} rămase`;
}

export type TimeTone = "red" | "amber" | "green" | "grey";

/** Red below 2 h, amber below 4 h, else green. */
export function remainingTone(minutes: number): TimeTone {
  if (minutes < 120) return "red";
  if (minutes < 240) return "amber";
  return "green";
}

/** The board only warns: red below 2 h, grey otherwise. */
export function boardRemainingTone(minutes: number): TimeTone {
  return minutes < 120 ? "red" : "grey";
}

export const DAILY_DRIVING_MIN = 540;

/** Today's driving as a share of 9 h, rounded and capped at 100: red at 100, amber from 78. */
export function drivingBar(todayMin: number): { pct: number; tone: TimeTone } {
  const pct = Math.min(100, Math.round((Math.max(0, todayMin) / DAILY_DRIVING_MIN) * 100));
  return { pct, tone: pct >= 100 ? "red" : pct >= 78 ? "amber" : "green" };
}

export function drivenText(todayMin: number, openTrips: number): string {
  return `Conduse: ${hoursMinutes(todayMin)} din 9h · ${openTrips} cursă/curse active`;
}

export const toneText: Record<TimeTone, string> = {
  red: "text-red-600",
  amber: "text-amber-600",
  green: "text-emerald-600",
  grey: "text-slate-500",
};

export const toneBar: Record<TimeTone, string> = {
  red: "bg-red-500",
  amber: "bg-amber-500",
  green: "bg-emerald-500",
  grey: "bg-slate-400",
};
