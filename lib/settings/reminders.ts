import type { ReminderKind, ReminderRule, ReminderRules, ReminderSettings } from "@/lib/api/reminders";

export const reminderKinds: Array<{ key: ReminderKind; label: string; keyDate: string }> = [
  { key: "invoice", label: "Facturi", keyDate: "scadență" },
  { key: "proforma", label: "Proforme", keyDate: "termen plată" },
  { key: "offer", label: "Oferte", keyDate: "expirare" },
  { key: "contract", label: "Contracte", keyDate: "termen semnare" },
];

export const defaultReminderRule: ReminderRule = {
  enabled: false,
  email_enabled: true,
  sms_enabled: false,
  offsets_before: [],
  on_due: true,
  offsets_after: [],
  custom_text: "",
};

/** The four rules of an answer, a kind the service did not send taking the defaults. */
export function rulesFromSettings(settings: ReminderSettings | undefined): ReminderRules {
  const out = {} as ReminderRules;
  for (const { key } of reminderKinds) {
    const rule = settings?.[key];
    out[key] = { ...defaultReminderRule, ...(rule ?? {}) };
    out[key].offsets_before = [...(rule?.offsets_before ?? [])];
    out[key].offsets_after = [...(rule?.offsets_after ?? [])];
  }
  return out;
}

/**
 * Adds a typed day count to a list: a positive decimal integer only, stored as
 * sign × number, once, the list kept ascending. Anything else leaves the list as it is.
 */
export function addOffset(values: readonly number[], typed: string, sign: -1 | 1): number[] {
  const text = typed.trim();
  if (!/^\d+$/.test(text)) return [...values];
  const n = Number.parseInt(text, 10);
  if (n <= 0) return [...values];
  const value = sign * n;
  if (values.includes(value)) return [...values];
  return [...values, value].sort((a, b) => a - b);
}
