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
