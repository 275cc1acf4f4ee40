import type { Router } from "../router";
import { moduleActivate, moduleStatus, type ModuleSwitchState } from "../module-switch";
import { defineSlice } from "../state";

// The agriculture module is off for every company until switched on.
const modules = defineSlice<ModuleSwitchState>("agriculture-module", () => ({ enabled: new Set<number>(), features: new Map() }));

export function registerAgricultureRoutes(router: Router): void {
  router
    .get("/agricultura/modul/status", (req) => moduleStatus(req, modules))
    .post("/agricultura/modul/activare", (req) => moduleActivate(req, modules));
}
