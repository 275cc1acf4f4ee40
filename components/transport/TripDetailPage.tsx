"use client";

import type { ReactNode } from "react";
import Link from "next/link";
import { useQuery } from "@tanstack/react-query";
import { ArrowLeft, FileText } from "lucide-react";
import { LoadingSpinner } from "@/components/layout/spinner";
import { gateReads } from "@/components/ui/read-gate";
import { tripsApi, type EntityRef } from "@/lib/api/trips";
import { useAuthStore } from "@/lib/auth/store";
import { formatRoDateMinutes } from "@/lib/invoices/display-dates";
import { costTypeLabel, detailRouteText, priceText, stopTypeLabel } from "@/lib/transport/trips";
import { usePathSegment } from "@/lib/ui/use-path-segment";
import { TripStatusBadge } from "./parts";

function RefCard({ title, entity, href }: { title: string; entity: EntityRef | null; href: string }) {
  const body = (
    <>
      <div className="text-xs text-slate-500">{title}</div>
      <div className="font-medium text-slate-900">{entity ? entity.label : "—"}</div>
      {entity?.sub ? <div className="text-xs text-slate-500">{entity.sub}</div> : null}
    </>
  );
  const cls = "block rounded-lg border border-slate-200 bg-white p-3 text-sm";
  return entity ? (
    <Link href={href} className={`${cls} hover:border-indigo-300`}>
      {body}
    </Link>
  ) : (
    <div className={cls}>{body}</div>
  );
}

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="rounded-xl border border-slate-200 bg-white p-4">
      <h2 className="mb-2 text-sm font-semibold text-slate-900">{title}</h2>
      {children}
    </section>
  );
}

const orDash = (value: string | number | null | undefined) => (value === null || value === undefined || value === "" ? "—" : String(value));
const km = (value: number | null) => (value === null || value === undefined ? "—" : `${value} km`);
const when = (value: string | null) => (value ? formatRoDateMinutes(value) : "—");

export function TripDetailPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const id = usePathSegment(2);
  const detail = useQuery({
    queryKey: ["trip-detail", companyId, id],
    queryFn: () => tripsApi.detail(id),
    enabled: companyId !== null && Boolean(id) && id !== "_",
  });
  const trip = detail.data;

  return (
    <div className="space-y-4">
      <Link href="/transport/curse" className="inline-flex items-center gap-1 text-sm text-indigo-700 hover:underline">
        <ArrowLeft className="h-4 w-4" aria-hidden /> Înapoi la curse
      </Link>
      {detail.isLoading ? <LoadingSpinner /> : null}
      {trip ? (
        <>
          <header className="flex flex-wrap items-start justify-between gap-3">
            <div>
              <h1 className="text-2xl font-semibold text-slate-900">
                {trip.code}
                {trip.is_dangerous ? (
                  <span title="Marfă periculoasă ADR" className="ml-2 text-base text-red-600">
                    ⚠ ADR
                  </span>
                ) : null}
              </h1>
              <p className="whitespace-pre text-sm text-slate-600">{detailRouteText(trip.origin_address, trip.dest_address)}</p>
            </div>
            <TripStatusBadge status={trip.status} label={trip.status_label} />
          </header>
          <div className="grid grid-cols-2 gap-2 md:grid-cols-4">
            <RefCard title="Vehicul" entity={trip.vehicle} href="/transport/flota" />
            <RefCard title="Șofer" entity={trip.driver} href="/transport/soferi" />
            <RefCard title="Client" entity={trip.customer} href="/clienti" />
            <RefCard title="Expediție" entity={trip.shipment} href="/transport/expeditii" />
            <RefCard title="Remorcă" entity={trip.trailer} href="/transport/flota" />
            <RefCard title="Transportator" entity={trip.carrier} href="/transport/transportatori" />
            <RefCard title="Deviz sursă" entity={trip.source_quote} href="/transport/devize" />
            <RefCard title="Factură" entity={trip.invoice} href="/facturi" />
          </div>
          <div className="grid gap-4 md:grid-cols-2">
            <Section title="Traseu & program">
              <dl className="grid grid-cols-2 gap-x-3 gap-y-1 text-sm">
                {(
                  [
                    ["Plecare", orDash(trip.origin_address)],
                    ["Destinație", orDash(trip.dest_address)],
                    ["Distanță plan.", km(trip.planned_distance_km)],
                    ["Distanță reală", km(trip.actual_distance_km)],
                    ["Start plan.", when(trip.planned_start)],
                    ["Start real", when(trip.actual_start)],
                    ["Final plan.", when(trip.planned_end)],
                    ["Final real", when(trip.actual_end)],
                    ["Preț agreat", priceText(trip.agreed_price, trip.currency)],
                    ["Marfă", orDash(trip.cargo_description)],
                  ] as const
                ).map(([label, value]) => (
                  <div key={label} className="contents">
                    <dt className="text-slate-500">{label}</dt>
                    <dd className="text-slate-900">{value}</dd>
                  </div>
                ))}
              </dl>
            </Section>
            <Section title={`Opriri (${trip.stops.length})`}>
              {trip.stops.length === 0 ? (
                <p className="text-sm text-slate-500">Fără opriri intermediare.</p>
              ) : (
                <ol className="space-y-2 text-sm">
                  {trip.stops.map((stop) => (
                    <li key={stop.id} className="flex items-center gap-2">
                      <span className="flex h-6 w-6 items-center justify-center rounded-full bg-slate-100 text-xs font-semibold">{stop.seq}</span>
                      <span className="flex-1">{stop.address || "—"}</span>
                      <span className="text-xs text-slate-500">{stopTypeLabel(stop.stop_type)}</span>
                    </li>
                  ))}
                </ol>
              )}
            </Section>
            <Section title="Costuri">
              {trip.costs.length === 0 ? (
                <p className="text-sm text-slate-500">Niciun cost înregistrat.</p>
              ) : (
                <ul className="space-y-1 text-sm">
                  {trip.costs.map((line) => (
                    <li key={line.id} className="flex justify-between gap-2">
                      <span>
                        {costTypeLabel(line.cost_type)}
                        {line.note ? ` · ${line.note}` : ""}
                      </span>
                      <span>
                        {line.amount} {line.currency}
                      </span>
                    </li>
                  ))}
                  <li className="flex justify-between gap-2 border-t border-slate-100 pt-1 font-semibold">
                    <span>Total</span>
                    <span>
                      {trip.total_cost} {trip.currency}
                    </span>
                  </li>
                </ul>
              )}
            </Section>
            <Section title="Documente & CMR">
              {trip.cmr.length === 0 && trip.documents.length === 0 ? (
                <p className="text-sm text-slate-500">Niciun document.</p>
              ) : (
                <ul className="space-y-1 text-sm">
                  {trip.cmr.map((c) => (
                    <li key={`cmr-${c.id}`}>
                      <Link href="/transport/cmr" className="inline-flex items-center gap-1 text-indigo-700 hover:underline">
                        <FileText className="h-3.5 w-3.5" aria-hidden /> CMR {c.label}
                      </Link>
                      {c.sub ? <span className="ml-1 text-xs text-slate-500">{c.sub}</span> : null}
                    </li>
                  ))}
                  {trip.documents.map((d) => (
                    <li key={`doc-${d.id}`}>{d.label || d.doc_type}</li>
                  ))}
                </ul>
              )}
            </Section>
            <Section title={`Retururi (${trip.returns.length})`}>
              {trip.returns.length === 0 ? (
                <p className="text-sm text-slate-500">Niciun retur.</p>
              ) : (
                <ul className="space-y-1 text-sm">
                  {trip.returns.map((r) => (
                    <li key={r.id}>
                      <Link href="/transport/retururi" className="text-indigo-700 hover:underline">
                        {r.label}
                      </Link>
                      {r.sub ? <span className="ml-1 text-xs text-slate-500">{r.sub}</span> : null}
                    </li>
                  ))}
                </ul>
              )}
            </Section>
            <Section title="Tracking">
              <p className="text-sm">
                Evenimente <span className="font-semibold">{trip.events_count}</span>
              </p>
              <Link href="/transport/harta" className="text-sm text-indigo-700 hover:underline">
                Vezi pe hartă →
              </Link>
            </Section>
          </div>
        </>
      ) : (
        // A trip that is not there leaves the way back alone: no text, no retry.
        gateReads([detail], { loading: null, notFound: <></> })
      )}
    </div>
  );
}
