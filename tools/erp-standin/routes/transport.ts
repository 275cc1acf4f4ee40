import { requireAuth, requireCompany } from "../accounts/store";
import { json } from "../http";
import { moduleActivate, moduleStatus, type ModuleSwitchState } from "../module-switch";
import type { Router } from "../router";
import { defineSlice } from "../state";

// The demo transport company (1) has the module on; the farm (2) has it off until switched on.
const modules = defineSlice<ModuleSwitchState>("transport-module", () => ({ enabled: new Set<number>([1]), features: new Map() }));

function report(months: number) {
  return {
    on_time_pct: 87.5,
    utilization_pct: 66.7,
    margin_pct: 18.4,
    fleet_utilized: 4,
    fleet_active: 6,
    profit: (months * 2150).toFixed(2),
    revenue: (months * 11700).toFixed(2),
    cost: (months * 9550).toFixed(2),
    cost_per_km: "3.42",
    trips_total: months * 8,
    trips_in_progress: 3,
    alerts_unread: 5,
    alerts_critical: 1,
    compliance_expiring_30d: 2,
    by_status: [
      { status: "planned", label: "Planificată", count: months * 2 },
      { status: "in_transit", label: "În tranzit", count: 3 },
      { status: "delivered", label: "Livrată", count: months * 6 - 3 },
    ],
    top_cost_vehicles: [
      { plate: "B 101 LOM", cost: "8420.00" },
      { plate: "B 202 LOM", cost: "6110.50" },
    ],
    monthly: Array.from({ length: months }, (_, i) => ({ month: `L${i + 1}`, trips: 6 + (i % 3), profit: ((i % 4 === 3 ? -1 : 1) * (1500 + i * 120)).toFixed(2) })),
  };
}

export function registerTransportRoutes(router: Router): void {
  router
    .get("/transport/modul/status", (req) => moduleStatus(req, modules))
    .post("/transport/modul/activare", (req) => moduleActivate(req, modules))
    .get("/transport/rapoarte/dashboard", (req) => {
      requireCompany(requireAuth(req));
      const months = [3, 6, 12].includes(Number(req.query.get("months"))) ? Number(req.query.get("months")) : 6;
      return json(report(months));
    });
}

