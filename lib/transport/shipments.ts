import type { Trip } from "@/lib/api/trips";

/** The trip id behind a shipment's trip code: first among the picker's trips, then by an exact code search. */
export async function resolveTripId(code: string, pickerTrips: Array<Pick<Trip, "id" | "code">>, search: (code: string) => Promise<Array<Pick<Trip, "id" | "code">>>): Promise<number | null> {
  const known = pickerTrips.find((t) => t.code === code);
  if (known) return known.id;
  const found = (await search(code)).find((t) => t.code === code);
  return found ? found.id : null;
}
