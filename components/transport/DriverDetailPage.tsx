"use client";

import Link from "next/link";
import { useQuery } from "@tanstack/react-query";
import { ArrowLeft, Clock } from "lucide-react";
import { StatusBadge } from "@/components/invoices/StatusBadge";
import { LoadingSpinner } from "@/components/layout/spinner";
import { gateReads } from "@/components/ui/read-gate";
import { driversApi } from "@/lib/api/transport-drivers";
import { useAuthStore } from "@/lib/auth/store";
import { drivenText, drivingBar, remainingText, remainingTone, toneBar, toneText } from "@/lib/transport/driving-time";
import { documentBadge } from "@/lib/transport/staff";
import { tripStatusLabels } from "@/lib/transport/trips";
import type { TripStatus } from "@/lib/api/trips";
import { usePathSegment } from "@/lib/ui/use-path-segment";
import { ownEntry } from "@/lib/format/own-key";

export function DriverDetailPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const id = usePathSegment(2);
  const detail = useQuery({
    queryKey: ["driver-detail", companyId, id],
    queryFn: () => driversApi.detail(id),
    enabled: companyId !== null && Boolean(id) && id !== "_",
  });
  const d = detail.data;
  const bar = d ? drivingBar(d.driving_today_min) : null;

  return (
    <div className="space-y-4">
      <Link href="/transport/soferi" className="inline-flex items-center gap-1 text-sm text-indigo-700 hover:underline">
        <ArrowLeft className="h-4 w-4" aria-hidden /> Înapoi la șoferi
      </Link>
      {detail.isLoading ? <LoadingSpinner /> : null}
      {d && bar ? (
        <>
          <header>
            <h1 className="text-2xl font-semibold text-slate-900">
              {d.full_name}
              {d.has_adr ? <span className="ml-2 rounded bg-amber-100 px-1.5 text-sm text-amber-800">ADR</span> : null}
            </h1>
            <p className="text-sm text-slate-600">
              {[d.phone, d.license_categories ? `Cat. ${d.license_categories}` : "", d.tacho_card_number ? `Card tahograf ${d.tacho_card_number}` : ""].filter(Boolean).join(" · ")}
            </p>
          </header>
          <section className="rounded-xl border border-slate-200 bg-white p-4">
            <h2 className="mb-2 flex items-center gap-1 text-sm font-semibold">
              <Clock className="h-4 w-4" aria-hidden /> Ore de conducere azi
            </h2>
            <p className={`text-lg font-semibold ${toneText[remainingTone(d.driving_remaining_min)]}`}>{remainingText(d.driving_remaining_min)}</p>
            <div className="mt-2 h-2 w-full rounded-full bg-slate-100" role="progressbar" aria-valuenow={bar.pct} aria-valuemin={0} aria-valuemax={100}>
              <div className={`h-2 rounded-full ${toneBar[bar.tone]}`} style={{ width: `${bar.pct}%` }} />
            </div>
            <p className="mt-1 text-xs text-slate-500">{drivenText(d.driving_today_min, d.open_trips)}</p>
          </section>
          <div className="grid gap-4 md:grid-cols-2">
            <section className="rounded-xl border border-slate-200 bg-white p-4">
              <h2 className="mb-2 text-sm font-semibold">Curse recente ({d.trips.length})</h2>
              {d.trips.length === 0 ? (
                <p className="text-sm text-slate-500">Nicio cursă.</p>
              ) : (
                <ul className="space-y-1 text-sm">
                  {d.trips.map((t) => (
                    <li key={t.id} className="flex justify-between gap-2">
                      <Link href={`/transport/curse/${t.id}`} className="text-indigo-700 hover:underline">
                        {t.code}
                      </Link>
                      <span className="text-slate-600">{t.route || ownEntry(tripStatusLabels, t.status) || t.status}</span>
                    </li>
                  ))}
                </ul>
              )}
            </section>
            <section className="rounded-xl border border-slate-200 bg-white p-4">
              <h2 className="mb-2 text-sm font-semibold">Documente ({d.documents.length})</h2>
              {d.documents.length === 0 ? (
                <p className="text-sm text-slate-500">Niciun document (permis, atestat CPC, card tahograf…).</p>
              ) : (
                <ul className="space-y-1 text-sm">
                  {d.documents.map((doc) => {
                    const badge = documentBadge(doc.days_left);
                    return (
                      <li key={doc.id} className="flex items-center justify-between gap-2">
                        <span>
                          {doc.label}
                          {doc.valid_until ? ` · ${doc.valid_until}` : ""}
                        </span>
                        <StatusBadge tone={badge.tone}>{badge.text}</StatusBadge>
                      </li>
                    );
                  })}
                </ul>
              )}
            </section>
          </div>
        </>
      ) : (
        gateReads([detail], { loading: null })
      )}
    </div>
  );
}
