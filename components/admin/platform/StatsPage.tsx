"use client";

import { useState, type ReactNode } from "react";
import { useQuery } from "@tanstack/react-query";
import { RefreshCw } from "lucide-react";
import type { SeriesSpec } from "@/components/analytics/charts";
import { SeriesChart } from "@/components/analytics/lazy-charts";
import {
  areaColors,
  areaLabels,
  barColor,
  deviceLabels,
  formatBytes,
  formatUptime,
  historyDayLabel,
  loadPercent,
  salesDays,
  salesStatusLabels,
  sessionAge,
  sharePercent,
  statsPeriods,
  temperaturePercent,
  type BarColor,
} from "@/lib/admin/stats";
import { statsApi, type LiveStats, type ServerStats, type StatsBreakdown } from "@/lib/api/admin-stats";
import { formatMoney } from "@/lib/format/money";
import { AdminGate, PageHeader, Tile, cardClass, secondaryButton } from "./shared";
import { gateReads } from "@/components/ui/read-gate";
import { labelOf, ownEntry } from "@/lib/format/own-key";

export const LIVE_REFRESH_MS = 10_000;
export const HISTORY_REFRESH_MS = 60_000;
export const SALES_REFRESH_MS = 120_000;

const BAR_CLASS: Record<BarColor, string> = { red: "bg-red-500", amber: "bg-amber-500", green: "bg-emerald-500", grey: "bg-slate-300" };
const count = (n: number | null | undefined) => new Intl.NumberFormat("ro-RO").format(n ?? 0);
const wholeMoney = (v: number | string, currency: string) => formatMoney(v, currency, { decimals: 0 });

/** Live traffic, today's figures, the toll shop's sales, the server and the daily history. */
export function StatsPage() {
  return (
    <div className="space-y-5">
      <PageHeader title="Statistici platformă" />
      <AdminGate>
        <Stats />
      </AdminGate>
    </div>
  );
}

function Stats() {
  const [days, setDays] = useState(90);
  const live = useQuery({ queryKey: ["admin-stats-live"], queryFn: () => statsApi.live(), refetchInterval: LIVE_REFRESH_MS, refetchIntervalInBackground: false });
  const server = useQuery({ queryKey: ["admin-stats-server"], queryFn: () => statsApi.server(), refetchInterval: LIVE_REFRESH_MS, refetchIntervalInBackground: false });
  const history = useQuery({ queryKey: ["admin-stats-history", days], queryFn: () => statsApi.history(days), refetchInterval: HISTORY_REFRESH_MS });
  const sales = useQuery({ queryKey: ["admin-stats-vignettes", salesDays(days)], queryFn: () => statsApi.vignettes(salesDays(days)), refetchInterval: SALES_REFRESH_MS });

  return (
    <>
      <div className="flex justify-end">
          <div className="flex items-center gap-2">
            <select aria-label="Perioadă" className="rounded-md border border-slate-300 px-2 py-2 text-sm" value={days} onChange={(e) => setDays(Number(e.target.value))}>
              {statsPeriods.map((p) => (
                <option key={p.days} value={p.days}>
                  {p.label}
                </option>
              ))}
            </select>
            <button
              type="button"
              className={secondaryButton}
              onClick={() => {
                void live.refetch();
                void history.refetch();
              }}
            >
              <RefreshCw className="mr-1 inline h-4 w-4" aria-hidden />
              Reîmprospătează
            </button>
          </div>
      </div>
      {/* A failed read is told in place of its section, never drawn as zeros. */}
      {gateReads([server], { loading: null }) ?? <ServerSection data={server.data} />}
      {gateReads([live], { loading: null }) ?? (
        <>
          <NowSection data={live.data} />
          <TodaySection data={live.data} />
        </>
      )}
      {gateReads([sales], { loading: null }) ?? <SalesSection data={sales.data} />}
      {gateReads([history], { loading: null }) ?? <HistorySection data={history.data} />}
    </>
  );
}

function Section({ title, hint, children }: { title: ReactNode; hint?: string; children: ReactNode }) {
  return (
    <section className={cardClass} aria-label={typeof title === "string" ? title : undefined}>
      <h2 className="text-sm font-semibold text-slate-800">
        {title}
        {hint ? <span className="ml-2 text-xs font-normal text-slate-500">{hint}</span> : null}
      </h2>
      {children}
    </section>
  );
}

function GaugeTile({ label, value, sub, percent }: { label: string; value: string; sub: string; percent: number | null }) {
  return (
    <div className="rounded-lg border border-slate-200 bg-white p-3" aria-label={label}>
      <div className="text-xs uppercase text-slate-500">{label}</div>
      <div className="mt-1 text-lg font-semibold text-slate-900">{value}</div>
      <div className="text-xs text-slate-500">{sub}</div>
      <div className="mt-2 h-1.5 rounded bg-slate-100">
        <div data-testid={`bar-${label}`} data-colour={barColor(percent)} className={`h-1.5 rounded ${BAR_CLASS[barColor(percent)]}`} style={{ width: `${percent ?? 100}%` }} />
      </div>
    </div>
  );
}

export function ServerSection({ data }: { data: ServerStats | undefined }) {
  const cores = data?.cpu_count ?? null;
  const load = data?.load_avg ?? [];
  const temp = data?.temperature_c ?? null;
  const cpu = typeof data?.cpu_percent === "number" ? data.cpu_percent : null;
  return (
    <Section title="Server" hint="live, la 10s">
      <div className="grid grid-cols-2 gap-3 md:grid-cols-3 xl:grid-cols-6">
        <GaugeTile label="CPU" value={cpu === null ? "—" : `${cpu}%`} sub={`${cores ?? "?"} nuclee`} percent={cpu} />
        <GaugeTile
          label="Load (1m)"
          value={typeof load[0] === "number" ? load[0].toFixed(2) : "—"}
          sub={`5m ${typeof load[1] === "number" ? load[1].toFixed(2) : "—"} · 15m ${typeof load[2] === "number" ? load[2].toFixed(2) : "—"}`}
          percent={loadPercent(load[0], cores)}
        />
        <GaugeTile label="RAM" value={formatBytes(data?.mem?.used)} sub={`din ${formatBytes(data?.mem?.total)}`} percent={data?.mem?.percent ?? null} />
        <GaugeTile label="Disc" value={formatBytes(data?.disk?.used)} sub={`liber ${formatBytes(data?.disk?.free)}`} percent={data?.disk?.percent ?? null} />
        <GaugeTile label="Temperatură" value={temp === null ? "indisp." : `${temp}°C`} sub={temp === null ? "senzor neexpus" : ""} percent={temperaturePercent(temp)} />
        <GaugeTile label="Uptime" value={formatUptime(data?.uptime_seconds)} sub={data?.swap && data.swap.total > 0 ? `swap ${data.swap.percent}%` : ""} percent={null} />
      </div>
    </Section>
  );
}

function NowSection({ data }: { data: LiveStats | undefined }) {
  const list = data?.list ?? [];
  return (
    <Section title="Acum">
      <div className="grid grid-cols-2 gap-3 md:grid-cols-4">
        <Tile label="Sesiuni active" value={count(data?.sessions)} />
        <Tile label="Utilizatori logați" value={count(data?.logged_users)} />
        <Tile label="Vizitatori anonimi" value={count(data?.anon_visitors)} />
        <Tile label="Vârf azi" value={count(data?.today?.peak_concurrent)} />
      </div>
      <p className="text-xs text-slate-500">cu activitate în ultimele 90s</p>
      <h3 className="text-sm font-medium text-slate-700">{`Sesiuni active (${list.length})`}</h3>
      {data && list.length === 0 ? <p className="text-sm text-slate-500">Nicio sesiune activă în acest moment.</p> : null}
      <ul className="divide-y divide-slate-100" aria-label="Sesiuni active">
        {list.map((s) => (
          <li key={s.visitor_id} className="flex items-center gap-2 py-1.5 text-sm">
            <span className={`h-2 w-2 rounded-full ${s.user_id !== "" && s.user_id !== null ? "bg-emerald-500" : "bg-slate-300"}`} aria-hidden />
            <span className="font-medium text-slate-800">{s.label || "Vizitator anonim"}</span>
            <span className="truncate text-slate-500">{s.path || "—"}</span>
            <span className="ml-auto text-xs text-slate-500">{sessionAge(s.seconds_ago)}</span>
          </li>
        ))}
      </ul>
    </Section>
  );
}

function ShareList({ title, rows, label, colours }: { title: string; rows: StatsBreakdown[]; label: (key: string) => string; colours?: Record<string, string> }) {
  const total = rows.reduce((n, r) => n + r.count, 0);
  return (
    <div>
      <h3 className="mb-1 text-sm font-medium text-slate-700">{title}</h3>
      {rows.length === 0 ? <p className="text-sm text-slate-500">Fără date încă azi.</p> : null}
      <ul className="space-y-1 text-sm">
        {rows.map((r) => (
          <li key={r.key} className="flex items-center gap-2">
            {colours ? <span className="h-2 w-2 rounded-full" style={{ background: ownEntry(colours, r.key) ?? "#94a3b8" }} aria-hidden /> : null}
            <span className="text-slate-700">{label(r.key)}</span>
            <span className="ml-auto text-slate-900">{count(r.count)}</span>
            <span className="w-10 text-right text-xs text-slate-500">{`${sharePercent(r.count, total)}%`}</span>
          </li>
        ))}
      </ul>
    </div>
  );
}

function BarList({ title, rows, label }: { title: string; rows: StatsBreakdown[]; label: (r: StatsBreakdown) => string }) {
  const top = Math.max(1, ...rows.map((r) => r.count));
  return (
    <div>
      <h3 className="mb-1 text-sm font-medium text-slate-700">{title}</h3>
      {rows.length === 0 ? <p className="text-sm text-slate-500">Fără date încă azi.</p> : null}
      <ul className="space-y-1.5 text-sm">
        {rows.map((r) => (
          <li key={r.key}>
            <div className="flex justify-between gap-2">
              <span className="truncate text-slate-700">{label(r)}</span>
              <span className="text-slate-900">{count(r.count)}</span>
            </div>
            <div className="h-1 rounded bg-slate-100">
              <div className="h-1 rounded bg-indigo-500" style={{ width: `${Math.round((r.count / top) * 100)}%` }} />
            </div>
          </li>
        ))}
      </ul>
    </div>
  );
}

function TodaySection({ data }: { data: LiveStats | undefined }) {
  const t = data?.today;
  const hourly = (t?.hourly ?? []).map((views, hour) => ({ hour: String(hour).padStart(2, "0"), views }));
  return (
    <Section title="Azi">
      <div className="grid grid-cols-2 gap-3 md:grid-cols-5">
        <Tile label="Page views" value={count(t?.page_views)} />
        <Tile label="Vizitatori unici" value={count(t?.unique_visitors)} />
        <Tile label="Utilizatori activi" value={count(t?.unique_users)} />
        <Tile label="Autentificări" value={count(t?.logins)} />
        <Tile label="Vârf concurență" value={count(t?.peak_concurrent)} />
      </div>
      {t ? <SeriesChart data={hourly} xKey="hour" series={[{ key: "views", name: "Page views", color: "#6366f1", kind: "area" }]} format={count} height={200} /> : null}
      <div className="grid gap-4 md:grid-cols-2">
        <ShareList title="Dispozitive azi" rows={t?.by_device ?? []} label={(k) => labelOf(deviceLabels, k)} />
        <ShareList title="Trafic pe zone azi" rows={t?.by_area ?? []} label={(k) => labelOf(areaLabels, k)} colours={areaColors} />
        <BarList title="Top pagini azi" rows={t?.top_pages ?? []} label={(r) => r.path ?? r.key} />
        <BarList title="Top firme active azi" rows={t?.top_tenants ?? []} label={(r) => r.name ?? r.key} />
      </div>
    </Section>
  );
}

function SalesSection({ data }: { data: Awaited<ReturnType<typeof statsApi.vignettes>> | undefined }) {
  const totals = data?.totals;
  const currency = data?.currency ?? "RON";
  const conversion = totals && totals.orders > 0 ? Math.round((totals.paid / totals.orders) * 100) : 0;
  const recent = data?.recent ?? [];
  return (
    <Section title="Vinietă Bulgaria" hint="(storefront public)">
      <div className="grid grid-cols-2 gap-3 md:grid-cols-5">
        <Tile label="Comenzi" value={count(totals?.orders)} />
        <Tile label="Plătite" value={`${count(totals?.paid)} · conversie ${conversion}%`} />
        <Tile label="În așteptare" value={count(totals?.pending)} />
        <Tile label="Venit" value={wholeMoney(totals?.revenue ?? 0, currency)} />
        <Tile label="Comision platformă" value={wholeMoney(totals?.fees ?? 0, currency)} />
      </div>
      {data && data.by_day.length > 0 ? (
        <SeriesChart
          data={data.by_day.map((d) => ({ day: historyDayLabel(d.day), orders: d.orders, paid: d.paid }))}
          xKey="day"
          series={[
            { key: "orders", name: "Comenzi", color: "#94a3b8", kind: "bar" },
            { key: "paid", name: "Plătite", color: "#10b981", kind: "bar" },
          ]}
          format={count}
          height={200}
        />
      ) : null}
      <h3 className="text-sm font-medium text-slate-700">Ultimele comenzi</h3>
      {data && recent.length === 0 ? <p className="text-sm text-slate-500">Încă nicio comandă.</p> : null}
      <ul className="divide-y divide-slate-100 text-sm">
        {recent.map((o, i) => (
          <li key={`${o.plate_number}-${i}`} className="flex flex-wrap gap-3 py-1.5">
            <span className="font-mono font-medium">{o.plate_number}</span>
            <span className="text-slate-600">{o.duration_label}</span>
            <span className="ml-auto">{wholeMoney(o.total_price, o.currency || currency)}</span>
            <span className="w-28 text-right text-slate-600">{ownEntry(salesStatusLabels, o.status) ?? o.status}</span>
          </li>
        ))}
      </ul>
    </Section>
  );
}

const HISTORY_CHARTS: { title: string; series: SeriesSpec[] }[] = [
  {
    title: "Vizitatori & utilizatori activi",
    series: [
      { key: "unique_visitors", name: "Vizitatori unici", color: "#6366f1", kind: "area" },
      { key: "unique_users", name: "Utilizatori activi", color: "#10b981", kind: "line" },
    ],
  },
  {
    title: "Page views & autentificări",
    series: [
      { key: "page_views", name: "Page views", color: "#0ea5e9", kind: "area" },
      { key: "logins", name: "Autentificări", color: "#f59e0b", kind: "line" },
    ],
  },
  {
    title: "Firme & utilizatori noi",
    series: [
      { key: "new_tenants", name: "Firme noi", color: "#8b5cf6", kind: "bar" },
      { key: "new_users", name: "Utilizatori noi", color: "#ec4899", kind: "bar" },
    ],
  },
];

function HistorySection({ data }: { data: Awaited<ReturnType<typeof statsApi.history>> | undefined }) {
  const rows = (data?.days ?? []).map((d) => ({ ...d, label: historyDayLabel(d.day) }));
  return (
    <Section title="Istoric pe zile">
      <div className="grid grid-cols-2 gap-3 md:grid-cols-4">
        <Tile label="Vizitatori unici (total)" value={count(data?.totals.unique_visitors)} />
        <Tile label="Autentificări (total)" value={count(data?.totals.logins)} />
        <Tile label="Firme noi" value={count(data?.totals.new_tenants)} />
        <Tile label="Utilizatori noi" value={count(data?.totals.new_users)} />
      </div>
      {data ? (
        <div className="grid gap-4 lg:grid-cols-3">
          {HISTORY_CHARTS.map((chart) => (
            <div key={chart.title}>
              <h3 className="text-sm font-medium text-slate-700">{chart.title}</h3>
              <SeriesChart data={rows} xKey="label" series={chart.series} format={count} height={220} />
            </div>
          ))}
        </div>
      ) : null}
    </Section>
  );
}
