import { describe, expect, it } from "vitest";
import { adminZone, menuZones, settingsZone } from "./menu-zones";
import { normalizePath, sectionForPath } from "./active-section";

const all = [...menuZones, settingsZone, adminZone];

describe("the section that opens for a path", () => {
  it.each([
    ["/facturi", "sales"],
    ["/facturi/123", "sales"],
    ["/transport/curse/42", "transport"],
    ["/transport/dashboard", "transport"],
    ["/produse-servicii/sgr", "inventory"],
    ["/contabilitate/jurnal-tva", "accounting"],
    ["/utilizatori/roluri", "settings"],
    ["/admin/tenants", "admin"],
    ["/plati/instrumente", "accounting"],
    ["/dashboard", "dashboard"],
  ])("%s opens %s", (path, slug) => {
    expect(sectionForPath(all, path)).toBe(slug);
  });

  it("needs a whole segment to match", () => {
    expect(sectionForPath(all, "/facturix")).toBeUndefined();
    expect(sectionForPath(all, "/nowhere")).toBeUndefined();
  });

  it("ignores the trailing slash of exported pages", () => {
    expect(normalizePath("/facturi/")).toBe("/facturi");
    expect(normalizePath("/")).toBe("/");
  });
});
