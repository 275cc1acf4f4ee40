"use client";

import { PiggyBank } from "lucide-react";
import { insightsApi } from "@/lib/api/insights";
import { chartColors, expenseCategoryLabel, formatInt, formatRonInt, marginTone, paletteColor } from "@/lib/analytics/kit";
import { amount } from "@/lib/dashboard/figures";
import { ChartCard, EmptyChartNote, KpiRow, KpiTile, ReportTable } from "./kit";
import { BarsChart, RingChart } from "./lazy-charts";
import { ReportPage } from "./report-page";

const MARGIN_TEXT = { emerald: "text-emerald-600", amber: "text-amber-600", red: "text-red-600" } as const;

function Margin({ value }: { value: number }) {
  return <span className={MARGIN_TEXT[marginTone(value)]}>{`${value}%`}</span>;
}

export function ProfitabilityAnalyticsPage() {
  return (
    <ReportPage
      report="profitability"
      icon={<PiggyBank className="h-6 w-6" aria-hidden />}
      title="Profitabilitate"
      subtitle="Marjă din venit − cost de achiziție, venit vs. cheltuieli, profit pe produs și client."
      load={insightsApi.profitability}
    >
      {(r) => (
        <>
          <KpiRow>
            <KpiTile label="Venit (net)" value={formatRonInt(r.revenue)} accent="indigo" />
            <KpiTile label="Profit brut" value={formatRonInt(r.gross_profit)} sub={`marjă ${r.margin_pct}%`} accent="emerald" />
            <KpiTile label="Cheltuieli operaționale" value={formatRonInt(r.expenses)} accent="amber" />
            <KpiTile label="Profit operațional" value={formatRonInt(r.operating_profit)} accent={amount(r.operating_profit) >= 0 ? "emerald" : "red"} />
          </KpiRow>
          <div className="grid gap-4 lg:grid-cols-2">
            <ChartCard
              title="De la venit la profit operațional"
              subtitle={`Costul acoperă doar produsele cu preț de achiziție (${formatInt(r.revenue_with_cost)} din ${formatInt(r.revenue)} RON venit)`}
            >
              <BarsChart
                bars={[
                  { key: "revenue", label: "Venit", value: amount(r.revenue), color: chartColors.indigo },
                  { key: "cogs", label: "Cost marfă", value: amount(r.cogs), color: chartColors.orange },
                  { key: "gross", label: "Profit brut", value: amount(r.gross_profit), color: chartColors.emerald },
                  { key: "expenses", label: "Cheltuieli", value: amount(r.expenses), color: chartColors.red },
                  { key: "operating", label: "Profit oper.", value: amount(r.operating_profit), color: chartColors.violet },
                ]}
                tooltip={(b) => formatRonInt(b.value)}
              />
            </ChartCard>
            <ChartCard title="Cheltuieli pe categorie" subtitle="Structura cheltuielilor operaționale">
              {r.expense_by_category.length === 0 ? (
                <EmptyChartNote text="Nicio cheltuială în perioadă." />
              ) : (
                <RingChart
                  slices={r.expense_by_category.map((c, i) => ({ key: c.category, label: expenseCategoryLabel(c.category), value: amount(c.value), color: paletteColor(i) }))}
                  tooltip={(s) => formatRonInt(s.value)}
                />
              )}
            </ChartCard>
          </div>
          <div className="grid gap-4 lg:grid-cols-2">
            <ChartCard title="Profit pe produs" subtitle="Venit − cost, cu marjă (top 20)">
              <ReportTable
                head={["Produs", "Venit", "Profit", "Marjă"]}
                rows={r.by_product.map((p) => [p.name, formatRonInt(p.revenue), formatRonInt(p.profit), <Margin key="m" value={p.margin} />])}
                empty="Fără produse cu cost în perioadă."
              />
            </ChartCard>
            <ChartCard title="Marjă pe client" subtitle="Venit − cost, cu marjă (top 10)">
              <ReportTable
                head={["Client", "Venit", "Profit", "Marjă"]}
                rows={r.by_client.map((c) => [c.client, formatRonInt(c.revenue), formatRonInt(c.profit), <Margin key="m" value={c.margin} />])}
                empty="Fără date cu cost în perioadă."
              />
            </ChartCard>
          </div>
        </>
      )}
    </ReportPage>
  );
}
