"use client";

import { useState, type ReactNode } from "react";
import { keepPreviousData, useQuery } from "@tanstack/react-query";
import { buttonClass, LoadError } from "@/components/purchases/page-parts";
import { transportReportsApi, type TransportDashboardReport } from "@/lib/api/transport-reports";
import { useAuthStore } from "@/lib/auth/store";
import { onTimeTone, statusSharePercent, type Tone as FigureTone } from "@/lib/dashboard/figures";
import { profitTone, statusBarColours, trendBars } from "@/lib/transport/dashboard";
import { ownEntry } from "@/lib/format/own-key";

const toneClass: Record<FigureTone, string> = { good: "text-green-700", warning: "text-amber-600", bad: "text-red-700", neutral: "text-slate-900" };
const PERIODS = [3, 6, 12];

function Figure({ title, value, line, tone }: { title: string; value: string | number; line?: string | null; tone: FigureTone }) {
  return (
    <div className="rounded-xl border border-slate-200 bg-white p-4" data-testid="dashboard-card" data-tone={tone}>
      <div className="text-xs text-slate-500">{title}</div>
      <div className={`text-2xl font-semibold ${toneClass[tone]}`}>{value}</div>
      {line ? <div className="text-xs text-slate-500">{line}</div> : null}
    </div>
  );
}

function Cards({ r }: { r: TransportDashboardReport }) {
  return (
    <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
      <Figure title="On-time delivery" value={r.on_time_pct == null ? "—" : `${r.on_time_pct}%`} tone={onTimeTone(r.on_time_pct)} />
      <Figure title="Utilizare flotă" value={r.utilization_pct == null ? "—" : `${r.utilization_pct}%`} line={`${r.fleet_utilized}/${r.fleet_active} vehicule`} tone="neutral" />
      <Figure title="Profit" value={`${r.profit} RON`} line={r.margin_pct == null ? null : `marjă ${r.margin_pct}%`} tone={profitTone(r.profit)} />
      <Figure title="Cost / km" value={r.cost_per_km == null ? "—" : `${r.cost_per_km} RON`} tone="neutral" />
      <Figure title="Curse total" value={r.trips_total} line={`${r.trips_in_progress} în desfășurare`} tone="neutral" />
      <Figure title="Venit" value={`${r.revenue} RON`} line={`cost ${r.cost} RON`} tone="neutral" />
      <Figure title="Alerte necitite" value={r.alerts_unread} line={r.alerts_critical > 0 ? `${r.alerts_critical} critice` : null} tone={r.alerts_critical > 0 ? "bad" : "neutral"} />
      <Figure title="Documente expiră 30z" value={r.compliance_expiring_30d} tone={r.compliance_expiring_30d > 0 ? "warning" : "neutral"} />
    </div>
  );
}

function Panel({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="rounded-xl border border-slate-200 bg-white p-4">
      <h2 className="mb-3 text-sm font-semibold">{title}</h2>
      {children}
    </section>
  );
}

export function TransportDashboardPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [months, setMonths] = useState(6);
  const report = useQuery({
    queryKey: ["transport-dashboard", companyId, months],
    queryFn: () => transportReportsApi.dashboard(months),
    enabled: companyId !== null,
    placeholderData: keepPreviousData,
  });
  const r = report.data;
  return (
    <div className="space-y-4">
      <header className="flex flex-wrap items-end justify-between gap-3">
        <div>
          <h1 className="text-2xl font-semibold text-slate-900"> Dashboard transport</h1>
          <p className="text-sm text-slate-600">Indicatori operaționali și financiari — ultimele {months} luni.</p>
        </div>
        <div className="flex gap-2" role="group" aria-label="Perioadă">
          {PERIODS.map((m) => (
            <button key={m} type="button" className={m === months ? buttonClass.primary : buttonClass.secondary} aria-pressed={m === months} onClick={() => setMonths(m)}>
              {m} luni
            </button>
          ))}
        </div>
      </header>
      {report.isError ? <LoadError error={report.error} onRetry={() => report.refetch()} fallback="Eroare." /> : null}
      {r ? (
        <>
          <Cards r={r} />
          <div className="grid gap-4 lg:grid-cols-2">
            <Panel title="Curse după status">
              {r.by_status.length === 0 ? (
                <p className="text-sm text-slate-500">Nicio cursă.</p>
              ) : (
                <ul className="space-y-2 text-sm">
                  {r.by_status.map((s) => {
                    const pct = statusSharePercent(s.count, r.trips_total);
                    return (
                      <li key={s.status} data-testid="status-bar">
                        <div className="flex justify-between">
                          <span>{s.label}</span>
                          <span>{s.count}</span>
                        </div>
                        <div className="h-2 rounded bg-slate-100">
                          <div className={`h-2 rounded ${ownEntry(statusBarColours, s.status) ?? "bg-slate-400"}`} style={{ width: `${pct}%` }} />
                        </div>
                      </li>
                    );
                  })}
                </ul>
              )}
            </Panel>
            <Panel title="Top costuri vehicule">
              {r.top_cost_vehicles.length === 0 ? (
                <p className="text-sm text-slate-500">Niciun cost.</p>
              ) : (
                <ul className="divide-y divide-slate-100 text-sm">
                  {r.top_cost_vehicles.map((v, i) => (
                    <li key={`${v.plate}-${i}`} className="flex justify-between py-1.5">
                      <span>
                        {i === 0 ? "🥇 " : ""}
                        {v.plate}
                      </span>
                      <span>{v.cost} RON</span>
                    </li>
                  ))}
                </ul>
              )}
            </Panel>
          </div>
          <Panel title="Trend lunar (curse + profit)">
            {r.monthly.length === 0 ? (
              <p className="text-sm text-slate-500">Date insuficiente.</p>
            ) : (
              <>
                <div className="flex h-40 items-end gap-3">
                  {trendBars(r.monthly).map((m) => (
                    <div key={m.month} className="flex h-full flex-1 flex-col items-center justify-end gap-1" data-testid="trend-month">
                      <div className="flex h-full w-full items-end justify-center gap-1">
                        <div className="w-3 rounded-t bg-indigo-500" style={{ height: `${m.tripsPct}%` }} title={`${m.trips} curse`} data-testid="trend-trips" />
                        <div className={`w-3 rounded-t ${m.loss ? "bg-red-500" : "bg-green-500"}`} style={{ height: `${m.profitPct}%` }} title={`${m.profit} RON profit`} data-testid="trend-profit" data-loss={m.loss} />
                      </div>
                      <span className="text-[10px] text-slate-500">{m.month}</span>
                    </div>
                  ))}
                </div>
                <div className="mt-2 flex gap-4 text-xs text-slate-500">
                  <span className="inline-flex items-center gap-1">
                    <span className="h-2 w-2 rounded bg-indigo-500" /> curse
                  </span>
                  <span className="inline-flex items-center gap-1">
                    <span className="h-2 w-2 rounded bg-green-500" /> profit
                  </span>
                </div>
              </>
            )}
          </Panel>
        </>
      ) : null}
    </div>
  );
}
