"use client";

import { TrendingUp } from "lucide-react";
import { insightsApi } from "@/lib/api/insights";
import { chartColors, formatInt, formatRonInt, paletteColor } from "@/lib/analytics/kit";
import { amount } from "@/lib/dashboard/figures";
import { ChartCard, EmptyChartNote, KpiRow, KpiTile, ReportTable } from "./kit";
import { BarsChart, SeriesChart } from "./lazy-charts";
import { ReportPage } from "./report-page";

export function SalesAnalyticsPage() {
  return (
    <ReportPage
      report="sales-detail"
      icon={<TrendingUp className="h-6 w-6" aria-hidden />}
      title="Vânzări"
      subtitle="Top produse, mix pe categorii, evoluție lunară și comparație an-la-an."
      load={insightsApi.salesDetail}
    >
      {(r) => {
        const year = r.yoy_year;
        return (
          <>
            <KpiRow>
              <KpiTile label="Vânzări (net)" value={formatRonInt(r.total_net)} accent="indigo" />
              <KpiTile label="Număr facturi" value={formatInt(r.total_nr)} />
              <KpiTile label="Valoare medie factură" value={formatRonInt(r.avg_invoice)} />
            </KpiRow>
            <div className="grid gap-4 lg:grid-cols-2">
              <ChartCard title="Evoluție vânzări (net)" subtitle="Pe lună, în perioada selectată">
                {r.monthly.length === 0 ? (
                  <EmptyChartNote text="Nicio vânzare în perioadă." />
                ) : (
                  <SeriesChart data={r.monthly} xKey="month" series={[{ key: "value", name: "Net", color: chartColors.indigo, kind: "area" }]} format={formatRonInt} />
                )}
              </ChartCard>
              <ChartCard title="Vânzări pe categorie" subtitle="Contribuția fiecărei categorii la net">
                {r.by_category.length === 0 ? (
                  <EmptyChartNote text="Fără date pe categorii." />
                ) : (
                  <BarsChart horizontal bars={r.by_category.map((c, i) => ({ key: c.category, label: c.category, value: amount(c.value), color: paletteColor(i) }))} tooltip={(b) => formatRonInt(b.value)} />
                )}
              </ChartCard>
              <ChartCard title={`Comparație an-la-an (${year} vs ${year - 1})`} subtitle="Vânzări nete pe lună" className="lg:col-span-2">
                <SeriesChart
                  data={r.yoy}
                  xKey="month"
                  series={[
                    { key: "previous", name: String(year - 1), color: chartColors.slate, kind: "bar" },
                    { key: "current", name: String(year), color: chartColors.indigo, kind: "bar" },
                  ]}
                  format={formatRonInt}
                />
              </ChartCard>
            </div>
            <ChartCard title="Top produse & servicii" subtitle="După valoare netă vândută">
              <ReportTable
                head={["Produs / serviciu", "Cantitate", "Facturi", "Valoare"]}
                rows={r.top_products.map((p) => [p.name, formatInt(p.qty), p.nr, formatRonInt(p.value)])}
                empty="Nicio linie de factură în perioadă."
              />
            </ChartCard>
          </>
        );
      }}
    </ReportPage>
  );
}
