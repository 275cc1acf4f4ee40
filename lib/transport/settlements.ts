import type { DriverSettlement } from "@/lib/api/settlements";

/** A number field's text: a zero shows as an empty field so the user types over nothing. */
export function numberFieldText(value: number): string {
  return value === 0 ? "" : String(value);
}

/** Settled (zero) or owed to the driver is good; the balance is compared as a number, not as text. */
export function balanceTone(balance: string): "green" | "red" {
  return Number(balance) >= 0 ? "green" : "red";
}

/** The ceiling hint shows only when the service reports exactly "0": an unreadable value is not a missing setting. */
export function needsCeilingHint(dailyCeiling: string): boolean {
  return dailyCeiling === "0";
}

export function canMarkDeclared(s: Pick<DriverSettlement, "is_international" | "posting_declared">): boolean {
  return s.is_international && !s.posting_declared;
}

export function declarationStatusText(s: Pick<DriverSettlement, "posting_declared" | "posting_reference">): string {
  return `Status: ${s.posting_declared ? "declarată" : "nedeclarată"}${s.posting_reference ? ` (${s.posting_reference})` : ""}`;
}

export interface SettlementForm {
  driver_id: string;
  settlement_date: string;
  regime: "per_diem" | "mobility";
  per_diem_days: number;
  per_diem_rate: number;
  advance_total: number;
  is_international: boolean;
  destination_country: string;
}

/** The create body: the international fields only when set. */
export function settlementBody(form: SettlementForm) {
  const country = form.destination_country.trim().toUpperCase();
  return {
    driver_id: Number(form.driver_id),
    settlement_date: form.settlement_date,
    per_diem_days: form.per_diem_days,
    per_diem_rate: form.per_diem_rate,
    advance_total: form.advance_total,
    regime: form.regime,
    ...(form.is_international ? { is_international: true } : {}),
    ...(country ? { destination_country: country } : {}),
  };
}
