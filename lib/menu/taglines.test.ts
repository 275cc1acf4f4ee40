import { describe, expect, it } from "vitest";
import { flattenMenu } from "./filter-menu";
import { adminZone, downloadZone, helpZone, menuZones, settingsZone } from "./menu-zones";
import { routeTaglines, zoneTaglines } from "./taglines";

describe("menu tooltips", () => {
  it("every section and every menu route has its line", () => {
    const zones = [...menuZones, settingsZone, adminZone, downloadZone, helpZone];
    for (const z of zones) expect(zoneTaglines[z.slug], z.slug).toBeTruthy();
    const routes = [...flattenMenu(zones).map((e) => e.href), ...zones.map((z) => z.href)].filter(
      (h): h is string => h !== undefined && h !== "#",
    );
    for (const r of routes) expect(routeTaglines[r], r).toBeTruthy();
  });
});
