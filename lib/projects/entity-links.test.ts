import { describe, expect, it } from "vitest";
import { entityRoute, entityRoutes } from "@/lib/api/entity-links";
import { relativeTime, statusTone, timelineLabel } from "./entity-links";

describe("the status badge colour", () => {
  it.each([
    ["closed_lost", "green"],
    ["unpaid", "green"],
    ["inactive", "green"],
    ["Overdue", "red"],
    ["pending", "grey"],
    ["in_review", "blue"],
    ["CANCELED", "red"],
  ])("%s → %s", (status, tone) => expect(statusTone(status)).toBe(tone));
});

describe("relative time", () => {
  const now = new Date("2026-12-18T12:00:00Z");
  const ago = (s: number) => new Date(now.getTime() - s * 1000).toISOString();
  it.each([
    [59, "acum"],
    [61, "acum 1 min"],
    [3_599, "acum 59 min"],
    [3_600, "acum 1 h"],
    [86_400, "acum 1 zile"],
  ])("%i s → %s", (s, text) => expect(relativeTime(ago(s), now)).toBe(text));
  it("8 days shows the plain date", () => {
    expect(relativeTime(ago(8 * 86_400), now)).toBe(new Date(ago(8 * 86_400)).toLocaleDateString("ro-RO"));
  });
});

describe("entity routes", () => {
  it.each([
    ["offer", 7, "/oferte"],
    ["invoice", 9, "/facturi"],
    ["client", 3, "/clienti"],
    ["opportunity", 4, "/oportunitati/4"],
    ["contract", 102, "/contracte/102"],
    ["project", 1, "/proiecte/1"],
    ["ticket", 5, "/tichete/5"],
  ] as const)("%s %s → %s", (type, id, route) => expect(entityRoutes[type](id)).toBe(route));
  it("an unknown kind opens nothing", () => expect(entityRoute("mystery", 1)).toBeNull());
});

describe("timeline labels", () => {
  it.each([
    [{ action: "opportunity.stage_change", context: { new_stage: "won" } }, "Stadiu schimbat → won"],
    [{ action: "opportunity.stage_change", context: {} }, "Stadiu schimbat"],
    [{ action: "entity.link", context: { new_stage: "x" } }, "Legătură adăugată"],
    [{ action: "custom.thing", context: null }, "custom.thing"],
  ])("%o → %s", (event, text) => expect(timelineLabel(event)).toBe(text));
});
