// Money of the usage-billed SMS and AI services: integer cents with a currency code.
import { exact, toCents } from "@/lib/sales/exact";
import type { AiModel, AiPlatformStatus } from "@/lib/api/ai-platform";
import type { SmsHistoryRow } from "@/lib/api/sms-platform";
import { ownEntry } from "@/lib/format/own-key";

/** Cents as "12.34" (a point, two decimals); integer arithmetic, so nothing drifts. */
export function centsAmount(cents: number): string {
  const whole = Math.round(cents);
  const sign = whole < 0 ? "-" : "";
  const abs = Math.abs(whole);
  return `${sign}${Math.floor(abs / 100)}.${String(abs % 100).padStart(2, "0")}`;
}

/** "12.34 RON". */
export function formatCents(cents: number, currency: string): string {
  return `${centsAmount(cents)} ${currency}`;
}

/** Whole currency units of a cent amount, with no decimals (rounded). */
export function wholeUnits(cents: number): string {
  return String(Math.round(cents / 100));
}

/** A typed threshold in currency units as whole cents: "25" → 2500, "" → 0. */
export function thresholdCents(typed: string): number {
  const text = typed.trim().replace(",", ".");
  if (text === "") return 0;
  return Number(toCents(exact(text)));
}

/** The SMS threshold's explanation, with the cap in whole units. */
export function smsCapText(capCents: number, currency: string, trusted: boolean): string {
  return (
    `Când soldul atinge această sumă, îl încasăm automat de pe card. Maxim ${wholeUnits(capCents)} ${currency}` +
    (trusted ? "" : " (plafonul crește pe măsură ce achiți facturile)") +
    ". Pune 0 ca să oprești auto-facturarea."
  );
}

/** The cost cell of an SMS in the history: "0.45 · 3 seg.", or "—" when not billable. */
export function smsCostCell(row: Pick<SmsHistoryRow, "billable" | "cost_cents" | "segments">): string {
  if (!row.billable) return "—";
  const cost = centsAmount(row.cost_cents);
  return row.segments > 1 ? `${cost} · ${row.segments} seg.` : cost;
}

export const smsPurposeLabels: Record<string, string> = { business: "Client", otp: "Cod OTP", system: "Sistem" };

export function smsPurposeLabel(purpose: string): string {
  return ownEntry(smsPurposeLabels, purpose) ?? purpose;
}

/** "18.12.2026, 14:05" in ro-RO; "—" for a date that cannot be read. */
export function smsDateCell(value: string): string {
  const date = new Date(value);
  if (!value || Number.isNaN(date.getTime())) return "—";
  return new Intl.DateTimeFormat("ro-RO", { day: "2-digit", month: "2-digit", year: "numeric", hour: "2-digit", minute: "2-digit" }).format(date);
}

/** The models a user may choose: only allowed ones, even if the current one is not. */
export function selectableModels(status: Pick<AiPlatformStatus, "models" | "allowed_model_ids">): AiModel[] {
  const allowed = new Set(status.allowed_model_ids ?? []);
  return (status.models ?? []).filter((m) => allowed.has(m.model_id));
}

export function aiModelOptionLabel(model: AiModel, currency: string): string {
  return `${model.label} — ${Math.round(model.final_input_cents_per_mtok)}/${Math.round(model.final_output_cents_per_mtok)} ${currency}¢ per 1M (in/out)`;
}
