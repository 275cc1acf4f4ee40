"use client";

import { useState } from "react";
import dynamic from "next/dynamic";
import { useQuery } from "@tanstack/react-query";
import { gateReads } from "@/components/ui/read-gate";
import { RefreshCw, Truck } from "lucide-react";
import { LoadingSpinner } from "@/components/layout/spinner";
import { buttonClass, PageHeader } from "@/components/purchases/page-parts";
import { fleetLiveApi } from "@/lib/api/fleet-live";
import { useAuthStore } from "@/lib/auth/store";
import { isMoving, liveCountsText, REFRESH_CHOICES, speedText } from "@/lib/transport/live-map";

// The map library is heavy: only this page fetches it, once it opens.
const LiveFleetMap = dynamic(() => import("./LiveFleetMap"), { ssr: false, loading: () => <LoadingSpinner label="Se încarcă harta" /> });

export function LiveMapPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [refreshMs, setRefreshMs] = useState(15_000);
  const live = useQuery({
    queryKey: ["transport-fleet-live", companyId],
    queryFn: () => fleetLiveApi.live(),
    enabled: companyId !== null,
    refetchInterval: refreshMs || false,
    refetchIntervalInBackground: false,
  });
  const rows = live.data ?? [];
  return (
    <div className="flex h-[calc(100vh-8rem)] flex-col gap-3">
      <PageHeader title="Hartă live" subtitle={live.data ? liveCountsText(rows) : undefined}>
        <div role="radiogroup" aria-label="Reîmprospătare" className="flex overflow-hidden rounded-md border border-slate-300">
          {REFRESH_CHOICES.map((c) => (
            <button
              key={c.label}
              type="button"
              role="radio"
              aria-checked={refreshMs === c.ms}
              className={`px-2 py-1 text-sm ${refreshMs === c.ms ? "bg-slate-900 text-white" : "bg-white text-slate-700"}`}
              onClick={() => setRefreshMs(c.ms)}
            >
              {c.label}
            </button>
          ))}
        </div>
        <button type="button" className={buttonClass.secondary} onClick={() => void live.refetch()}>
          <RefreshCw className={`h-4 w-4 ${live.isFetching ? "animate-spin" : ""}`} aria-hidden /> Reîmprospătează
        </button>
      </PageHeader>
      <div className="flex min-h-0 flex-1 gap-3">
        <div className="min-w-0 flex-1">
          <LiveFleetMap rows={rows} />
        </div>
        <aside className="w-72 shrink-0 overflow-y-auto rounded-xl border border-slate-200 bg-white p-3">
          <h2 className="mb-2 font-semibold">{live.data ? `Flotă (${rows.length})` : "Flotă"}</h2>
          {gateReads([live], { loading: null })}
          {live.data && rows.length === 0 ? (
            <div className="space-y-1 text-sm text-slate-500">
              <p>Niciun vehicul cu semnal recent.</p>
              <p>Pornește un tracker sau rulează</p>
              <p className="font-mono">manage.py simulate_telemetry</p>
              <p>.</p>
            </div>
          ) : null}
          <ul className="space-y-2 text-sm">
            {rows.map((r) => {
              const moving = isMoving(r);
              return (
                <li key={r.vehicle_id} className="flex items-center gap-2" data-testid="live-row">
                  <Truck className={`h-4 w-4 ${moving ? "text-indigo-600" : "text-slate-400"}`} aria-hidden />
                  <div className="min-w-0 flex-1">
                    <p className="truncate font-medium">{r.plate_number || "—"}</p>
                    <p className="text-xs text-slate-500">
                      {speedText(r.speed_kph)} · {r.ignition ? "pornit" : "oprit"}
                    </p>
                  </div>
                  <span className={`h-2 w-2 rounded-full ${moving ? "bg-emerald-500" : "bg-slate-300"}`} aria-hidden />
                </li>
              );
            })}
          </ul>
        </aside>
      </div>
    </div>
  );
}
