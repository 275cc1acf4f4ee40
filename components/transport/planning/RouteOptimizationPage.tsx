"use client";

import { useState } from "react";
import { Route } from "lucide-react";
import { gateReads } from "@/components/ui/read-gate";
import { useSaveAction } from "@/components/ui/use-save-action";
import { buttonClass, Field, inputClass, PageHeader } from "@/components/purchases/page-parts";
import { routeOptimizerApi, type RouteOptimization } from "@/lib/api/route-optimizer";
import { useAuthStore } from "@/lib/auth/store";
import { legText, providerLabel, routeDurationText } from "@/lib/transport/planning";
import { useTripPicker } from "./trip-picker";

export function RouteOptimizationPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const trips = useTripPicker(companyId, 300);
  const [tripId, setTripId] = useState("");
  const [result, setResult] = useState<RouteOptimization | null>(null);
  const { saving, runSave } = useSaveAction();
  const optimize = () =>
    runSave(async (done) => {
      setResult(await routeOptimizerApi.optimize(Number(tripId)));
      done("Rută optimizată.");
    }, "Eroare.");
  return (
    <div className="space-y-4">
      <PageHeader
        title="Optimizare rute"
        subtitle="Reordonează opririle (multi-drop) și calculează distanța și durata reală a cursei. Motor de rutare configurabil (OSRM) — implicit estimare offline."
      />
      {gateReads([trips], { loading: null })}
      <div className="flex flex-wrap items-end gap-2">
        <Field label="Cursă">
          <select
            className={inputClass}
            value={tripId}
            onChange={(e) => {
              setTripId(e.target.value);
              setResult(null);
            }}
          >
            <option value="">— alege cursa —</option>
            {trips.data?.items.map((t) => (
              <option key={t.id} value={String(t.id)}>
                {t.code}
              </option>
            ))}
          </select>
        </Field>
        <button type="button" className={buttonClass.primary} disabled={!tripId || saving} onClick={() => void optimize()}>
          <Route className="h-4 w-4" aria-hidden /> Optimizează ruta
        </button>
      </div>
      {result ? (
        <section className="space-y-3 rounded-xl border border-slate-200 bg-white p-4 text-sm" data-testid="route-result">
          <div className="grid gap-3 sm:grid-cols-3">
            <div>
              <p className="text-xs text-slate-500">Distanță totală</p>
              <p className="text-lg font-semibold">{result.total_distance_km} km</p>
            </div>
            <div>
              <p className="text-xs text-slate-500">Durată estimată</p>
              <p className="text-lg font-semibold">{routeDurationText(result.total_duration_min)}</p>
            </div>
            <div>
              <p className="text-xs text-slate-500">Motor rutare</p>
              <p className="text-lg font-semibold">{providerLabel(result.provider)}</p>
            </div>
          </div>
          <h2 className="font-semibold">Segmente rută (ordine optimizată)</h2>
          {result.legs.length === 0 ? <p className="text-slate-500">Niciun segment.</p> : null}
          <ol className="space-y-1">
            {result.legs.map((leg, i) => (
              <li key={i} className="flex justify-between gap-2" data-testid="route-leg">
                <span>{legText(leg)}</span>
                <span className="text-slate-600">
                  {leg.distance_km} km · {routeDurationText(leg.duration_min)}
                </span>
              </li>
            ))}
          </ol>
        </section>
      ) : null}
    </div>
  );
}
