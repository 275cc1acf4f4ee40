"use client";

import { useRouter } from "next/navigation";
import { useQuery } from "@tanstack/react-query";
import { ReadFailure, gateReads, type GatedRead } from "@/components/ui/read-gate";
import { LayoutDashboard } from "lucide-react";
import { toast } from "sonner";
import { LoadingSpinner } from "@/components/layout/spinner";
import { downloadAuthenticatedFile, saveBlob } from "@/lib/api/downloads";
import { errorText } from "@/lib/api/error-text";
import { insightsApi, type InsightsOverview } from "@/lib/api/insights";
import { useAuthStore } from "@/lib/auth/store";
import {
  agingBars,
  chartColors,
  conversionDelta,
  exportFileName,
  formatInt,
  formatRonInt,
  offerStatusBars,
  overviewCsv,
  projectStatusSlices,
  salesNetDelta,
  stageBars,
  targetBar,
} from "@/lib/analytics/kit";
import { amount, monthDay } from "@/lib/dashboard/figures";
import { AiAdvicePanel } from "./AiAdvicePanel";
import { AnalyticsPageHeader, AnalyticsTabs, ChartCard, EmptyChartNote, KpiRow, KpiTile, NoCompanyNote, PeriodPresetBar, ReportTable, usePeriodPreset } from "./kit";
import { BarsChart, RingChart, SeriesChart } from "./lazy-charts";

const outline = "rounded-md border border-slate-300 bg-white px-3 py-1.5 text-sm text-slate-700 hover:bg-slate-50 disabled:opacity-50";

export function AnalyticsOverviewPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const { preset, from, to, applyPreset } = usePeriodPreset("6m");
  const overview = useQuery({
    queryKey: ["insights-overview", companyId, from, to],
    queryFn: () => insightsApi.overview(from, to),
    enabled: companyId !== null,
  });
  const cashflow = useQuery({ queryKey: ["insights-cashflow", companyId], queryFn: () => insightsApi.cashflow(8), enabled: companyId !== null });

  if (companyId === null) return <NoCompanyNote />;

  const exportCsv = () => {
    if (!overview.data) return;
    saveBlob(new Blob([overviewCsv(overview.data)], { type: "text/csv;charset=utf-8" }), exportFileName(from, to, "csv"));
  };
  const exportPdf = async () => {
    try {
      await downloadAuthenticatedFile(insightsApi.exportPdfPath(from, to), { download: true, filename: exportFileName(from, to, "pdf") });
    } catch (error) {
      toast.error(errorText(error, "Export eșuat."));
    }
  };

  const extra = (
    <>
      <button type="button" className={outline} onClick={exportCsv} disabled={!overview.data}>
        CSV
      </button>
      <button type="button" className={outline} onClick={exportPdf}>
        PDF
      </button>
    </>
  );

  return (
    <div className="space-y-5">
      <AnalyticsTabs />
      <AnalyticsPageHeader
        icon={<LayoutDashboard className="h-6 w-6" aria-hidden />}
        title="Prezentare generală"
        subtitle="Imaginea de ansamblu a afacerii — vânzări, oferte, oportunități, proiecte, creanțe și sugestii."
        right={<PeriodPresetBar preset={preset} onSelect={applyPreset} extra={extra} />}
      />
      {overview.isPending ? (
        <LoadingSpinner />
      ) : overview.isError ? (
        <ReadFailure error={overview.error} fallback="Nu am putut încărca analiza." onRetry={() => overview.refetch()} />
      ) : (
        <OverviewBody o={overview.data} from={from} to={to} cashflow={cashflow} />
      )}
    </div>
  );
}

function OverviewBody({
  o,
  from,
  to,
  cashflow: cashflowRead,
}: {
  o: InsightsOverview;
  from: string;
  to: string;
  cashflow: GatedRead & { data?: Awaited<ReturnType<typeof insightsApi.cashflow>> };
}) {
  const cashflow = cashflowRead.data;
  const router = useRouter();
  const target = amount(o.target?.target);
  const bar = targetBar(o.target?.progress ?? 0);
  const stages = stageBars(o.opportunities.by_stage ?? {});
  const offers = offerStatusBars(o.offers.by_status ?? {});
  const projects = projectStatusSlices(o.projects.by_status ?? {});
  return (
    <>
      <KpiRow>
        <KpiTile label="Vânzări (net)" value={formatRonInt(o.sales.net)} delta={salesNetDelta(o.sales.net, o.compare.sales_net)} deltaLabel="vs perioada anterioară" />
        <KpiTile label="De încasat" value={formatRonInt(o.sales.de_incasat)} accent="amber" />
        <KpiTile label="Pipeline ponderat" value={formatRonInt(o.opportunities.weighted_value)} sub={`${o.opportunities.open} oportunități deschise`} />
        <KpiTile
          label="Conversie oferte"
          value={`${o.offers.conversion_rate}%`}
          delta={conversionDelta(o.offers.conversion_rate, o.compare.offers_conversion)}
          deltaLabel="pp vs anterior"
          sub={`${o.offers.won}/${o.offers.total} oferte`}
          accent="indigo"
        />
      </KpiRow>

      {target > 0 ? (
        <section className="rounded-lg border border-slate-200 bg-white p-4" aria-label="Țintă lunară de venit">
          <div className="flex flex-wrap items-center justify-between gap-2 text-sm">
            <span className="font-semibold text-slate-900">Țintă lunară de venit</span>
            <span className="text-slate-600">{`${formatInt(o.target.current)} / ${formatInt(o.target.target)} RON · ${o.target.progress}%`}</span>
          </div>
          <div className="mt-2 h-2.5 rounded bg-slate-100">
            <div data-testid="target-fill" className={`h-2.5 rounded ${bar.reached ? "bg-emerald-500" : "bg-indigo-500"}`} style={{ width: `${bar.fillPercent}%` }} />
          </div>
        </section>
      ) : null}

      <div className="grid gap-4 lg:grid-cols-2">
        <ChartCard title="Evoluție vânzări (net)" subtitle="Ultimele luni">
          {o.sales.trend.length === 0 ? (
            <EmptyChartNote text="Nicio vânzare în perioadă." />
          ) : (
            <SeriesChart data={o.sales.trend} xKey="month" series={[{ key: "net", name: "Net", color: chartColors.indigo, kind: "area" }]} format={formatRonInt} />
          )}
        </ChartCard>
        <ChartCard title="Pipeline oportunități" subtitle={`Rată câștig ${o.opportunities.win_rate}% · ${formatInt(o.opportunities.pipeline_value)} RON deschis`}>
          {stages.length === 0 ? <EmptyChartNote text="Nicio oportunitate deschisă." /> : <BarsChart bars={stages} tooltip={(b) => String(b.value)} onSelect={() => router.push("/oportunitati")} />}
        </ChartCard>
        <ChartCard title="Oferte" subtitle={`${o.offers.total} oferte · ${formatInt(o.offers.value)} RON ofertat`}>
          {offers.length === 0 ? <EmptyChartNote text="Nicio ofertă în perioadă." /> : <BarsChart bars={offers} horizontal tooltip={(b) => String(b.value)} onSelect={() => router.push("/oferte")} />}
        </ChartCard>
        <ChartCard title="Proiecte" subtitle={`${o.projects.active} active · buget ${formatInt(o.projects.active_budget)} RON · ${o.projects.tasks_overdue} sarcini întârziate`}>
          {projects.length === 0 ? <EmptyChartNote text="Niciun proiect." /> : <RingChart slices={projects} tooltip={(s) => String(s.value)} onSelect={() => router.push("/proiecte")} />}
        </ChartCard>
        <ChartCard title="Creanțe (întârziere)" subtitle={`${formatInt(o.receivables.total)} RON de încasat`}>
          <BarsChart bars={agingBars(o.receivables.buckets)} tooltip={(b) => formatRonInt(b.value)} onSelect={() => router.push("/facturi?filtru=neplatite")} />
        </ChartCard>
        <ChartCard
          title="Prognoză cash-flow (8 săptămâni)"
          subtitle={cashflow ? `Sold curent ${formatInt(cashflow.opening_balance)} RON · minim proiectat ${formatInt(cashflow.min_projected)} RON` : "Încasări așteptate − plăți estimate"}
        >
          {gateReads([cashflowRead], { loading: <LoadingSpinner /> }) ?? (cashflow ? (
            <SeriesChart
              data={cashflow.rows.map((r) => ({ week: monthDay(r.week_start), inflow: r.inflow, outflow: r.outflow, balance: r.projected_balance }))}
              xKey="week"
              series={[
                { key: "inflow", name: "Încasări", color: chartColors.emerald, kind: "bar" },
                { key: "outflow", name: "Plăți", color: chartColors.red, kind: "bar" },
                { key: "balance", name: "Sold proiectat", color: chartColors.indigo, kind: "line" },
              ]}
              format={formatRonInt}
            />
          ) : null)}
        </ChartCard>
      </div>

      {o.by_agent.length > 0 ? (
        <ChartCard title="Vânzări pe agent" subtitle="Cine performează în perioada selectată">
          <ReportTable head={["Agent", "Facturi", "Facturat"]} rows={o.by_agent.map((a) => [a.agent || "—", a.nr, formatRonInt(a.gross)])} empty="" />
        </ChartCard>
      ) : null}

      <AiAdvicePanel key={`${from}|${to}`} from={from} to={to} aiAvailable={o.ai_available} suggestions={o.suggestions ?? []} />
    </>
  );
}
