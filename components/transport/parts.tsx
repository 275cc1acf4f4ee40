import type { BadgeTone } from "@/lib/efactura/status";
import { StatusBadge } from "@/components/invoices/StatusBadge";
import { tripStatusLabels, tripStatusTone } from "@/lib/transport/trips";
import type { TripStatus } from "@/lib/api/trips";

export function TripStatusBadge({ status, label }: { status: string; label?: string }) {
  return <StatusBadge tone={tripStatusTone(status) as BadgeTone}>{label ?? tripStatusLabels[status as TripStatus] ?? status}</StatusBadge>;
}

/** Invalidates every key that starts with one of the given resources. */
export function invalidateKeys(queryClient: { invalidateQueries: (f: { queryKey: unknown[] }) => Promise<unknown> }, keys: string[]) {
  return Promise.all(keys.map((key) => queryClient.invalidateQueries({ queryKey: [key] })));
}
