import { describe, expect, it } from "vitest";
import { adminZone, menuZones, settingsZone } from "./menu-zones";
import { filterMenu, flattenMenu } from "./filter-menu";
import { buildPaletteRows, isNavigable, moveSelection } from "./palette";
import { quickActions } from "./quick-actions";

function navigation(isPlatformAdmin: boolean, agri = true) {
  const zones = filterMenu([...menuZones, settingsZone, adminZone], {
    isPlatformAdmin,
    enabledModules: agri ? ["transport", "agricultura"] : ["transport"],
  });
  return flattenMenu(zones);
}

describe("command palette rows", () => {
  it("with an empty query lists the eight quick actions and the first 32 navigation entries", () => {
    const rows = buildPaletteRows({ query: "", quickActions, navigation: navigation(false) });
    expect(rows).toHaveLength(40);
    expect(rows.slice(0, 8).map((r) => r.label)).toEqual([
      "Factură nouă", "Ofertă nouă", "Client nou", "Cheltuială nouă", "Încasare", "Contract nou", "Proiect nou", "Tichet nou",
    ]);
    expect(rows.slice(8).every((r) => r.section === "Navigare")).toBe(true);
    expect(rows[8]).toMatchObject({ label: "Tablou de bord", href: "/dashboard" });
  });

  it("orders actions, navigation, results, documentation and the assistant", () => {
    const rows = buildPaletteRows({
      query: "factura",
      quickActions,
      navigation: navigation(false),
      searchHits: [{ label: "F-001", type: "Factură", sublabel: "Client SRL", href: "/facturi/1" }],
      helpHits: [{ title: "Facturi", summary: "Facturi emise", slug: "facturi" }],
    });
    const sections = rows.map((r) => r.section);
    expect([...new Set(sections)]).toEqual(["Acțiuni rapide", "Navigare", "Rezultate", "Documentație", "Asistent AI"]);
    expect(rows.find((r) => r.kind === "result")!.sublabel).toBe("Factură · Client SRL");
    expect(rows.find((r) => r.kind === "doc")!.href).toBe("/ajutor/facturi");
    expect(rows.at(-1)).toMatchObject({ label: "Întreabă AI: „factura”", sublabel: "Cum se face ceva în soft", href: "" });
  });

  it("matches the section label and shows the group in the sub-label", () => {
    const rows = buildPaletteRows({ query: "transport", quickActions, navigation: navigation(false) });
    expect(rows.find((r) => r.label === "Hartă live")!.sublabel).toBe("Transport · Tracking");
  });

  it("never lists coming-soon entries", () => {
    const rows = buildPaletteRows({ query: "calitate", quickActions, navigation: navigation(false) });
    expect(rows.filter((r) => r.kind === "nav")).toEqual([]);
  });

  it("shows Admin to operators only, even by keyword", () => {
    const other = buildPaletteRows({ query: "tenants", quickActions, navigation: navigation(false) });
    expect(other.some((r) => r.sublabel === "Admin")).toBe(false);
    const operator = buildPaletteRows({ query: "tenants", quickActions, navigation: navigation(true) });
    expect(operator.some((r) => r.sublabel === "Admin")).toBe(true);
  });

  it("lists no agriculture entry while the module is off", () => {
    const rows = buildPaletteRows({ query: "parcele", quickActions, navigation: navigation(false, false) });
    expect(rows.filter((r) => r.kind === "nav")).toEqual([]);
  });

  it.each([
    ["a", false, false],
    ["ab", false, true],
    ["abc", true, true],
    ["  ab  ", false, true],
  ])("query %j: assistant %s, server/help rows %s", (query, assistant, search) => {
    const rows = buildPaletteRows({
      query,
      quickActions: [],
      navigation: [],
      searchHits: [{ label: "x", href: "/x" }],
      helpHits: [{ title: "t", summary: "s", slug: "t" }],
    });
    expect(rows.some((r) => r.kind === "assistant")).toBe(assistant);
    expect(rows.some((r) => r.kind === "result")).toBe(search);
    expect(rows.some((r) => r.kind === "doc")).toBe(search);
  });

  it("keeps the selection within the rows", () => {
    expect(moveSelection(0, -1, 5)).toBe(0);
    expect(moveSelection(4, 1, 5)).toBe(4);
    expect(moveSelection(2, 1, 5)).toBe(3);
    expect(moveSelection(3, 1, 0)).toBe(0);
  });

  it("does not navigate for # or empty hrefs", () => {
    expect(isNavigable({ id: "a", section: "Rezultate", label: "x", href: "#", kind: "result" })).toBe(false);
    expect(isNavigable({ id: "a", section: "Rezultate", label: "x", href: "/x", kind: "result" })).toBe(true);
  });
});
