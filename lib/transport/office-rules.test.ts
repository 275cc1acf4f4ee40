import { describe, expect, it } from "vitest";
import { alertTone, channelMarks, splitRecipients } from "./alerts";
import { goodsLine } from "./cmr";
import { statusSharePercent } from "@/lib/dashboard/figures";
import { profitTone, trendBars } from "./dashboard";
import { approvalAmount, approvalsEmptyText } from "./flow";
import { activeDeviceCounts, eventPlace, momentText, monthToDate } from "./security";
import { balanceTone, canMarkDeclared, needsCeilingHint, numberFieldText, settlementBody } from "./settlements";
import { appliesTo, expiryStatus, feesTotal, registerEmptyText, vignetteBadge, vignetteDocumentHref, withoutPlatformVignettes } from "./taxes";

describe("settlements", () => {
  it.each([
    ["0.00", "green"],
    ["12.50", "green"],
    ["-150.00", "red"],
    ["-0.01", "red"],
  ])("balance %s is %s", (balance, tone) => expect(balanceTone(balance)).toBe(tone));

  it("hints at the ceiling only for exactly 0", () => {
    expect(needsCeilingHint("0")).toBe(true);
    expect(needsCeilingHint("150.00")).toBe(false);
    expect(needsCeilingHint("0.00")).toBe(false);
  });

  it.each([
    [true, false, true],
    [true, true, false],
    [false, false, false],
    [false, true, false],
  ])("international %s, declared %s: mark button %s", (is_international, posting_declared, offered) =>
    expect(canMarkDeclared({ is_international, posting_declared })).toBe(offered),
  );

  it("shows a zero as an empty field and sends the international fields only when set", () => {
    expect(numberFieldText(0)).toBe("");
    expect(numberFieldText(3)).toBe("3");
    const form = { driver_id: "2", settlement_date: "2026-12-18", regime: "per_diem" as const, per_diem_days: 3, per_diem_rate: 50, advance_total: 0, is_international: false, destination_country: "" };
    expect(settlementBody(form)).toEqual({ driver_id: 2, settlement_date: "2026-12-18", per_diem_days: 3, per_diem_rate: 50, advance_total: 0, regime: "per_diem" });
    expect(settlementBody({ ...form, is_international: true, destination_country: " de " })).toMatchObject({ is_international: true, destination_country: "DE" });
  });
});

describe("register and vignettes", () => {
  it.each([
    [-2, "red", "Expirat (2 zile)"],
    [0, "amber", "0 zile"],
    [30, "amber", "30 zile"],
    [31, "green", "31 zile"],
  ])("days left %s", (days, tone, text) => expect(expiryStatus(days)).toEqual({ tone, text }));

  it("tells what a document applies to from which id is set", () => {
    expect(appliesTo({ vehicle_id: 3, driver_id: 4 })).toBe("Vehicul");
    expect(appliesTo({ vehicle_id: null, driver_id: 4 })).toBe("Șofer");
    expect(appliesTo({})).toBe("Firmă");
  });

  it("has a different empty text without a horizon", () => {
    expect(registerEmptyText(30)[1]).toBe("Bravo — nimic nu expiră curând.");
    expect(registerEmptyText(undefined)[1]).toBe("Adaugă documente / taxe.");
  });

  it("shows an unknown status as paid", () => {
    expect(vignetteBadge("emitted")).toEqual({ label: "Emisă", tone: "green" });
    expect(vignetteBadge("on_hold")).toEqual({ label: "Plătită — de emis", tone: "amber" });
  });

  it("adds the fees as decimals", () => {
    expect(feesTotal("0.10", "0.20")).toBe(0.3);
    expect(feesTotal("6.40", "1.48")).toBe(7.88);
  });

  it.each([
    ["/api/public/vignette/documents/a.pdf", "https://erp.example.ro/api/public/vignette/documents/a.pdf"],
    ["https://cdn.example.com/v.pdf", "https://cdn.example.com/v.pdf"],
    ["javascript:alert(1)", null],
    ["//evil.example/x.pdf", null],
    ["", null],
  ])("document link of %s", (url, href) => expect(vignetteDocumentHref(url, "https://erp.example.ro/api")).toBe(href));

  it("leaves Bulgaria and Romania out of the tolls", () => {
    expect(withoutPlatformVignettes([{ country_code: "BG" }, { country_code: "HU" }, { country_code: "RO" }, { country_code: "AT" }]).map((c) => c.country_code)).toEqual(["HU", "AT"]);
  });
});

describe("security and CMR", () => {
  it("counts active devices by type", () => {
    const devices = [
      { device_type: "video", is_active: true },
      { device_type: "video", is_active: false },
      { device_type: "door_sensor", is_active: true },
      { device_type: "door_sensor", is_active: true },
    ];
    expect(activeDeviceCounts(devices)).toEqual({ video: 1, door: 2 });
  });

  it("writes the moment with two digits each, raw when unparsable", () => {
    expect(momentText("2026-03-04T05:06:00")).toBe("04.03.2026, 05:06");
    expect(momentText("ieri seara")).toBe("ieri seara");
  });

  it.each([
    [{ lat: 0, lon: 0, notes: "parcare" }, "0, 0"],
    [{ lat: 45.1, lon: null, notes: "parcare" }, "parcare"],
    [{ lat: null, lon: null, notes: "" }, "—"],
    [{ lat: 44.4, lon: 26.1, notes: "" }, "44.4, 26.1"],
  ])("event place %o", (e, text) => expect(eventPlace(e)).toBe(text));

  it("starts the excursion period on the local first of the month", () => {
    expect(monthToDate(new Date(2026, 0, 9, 0, 30))).toEqual({ from: "2026-01-01", to: "2026-01-09" });
  });

  it.each([
    [{ packages_count: 0, gross_weight_kg: 0 }, "Paleți · 0 colete"],
    [{ packages_count: null, gross_weight_kg: null }, "Paleți"],
    [{ packages_count: 12, gross_weight_kg: 850.5 }, "Paleți · 12 colete · 850.5 kg"],
  ])("goods line %o", (fields, line) => expect(goodsLine({ goods_description: "Paleți", ...fields })).toBe(line));
});

describe("approvals, alerts and dashboard", () => {
  it("has an empty text per filter", () => {
    expect(approvalsEmptyText("pending")).toBe("Nicio cerere de aprobare în așteptare.");
    expect(approvalsEmptyText("")).toBe("Nicio cerere de aprobare în acest filtru.");
    expect(approvalsEmptyText("rejected")).toBe("Nicio cerere de aprobare în acest filtru.");
  });

  it("shows an amount without a currency followed by a blank", () => {
    expect(approvalAmount({ amount: "1200.00", currency: "" })).toBe("1200.00 ");
    expect(approvalAmount({ amount: null, currency: "RON" })).toBeNull();
  });

  it("splits messy recipients", () => {
    expect(splitRecipients(" a@x.ro ,, b@y.ro , ")).toEqual(["a@x.ro", "b@y.ro"]);
    expect(splitRecipients("")).toEqual([]);
  });

  it("colours alerts by read state and severity and marks their channels", () => {
    expect(alertTone({ is_read: true, severity: "critical" })).toBe("faded");
    expect(alertTone({ is_read: false, severity: "critical" })).toBe("red");
    expect(alertTone({ is_read: false, severity: "info" })).toBe("amber");
    expect(channelMarks(["email", "sms"])).toBe(" · 📧 email · 📱 SMS");
    expect(channelMarks([])).toBe("");
  });

  it("tones the profit as a number", () => {
    expect(profitTone("0.00")).toBe("good");
    expect(profitTone("-1")).toBe("bad");
    // The status bars share the company dashboard's rounding.
    expect(statusSharePercent(3, 8)).toBe(38);
  });

  it("draws a loss as tall as a profit of the same size", () => {
    const bars = trendBars([
      { month: "L1", trips: 4, profit: "500.00" },
      { month: "L2", trips: 8, profit: "-500.00" },
      { month: "L3", trips: 0, profit: "250.00" },
    ]);
    expect(bars.map((b) => [b.tripsPct, b.profitPct, b.loss])).toEqual([
      [50, 100, false],
      [100, 100, true],
      [0, 50, false],
    ]);
    expect(trendBars([{ month: "L1", trips: 0, profit: "0" }])[0]).toMatchObject({ tripsPct: 0, profitPct: 0 });
  });
});
