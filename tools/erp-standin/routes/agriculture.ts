import { requireAuth, requireCompany } from "../accounts/store";
import { json } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";

// The agriculture module is off for every company until switched on.
const modules = defineSlice("agriculture-module", () => ({ enabled: new Set<number>() }));

export function registerAgricultureRoutes(router: Router): void {
  router.get("/agricultura/modul/status", (req) => {
    const company = requireCompany(requireAuth(req)).id;
    return json({ enabled: modules(req.state).enabled.has(company), features: {} });
  });
}
