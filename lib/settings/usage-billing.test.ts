import { describe, expect, it } from "vitest";
import { canSaveSender, canSaveSmtp, smtpSecurityOf, withSmtpSecurity } from "./communication";
import { defaultSmtpConfig } from "@/lib/api/smtp";
import { aiModelOptionLabel, formatCents, selectableModels, smsCapText, smsCostCell, smsDateCell, smsPurposeLabel, thresholdCents } from "./usage-billing";

describe("money of the usage-billed services", () => {
  it.each([
    [0, "RON", "0.00 RON"],
    [5, "RON", "0.05 RON"],
    [1234, "EUR", "12.34 EUR"],
    [-250, "RON", "-2.50 RON"],
  ])("%d cents in %s read %s", (cents, code, textValue) => expect(formatCents(cents, code)).toBe(textValue));

  it.each([
    ["25", 2500],
    ["", 0],
    ["  ", 0],
    ["12.345", 1235],
    ["0.1", 10],
    ["19,99", 1999],
  ])("a threshold typed as %j is sent as %d cents", (typed, cents) => expect(thresholdCents(typed)).toBe(cents));

  it("names the cap, and the growing cap only for companies not yet trusted", () => {
    expect(smsCapText(50_000, "RON", false)).toBe(
      "Când soldul atinge această sumă, îl încasăm automat de pe card. Maxim 500 RON (plafonul crește pe măsură ce achiți facturile). Pune 0 ca să oprești auto-facturarea.",
    );
    expect(smsCapText(50_000, "RON", true)).toBe("Când soldul atinge această sumă, îl încasăm automat de pe card. Maxim 500 RON. Pune 0 ca să oprești auto-facturarea.");
  });

  it.each([
    [{ billable: true, cost_cents: 45, segments: 3 }, "0.45 · 3 seg."],
    [{ billable: true, cost_cents: 15, segments: 1 }, "0.15"],
    [{ billable: false, cost_cents: 0, segments: 1 }, "—"],
  ])("history cost cell %j", (row, cell) => expect(smsCostCell(row)).toBe(cell));

  it("labels purposes and dates of the history", () => {
    expect([smsPurposeLabel("business"), smsPurposeLabel("otp"), smsPurposeLabel("system"), smsPurposeLabel("marketing")]).toEqual(["Client", "Cod OTP", "Sistem", "marketing"]);
    expect(smsDateCell("nu e o dată")).toBe("—");
    expect(smsDateCell("2026-12-16T09:30:00")).toBe("16.12.2026, 09:30");
  });

  it("offers only allowed models, even when the current one is not allowed", () => {
    const models = [
      { model_id: "a", label: "A", final_input_cents_per_mtok: 360, final_output_cents_per_mtok: 1800.4 },
      { model_id: "b", label: "B", final_input_cents_per_mtok: 1, final_output_cents_per_mtok: 2 },
    ];
    const offered = selectableModels({ models, allowed_model_ids: ["a"] });
    expect(offered.map((m) => m.model_id)).toEqual(["a"]);
    expect(aiModelOptionLabel(offered[0], "RON")).toBe("A — 360/1800 RON¢ per 1M (in/out)");
  });
});

describe("communication forms", () => {
  it.each([
    ["Brand", "Brand", false],
    ["  Brand ", "Brand", false],
    ["Brand nou", "Brand", true],
    ["   ", "Brand", true],
    ["", "", false],
  ])("sender %j over stored %j can be saved: %s", (typed, stored, can) => expect(canSaveSender(typed, stored)).toBe(can));

  it("sets the security flags without touching the port, and shows the choice back", () => {
    const typed = { ...defaultSmtpConfig, port: 2525 };
    const none = withSmtpSecurity(typed, "none");
    expect([none.use_tls, none.use_ssl, none.port, smtpSecurityOf(none)]).toEqual([false, false, 2525, "none"]);
    const ssl = withSmtpSecurity(none, "ssl");
    expect([ssl.use_tls, ssl.use_ssl, ssl.port, smtpSecurityOf(ssl)]).toEqual([false, true, 2525, "ssl"]);
    expect(smtpSecurityOf({ use_tls: true, use_ssl: true })).toBe("ssl");
    expect(smtpSecurityOf(defaultSmtpConfig)).toBe("starttls");
  });

  it("needs host, user name, password and sender address to save SMTP", () => {
    const full = { ...defaultSmtpConfig, host: "smtp.firma.ro", username: "u", password: "p", from_email: "office@firma.ro" };
    expect(canSaveSmtp(full)).toBe(true);
    for (const key of ["host", "username", "password", "from_email"] as const) expect(canSaveSmtp({ ...full, [key]: " " })).toBe(false);
  });
});
