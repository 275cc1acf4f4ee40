"use client";

import { useQuery } from "@tanstack/react-query";
import { CheckCircle2, Loader2, MapPin, ShieldAlert } from "lucide-react";
import { fetchTraceabilityPassport } from "@/lib/api/agriculture";
import { formatQty, passportOperationLabel } from "@/lib/agriculture/display";
import { usePathSegment } from "@/lib/ui/use-path-segment";

/** The OpenStreetMap web map with a marker at the parcel. */
export function parcelMapLink(lat: number, lon: number): string {
  return `https://www.openstreetmap.org/?mlat=${encodeURIComponent(lat)}&mlon=${encodeURIComponent(lon)}#map=14/${lat}/${lon}`;
}

/** "/t/{token}": the public passport of a harvest lot, no sign-in. */
export function PassportPage() {
  const token = usePathSegment(1);
  // The exported placeholder segment is no token; the real one arrives after hydration.
  const ready = Boolean(token) && token !== "_";
  const passport = useQuery({ queryKey: ["agri-passport", token], queryFn: () => fetchTraceabilityPassport(token), enabled: ready, retry: false });
  const p = passport.data;
  return (
    <main className="mx-auto max-w-2xl space-y-4 p-4">
      {!ready || passport.isLoading ? (
        <Loader2 className="mx-auto mt-16 h-8 w-8 animate-spin text-slate-400" aria-label="Se încarcă" />
      ) : !p ? (
        <p className="mt-16 text-center text-slate-600">Pașaportul acestui lot nu este disponibil.</p>
      ) : (
        <>
          <header>
            <h1 className="text-2xl font-semibold">
              {p.crop_name}
              {p.variety ? ` · ${p.variety}` : ""}
            </h1>
            <p className="text-sm text-slate-600">
              Lot {p.lot_code} · {p.company_name}
            </p>
          </header>
          {p.treatments_ok ? (
            <section className="flex gap-3 rounded-xl border border-emerald-200 bg-emerald-50 p-4 text-emerald-900" data-testid="passport-verdict">
              <CheckCircle2 className="h-6 w-6 shrink-0" aria-hidden />
              <div>
                <p className="font-semibold">Timpii de pauză respectați</p>
                <p className="text-sm">Toate tratamentele au respectat timpul de pauză (PHI) până la recoltare.</p>
              </div>
            </section>
          ) : (
            <section className="flex gap-3 rounded-xl border border-amber-200 bg-amber-50 p-4 text-amber-900" data-testid="passport-verdict">
              <ShieldAlert className="h-6 w-6 shrink-0" aria-hidden />
              <div>
                <p className="font-semibold">Verificare necesară</p>
                <p className="text-sm">Un tratament ar putea fi prea aproape de data recoltei.</p>
              </div>
            </section>
          )}
          <dl className="grid grid-cols-2 gap-3 rounded-xl border border-slate-200 bg-white p-4 text-sm">
            <div>
              <dt className="text-xs text-slate-500">Parcelă</dt>
              <dd>
                {p.parcel_name}
                {p.area_ha ? ` · ${formatQty(p.area_ha, 4)} ha` : ""}
              </dd>
            </div>
            {p.farm_name ? (
              <div>
                <dt className="text-xs text-slate-500">Fermă</dt>
                <dd>{p.farm_name}</dd>
              </div>
            ) : null}
            {p.locality || p.county ? (
              <div>
                <dt className="text-xs text-slate-500">Locație</dt>
                <dd>{[p.locality, p.county].filter(Boolean).join(", ")}</dd>
              </div>
            ) : null}
            <div>
              <dt className="text-xs text-slate-500">Semănat</dt>
              <dd>{p.sowing_date ?? "—"}</dd>
            </div>
            <div>
              <dt className="text-xs text-slate-500">Recoltat</dt>
              <dd>{p.harvest_date ?? "—"}</dd>
            </div>
            <div>
              <dt className="text-xs text-slate-500">Cantitate</dt>
              <dd>
                {formatQty(p.quantity_kg)} {p.unit}
              </dd>
            </div>
            {p.centroid_lat !== null && p.centroid_lon !== null ? (
              <a href={parcelMapLink(p.centroid_lat, p.centroid_lon)} target="_blank" rel="noopener noreferrer" className="col-span-2 inline-flex items-center gap-1 text-emerald-700 hover:underline">
                <MapPin className="h-4 w-4" aria-hidden /> Vezi parcela pe hartă
              </a>
            ) : null}
          </dl>
          <section className="rounded-xl border border-slate-200 bg-white p-4">
            <h2 className="mb-2 font-semibold">Jurnal de cultură</h2>
            {p.operations.length === 0 ? (
              <p className="text-sm text-slate-500">Fără lucrări înregistrate.</p>
            ) : (
              <ol className="space-y-2 text-sm">
                {p.operations.map((o, i) => (
                  <li key={i} className="flex gap-2" data-testid="passport-operation">
                    <span className={`mt-1.5 h-2.5 w-2.5 shrink-0 rounded-full ${o.is_treatment ? "bg-amber-500" : "bg-emerald-500"}`} aria-hidden />
                    <span>
                      <span className="font-medium">
                        {o.date ?? "—"} · {passportOperationLabel(o.operation_type)}
                      </span>
                      {o.is_treatment ? (
                        <span className="block text-xs text-slate-600">
                          {o.product}
                          {o.active_substance ? ` · ${o.active_substance}` : ""}
                          {o.phi_days !== null ? ` · PHI ${o.phi_days} zile` : ""}
                          {o.harvest_safe_date ? ` (recoltare sigură din ${o.harvest_safe_date})` : ""}
                        </span>
                      ) : null}
                    </span>
                  </li>
                ))}
              </ol>
            )}
          </section>
          <footer className="text-center text-xs text-slate-500">Trasabilitate generată de LOM · Campora</footer>
        </>
      )}
    </main>
  );
}
