"use client";

import { useQuery } from "@tanstack/react-query";
import { RefreshCw } from "lucide-react";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { buttonClass } from "@/components/purchases/page-parts";
import { tripsApi, type Trip } from "@/lib/api/trips";
import { formatRoDateMinutes } from "@/lib/invoices/display-dates";
import { eventDotClass } from "@/lib/transport/trips";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";

const REFRESH_MS = 30_000;
const LIVE = { refetchInterval: REFRESH_MS, gcTime: 0 } as const;

export function TripTrackingModal({ trip, onClose }: { trip: Pick<Trip, "id" | "code">; onClose: () => void }) {
  // Live figures: nothing is kept between openings, so each opening shows only what it asked for.
  const eta = useQuery({ queryKey: ["trip-eta", trip.id], queryFn: () => tripsApi.eta(trip.id), ...LIVE });
  const events = useQuery({ queryKey: ["trip-events", trip.id], queryFn: () => tripsApi.events(trip.id), ...LIVE });
  const data = eta.data;
  const number = (value: number | null | undefined, unit: string) => (value === null || value === undefined ? "—" : `${value} ${unit}`);

  return (
    <PanelDialog
      open
      onClose={onClose}
      size="lg"
      title={` Tracking — ${trip.code}`}
      footer={
        <button type="button" className={buttonClass.secondary} onClick={onClose}>
          Închide
        </button>
      }
    >
      <div className="mb-3 flex justify-end">
        <button type="button" className={buttonClass.small} onClick={() => void Promise.all([eta.refetch(), events.refetch()])}>
          <RefreshCw className={`h-3.5 w-3.5 ${eta.isFetching ? "animate-spin" : ""}`} aria-hidden /> Reîmprospătează
        </button>
      </div>
      <section className="rounded-lg border border-slate-200 p-3">
        <h3 className="mb-2 text-sm font-semibold">Estimare sosire (ETA)</h3>
        {failedRead(eta) ? (
          <ReadFailure error={eta.error} onRetry={() => eta.refetch()} />
        ) : eta.isLoading ? (
          <p className="text-sm text-slate-500">Se calculează…</p>
        ) : data?.has_eta ? (
          <div className="grid grid-cols-3 gap-3 text-sm">
            <div>
              <div className="text-xs text-slate-500">Sosire estimată</div>
              <div className={data.delayed ? "font-semibold text-red-600" : "font-semibold"}>{data.eta ? formatRoDateMinutes(data.eta) : "—"}</div>
              {data.delayed ? <div className="text-xs text-red-600">întârziere</div> : null}
            </div>
            <div>
              <div className="text-xs text-slate-500">Distanță rămasă</div>
              <div className="font-semibold">{number(data.distance_km, "km")}</div>
            </div>
            <div>
              <div className="text-xs text-slate-500">Viteză medie</div>
              <div className="font-semibold">{number(data.avg_speed_kph, "km/h")}</div>
            </div>
          </div>
        ) : (
          <p className="text-sm text-slate-600">{data?.reason || "ETA indisponibil."}</p>
        )}
      </section>
      <section className="mt-4">
        <h3 className="mb-2 text-sm font-semibold">Evenimente</h3>
        {failedRead(events) ? (
          <ReadFailure error={events.error} onRetry={() => events.refetch()} />
        ) : events.isLoading ? (
          <p className="text-sm text-slate-500">Se încarcă…</p>
        ) : !events.data?.length ? (
          <p className="text-sm text-slate-500">Niciun eveniment încă. Apar pe măsură ce vehiculul transmite poziții (geofence, sosiri, devieri).</p>
        ) : (
          <ol className="space-y-2">
            {events.data.map((event) => (
              <li key={event.id} className="flex gap-2 text-sm" data-testid="trip-event">
                <span className={`mt-1.5 h-2 w-2 shrink-0 rounded-full ${eventDotClass(event.event_type)}`} aria-hidden />
                <div>
                  <span className="font-medium">{event.event_type_label}</span> <span className="text-xs text-slate-500">{formatRoDateMinutes(event.created_at)}</span>
                  {event.message ? <div className="text-slate-600">{event.message}</div> : null}
                </div>
              </li>
            ))}
          </ol>
        )}
      </section>
    </PanelDialog>
  );
}
