import { describe, expect, it } from "vitest";
import { orderListQuery } from "@/lib/api/vignette-admin";
import type { VignetteOrderStatus } from "@/lib/vignette/records";
import { marketingBody, marketingForm } from "./vignette-marketing";
import { appendDuration, clampPage, correctionPlate, filledMatrix, integrationSwitch, orderActions, pageRangeText, pricedPerCategory } from "./vignette-desk";

const order = (status: VignetteOrderStatus, over: Partial<Parameters<typeof orderActions>[0]> = {}) => ({ status, valid_from: null, needs_clarification: false, admin_seen_at: null, ...over });

describe("what the desk offers for an order", () => {
  it.each([
    // status, marks, reminder, resend label, fulfil label, clarify label, taken over, refund, cancel
    ["pending", {}, false, null, null, "Cere clarificări", false, false, true],
    ["pending", { valid_from: "2026-12-20" }, true, null, null, "Cere clarificări", false, false, true],
    ["paid", {}, false, "Retrimite confirmarea", "Marchează emisă", "Cere clarificări", true, true, true],
    ["paid", { admin_seen_at: "2026-12-18T10:00:00Z", needs_clarification: true }, false, "Retrimite confirmarea", "Marchează emisă", "Retrimite / schimbă", false, true, true],
    ["emitted", {}, false, "Retrimite vinieta", "Actualizează", "Cere clarificări", false, true, false],
    ["failed", {}, false, null, null, "Cere clarificări", false, false, false],
    ["refunded", {}, false, null, null, null, false, false, false],
    ["cancelled", { needs_clarification: true }, false, null, null, null, false, false, false],
  ] as const)("%s %j", (status, marks, reminder, resend, fulfil, clarify, takenOver, refund, cancel) => {
    const a = orderActions(order(status, marks));
    expect(a.startReminder).toBe(reminder);
    expect(a.resendEmail?.label ?? null).toBe(resend);
    expect(a.sms).toBe(resend !== null);
    expect(a.fulfil?.label ?? null).toBe(fulfil);
    expect(a.clarify?.label ?? null).toBe(clarify);
    expect(a.takenOver).toBe(takenOver);
    expect(a.refund).toBe(refund);
    expect(a.cancel).toBe(cancel);
  });

  it("offers to resolve only an active clarification", () => {
    expect(orderActions(order("cancelled", { needs_clarification: true })).resolveClarification).toBe(true);
    expect(orderActions(order("paid")).resolveClarification).toBe(false);
  });
});

describe("the order list", () => {
  it("falls back to the last page when the list shrinks from 31 to 14 orders", () => {
    expect(clampPage(2, 31)).toBe(2);
    expect(clampPage(2, 14)).toBe(0);
    expect(clampPage(1, 0)).toBe(0);
    expect(pageRangeText(2, 31)).toBe("31–31 din 31");
    expect(pageRangeText(0, 31)).toBe("1–15 din 31");
  });

  it.each([
    [{ armed: true }, "?silence=0"],
    [{ armed: false }, ""],
    [{ status: "paid", country: "BG", q: "b 12", armed: true }, "?status=paid&q=b%2012&country=BG&silence=0"],
    [{ status: "", country: "", q: "", armed: false }, ""],
  ])("asks with %j as %s", (filters, query) => expect(orderListQuery(filters)).toBe(query));

  it("sends a corrected plate normalized and at most 12 characters long", () => {
    expect(correctionPlate("b-123 xyz")).toBe("B123XYZ");
    expect(correctionPlate("ab 1234 5678 9012")).toBe("AB1234567890");
  });
});

describe("the shop's settings", () => {
  it("appends a duration after three as d4 with no days and a zero price", () => {
    const three = [1, 2, 3].map((n) => ({ code: `x${n}`, label: "", days: n, base_price: "1" }));
    expect(appendDuration(three)[3]).toEqual({ code: "d4", label: "", days: 0, base_price: "0" });
  });

  it("prices per category when there is no plain car, with empty cells saved as 0", () => {
    const bg = { vehicle_categories: [{ code: "car", label: "Autoturism" }, { code: "moto", label: "Moto" }] };
    const ro = {
      vehicle_categories: [{ code: "A", label: "A" }, { code: "B", label: "B" }],
      durations: [{ code: "d1", label: "1 zi", days: 1, base_price: "0" }, { code: "d7", label: "7 zile", days: 7, base_price: "0" }],
      price_matrix: { A: { d1: "15.00" }, B: { d1: "", d7: "35.00" } },
    };
    expect(pricedPerCategory(bg)).toBe(false);
    expect(pricedPerCategory(ro)).toBe(true);
    expect(filledMatrix(ro)).toEqual({ A: { d1: "15.00", d7: "0" }, B: { d1: "0", d7: "35.00" } });
  });

  it("keeps a category and a duration whose codes are __proto__ and constructor in the saved matrix", () => {
    const odd = {
      vehicle_categories: [{ code: "__proto__", label: "P" }],
      durations: [{ code: "constructor", label: "C", days: 1, base_price: "0" }],
      price_matrix: JSON.parse('{"__proto__": {"constructor": "9.00"}}') as Record<string, Record<string, string>>,
    };
    expect(JSON.parse(JSON.stringify(filledMatrix(odd)))).toEqual(JSON.parse('{"__proto__": {"constructor": "9.00"}}'));
  });

  it.each([
    [true, false, true, "needs-key"],
    [true, true, true, "save"],
    [true, true, false, "confirm-production"],
    [false, true, false, "save"],
  ])("switching on=%s with a stored key=%s in sandbox=%s: %s", (on, keySet, sandbox, kind) => expect(integrationSwitch(on, keySet, sandbox).kind).toBe(kind));

  it("sends the twelve marketing fields, empty tokens keeping the stored ones, reminders on when never set", () => {
    const form = marketingForm({ fb_enabled: true, fb_pixel_id: " 123 ", fb_test_event_code: "", fb_token_set: true, tiktok_enabled: false, tiktok_pixel_id: "", tiktok_test_event_code: "", tiktok_token_set: false });
    const untouched = marketingBody(form);
    expect(Object.keys(untouched)).toHaveLength(12);
    expect(untouched).toMatchObject({ fb_pixel_id: "123", fb_capi_token: "", tiktok_capi_token: "", start_reminder_enabled: true, start_reminder_sms: true, preexpiry_sms_enabled: true });
    expect(marketingBody({ ...form, fb_capi_token: " tok ", tiktok_capi_token: "__clear__" })).toMatchObject({ fb_capi_token: "tok", tiktok_capi_token: "__clear__" });
  });
});
