export type RecurrenceIntervalKey = "daily" | "weekly" | "monthly" | "quarterly" | "annual";

export const recurrenceIntervalLabels: Record<RecurrenceIntervalKey, string> = {
  daily: "Zilnic",
  weekly: "Săptămânal",
  monthly: "Lunar",
  quarterly: "Trimestrial",
  annual: "Anual",
};

/** The form's recurrence block; `excluded` holds positions of item rows left out. */
export interface DocumentRecurrence {
  enabled: boolean;
  interval: RecurrenceIntervalKey;
  endDate: string;
  dueDays: number;
  sendEmail: boolean;
  sendSms: boolean;
  excluded: number[];
}

export const defaultRecurrence: DocumentRecurrence = {
  enabled: false,
  interval: "monthly",
  endDate: "",
  dueDays: 0,
  sendEmail: true,
  sendSms: true,
  excluded: [],
};

/**
 * `excluded` after rows were inserted (`delta` > 0) or removed (`delta` < 0) at `at`: the
 * left-out lines stay the same lines, so a discount row added above one does not bring it back.
 */
export function shiftExcluded(excluded: readonly number[], at: number, delta: number): number[] {
  if (delta >= 0) return excluded.map((i) => (i >= at ? i + delta : i));
  const end = at - delta;
  return excluded.filter((i) => i < at || i >= end).map((i) => (i >= end ? i + delta : i));
}
