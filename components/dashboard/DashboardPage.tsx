"use client";

import { useState, type ReactNode } from "react";
import Link from "next/link";
import { useQuery } from "@tanstack/react-query";
import { ReadFailure, gateReads, type GatedRead } from "@/components/ui/read-gate";
import { ChevronRight, Pin } from "lucide-react";
import { agendaApi } from "@/lib/api/agenda";
import { dashboardApi, type DashboardSummary, type DashboardTimelinePoint } from "@/lib/api/dashboard";
import { opportunitiesApi } from "@/lib/api/opportunities";
import { projectsApi } from "@/lib/api/projects";
import { ticketsApi } from "@/lib/api/tickets";
import { transportReportsApi, type TransportDashboardReport } from "@/lib/api/transport-reports";
import { useAuthStore } from "@/lib/auth/store";
import {
  DEFAULT_DASHBOARD_PERIOD,
  agendaCardHref,
  agendaPriorityDot,
  amount,
  dashboardFigures,
  dashboardPeriods,
  formatRon,
  isOverdue,
  monthDay,
  neededActions,
  onTimeTone,
  periodInfo,
  pipelineBars,
  statusSharePercent,
  unpaidFooter,
  type DashboardPeriod,
  type Tone,
} from "@/lib/dashboard/figures";
import { localToday } from "@/lib/invoices/display-dates";
import { useModuleStatus } from "@/lib/menu/use-module-switches";
import { DeltaBadge } from "./DeltaBadge";
import { RevenueTrendChart } from "./RevenueTrendChart";
import { Sparkline } from "./Sparkline";
import { ownEntry } from "@/lib/format/own-key";

const FRESH_MS = 60_000;

const QUICK_ACTIONS: [string, string][] = [
  ["Factură nouă", "/facturi"],
  ["Ofertă nouă", "/oferte"],
  ["Client nou", "/clienti"],
  ["Cheltuială", "/cheltuieli"],
  ["Încasare", "/plati"],
  ["Contract nou", "/contracte"],
];

const card = "min-w-0 rounded-lg border border-slate-200 bg-white p-4";

function Tile({ href, label, value, footer, children }: { href: string; label: string; value: string; footer?: ReactNode; children?: ReactNode }) {
  return (
    <Link href={href} className={`${card} block hover:border-indigo-300`}>
      <div className="text-xs font-medium uppercase tracking-wide text-slate-500">{label}</div>
      <div className="mt-1 truncate text-xl font-semibold text-slate-900">{value}</div>
      {children}
      {footer ? <div className="mt-1 text-xs text-slate-500">{footer}</div> : null}
    </Link>
  );
}

function SectionTitle({ children, right }: { children: ReactNode; right?: ReactNode }) {
  return (
    <div className="mb-3 flex items-center justify-between gap-2">
      <h2 className="text-base font-semibold text-slate-900">{children}</h2>
      {right}
    </div>
  );
}

function SeeAll({ href, label = "Vezi tot" }: { href: string; label?: string }) {
  return (
    <Link href={href} className="flex items-center text-sm text-indigo-600 hover:underline">
      {label}
      <ChevronRight className="h-4 w-4" aria-hidden />
    </Link>
  );
}

const series = (points: DashboardTimelinePoint[] | undefined, pick: (p: DashboardTimelinePoint) => number) => (points ?? []).map(pick);

export function DashboardPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [period, setPeriod] = useState<DashboardPeriod>(DEFAULT_DASHBOARD_PERIOD);
  const info = periodInfo(period);
  const hasCompany = companyId !== null;

  const summary = useQuery({
    queryKey: ["dashboard-summary", companyId, period],
    queryFn: () => dashboardApi.summary(period),
    staleTime: FRESH_MS,
    enabled: hasCompany,
  });
  const timeline = useQuery({ queryKey: ["dashboard-timeline", companyId], queryFn: () => dashboardApi.timeline(12), staleTime: FRESH_MS, enabled: hasCompany });
  const pipeline = useQuery({ queryKey: ["dashboard-pipeline", companyId], queryFn: () => opportunitiesApi.pipelineSummary(), staleTime: FRESH_MS, enabled: hasCompany });
  const agenda = useQuery({ queryKey: ["dashboard-agenda", companyId], queryFn: () => agendaApi.myCards("open"), staleTime: FRESH_MS, enabled: hasCompany });
  const projects = useQuery({ queryKey: ["dash-projects-stats", companyId], queryFn: () => projectsApi.stats(), staleTime: FRESH_MS, retry: false, enabled: hasCompany });
  const tickets = useQuery({ queryKey: ["dash-tickets-stats", companyId], queryFn: () => ticketsApi.stats(), staleTime: FRESH_MS, retry: false, enabled: hasCompany });
  const transportOn = useModuleStatus("transport", companyId);
  const transport = useQuery({
    queryKey: ["transport-dashboard", companyId, 6],
    queryFn: () => transportReportsApi.dashboard(6),
    staleTime: FRESH_MS,
    enabled: hasCompany && transportOn,
  });

  if (summary.isPending) return <p className="py-16 text-center text-sm text-slate-500">Se încarcă...</p>;
  if (summary.isError || !summary.data) return <ReadFailure error={null} fallback="Eroare la încărcare dashboard." onRetry={() => summary.refetch()} className="my-16" />;

  const s = summary.data;
  const f = dashboardFigures(s);
  const headingLower = info.heading.toLowerCase();
  const points = timeline.data;

  return (
    <div className="space-y-6">
      <header className="flex flex-wrap items-center justify-between gap-3">
        <h1 className="text-2xl font-semibold text-slate-900">{info.heading}</h1>
        <div className="flex flex-wrap gap-1" role="group" aria-label="Perioadă">
          {dashboardPeriods.map((p) => (
            <button
              key={p.key}
              type="button"
              aria-pressed={p.key === period}
              onClick={() => setPeriod(p.key)}
              className={`rounded-md px-2.5 py-1 text-sm ${p.key === period ? "bg-slate-900 text-white" : "border border-slate-300 bg-white text-slate-700 hover:bg-slate-50"}`}
            >
              {p.button}
            </button>
          ))}
        </div>
      </header>

      <nav aria-label="Acțiuni rapide" className="flex flex-wrap gap-2">
        {QUICK_ACTIONS.map(([label, href]) => (
          <Link key={href} href={href} className="rounded-md border border-slate-300 bg-white px-3 py-1.5 text-sm text-slate-700 hover:bg-slate-50">
            {label}
          </Link>
        ))}
      </nav>

      <div className="grid grid-cols-2 gap-3 xl:grid-cols-4">
        <Tile href="/plati" label="Încasări" value={formatRon(s.collections_total)} footer={headingLower} />
        <Tile href="/contabilitate" label="Profit" value={formatRon(f.profit)} footer={headingLower} />
        <Tile href="/cheltuieli" label="Cheltuieli" value={formatRon(f.expenses)} footer={headingLower} />
        <Tile href="/facturi?filtru=neplatite" label="De încasat" value={formatRon(s.invoices_unpaid_total)} footer={unpaidFooter(s.invoices_unpaid_count)} />
      </div>

      <TrendBlock summary={s} comparison={info.comparison} timeline={timeline} />

      <div className="grid gap-4 lg:grid-cols-2">
        <NeededActions summary={s} />
        <Notes agenda={agenda} />
      </div>

      <Overview summary={s} heading={info.heading} points={points} pipeline={pipeline} />

      {projects.data || tickets.data ? <ProjectsAndSupport projects={projects} tickets={tickets} /> : null}

      {transportOn ? <TransportBlock read={transport} /> : null}
    </div>
  );
}

function TrendBlock({ summary: s, comparison, timeline }: { summary: DashboardSummary; comparison: string; timeline: GatedRead & { data?: DashboardTimelinePoint[]; isPending: boolean } }) {
  const f = dashboardFigures(s);
  const figure = (label: string, value: string, badge: ReactNode, href?: string, note?: string) => {
    const body = (
      <>
        <div className="text-xs font-medium uppercase tracking-wide text-slate-500">{label}</div>
        <div className="mt-1 flex flex-wrap items-center gap-2">
          <span className="text-lg font-semibold text-slate-900">{value}</span>
          {badge}
        </div>
        {note ? <div className="text-xs text-slate-500">{note}</div> : null}
      </>
    );
    return href ? (
      <Link href={href} className="block min-w-0 hover:opacity-80">
        {body}
      </Link>
    ) : (
      <div className="min-w-0">{body}</div>
    );
  };
  return (
    <section className={card} aria-label="Tendințe">
      <div className="mb-4 grid grid-cols-2 gap-4">
        {figure("Venituri", formatRon(f.revenue), <DeltaBadge delta={f.revenueDelta} goodWhenUp />, "/facturi", comparison)}
        {figure("Profit", formatRon(f.profit), <DeltaBadge delta={f.profitDelta} goodWhenUp />, "/contabilitate", comparison)}
      </div>
      {gateReads([timeline], { loading: null }) ?? <RevenueTrendChart points={timeline.data} loading={timeline.isPending} />}
      <div className="mt-4 grid grid-cols-3 gap-4">
        {figure("Cheltuieli", formatRon(f.expenses), <DeltaBadge delta={f.expensesDelta} goodWhenUp={false} />)}
        {figure("De încasat", formatRon(s.invoices_unpaid_total), null)}
        {figure("Facturi emise", String(s.invoices_this_month_count), <DeltaBadge delta={f.invoicesDelta} goodWhenUp />)}
      </div>
    </section>
  );
}

function NeededActions({ summary }: { summary: DashboardSummary }) {
  const actions = neededActions(summary);
  return (
    <section className={card} aria-label="Acțiuni necesare">
      <SectionTitle>Acțiuni necesare</SectionTitle>
      {actions.length === 0 ? (
        <p className="text-sm text-slate-500">Totul este în regulă. Nicio acțiune urgentă.</p>
      ) : (
        <ul className="divide-y divide-slate-100">
          {actions.map((a) => (
            <li key={a.key}>
              <Link href={a.href} className="flex items-center justify-between gap-3 py-2 hover:bg-slate-50">
                <span className="min-w-0">
                  <span className="block text-sm font-medium text-slate-800">{a.label}</span>
                  <span className="block text-xs text-slate-500">{a.note}</span>
                </span>
                <span className="rounded-full bg-amber-100 px-2 py-0.5 text-xs font-semibold text-amber-800">{a.count}</span>
              </Link>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}

function Notes({ agenda }: { agenda: GatedRead & { data?: Awaited<ReturnType<typeof agendaApi.myCards>> } }) {
  const today = localToday();
  const shown = (agenda.data ?? []).slice(0, 6);
  return (
    <section className={card} aria-label="Notes">
      <SectionTitle right={<SeeAll href="/agenda" />}>Notes</SectionTitle>
      {gateReads([agenda], { loading: null }) ?? (shown.length === 0 ? (
        <p className="text-sm text-slate-500">Niciun task deschis. 🎉</p>
      ) : (
        <ul className="divide-y divide-slate-100">
          {shown.map((c) => (
            <li key={c.id}>
              <Link href={agendaCardHref(c.board_id)} className="flex items-center gap-2 py-2 text-sm hover:bg-slate-50">
                <span className={`h-2.5 w-2.5 shrink-0 rounded-full ${agendaPriorityDot[c.priority ?? ""] ?? agendaPriorityDot[""]}`} aria-hidden />
                <span className="min-w-0 flex-1 truncate text-slate-800">{c.title}</span>
                {c.is_pinned ? <Pin className="h-3.5 w-3.5 shrink-0 text-slate-400" aria-label="Fixat" /> : null}
                {c.due_date ? (
                  <span data-overdue={isOverdue(c.due_date, today) || undefined} className={`shrink-0 text-xs ${isOverdue(c.due_date, today) ? "font-medium text-red-600" : "text-slate-500"}`}>
                    {monthDay(c.due_date)}
                  </span>
                ) : null}
              </Link>
            </li>
          ))}
        </ul>
      ))}
    </section>
  );
}

function Overview({
  summary: s,
  heading,
  points,
  pipeline,
}: {
  summary: DashboardSummary;
  heading: string;
  points: DashboardTimelinePoint[] | undefined;
  pipeline: GatedRead & { data?: Awaited<ReturnType<typeof opportunitiesApi.pipelineSummary>> };
}) {
  const f = dashboardFigures(s);
  const trendFooter = `${heading} · tendință 12 luni`;
  const trend = (label: string, value: string, delta: number | null, goodWhenUp: boolean, values: number[], color: string, href: string) => (
    <Tile key={label} href={href} label={label} value={value} footer={trendFooter}>
      <div className="mt-1">
        <DeltaBadge delta={delta} goodWhenUp={goodWhenUp} />
      </div>
      <Sparkline values={values} color={color} />
    </Tile>
  );
  const state = (label: string, value: string, note: string, href: string) => (
    <Tile key={label} href={href} label={label} value={value} footer="stare curentă">
      <div className="text-xs text-slate-500">{note}</div>
    </Tile>
  );
  const bars = pipelineBars(pipeline.data ?? []);
  return (
    <section aria-label="Privirea ta de ansamblu" className="space-y-3">
      <h2 className="text-base font-semibold text-slate-900">
        Privirea ta de ansamblu <span className="font-normal text-slate-500">{`${heading.toLowerCase()} · stare curentă`}</span>
      </h2>
      <div className="grid grid-cols-2 gap-3 xl:grid-cols-4">
        {trend("Venituri", formatRon(f.revenue), f.revenueDelta, true, series(points, (p) => amount(p.revenue)), "#6366f1", "/facturi")}
        {trend("Profit", formatRon(f.profit), f.profitDelta, true, series(points, (p) => amount(p.profit)), "#10b981", "/contabilitate")}
        {trend("Cheltuieli", formatRon(f.expenses), f.expensesDelta, false, series(points, (p) => amount(p.expenses)), "#f43f5e", "/cheltuieli")}
        {trend("Facturi emise", String(s.invoices_this_month_count), f.invoicesDelta, true, series(points, (p) => p.invoice_count), "#6366f1", "/facturi")}
      </div>
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-3 xl:grid-cols-5">
        {state("Clienți activi", String(s.clients_active), `${s.clients_total} clienți în total`, "/clienti")}
        {state("Oferte deschise", String(s.offers_open_count), `${formatRon(s.offers_open_value)} potențial`, "/oferte")}
        {state("Oportunități", String(s.opportunities_open_count), `${formatRon(s.opportunities_open_value)} estimat`, "/oportunitati")}
        {state("Contracte active", String(s.contracts_active_count), "în derulare", "/contracte")}
        {state("e-Factura în procesare", String(s.efactura_pending_count), "așteaptă răspuns ANAF", "/e-factura")}
      </div>
      <div className={card} aria-label="Pipeline vânzări" role="region">
        <SectionTitle right={<SeeAll href="/oportunitati" />}>Pipeline vânzări</SectionTitle>
        {gateReads([pipeline], { loading: null }) ?? (bars.length === 0 ? (
          <p className="text-sm text-slate-500">Nicio oportunitate deschisă.</p>
        ) : (
          <ul className="space-y-2">
            {bars.map((b) => (
              <li key={b.stage}>
                <div className="flex justify-between gap-2 text-sm">
                  <span className="text-slate-700">{b.label}</span>
                  <span className="text-slate-500">{`${b.count} · ${formatRon(b.totalValue)}`}</span>
                </div>
                <div className="mt-1 h-2 rounded bg-slate-100">
                  <div className="h-2 rounded bg-indigo-500" style={{ width: `${b.widthPercent}%` }} />
                </div>
              </li>
            ))}
          </ul>
        ))}
      </div>
    </section>
  );
}

function CounterTile({ href, label, value, alarm = false }: { href: string; label: string; value: number | undefined; alarm?: boolean }) {
  const red = alarm && (value ?? 0) > 0;
  return (
    <Link href={href} className={`${card} block hover:border-indigo-300`}>
      <div className="text-xs font-medium uppercase tracking-wide text-slate-500">{label}</div>
      <div className={`mt-1 text-xl font-semibold ${red ? "text-red-600" : "text-slate-900"}`}>{value ?? "—"}</div>
      <div className="mt-1 flex items-center text-xs text-indigo-600">
        Mai multe
        <ChevronRight className="h-3 w-3" aria-hidden />
      </div>
    </Link>
  );
}

function ProjectsAndSupport({
  projects,
  tickets,
}: {
  projects: GatedRead & { data?: Awaited<ReturnType<typeof projectsApi.stats>> };
  tickets: GatedRead & { data?: Awaited<ReturnType<typeof ticketsApi.stats>> };
}) {
  // Shown once one set arrived: the other's failure stands in for its tiles, never a "—" as if it had none.
  const p = projects.data;
  const t = tickets.data;
  const wide = (failure: ReactNode) => (failure === null ? null : <div className="col-span-full">{failure}</div>);
  return (
    <section aria-label="Proiecte & Suport">
      <SectionTitle>Proiecte & Suport</SectionTitle>
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-3 xl:grid-cols-5">
        {wide(gateReads([projects], { loading: null })) ?? (
          <>
            <CounterTile href="/proiecte" label="Proiecte active" value={p?.active_projects} />
            <CounterTile href="/sarcini" label="Sarcinile mele" value={p?.my_open_tasks} />
            <CounterTile href="/sarcini" label="Sarcini întârziate" value={p?.overdue_tasks} alarm />
          </>
        )}
        {wide(gateReads([tickets], { loading: null })) ?? (
          <>
            <CounterTile href="/tichete" label="Tichete deschise" value={t?.open_tickets} />
            <CounterTile href="/tichete" label="SLA depășit" value={t?.sla_breached} alarm />
          </>
        )}
      </div>
    </section>
  );
}

const TONE_TEXT: Record<Tone, string> = { good: "text-emerald-600", warning: "text-amber-600", bad: "text-red-600", neutral: "text-slate-900" };

const STATUS_BAR: Record<string, string> = {
  draft: "bg-slate-300",
  planned: "bg-blue-500",
  dispatched: "bg-amber-500",
  in_transit: "bg-indigo-500",
  delivered: "bg-emerald-500",
  invoiced: "bg-teal-500",
  closed: "bg-slate-500",
  cancelled: "bg-red-500",
};

function TransportBlock({ read }: { read: GatedRead & { data?: TransportDashboardReport } }) {
  const r = read.data;
  const tile = (label: string, value: string, tone: Tone, note?: string) => (
    <div key={label} className={card}>
      <div className="text-xs font-medium uppercase tracking-wide text-slate-500">{label}</div>
      <div className={`mt-1 text-xl font-semibold ${TONE_TEXT[tone]}`}>{value}</div>
      {note ? <div className="mt-1 text-xs text-slate-500">{note}</div> : null}
    </div>
  );
  const pct = (v: number | null | undefined) => (v === null || v === undefined ? "—" : `${v}%`);
  return (
    <section aria-label="Transport">
      <SectionTitle right={<SeeAll href="/transport/dashboard" label="Dashboard complet" />}>Transport</SectionTitle>
      {gateReads([read], { loading: <p className="text-sm text-slate-500">Se încarcă...</p> }) ?? (!r ? null : (
        <div className="space-y-3">
          <div className="grid grid-cols-2 gap-3 xl:grid-cols-4">
            {tile("On-time delivery", pct(r.on_time_pct), onTimeTone(r.on_time_pct))}
            {tile("Utilizare flotă", pct(r.utilization_pct), "neutral", `${r.fleet_utilized}/${r.fleet_active} vehicule`)}
            {tile("Profit", `${r.profit} RON`, amount(r.profit) >= 0 ? "good" : "bad", r.margin_pct !== null && r.margin_pct !== undefined ? `marjă ${r.margin_pct}%` : undefined)}
            {tile("Cost / km", r.cost_per_km !== null && r.cost_per_km !== undefined ? `${r.cost_per_km} RON` : "—", "neutral")}
            {tile("Curse total", String(r.trips_total), "neutral", `${r.trips_in_progress} în desfășurare`)}
            {tile("Venit", `${r.revenue} RON`, "neutral", `cost ${r.cost} RON`)}
            {tile("Alerte necitite", String(r.alerts_unread), r.alerts_critical > 0 ? "bad" : "neutral", r.alerts_critical > 0 ? `${r.alerts_critical} critice` : undefined)}
            {tile("Documente expiră 30z", String(r.compliance_expiring_30d), r.compliance_expiring_30d > 0 ? "warning" : "neutral")}
          </div>
          <div className="grid gap-3 lg:grid-cols-2">
            <div className={card}>
              <SectionTitle>Curse după status</SectionTitle>
              {r.by_status.length === 0 ? (
                <p className="text-sm text-slate-500">Nicio cursă.</p>
              ) : (
                <ul className="space-y-2">
                  {r.by_status.map((b) => (
                    <li key={b.status}>
                      <div className="flex justify-between text-sm">
                        <span>{b.label}</span>
                        <span className="text-slate-500">{b.count}</span>
                      </div>
                      <div className="mt-1 h-2 rounded bg-slate-100">
                        <div className={`h-2 rounded ${ownEntry(STATUS_BAR, b.status) ?? "bg-slate-400"}`} style={{ width: `${statusSharePercent(b.count, r.trips_total)}%` }} />
                      </div>
                    </li>
                  ))}
                </ul>
              )}
            </div>
            <div className={card}>
              <SectionTitle>Top costuri vehicule</SectionTitle>
              {r.top_cost_vehicles.length === 0 ? (
                <p className="text-sm text-slate-500">Niciun cost.</p>
              ) : (
                <ul className="divide-y divide-slate-100 text-sm">
                  {r.top_cost_vehicles.map((v, i) => (
                    <li key={v.plate} className="flex justify-between py-1.5">
                      <span>
                        {i === 0 ? "🥇 " : ""}
                        {v.plate}
                      </span>
                      <span className="tabular-nums text-slate-700">{`${v.cost} RON`}</span>
                    </li>
                  ))}
                </ul>
              )}
            </div>
          </div>
        </div>
      ))}
    </section>
  );
}
