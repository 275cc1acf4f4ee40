"use client";

import { Users } from "lucide-react";
import { insightsApi } from "@/lib/api/insights";
import { formatInt, formatRonInt, lastInvoiceAge, newVsReturningSlices, rfmColor } from "@/lib/analytics/kit";
import { amount } from "@/lib/dashboard/figures";
import { ChartCard, EmptyChartNote, KpiRow, KpiTile, ReportTable } from "./kit";
import { BarsChart, RingChart } from "./lazy-charts";
import { ReportPage } from "./report-page";

export function CustomerAnalyticsPage() {
  return (
    <ReportPage
      report="customers"
      icon={<Users className="h-6 w-6" aria-hidden />}
      title="Clienți"
      subtitle="Segmentare RFM (recență/frecvență/valoare), top clienți și risc de churn."
      load={insightsApi.customers}
    >
      {(r) => {
        const nvr = r.new_vs_returning;
        const ring = newVsReturningSlices(nvr);
        const segments = new Map(r.rfm.map((s) => [s.segment, s]));
        return (
          <>
            <KpiRow>
              <KpiTile label="Clienți activi" value={formatInt(r.total_clients)} accent="indigo" />
              <KpiTile label="Clienți noi" value={formatInt(nvr.new)} sub={formatRonInt(nvr.new_value)} accent="emerald" />
              <KpiTile label="Clienți recurenți" value={formatInt(nvr.returning)} sub={formatRonInt(nvr.returning_value)} />
              <KpiTile label="Inactivi (>90 zile)" value={formatInt(r.inactive.length)} accent="amber" />
            </KpiRow>
            <div className="grid gap-4 lg:grid-cols-2">
              <ChartCard title="Segmentare RFM" subtitle="Câți clienți în fiecare segment de comportament">
                {r.rfm.length === 0 ? (
                  <EmptyChartNote text="Fără clienți în perioadă." />
                ) : (
                  <BarsChart
                    bars={r.rfm.map((s, i) => ({ key: s.segment, label: s.segment, value: s.count, color: rfmColor(s.segment, i) }))}
                    tooltip={(b) => `${b.value} clienți · ${formatInt(segments.get(b.key)?.value)} RON`}
                  />
                )}
              </ChartCard>
              <ChartCard title="Noi vs. recurenți" subtitle="Structura clienților care au cumpărat în perioadă">
                {ring.length === 0 ? <EmptyChartNote text="Fără date." /> : <RingChart slices={ring} tooltip={(s) => `${s.value} clienți`} />}
              </ChartCard>
            </div>
            <div className="grid gap-4 lg:grid-cols-2">
              <ChartCard title="Top clienți" subtitle="După valoare facturată în perioadă">
                <ReportTable head={["Client", "Facturi", "Valoare"]} rows={r.top.map((c) => [c.client, c.nr, formatRonInt(c.value)])} empty="Fără facturi în perioadă." />
              </ChartCard>
              <ChartCard title="Clienți inactivi (risc de churn)" subtitle="Fără factură de peste 90 de zile">
                <ReportTable
                  head={["Client", "Ultima factură", "Valoare"]}
                  rows={r.inactive.map((c) => [c.client, lastInvoiceAge(c.last), formatRonInt(amount(c.value))])}
                  empty="Niciun client inactiv. 🎉"
                />
              </ChartCard>
            </div>
          </>
        );
      }}
    </ReportPage>
  );
}
