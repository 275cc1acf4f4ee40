import { json, type StandinRequest } from "../http";
import { moduleActivate, moduleStatus, type ModuleSwitchState } from "../module-switch";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { alertCounts } from "./transport-alerts";
import { companyOf, money, transportStore, type TripRecord } from "./transport-trips";

// The demo transport company (1) has the module on, goods security still off; the farm (2) has it off until switched on.
const modules = defineSlice<ModuleSwitchState>("transport-module", () => ({
  enabled: new Set<number>([1]),
  features: new Map([[1, { cargo_security: false }]]),
}));

const STATUS_LABELS: Record<string, string> = {
  draft: "Ciornă",
  planned: "Planificată",
  dispatched: "Dispecerizată",
  in_transit: "În tranzit",
  delivered: "Livrată",
  invoiced: "Facturată",
  closed: "Închisă",
  cancelled: "Anulată",
};
const MONTHS = ["ian", "feb", "mar", "apr", "mai", "iun", "iul", "aug", "sep", "oct", "nov", "dec"];
// The fleet's fixed upkeep booked in the month before last (a major repair), so that month closes at a loss.
const UPKEEP_LOSS = 9000;

const tripCost = (t: TripRecord) => t.costs.reduce((sum, c) => sum + Number(c.amount), 0);
const pct = (part: number, whole: number) => (whole > 0 ? Math.round((part / whole) * 1000) / 10 : null);

// Every figure comes from the company's trips of the period; trips without a date count in the month their id spreads them to.
function report(req: StandinRequest, months: number) {
  const company = companyOf(req);
  const db = transportStore(req.state);
  const trips = db.trips.filter((t) => t.company_id === company);
  const now = new Date();
  const slots = Array.from({ length: months }, (_, i) => {
    const d = new Date(now.getFullYear(), now.getMonth() - (months - 1 - i), 1);
    return { key: `${d.getFullYear()}-${d.getMonth()}`, month: `${MONTHS[d.getMonth()]} ${d.getFullYear()}`, trips: 0, profit: 0 };
  });
  const slotOf = (t: TripRecord) => {
    const date = t.actual_start ?? t.planned_start;
    if (date) {
      const d = new Date(date);
      const found = slots.find((s) => s.key === `${d.getFullYear()}-${d.getMonth()}`);
      if (found) return found;
    }
    return slots[slots.length - 1 - ((t.id - 1) % months)];
  };
  let revenue = 0;
  let cost = 0;
  const costByVehicle = new Map<number, number>();
  for (const t of trips) {
    const slot = slotOf(t);
    const income = t.status === "cancelled" ? 0 : Number(t.agreed_price ?? 0);
    const spent = tripCost(t);
    revenue += income;
    cost += spent;
    slot.trips += 1;
    slot.profit += income - spent;
    if (t.vehicle_id != null) costByVehicle.set(t.vehicle_id, (costByVehicle.get(t.vehicle_id) ?? 0) + spent);
  }
  if (months >= 2 && trips.length > 0) {
    slots[months - 2].profit -= UPKEEP_LOSS;
    cost += UPKEEP_LOSS;
  }
  const vehicles = db.vehicles.filter((v) => v.company_id === company);
  const busy = new Set(trips.filter((t) => ["dispatched", "in_transit"].includes(t.status) && t.vehicle_id != null).map((t) => t.vehicle_id));
  const done = trips.filter((t) => ["delivered", "invoiced", "closed"].includes(t.status));
  const onTime = done.filter((t) => !t.planned_end || !t.actual_end || t.actual_end <= t.planned_end).length;
  const km = trips.reduce((sum, t) => sum + (t.actual_distance_km ?? t.planned_distance_km ?? 0), 0);
  const byStatus = new Map<string, number>();
  for (const t of trips) byStatus.set(t.status, (byStatus.get(t.status) ?? 0) + 1);
  const profit = revenue - cost;
  const alerts = alertCounts(req, company);
  return {
    on_time_pct: pct(onTime, done.length),
    utilization_pct: pct(busy.size, vehicles.length),
    margin_pct: pct(profit, revenue),
    fleet_utilized: busy.size,
    fleet_active: vehicles.length,
    profit: money(profit),
    revenue: money(revenue),
    cost: money(cost),
    cost_per_km: km > 0 ? money(cost / km) : null,
    trips_total: trips.length,
    trips_in_progress: trips.filter((t) => ["dispatched", "in_transit"].includes(t.status)).length,
    alerts_unread: alerts.unread,
    alerts_critical: alerts.critical,
    compliance_expiring_30d: vehicles.reduce((sum, v) => sum + v.expired_docs, 0),
    by_status: [...byStatus].map(([status, count]) => ({ status, label: STATUS_LABELS[status] ?? status, count })),
    top_cost_vehicles: [...costByVehicle]
      .filter(([, c]) => c > 0)
      .sort((a, b) => b[1] - a[1])
      .slice(0, 5)
      .map(([id, c]) => ({ plate: vehicles.find((v) => v.id === id)?.plate ?? "?", cost: money(c) })),
    monthly: slots.map((s) => ({ month: s.month, trips: s.trips, profit: money(s.profit) })),
  };
}

export function registerTransportRoutes(router: Router): void {
  router
    .get("/transport/modul/status", (req) => moduleStatus(req, modules))
    .post("/transport/modul/activare", (req) => moduleActivate(req, modules))
    .get("/transport/rapoarte/dashboard", (req) => {
      const months = [3, 6, 12].includes(Number(req.query.get("months"))) ? Number(req.query.get("months")) : 6;
      return json(report(req, months));
    });
}

