import type { DriverBreak, DriverTrip } from "@/lib/api/transport-drivers";
import { ownEntry } from "@/lib/format/own-key";

export const driverTripStatusLabels: Record<string, string> = {
  dispatched: "De pornit",
  in_transit: "În cursă",
  delivered: "Livrată",
};

export function driverTripStatusLabel(status: string): string {
  return ownEntry(driverTripStatusLabels, status) ?? status;
}

export type DriverCardAction = "answer" | "start" | "pod" | "delivered" | "none";

/** What the driver can do with a trip in its current state. */
export function driverCardAction(trip: Pick<DriverTrip, "status" | "driver_acceptance">): DriverCardAction {
  if (trip.status === "dispatched") {
    if (trip.driver_acceptance === "accepted") return "start";
    if (trip.driver_acceptance === "rejected") return "none";
    return "answer";
  }
  if (trip.status === "in_transit") return "pod";
  if (trip.status === "delivered") return "delivered";
  return "none";
}

export function driverRouteText(trip: Pick<DriverTrip, "origin_address" | "dest_address">): string {
  const parts = [trip.origin_address, trip.dest_address].filter(Boolean);
  return parts.length ? parts.join(" → ") : "Traseu nespecificat";
}

export function activeBreak(breaks: DriverBreak[] | undefined): DriverBreak | undefined {
  return breaks?.find((b) => b.ended_at === null || b.ended_at === undefined);
}

export function stopToast(kind: "arrive" | "depart", stopType: string): string {
  const pickup = stopType === "pickup";
  if (kind === "arrive") return pickup ? "Sosit la încărcare." : "Sosit la descărcare.";
  return pickup ? "Încărcare finalizată." : "Descărcare finalizată.";
}
