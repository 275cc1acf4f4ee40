import { describe, expect, it } from "vitest";
import { menuHeight, offerMenuEntries, placeMenu, type OfferMenuFacts } from "./offer-menu";

const keys = (offer: OfferMenuFacts) => offerMenuEntries(offer).map((e) => e.key);

describe("the offer row menu", () => {
  it.each<[string, OfferMenuFacts, string[]]>([
    [
      "a sent offer with a public link",
      { status: "sent", public_token: "t1" },
      ["edit", "download", "copy_public_link", "email", "sms", "convert", "contract", "link_invoice", "cancel", "delete"],
    ],
    ["a sent offer without a link", { status: "sent", public_token: null }, ["edit", "download", "email", "sms", "convert", "contract", "link_invoice", "cancel", "delete"]],
    ["a cancelled offer", { status: "cancelled", public_token: "t1" }, ["edit", "download", "delete"]],
    [
      "a converted offer",
      { status: "converted_invoice", public_token: "t1", converted_invoice_id: 9, converted_invoice_number: "FCT-9" },
      ["edit", "download", "view_invoice", "copy_public_link", "email", "sms", "link_invoice", "unlink_invoice", "delete"],
    ],
    [
      "a cancelled offer that was converted",
      { status: "cancelled", public_token: "t1", converted_invoice_id: 9, converted_invoice_number: "FCT-9" },
      ["edit", "download", "view_invoice", "unlink_invoice", "delete"],
    ],
  ])("%s", (_name, offer, expected) => {
    expect(keys(offer)).toEqual(expected);
  });

  it("names the linked invoice and offers to change it once converted", () => {
    const entries = offerMenuEntries({ status: "sold", converted_invoice_id: 9, converted_invoice_number: "FCT-9" });
    expect(entries.find((e) => e.key === "view_invoice")?.label).toBe("Vezi factura FCT-9");
    expect(entries.find((e) => e.key === "link_invoice")?.label).toBe("Schimbă factura legată");
    expect(entries.at(-1)).toEqual({ key: "delete", label: "Șterge definitiv", danger: true });
  });
});

describe("the menu's placement", () => {
  it.each([
    // entries, button, viewport → top, left
    ["opens below with room", 10, { top: 100, bottom: 124, right: 900 }, 700, 128, 670],
    ["opens above near the bottom edge", 10, { top: 560, bottom: 584, right: 900 }, 700, 560 - 4 - 344, 670],
    ["stays below when it ends exactly 8 px above the edge", 3, { top: 498, bottom: 518, right: 900 }, 664, 522, 670],
    ["flips once it would cross the margin", 3, { top: 499, bottom: 519, right: 900 }, 664, 499 - 4 - 134, 670],
    ["never left of 8 px", 5, { top: 100, bottom: 120, right: 40 }, 700, 124, 8],
  ])("%s", (_name, entries, button, viewport, top, left) => {
    expect(placeMenu(button, entries, viewport)).toEqual({ top, left, height: menuHeight(entries) });
  });

  it("estimates 30 px per entry plus 44, at most 380", () => {
    expect([menuHeight(3), menuHeight(11), menuHeight(12)]).toEqual([134, 374, 380]);
  });
});
