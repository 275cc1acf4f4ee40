import { describe, expect, it } from "vitest";
import { detailRouteText, listRouteText, newTripBody, profitTone, tripActions, tripCountText, emptyNewTrip } from "./trips";

describe("trip row actions", () => {
  it.each([
    ["draft", ["costs", "allocate", "subcontract", "exchange"]],
    ["planned", ["costs", "allocate", "subcontract", "exchange"]],
    ["dispatched", ["tracking", "costs", "allocate", "subcontract"]],
    ["in_transit", ["tracking", "costs"]],
    ["delivered", ["costs", "invoice"]],
    ["invoiced", ["costs"]],
    ["closed", ["costs"]],
    ["cancelled", ["costs"]],
  ])("a %s trip offers %j in the table's order", (status, actions) => {
    expect(tripActions(status)).toEqual(actions);
  });
});

describe("trip texts", () => {
  it.each([
    [0, "0 curse"],
    [1, "1 cursă"],
    [2, "2 curse"],
  ])("count %i reads %s", (count, text) => expect(tripCountText(count)).toBe(text));

  it.each([
    ["București", "Cluj", "București → Cluj", "București  →  Cluj"],
    ["București", "", "București", "București"],
    ["", "Cluj", "Cluj", "Cluj"],
    ["", "", "—", "Fără traseu"],
  ])("route %j → %j", (origin, dest, list, detail) => {
    expect(listRouteText(origin, dest)).toBe(list);
    expect(detailRouteText(origin, dest)).toBe(detail);
  });
});

describe("new-trip body", () => {
  it("always sends all seven keys, an empty price as null", () => {
    expect(newTripBody({ ...emptyNewTrip, code: "TR-1" })).toEqual({
      code: "TR-1",
      origin_address: "",
      dest_address: "",
      cargo_description: "",
      agreed_price: null,
      currency: "RON",
      is_dangerous: false,
    });
  });

  it("sends a typed price as a number and a code of spaces as typed", () => {
    expect(newTripBody({ ...emptyNewTrip, code: "   ", agreed_price: "0" })).toMatchObject({ code: "   ", agreed_price: 0 });
    expect(newTripBody({ ...emptyNewTrip, code: "A", agreed_price: "1250.5" }).agreed_price).toBe(1250.5);
  });
});

describe("profit colour", () => {
  it.each([
    ["0.00", "green"],
    ["12.50", "green"],
    ["-0.01", "red"],
    // Compared as numbers: "-5" is below "10" although the text sorts after it.
    ["-5", "red"],
    [null, null],
  ])("profit %j is %j", (profit, tone) => expect(profitTone(profit)).toBe(tone));
});
