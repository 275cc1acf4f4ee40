import { describe, expect, it } from "vitest";
import { addOffset, defaultReminderRule, rulesFromSettings } from "./reminders";

describe("reminder day lists", () => {
  it("adds 3 then 7 before the date as [-7, -3], and 3 again changes nothing", () => {
    let before = addOffset([], "3", -1);
    before = addOffset(before, "7", -1);
    expect(before).toEqual([-7, -3]);
    expect(addOffset(before, "3", -1)).toEqual([-7, -3]);
    expect(addOffset([1, 5], "2", 1)).toEqual([1, 2, 5]);
  });

  it.each(["0", "-2", "a", "", "2.5", " "])("ignores %j in either list", (typed) => {
    expect(addOffset([-3], typed, -1)).toEqual([-3]);
    expect(addOffset([4], typed, 1)).toEqual([4]);
  });

  it("fills a kind the service did not send with the defaults", () => {
    const rules = rulesFromSettings({ invoice: { ...defaultReminderRule, enabled: true, offsets_before: [-3] }, sms_feature_enabled: false });
    expect(rules.invoice.enabled).toBe(true);
    expect(rules.offer).toEqual({ enabled: false, email_enabled: true, sms_enabled: false, offsets_before: [], on_due: true, offsets_after: [], custom_text: "" });
    expect(Object.keys(rules)).toEqual(["invoice", "proforma", "offer", "contract"]);
  });
});
