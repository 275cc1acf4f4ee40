"use client";

import { Boxes } from "lucide-react";
import { insightsApi } from "@/lib/api/insights";
import { abcColor, abcIsEmpty, countTone, formatInt, formatRonInt, paletteColor } from "@/lib/analytics/kit";
import { amount } from "@/lib/dashboard/figures";
import { ChartCard, EmptyChartNote, KpiRow, KpiTile, ReportTable } from "./kit";
import { BarsChart } from "./lazy-charts";
import { ReportPage } from "./report-page";

export function InventoryAnalyticsPage() {
  return (
    <ReportPage
      report="inventory"
      periodless
      icon={<Boxes className="h-6 w-6" aria-hidden />}
      title="Stocuri"
      subtitle="Valoare pe gestiune, analiză ABC, stoc sub minim și mărfuri fără mișcare."
      load={() => insightsApi.inventory()}
    >
      {(r) => {
        const warehouses = new Map(r.by_warehouse.map((w) => [w.warehouse, w]));
        const classes = new Map(r.abc.map((c) => [c.class, c]));
        return (
          <>
            <KpiRow>
              <KpiTile label="Valoare stoc totală" value={formatRonInt(r.stock_value_total)} accent="indigo" />
              <KpiTile label="Gestiuni" value={formatInt(r.by_warehouse.length)} />
              <KpiTile label="Produse sub minim" value={formatInt(r.below_min.length)} accent={countTone(r.below_min.length, "amber")} />
              <KpiTile label="Fără mișcare (>90 zile)" value={formatInt(r.slow_moving.length)} accent={countTone(r.slow_moving.length, "red")} />
            </KpiRow>
            <div className="grid gap-4 lg:grid-cols-2">
              <ChartCard title="Valoare stoc pe gestiune" subtitle="La preț mediu de achiziție">
                {r.by_warehouse.length === 0 ? (
                  <EmptyChartNote text="Fără stoc înregistrat." />
                ) : (
                  <BarsChart
                    horizontal
                    bars={r.by_warehouse.map((w, i) => ({ key: w.warehouse, label: w.warehouse, value: amount(w.value), color: paletteColor(i) }))}
                    tooltip={(b) => `${formatInt(b.value)} RON · ${warehouses.get(b.key)?.skus ?? 0} produse`}
                  />
                )}
              </ChartCard>
              <ChartCard title="Analiză ABC" subtitle="Clasificare după contribuția la vânzări (ultimele 12 luni)">
                {abcIsEmpty(r.abc) ? (
                  <EmptyChartNote text="Fără vânzări în ultimele 12 luni." />
                ) : (
                  <BarsChart
                    bars={r.abc.map((c) => ({ key: c.class, label: c.class, value: c.count, color: abcColor(c.class) }))}
                    tooltipTitle={(b) => `Clasa ${b.key}`}
                    tooltip={(b) => `${formatInt(classes.get(b.key)?.value)} RON · ${b.value} produse`}
                  />
                )}
              </ChartCard>
            </div>
            <div className="grid gap-4 lg:grid-cols-2">
              <ChartCard title="Stoc sub minim" subtitle="Produse care necesită reaprovizionare">
                <ReportTable head={["Produs", "Stoc", "Minim"]} rows={r.below_min.map((p) => [p.name, formatInt(p.qty), formatInt(p.stock_min)])} empty="Toate produsele sunt peste stocul minim. 🎉" />
              </ChartCard>
              <ChartCard title="Slow-moving / stoc mort" subtitle="Cu stoc, dar fără ieșire în ultimele 90 de zile">
                <ReportTable head={["Produs", "Stoc", "Valoare"]} rows={r.slow_moving.map((p) => [p.name, formatInt(p.qty), formatRonInt(p.value)])} empty="Niciun stoc blocat. 🎉" />
              </ChartCard>
            </div>
          </>
        );
      }}
    </ReportPage>
  );
}
