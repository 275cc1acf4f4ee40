"use client";

import { useState } from "react";
import dynamic from "next/dynamic";
import { useQuery } from "@tanstack/react-query";
import { AlertTriangle, CheckCircle2, Cloud, CloudRain, Info, Snowflake, Sun } from "lucide-react";
import { ReadFailure, failedRead, gateReads } from "@/components/ui/read-gate";
import { ApiError } from "@/lib/api/api-error";
import { formatMoney } from "@/lib/format/money";
import { parcelsApi, satelliteApi, weatherApi, type AlertLevel, type Parcel } from "@/lib/api/agriculture";
import { dayTitle, indexColor, vegetationIndices, weatherIcon, type WeatherIcon } from "@/lib/agriculture/monitoring";
import { AgriField, AgriPageHeader, inputClass, Spinner, useCompanyId } from "./kit";
import { ownEntry } from "@/lib/format/own-key";

// recharts arrives with the first series drawn, never with the page.
const IndexChart = dynamic(() => import("./index-chart").then((m) => m.IndexChart), { ssr: false, loading: () => <div className="h-[280px] animate-pulse rounded-md bg-slate-50" aria-hidden /> });

const LEVEL_CLASS: Record<AlertLevel, string> = {
  danger: "bg-red-100 text-red-800 border-red-200",
  warning: "bg-amber-100 text-amber-800 border-amber-200",
  info: "bg-sky-100 text-sky-800 border-sky-200",
  good: "bg-emerald-100 text-emerald-800 border-emerald-200",
};
const LEVEL_ICON = { danger: AlertTriangle, warning: AlertTriangle, info: Info, good: CheckCircle2 } as const;
const DAY_ICON: Record<WeatherIcon, typeof Sun> = { frost: Snowflake, "heavy-rain": CloudRain, cloud: Cloud, sun: Sun };

const hasCentroid = (p: Parcel) => p.centroid_lat !== null && p.centroid_lon !== null;
const hasContour = (p: Parcel) => Boolean(p.boundary && typeof p.boundary === "object" && Array.isArray(p.boundary.coordinates) && (p.boundary.coordinates[0]?.length ?? 0) >= 3);

/** The chosen parcel, or the first one that qualifies while none is chosen. */
export function autoParcel(parcels: Parcel[] | undefined, chosen: string, qualifies: (p: Parcel) => boolean): string {
  if (chosen) return chosen;
  const first = parcels?.find(qualifies);
  return first ? String(first.id) : "";
}

/** The service's own explanation of a refused read (no coordinates, not set up); any other failure with its retry. */
function ApiProblem({ error, onRetry }: { error: unknown; onRetry: () => Promise<unknown> }) {
  if (error instanceof ApiError && error.hasOwnDetail && error.status >= 400 && error.status < 500) {
    return <p className="rounded-lg border border-amber-200 bg-amber-50 p-3 text-sm text-amber-800">{error.detail}</p>;
  }
  return <ReadFailure error={error} onRetry={onRetry} />;
}

function ParcelSelect({ parcels, value, onChange, qualifies, mark }: { parcels: Parcel[]; value: string; onChange: (v: string) => void; qualifies: (p: Parcel) => boolean; mark: string }) {
  return (
    <AgriField label="Parcelă" className="w-72">
      <select className={inputClass} value={value} onChange={(e) => onChange(e.target.value)}>
        <option value="">— alege parcelă —</option>
        {parcels.map((p) => (
          <option key={p.id} value={String(p.id)} disabled={!qualifies(p)}>
            {p.name}
            {qualifies(p) ? "" : mark}
          </option>
        ))}
      </select>
    </AgriField>
  );
}

const round = (v: number | null) => (v === null ? "—" : `${Math.round(v)}°`);

export function WeatherPage() {
  const companyId = useCompanyId();
  const [chosen, setChosen] = useState("");
  const parcels = useQuery({ queryKey: ["agri-parcels-meteo", companyId], queryFn: () => parcelsApi.list({ active_only: true, limit: 300 }), staleTime: 300_000, enabled: companyId !== null });
  const alerts = useQuery({ queryKey: ["agri-meteo-alerts", companyId], queryFn: () => weatherApi.alerts(), staleTime: 1_800_000, retry: false, enabled: companyId !== null });
  const parcelId = autoParcel(parcels.data?.items, chosen, hasCentroid);
  const forecast = useQuery({ queryKey: ["agri-meteo", companyId, parcelId], queryFn: () => weatherApi.forecast(parcelId), staleTime: 1_800_000, retry: false, enabled: Boolean(parcelId) });
  return (
    <div className="space-y-4">
      <AgriPageHeader title="Meteo & alerte" subtitle="Prognoză pe parcelă și recomandări agronomice (sursă: Open-Meteo)." />
      {alerts.data?.length ? (
        <section className="rounded-xl border border-slate-200 bg-white p-4">
          <h2 className="mb-2 text-sm font-semibold">Alerte active pe fermă</h2>
          <ul className="space-y-1 text-sm">
            {alerts.data.map((row) => (
              <li key={row.parcel_id} className="flex flex-wrap items-center gap-1">
                <span className="font-medium">{row.parcel_name}</span>
                {row.alerts.map((a, i) => (
                  <span key={i} className={`rounded-full border px-2 py-0.5 text-xs ${ownEntry(LEVEL_CLASS, a.level) ?? LEVEL_CLASS.info}`}>
                    {a.message}
                  </span>
                ))}
              </li>
            ))}
          </ul>
        </section>
      ) : null}
      {failedRead(alerts) ? <ApiProblem error={alerts.error} onRetry={() => alerts.refetch()} /> : null}
      {parcels.data ? <ParcelSelect parcels={parcels.data.items} value={parcelId} onChange={setChosen} qualifies={hasCentroid} mark=" (fără coordonate)" /> : null}
      {!parcels.data ? (
        gateReads([parcels], { loading: <Spinner /> })
      ) : !parcelId ? (
        <p className="text-sm text-slate-500">Alege o parcelă pentru prognoză.</p>
      ) : forecast.isLoading ? (
        <Spinner />
      ) : forecast.error ? (
        <ApiProblem error={forecast.error} onRetry={() => forecast.refetch()} />
      ) : forecast.data ? (
        <>
          {forecast.data.alerts.map((a, i) => {
            const Icon = ownEntry(LEVEL_ICON, a.level) ?? Info;
            return (
              <p key={i} className={`flex items-center gap-2 rounded-lg border p-3 text-sm ${ownEntry(LEVEL_CLASS, a.level) ?? LEVEL_CLASS.info}`}>
                <Icon className="h-4 w-4 shrink-0" aria-hidden />
                {a.message}
              </p>
            );
          })}
          <div className="grid grid-cols-2 gap-3 sm:grid-cols-4 lg:grid-cols-7">
            {forecast.data.days.map((d) => {
              const kind = weatherIcon(d);
              const Icon = DAY_ICON[kind];
              return (
                <div key={d.date} className="rounded-xl border border-slate-200 bg-white p-3 text-center text-sm" data-testid="weather-day" data-icon={kind}>
                  <p className="text-xs font-medium text-slate-600">{dayTitle(d.date)}</p>
                  <Icon className="mx-auto my-2 h-7 w-7 text-slate-600" aria-label={kind} />
                  <p className="font-semibold">
                    {round(d.t_max)} / {round(d.t_min)}
                  </p>
                  <p className="text-xs text-slate-500">{d.precip_mm === null ? "—" : `${formatMoney(d.precip_mm, undefined, { decimals: 1 })} mm`}</p>
                  <p className="text-xs text-slate-500">{d.wind_max === null ? "—" : `${Math.round(d.wind_max)} km/h`}</p>
                  {d.et0 !== null ? <p className="text-xs text-slate-500">ET₀ {formatMoney(d.et0, undefined, { decimals: 1 })}</p> : null}
                </div>
              );
            })}
          </div>
        </>
      ) : null}
      <p className="text-xs text-slate-500">Recomandările sunt orientative (praguri agronomice uzuale). Datele se actualizează la ~30 min.</p>
    </div>
  );
}

const MONTHS = [3, 6, 12, 24];

export function SatellitePage() {
  const companyId = useCompanyId();
  const status = useQuery({ queryKey: ["agri-sat-status", companyId], queryFn: () => satelliteApi.status(), staleTime: 300_000, retry: false, enabled: companyId !== null });
  const parcels = useQuery({ queryKey: ["agri-parcels-sat", companyId], queryFn: () => parcelsApi.list({ active_only: true, limit: 300 }), staleTime: 300_000, enabled: companyId !== null });
  const [chosen, setChosen] = useState("");
  const [index, setIndex] = useState<keyof typeof vegetationIndices>("ndvi");
  const [months, setMonths] = useState(6);
  const parcelId = autoParcel(parcels.data?.items, chosen, hasContour);
  const configured = status.data?.configured === true;
  const series = useQuery({
    queryKey: ["agri-sat-series", companyId, parcelId, index, months],
    queryFn: () => satelliteApi.series(parcelId, index, months),
    staleTime: 3_600_000,
    retry: false,
    enabled: configured && Boolean(parcelId),
  });
  const header = <AgriPageHeader title="Monitorizare satelitară" subtitle="Istoric vegetație NDVI/NDRE pe parcelă (Sentinel-2 via Copernicus)." />;
  if (status.isLoading || !status.data) {
    return (
      <div className="space-y-4">
        {header}
        {status.error ? <ApiProblem error={status.error} onRetry={() => status.refetch()} /> : <Spinner />}
      </div>
    );
  }
  if (!configured) {
    return (
      <div className="space-y-4">
        {header}
        <section className="rounded-xl border border-slate-200 bg-white p-6 text-center">
          <h2 className="font-semibold">Monitorizare satelitară indisponibilă</h2>
          <p className="mt-1 text-sm text-slate-600">
            Datele satelitare NDVI/NDRE (Sentinel-2 via Copernicus) sunt servite la nivel de platformă și nu sunt activate momentan. Contactează administratorul platformei pentru activare.
          </p>
        </section>
      </div>
    );
  }
  const points = series.data?.points ?? [];
  const latest = points[points.length - 1];
  return (
    <div className="space-y-4">
      {header}
      <div className="flex flex-wrap items-end gap-4">
        <ParcelSelect parcels={parcels.data?.items ?? []} value={parcelId} onChange={setChosen} qualifies={hasContour} mark=" (fără contur)" />
        <div>
          <div className="flex gap-1" role="group" aria-label="Indice">
            {(Object.keys(vegetationIndices) as Array<keyof typeof vegetationIndices>).map((key) => (
              <button key={key} type="button" aria-pressed={index === key} className={`rounded-md border px-3 py-1.5 text-sm ${index === key ? "border-emerald-700 bg-emerald-50 font-semibold" : "border-slate-300"}`} onClick={() => setIndex(key)}>
                {vegetationIndices[key].label}
              </button>
            ))}
          </div>
          <p className="mt-1 text-xs text-slate-500">{vegetationIndices[index].text}</p>
        </div>
        <select className={`${inputClass} w-44`} aria-label="Perioadă" value={months} onChange={(e) => setMonths(Number(e.target.value))}>
          {MONTHS.map((n) => (
            <option key={n} value={n}>
              ultimele {n} luni
            </option>
          ))}
        </select>
      </div>
      {!parcels.data ? (
        gateReads([parcels], { loading: <Spinner /> })
      ) : !parcelId ? (
        <p className="text-sm text-slate-500">Alege o parcelă cu contur desenat.</p>
      ) : series.isLoading ? (
        <p className="text-sm text-slate-500">Se interoghează satelitul…</p>
      ) : series.error ? (
        <ApiProblem error={series.error} onRetry={() => series.refetch()} />
      ) : !latest ? (
        <p className="text-sm text-slate-500">Nicio observație fără nori în perioada selectată. Încearcă un interval mai lung.</p>
      ) : (
        <section className="space-y-2 rounded-xl border border-slate-200 bg-white p-4">
          <h2 className="font-semibold">{series.data?.parcel_name}</h2>
          <p>
            <span className="text-3xl font-bold" style={{ color: indexColor(latest.mean) }} data-testid="index-latest">
              {formatMoney(latest.mean)}
            </span>{" "}
            <span className="text-sm text-slate-500">
              {vegetationIndices[index].label} · {latest.date}
            </span>
          </p>
          <div data-testid="index-chart">
            <IndexChart points={points} label={vegetationIndices[index].label} />
          </div>
          <p className="text-xs text-slate-500">Medie pe parcelă, doar imaginile fără nori (Sentinel-2, interval ~10 zile). Linia roșie = prag de vigoare scăzută.</p>
        </section>
      )}
    </div>
  );
}
