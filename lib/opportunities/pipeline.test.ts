import { describe, expect, it } from "vitest";
import type { Opportunity, OpportunityHealth } from "@/lib/api/opportunities";
import { canGenerateOffer, initials, splitQuickAdd, todaysActions, wholeRo } from "./pipeline";

describe("quick add", () => {
  it.each([
    ["Website nou ACME 5000", "Website nou ACME", 5000],
    ["Mentenanță 12.500,50 lei", "Mentenanță", 12500.5],
    ["ACME, 1,500", "ACME", 1500],
    ["Idee nouă", "Idee nouă", 0],
    ["Server 1.250.000 RON", "Server", 1250000],
    ["Audit 99,9", "Audit", 99.9],
    ["Licență 1.5ron", "Licență", 1.5],
    ["  Revin luni ...", "Revin luni ...", 0],
    ["5000", "5000", 0],
  ])("%j → %j, %d", (typed, title, value) => {
    expect(splitQuickAdd(typed)).toEqual({ title, value });
  });
});

const deal = (id: number, stage: Opportunity["stage"]): Opportunity =>
  ({ id, title: `D${id}`, stage, estimated_value: "0", currency: "RON", probability: 10 }) as Opportunity;
const health = (id: number, fields: Partial<OpportunityHealth>): OpportunityHealth =>
  ({ id, score: 50, headline: "", band: "amber", factors: [], is_stagnant: false, days_inactive: 1, top_action: "Sună", next_actions: [], ...fields }) as OpportunityHealth;

describe("today's actions", () => {
  it("keeps stagnant or red open deals with an action, in the service's order, at most five", () => {
    const deals = [1, 2, 3, 4, 5, 6, 7, 8, 9].map((id) => deal(id, id === 3 ? "won" : id === 4 ? "lost" : "lead"));
    const list = [
      health(9, { band: "red" }),
      health(1, { is_stagnant: true }),
      health(2, { band: "green" }),
      health(3, { band: "red" }),
      health(4, { is_stagnant: true }),
      health(5, { band: "red", top_action: null }),
      health(42, { band: "red" }),
      health(6, { is_stagnant: true }),
      health(7, { band: "red" }),
      health(8, { band: "red" }),
    ];
    expect(todaysActions(list, deals).map((a) => a.opportunity.id)).toEqual([9, 1, 6, 7, 8]);
  });
});

describe("initials", () => {
  it.each([
    ["Ana Popescu", "AP"],
    ["ana maria popescu", "AM"],
    ["ana.popescu@demo.lom.ro", "AD"],
    ["Ștefan", "Ș"],
    ["  ", "?"],
    [null, "?"],
  ])("%j → %s", (name, expected) => {
    expect(initials(name)).toBe(expected);
  });
});

describe("offer generation and figures", () => {
  it.each([
    [{ client_id: 1, converted_offer_id: null, stage: "lead" }, true],
    [{ client_id: 1, converted_offer_id: null, stage: "lost" }, false],
    [{ client_id: null, converted_offer_id: null, stage: "lead" }, false],
    [{ client_id: 1, converted_offer_id: 5, stage: "won" }, false],
  ] as const)("%j → %s", (deal, expected) => {
    expect(canGenerateOffer(deal)).toBe(expected);
  });

  it("shows metric values without decimals", () => {
    expect([wholeRo("12500.6"), wholeRo(0), wholeRo("x")]).toEqual(["12.501", "0", "0"]);
  });
});
