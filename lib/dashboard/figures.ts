import type { DashboardSummary } from "@/lib/api/dashboard";

export type DashboardPeriod = "today" | "yesterday" | "week" | "month" | "quarter" | "semester" | "year" | "last_year";

export interface DashboardPeriodInfo {
  key: DashboardPeriod;
  button: string;
  heading: string;
  comparison: string;
}

export const dashboardPeriods: readonly DashboardPeriodInfo[] = [
  { key: "today", button: "Azi", heading: "Astăzi", comparison: "vs ieri" },
  { key: "yesterday", button: "Ieri", heading: "Ieri", comparison: "vs alaltăieri" },
  { key: "week", button: "Săptămâna", heading: "Săptămâna aceasta", comparison: "vs săptămâna trecută" },
  { key: "month", button: "Luna", heading: "Luna aceasta", comparison: "vs perioada anterioară" },
  { key: "quarter", button: "Trimestrul", heading: "Trimestrul curent", comparison: "vs trimestrul anterior" },
  { key: "semester", button: "Semestrul", heading: "Semestrul curent", comparison: "vs semestrul anterior" },
  { key: "year", button: "Anul", heading: "Anul acesta", comparison: "vs perioada anterioară" },
  { key: "last_year", button: "Anul trecut", heading: "Anul trecut", comparison: "vs anul anterior" },
];

export const DEFAULT_DASHBOARD_PERIOD: DashboardPeriod = "today";

export function periodInfo(key: DashboardPeriod): DashboardPeriodInfo {
  return dashboardPeriods.find((p) => p.key === key) ?? dashboardPeriods[0];
}

/** Decimal texts of the service as numbers; anything unreadable counts as zero. */
export function amount(value: string | number | null | undefined): number {
  const n = typeof value === "number" ? value : Number(value ?? "");
  return Number.isFinite(n) ? n : 0;
}

/**
 * Change in percent against the previous figure. A previous zero has no base:
 * no change when the current figure is zero too, otherwise none ("nou").
 */
export function deltaPercent(current: number, previous: number): number | null {
  if (previous === 0) return current === 0 ? 0 : null;
  return ((current - previous) / Math.abs(previous)) * 100;
}

export interface DashboardFigures {
  revenue: number;
  expenses: number;
  profit: number;
  revenueDelta: number | null;
  expensesDelta: number | null;
  profitDelta: number | null;
  invoicesDelta: number | null;
}

export function dashboardFigures(s: DashboardSummary): DashboardFigures {
  const revenue = amount(s.invoices_this_month_total);
  const expenses = amount(s.expenses_this_month_total);
  const prevRevenue = amount(s.invoices_prev_total);
  const prevExpenses = amount(s.expenses_prev_total);
  return {
    revenue,
    expenses,
    profit: revenue - expenses,
    revenueDelta: deltaPercent(revenue, prevRevenue),
    expensesDelta: deltaPercent(expenses, prevExpenses),
    // Profit is compared with the previous period's own profit.
    profitDelta: deltaPercent(revenue - expenses, prevRevenue - prevExpenses),
    invoicesDelta: deltaPercent(s.invoices_this_month_count, s.invoices_prev_count),
  };
}

export type DeltaTone = "good" | "bad" | "flat";

export interface DeltaBadgeView {
  text: string;
  tone: DeltaTone | "new";
  arrow: "up" | "down" | "flat" | null;
}

/** What a change badge shows: "nou", a grey "0%" for under half a percent, else a signed whole percent. */
export function deltaBadgeView(delta: number | null, goodWhenUp: boolean): DeltaBadgeView {
  if (delta === null) return { text: "nou", tone: "new", arrow: null };
  if (Math.abs(delta) < 0.5) return { text: "0%", tone: "flat", arrow: "flat" };
  const up = delta > 0;
  const text = `${up ? "+" : "-"}${Math.round(Math.abs(delta))}%`;
  return { text, tone: up === goodWhenUp ? "good" : "bad", arrow: up ? "up" : "down" };
}

const ronFormat = new Intl.NumberFormat("ro-RO", { maximumFractionDigits: 0, minimumFractionDigits: 0 });

export function formatRon(value: number | string | null | undefined): string {
  return `${ronFormat.format(amount(value))} RON`;
}

const compactFormat = new Intl.NumberFormat("ro-RO", { notation: "compact", maximumFractionDigits: 1 });

/** Chart axes: ro-RO compact notation, at most one decimal. */
export function formatCompact(value: number): string {
  return compactFormat.format(value);
}

export function unpaidFooter(count: number): string {
  return count === 1 ? "1 factură neîncasată" : `${count} facturi neîncasate`;
}

export interface NeededAction {
  key: string;
  label: string;
  count: number;
  note: string;
  href: string;
}

/** The entries of "Acțiuni necesare" that have something to do, in their fixed order. */
export function neededActions(s: DashboardSummary): NeededAction[] {
  const all: NeededAction[] = [
    { key: "unpaid", label: "Facturi neîncasate", count: s.invoices_unpaid_count, note: `${formatRon(s.invoices_unpaid_total)} de încasat`, href: "/facturi?filtru=neplatite" },
    { key: "efactura", label: "e-Factura în procesare", count: s.efactura_pending_count, note: "așteaptă răspuns ANAF", href: "/e-factura" },
    { key: "supplier", label: "Facturi furnizori de aprobat", count: s.supplier_invoices_review_count, note: "necesită verificare", href: "/facturi-furnizori" },
    { key: "stock", label: "Produse sub stoc minim", count: s.products_below_stock_min_count, note: "verifică gestiunea", href: "/produse-servicii" },
  ];
  return all.filter((a) => a.count > 0);
}

export interface PipelineBar {
  stage: string;
  label: string;
  count: number;
  totalValue: string;
  /** Share of the full width, 0–100. */
  widthPercent: number;
}

const CLOSED_STAGES = new Set(["won", "lost"]);

/** Open stages only; bars are measured against the largest count (at least 1). */
export function pipelineBars(stages: { stage: string; label: string; count: number; total_value: string }[]): PipelineBar[] {
  const open = stages.filter((s) => !CLOSED_STAGES.has(s.stage));
  const largest = Math.max(1, ...open.map((s) => s.count));
  return open.map((s) => ({ stage: s.stage, label: s.label, count: s.count, totalValue: s.total_value, widthPercent: (s.count / largest) * 100 }));
}

export type Tone = "good" | "warning" | "bad" | "neutral";

/** On-time delivery: 90 and over good, 70 and over a warning, below bad; unknown is neutral. */
export function onTimeTone(pct: number | null | undefined): Tone {
  if (pct === null || pct === undefined) return "neutral";
  if (pct >= 90) return "good";
  if (pct >= 70) return "warning";
  return "bad";
}

/** A trip-status bar's length: the count over all trips as a whole percent, 0 without trips. */
export function statusSharePercent(count: number, total: number): number {
  return total > 0 ? Math.round((count / total) * 100) : 0;
}

/** Due before today's local date. */
export function isOverdue(dueDate: string | null | undefined, today: string): boolean {
  return !!dueDate && dueDate < today;
}

/** "MM-DD" of an ISO date. */
export function monthDay(date: string): string {
  return date.slice(5, 10);
}

export const agendaPriorityDot: Record<string, string> = {
  "": "bg-slate-300",
  low: "bg-sky-400",
  medium: "bg-amber-400",
  high: "bg-orange-500",
  urgent: "bg-red-500",
};

export function agendaCardHref(boardId: number | null | undefined): string {
  return boardId !== null && boardId !== undefined ? `/agenda/${boardId}` : "/agenda";
}
