import type { BadgeTone } from "@/lib/efactura/status";
import type { TripCreate, TripStatus } from "@/lib/api/trips";
import { ownEntry } from "@/lib/format/own-key";

export const TRIP_STATUSES: readonly TripStatus[] = ["draft", "planned", "dispatched", "in_transit", "delivered", "invoiced", "closed", "cancelled"];

export const tripStatusLabels: Record<TripStatus, string> = {
  draft: "Ciornă",
  planned: "Planificată",
  dispatched: "Alocată",
  in_transit: "În cursă",
  delivered: "Livrată",
  invoiced: "Facturată",
  closed: "Închisă",
  cancelled: "Anulată",
};

export const tripStatusTones: Record<TripStatus, BadgeTone> = {
  draft: "grey",
  planned: "blue",
  dispatched: "amber",
  in_transit: "indigo",
  delivered: "emerald",
  invoiced: "teal",
  closed: "dark-grey",
  cancelled: "red",
};

export function tripStatusTone(status: string): BadgeTone {
  return ownEntry(tripStatusTones, status) ?? "grey";
}

export type TripAction = "tracking" | "costs" | "allocate" | "subcontract" | "invoice" | "exchange";

// The statuses each row action is offered in; the service enforces the transitions.
const ACTION_STATUSES: Array<[TripAction, readonly TripStatus[] | "any"]> = [
  ["tracking", ["dispatched", "in_transit"]],
  ["costs", "any"],
  ["allocate", ["draft", "planned", "dispatched"]],
  ["subcontract", ["draft", "planned", "dispatched"]],
  ["invoice", ["delivered"]],
  ["exchange", ["draft", "planned"]],
];

/** The row actions of a trip, in the table's order. */
export function tripActions(status: string): TripAction[] {
  return ACTION_STATUSES.filter(([, statuses]) => statuses === "any" || statuses.includes(status as TripStatus)).map(([action]) => action);
}

export function tripCountText(count: number): string {
  return count === 1 ? "1 cursă" : `${count} curse`;
}

function routeParts(origin: string | null | undefined, dest: string | null | undefined): string[] {
  return [origin, dest].filter((part): part is string => Boolean(part));
}

/** The list's route: the non-empty ends joined by " → ", else "—". */
export function listRouteText(origin: string | null | undefined, dest: string | null | undefined): string {
  const parts = routeParts(origin, dest);
  return parts.length ? parts.join(" → ") : "—";
}

/** The detail page's route, wider spaced, else "Fără traseu". */
export function detailRouteText(origin: string | null | undefined, dest: string | null | undefined): string {
  const parts = routeParts(origin, dest);
  return parts.length ? parts.join("  →  ") : "Fără traseu";
}

export function priceText(price: string | number | null | undefined, currency: string): string {
  return price === null || price === undefined || price === "" ? "—" : `${price} ${currency}`;
}

export interface NewTripValues {
  code: string;
  agreed_price: string;
  origin_address: string;
  dest_address: string;
  cargo_description: string;
  is_dangerous: boolean;
}

export const emptyNewTrip: NewTripValues = { code: "", agreed_price: "", origin_address: "", dest_address: "", cargo_description: "", is_dangerous: false };

/** The new-trip body: all seven keys, an empty price as null. The code is sent as typed. */
export function newTripBody(values: NewTripValues): TripCreate {
  return {
    code: values.code,
    origin_address: values.origin_address,
    dest_address: values.dest_address,
    cargo_description: values.cargo_description,
    agreed_price: values.agreed_price === "" ? null : Number(values.agreed_price),
    currency: "RON",
    is_dangerous: values.is_dangerous,
  };
}

export const costTypeLabels: Record<string, string> = {
  fuel: "Combustibil",
  toll: "Taxe drum",
  driver: "Diurnă șofer",
  adblue: "AdBlue",
  maintenance: "Mentenanță",
  other: "Altele",
};

/** The types a user may add by hand: fuel comes only from the recompute. */
export const MANUAL_COST_TYPES = ["toll", "driver", "adblue", "maintenance", "other"] as const;

export function costTypeLabel(type: string): string {
  return ownEntry(costTypeLabels, type) ?? type;
}

/** Green at zero or more, red below, none without a profit; compared as a number, not as text. */
export function profitTone(profit: string | null | undefined): "green" | "red" | null {
  if (profit === null || profit === undefined || profit === "") return null;
  const value = Number(profit);
  if (Number.isNaN(value)) return null;
  return value >= 0 ? "green" : "red";
}

export function stopTypeLabel(type: string): string {
  if (type === "pickup") return "Încărcare";
  if (type === "drop") return "Descărcare";
  return type;
}

const EVENT_DOTS: Record<string, string> = {
  arrived: "bg-emerald-500",
  departed: "bg-teal-500",
  geofence_enter: "bg-indigo-500",
  geofence_exit: "bg-slate-500",
  deviation: "bg-red-500",
  delay: "bg-amber-500",
};

export function eventDotClass(type: string): string {
  return ownEntry(EVENT_DOTS, type) ?? "bg-slate-300";
}
