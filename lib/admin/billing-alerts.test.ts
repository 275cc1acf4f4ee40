import { describe, expect, it } from "vitest";
import type { BillingTenant } from "@/lib/api/admin-billing";
import { alertCountText, alertHasDetails, alertsConfigPayload } from "./alerts";
import { billingRows, centsMoney, paymentRequestToast } from "./billing";

const row = (fields: Partial<BillingTenant>): BillingTenant => ({
  company_id: 1,
  name: "A",
  currency: "EUR",
  ai_charged_cents: 0,
  ai_real_cents: 0,
  ai_calls: 0,
  sms_charged_cents: 0,
  sms_count: 0,
  credit_cents: 0,
  total_owed_cents: 0,
  has_card: false,
  usage_suspended: false,
  payment_requested: false,
  ...fields,
});

describe("billing", () => {
  it("shows cents in the ro-RO form", () => {
    expect(centsMoney(123456, "EUR")).toBe("1.234,56 EUR");
    expect(centsMoney(5, "RON")).toBe("0,05 RON");
  });

  it("keeps owing or suspended companies when filtered", () => {
    const rows = [row({ company_id: 1, total_owed_cents: 10 }), row({ company_id: 2, usage_suspended: true }), row({ company_id: 3 })];
    expect(billingRows(rows, true).map((r) => r.company_id)).toEqual([1, 2]);
    expect(billingRows(rows, false)).toHaveLength(3);
  });

  it.each([
    [{ charged_cents: 2000, outstanding_cents: 500, notified: true }, "Încasat 20,00 EUR. Rămâne 5,00 EUR — anunț trimis."],
    [{ charged_cents: 2000, outstanding_cents: 0, notified: false }, "Încasat 20,00 EUR."],
    [{ charged_cents: 0, outstanding_cents: 2000, notified: true }, "Card indisponibil — anunț de plată trimis (email + SMS)."],
    [{ charged_cents: 0, outstanding_cents: 0, notified: false }, "Firma nu are sold de plată."],
  ])("a payment request answered %j says %j", (answer, toast) => {
    expect(paymentRequestToast(answer, "EUR")).toBe(toast);
  });
});

describe("alerts", () => {
  it.each([
    [5, "×5"],
    [1, ""],
    [0, ""],
  ])("an alert seen %d times shows %j", (count, text) => {
    expect(alertCountText(count)).toBe(text);
  });

  it.each([
    [{}, "scurt", false],
    [null, "scurt", false],
    [{ provider: "x" }, "scurt", true],
    [{}, "x".repeat(121), true],
    [{}, "x".repeat(120), false],
  ])("context %j with message of some length offers details: %s", (context, message, offered) => {
    expect(alertHasDetails({ context, message })).toBe(offered);
  });

  it("saves an empty cooldown as 30 and an empty threshold as 0, recipients trimmed", () => {
    expect(alertsConfigPayload({ enabled: true, recipients: " a@b.ro ", sms_balance_threshold: "", cooldown_minutes: "", min_severity: "warning" })).toEqual({
      enabled: true,
      recipients: "a@b.ro",
      sms_balance_threshold: 0,
      cooldown_minutes: 30,
      min_severity: "warning",
    });
    expect(alertsConfigPayload({ enabled: false, recipients: "", sms_balance_threshold: "12.5", cooldown_minutes: "45", min_severity: "error" })).toMatchObject({
      sms_balance_threshold: 12.5,
      cooldown_minutes: 45,
    });
  });
});
