"use client";

import Link from "next/link";
import { useQuery } from "@tanstack/react-query";
import { ArrowLeft } from "lucide-react";
import { StatusBadge } from "@/components/invoices/StatusBadge";
import { LoadingSpinner } from "@/components/layout/spinner";
import { LoadError } from "@/components/purchases/page-parts";
import { vehiclesApi } from "@/lib/api/vehicles";
import { useAuthStore } from "@/lib/auth/store";
import { odometerText, vehicleSubtitle } from "@/lib/transport/fleet";
import { documentBadge } from "@/lib/transport/staff";
import { tripStatusLabels } from "@/lib/transport/trips";
import type { TripStatus } from "@/lib/api/trips";
import { usePathSegment } from "@/lib/ui/use-path-segment";
import { ownEntry } from "@/lib/format/own-key";

export function VehicleDetailPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const id = usePathSegment(2);
  const detail = useQuery({
    queryKey: ["vehicle-detail", companyId, id],
    queryFn: () => vehiclesApi.detail(id),
    enabled: companyId !== null && Boolean(id) && id !== "_",
  });
  const v = detail.data;
  return (
    <div className="space-y-4">
      <Link href="/transport/flota" className="inline-flex items-center gap-1 text-sm text-indigo-700 hover:underline">
        <ArrowLeft className="h-4 w-4" aria-hidden /> Înapoi la flotă
      </Link>
      {detail.isLoading ? <LoadingSpinner /> : null}
      {detail.error ? <LoadError error={detail.error} onRetry={() => detail.refetch()} fallback="Eroare." /> : null}
      {v ? (
        <>
          <header className="flex flex-wrap items-start justify-between gap-3">
            <div>
              <h1 className="text-2xl font-semibold text-slate-900">
                {v.plate_number}
                {v.has_adr ? <span className="ml-2 rounded bg-amber-100 px-1.5 text-sm text-amber-800">ADR</span> : null}
              </h1>
              <p className="text-sm text-slate-600">{vehicleSubtitle(v)}</p>
            </div>
            <div className="flex gap-6 text-right text-sm">
              <div>
                <p className="text-xs text-slate-500">Odometru</p>
                <p className="font-semibold">{odometerText(v.odometer_km)}</p>
              </div>
              <div>
                <p className="text-xs text-slate-500">Cost mentenanță</p>
                <p className="font-semibold">{v.total_maintenance_cost} RON</p>
              </div>
            </div>
          </header>
          <div className="grid gap-4 lg:grid-cols-3">
            <section className="rounded-xl border border-slate-200 bg-white p-4">
              <h2 className="mb-2 font-semibold">Curse recente ({v.trips.length})</h2>
              {v.trips.length === 0 ? <p className="text-sm text-slate-500">Nicio cursă.</p> : null}
              <ul className="space-y-1 text-sm">
                {v.trips.map((t) => (
                  <li key={t.id}>
                    <Link href={`/transport/curse/${t.id}`} className="font-medium text-indigo-700 hover:underline">
                      {t.code}
                    </Link>{" "}
                    <span className="text-slate-600">{t.route || ownEntry(tripStatusLabels, t.status) || t.status}</span>
                  </li>
                ))}
              </ul>
            </section>
            <section className="rounded-xl border border-slate-200 bg-white p-4">
              <h2 className="mb-2 font-semibold">Documente ({v.documents.length})</h2>
              {v.documents.length === 0 ? <p className="text-sm text-slate-500">Niciun document. Adaugă în „Taxe și asigurări”.</p> : null}
              <ul className="space-y-1 text-sm">
                {v.documents.map((d) => {
                  const badge = documentBadge(d.days_left);
                  return (
                    <li key={d.id} className="flex items-center justify-between gap-2">
                      <span>
                        {d.label} · {d.valid_until}
                      </span>
                      <StatusBadge tone={badge.tone}>{badge.text}</StatusBadge>
                    </li>
                  );
                })}
              </ul>
            </section>
            <section className="rounded-xl border border-slate-200 bg-white p-4">
              <h2 className="mb-2 font-semibold">Mentenanță ({v.maintenance.length})</h2>
              {v.maintenance.length === 0 ? <p className="text-sm text-slate-500">Nicio intervenție.</p> : null}
              <ul className="space-y-1 text-sm">
                {v.maintenance.map((m) => (
                  <li key={m.id} className="flex justify-between gap-2">
                    <span>
                      {m.maintenance_type} · {m.performed_at}
                    </span>
                    <span>{m.total_cost} RON</span>
                  </li>
                ))}
              </ul>
              <Link href="/transport/mentenanta" className="mt-2 inline-block text-sm text-indigo-700 hover:underline">
                Toată mentenanța →
              </Link>
            </section>
          </div>
        </>
      ) : null}
    </div>
  );
}
