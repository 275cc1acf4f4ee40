import { describe, expect, it } from "vitest";
import { adminZone, menuZones, settingsZone } from "./menu-zones";
import { applyVariant, filterMenu, flattenMenu, withoutHidden } from "./filter-menu";
import { parseHiddenMenuLabels } from "./hidden-sections";
import { menuKeywordKey, menuKeywordKeys, menuKeywords } from "./menu-keywords";
import type { MenuModule } from "./types";

const slugs = (zones: { slug: string }[]) => zones.map((z) => z.slug);
const allModules: MenuModule[] = ["transport", "agricultura"];

describe("menu sections", () => {
  it("keeps the sections in their fixed order", () => {
    expect(slugs(menuZones)).toEqual([
      "dashboard", "agenda", "sales", "purchases", "inventory", "transport",
      "agricultura", "accounting", "hr", "work", "analytics",
    ]);
    expect(menuZones.map((z) => z.label)).toEqual([
      "Tablou de bord", "Notes", "Vânzări", "Achiziții", "Stocuri", "Transport",
      "Agricultură", "Contabilitate", "Resurse umane", "Proiecte & Suport", "Analize",
    ]);
  });

  it("marks coming-soon entries with the href #", () => {
    const soon = flattenMenu(menuZones).filter((e) => e.comingSoon).map((e) => [e.label, e.href]);
    expect(soon).toEqual([["Calitate", "#"], ["Hărți GIS", "#"], ["Mesagerie", "#"], ["Sondaje", "#"]]);
  });

  it("gives every entry lower-case keywords without diacritics", () => {
    for (const e of flattenMenu([...menuZones, settingsZone, adminZone])) {
      for (const k of menuKeywords(e)) expect(k).toMatch(/^[a-z0-9 \-]+$/);
    }
  });

  // The search words live apart from the menu: an entry added or renamed without them, or words
  // left behind by one removed, would go unnoticed.
  it("has search words for every entry that is not only a section's link, and none for an entry the menu lacks", () => {
    const entries = flattenMenu([...menuZones, settingsZone, adminZone]);
    const sections = new Set([...menuZones, settingsZone, adminZone].filter((z) => z.href && !z.items && !z.groups).map((z) => z.label));
    expect(entries.filter((e) => !sections.has(e.label) && menuKeywords(e).length === 0).map(menuKeywordKey)).toEqual([]);
    expect(menuKeywordKeys().filter((key) => !entries.some((e) => menuKeywordKey(e) === key))).toEqual([]);
  });
});

describe("filterMenu", () => {
  it.each([
    { admin: false, modules: [] as MenuModule[], transport: false, agri: false },
    { admin: false, modules: ["transport"] as MenuModule[], transport: true, agri: false },
    { admin: false, modules: allModules, transport: true, agri: true },
  ])("shows module sections only while switched on: $modules", ({ admin, modules, transport, agri }) => {
    const shown = slugs(filterMenu(menuZones, { isPlatformAdmin: admin, enabledModules: modules }));
    expect(shown.includes("transport")).toBe(transport);
    expect(shown.includes("agricultura")).toBe(agri);
  });

  it("shows module sections when no module switches are given", () => {
    expect(slugs(filterMenu(menuZones, { isPlatformAdmin: false }))).toContain("agricultura");
  });

  it("shows the admin section to platform operators only", () => {
    expect(filterMenu([adminZone], { isPlatformAdmin: false })).toEqual([]);
    expect(slugs(filterMenu([adminZone], { isPlatformAdmin: true }))).toEqual(["admin"]);
  });

  it("drops items outside the permission set and keeps items that need none", () => {
    const hr = filterMenu(menuZones, { isPlatformAdmin: false, permissions: ["hr:self"] }).find((z) => z.slug === "hr")!;
    expect(hr.items!.map((i) => i.label)).toEqual(["Contul meu"]);
    const sales = filterMenu(menuZones, { isPlatformAdmin: false, permissions: [] }).find((z) => z.slug === "sales")!;
    expect(sales.items!.length).toBe(13);
  });
});

describe("applyVariant", () => {
  it("keeps everything in pro", () => {
    expect(applyVariant(menuZones, "pro")).toEqual(menuZones);
  });

  it("keeps only the essentials in lite", () => {
    const lite = applyVariant(menuZones, "lite");
    expect(slugs(lite)).toEqual(["dashboard", "agenda", "sales", "purchases"]);
    expect(lite[2].items!.map((i) => i.href)).toEqual(["/clienti", "/oportunitati", "/facturi", "/plati"]);
    expect(lite[3].items!.map((i) => i.href)).toEqual([
      "/furnizori", "/comenzi-furnizori", "/facturi-furnizori", "/nir", "/cheltuieli", "/plati",
    ]);
  });

  it("a lite user who hid Vânzări sees the dashboard, agenda and purchases only", () => {
    const zones = withoutHidden(applyVariant(menuZones, "lite"), ["Vânzări"]);
    expect(slugs(zones)).toEqual(["dashboard", "agenda", "purchases"]);
  });
});

describe("hidden sections", () => {
  it.each([
    [null, []],
    ["", []],
    ["not json", []],
    ['{"a":1}', []],
    ['["Stocuri", 3, "Transport"]', ["Stocuri", "Transport"]],
  ])("reads %j as %j", (raw, expected) => {
    expect(parseHiddenMenuLabels(raw)).toEqual(expected);
  });

  it("never hides sections that are not hideable", () => {
    const zones = withoutHidden(menuZones, ["Tablou de bord", "Stocuri"]);
    expect(slugs(zones)).toContain("dashboard");
    expect(slugs(zones)).not.toContain("inventory");
  });
});

describe("flattenMenu", () => {
  it("lists a link-only section as one entry and group items with their group", () => {
    const flat = flattenMenu(menuZones);
    expect(flat[0]).toMatchObject({ label: "Tablou de bord", href: "/dashboard", zoneLabel: "Tablou de bord" });
    expect(menuKeywords(flat[0])).toEqual([]);
    expect(flat.find((e) => e.href === "/transport/curse")).toMatchObject({ zoneLabel: "Transport", groupLabel: "Operațional" });
    expect(flat.some((e) => e.href === "/transport/dashboard")).toBe(false);
  });
});
