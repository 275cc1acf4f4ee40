"use client";

import { Wallet } from "lucide-react";
import { insightsApi } from "@/lib/api/insights";
import { agingBars, chartColors, countTone, dsoTone, formatRonInt } from "@/lib/analytics/kit";
import { amount } from "@/lib/dashboard/figures";
import { ChartCard, EmptyChartNote, KpiRow, KpiTile, ReportTable } from "./kit";
import { BarsChart, SeriesChart } from "./lazy-charts";
import { ReportPage } from "./report-page";

export function CollectionsAnalyticsPage() {
  return (
    <ReportPage
      report="collections"
      icon={<Wallet className="h-6 w-6" aria-hidden />}
      title="Încasări"
      subtitle="Durata medie de încasare (DSO), aging pe intervale și rău-platnici."
      load={insightsApi.collections}
    >
      {(r) => {
        const over90 = amount(r.aging.b90p);
        return (
          <>
            <KpiRow>
              <KpiTile label="DSO (zile medii de încasare)" value={`${r.dso} zile`} accent={dsoTone(r.dso)} />
              <KpiTile label="Total de încasat" value={formatRonInt(r.aging_total)} accent="amber" />
              <KpiTile label="Restanțe >90 zile" value={formatRonInt(over90)} accent={countTone(over90, "red")} />
            </KpiRow>
            <div className="grid gap-4 lg:grid-cols-2">
              <ChartCard title="Creanțe pe vechime (aging)" subtitle="Soldul de încasat, pe intervale de întârziere">
                {amount(r.aging_total) === 0 ? <EmptyChartNote text="Nimic de încasat. 🎉" /> : <BarsChart bars={agingBars(r.aging)} tooltip={(b) => formatRonInt(b.value)} />}
              </ChartCard>
              <ChartCard title="Facturat vs. încasat" subtitle="Pe lună, în perioada selectată">
                {r.monthly.length === 0 ? (
                  <EmptyChartNote text="Fără facturi în perioadă." />
                ) : (
                  <SeriesChart
                    data={r.monthly}
                    xKey="month"
                    series={[
                      { key: "facturat", name: "Facturat", color: chartColors.slate, kind: "bar" },
                      { key: "incasat", name: "Încasat", color: chartColors.emerald, kind: "line" },
                    ]}
                    format={formatRonInt}
                  />
                )}
              </ChartCard>
            </div>
            <ChartCard title="Top rău-platnici" subtitle="Facturi neîncasate, cu întârzierea celei mai vechi">
              <ReportTable
                head={["Client", "Întârziere", "De încasat"]}
                rows={r.top_debtors.map((d) => [
                  d.client,
                  d.overdue_days > 0 ? <span key="d" className="text-red-600">{`${d.overdue_days} zile`}</span> : <span key="d" className="text-slate-400">în termen</span>,
                  formatRonInt(d.outstanding),
                ])}
                empty="Niciun sold restant. 🎉"
              />
            </ChartCard>
          </>
        );
      }}
    </ReportPage>
  );
}
