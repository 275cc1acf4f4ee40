import { apiClient } from "./client";

export type ReminderKind = "invoice" | "proforma" | "offer" | "contract";

export interface ReminderRule {
  enabled: boolean;
  email_enabled: boolean;
  sms_enabled: boolean;
  /** Days before the key date, negative, ascending. */
  offsets_before: number[];
  on_due: boolean;
  /** Days after the key date, positive, ascending. */
  offsets_after: number[];
  custom_text: string;
}

export type ReminderRules = Record<ReminderKind, ReminderRule>;

export interface ReminderSettings extends Partial<ReminderRules> {
  /** Read only: whether the company's platform SMS service is on. */
  sms_feature_enabled?: boolean;
}

export interface ReminderTest {
  doc_type: ReminderKind;
  channel: "email" | "sms";
  to: string;
}

export const reminderSettingsQueryKey = (companyId: unknown) => ["reminders-settings", companyId];

export const reminderSettingsApi = {
  get: () => apiClient.get<ReminderSettings>("/notificari/memento", { expect: { object: { invoice: "object", proforma: "object", offer: "object", contract: "object", sms_feature_enabled: "flag" } } }),
  update: (rules: ReminderRules) => apiClient.patch<ReminderSettings>("/notificari/memento", rules, { queueOffline: true, showsOnRead: true }),
  test: (body: ReminderTest) => apiClient.post<{ ok: boolean; error?: string }>("/notificari/memento/test", body, { queueOffline: false }),
};
