import { exact, sum, times, toCents, type Exact } from "@/lib/sales/exact";
import { formatMoney } from "@/lib/format/money";
import type { MaintenancePlan, PartLineBody } from "@/lib/api/maintenance";

export const maintenanceTypeLabels: Record<string, string> = {
  service: "Revizie",
  oil: "Schimb ulei",
  tires: "Anvelope",
  brakes: "Frâne",
  itp_prep: "Pregătire ITP",
  tacho: "Calibrare tahograf",
  repair: "Reparație",
  other: "Altele",
};

const MINUS = "\u2212";
const signed = (n: number, unit: string) => (n < 0 ? `${MINUS}${Math.abs(n)} ${unit}` : `${n} ${unit}`);

/** "250 km · −3 zile"; "—" when neither is known. */
export function remainingText(plan: Pick<MaintenancePlan, "km_remaining" | "days_remaining">): string {
  const parts: string[] = [];
  if (plan.km_remaining !== null && plan.km_remaining !== undefined) parts.push(signed(plan.km_remaining, "km"));
  if (plan.days_remaining !== null && plan.days_remaining !== undefined) parts.push(signed(plan.days_remaining, "zile"));
  return parts.join(" · ") || "—";
}

export function intervalText(plan: Pick<MaintenancePlan, "interval_km" | "interval_days">): string {
  const parts: string[] = [];
  if (plan.interval_km) parts.push(`${plan.interval_km} km`);
  if (plan.interval_days) parts.push(`${plan.interval_days} zile`);
  return parts.join(" / ") || "—";
}

export function nextDueText(plan: Pick<MaintenancePlan, "next_due_km" | "next_due_at">): string {
  const parts: string[] = [];
  if (plan.next_due_km !== null && plan.next_due_km !== undefined) parts.push(`${plan.next_due_km} km`);
  if (plan.next_due_at) parts.push(plan.next_due_at);
  return parts.join(" · ") || "—";
}

/** A parts line while it is edited; quantity and cost stay as typed. */
export interface PartLine {
  key: number;
  product_id: number | null;
  warehouse_id: number | null;
  description: string;
  quantity: string;
  unit_cost: string;
  available?: number;
}

const typed = (value: string): Exact => {
  const text = value.trim().replace(",", ".");
  if (text === "" || !Number.isFinite(Number(text))) return exact(0);
  return exact(text);
};

/** Quantity × unit cost in exact decimals, halves up to cents. */
export function lineTotal(line: Pick<PartLine, "quantity" | "unit_cost">): number {
  return Number(toCents(times(typed(line.quantity), typed(line.unit_cost)))) / 100;
}

/** The sum of the rounded line totals, exact to the cent. */
export function partsTotal(lines: Array<Pick<PartLine, "quantity" | "unit_cost">>): number {
  return Number(toCents(sum(lines.map((l) => exact(lineTotal(l)))))) / 100;
}

export function partLineBodies(lines: PartLine[]): PartLineBody[] {
  return lines.map((l) => ({
    product_id: l.product_id,
    warehouse_id: l.warehouse_id,
    description: l.description,
    quantity: Number(typed(l.quantity).num) / Number(typed(l.quantity).den),
    unit_cost: Number(toCents(typed(l.unit_cost))) / 100,
  }));
}

/** Money with exactly two decimals in the ro-RO form. */
export const money2 = (value: number | string | null | undefined): string => formatMoney(value);
