"use client";

import { useState } from "react";
import { SeriesChart } from "@/components/analytics/lazy-charts";
import type { DashboardTimelinePoint } from "@/lib/api/dashboard";
import { formatRon } from "@/lib/dashboard/figures";

const SERIES = [
  { key: "revenue", name: "Venituri", color: "#6366f1", kind: "area" },
  { key: "expenses", name: "Cheltuieli", color: "#f43f5e", kind: "line" },
  { key: "profit", name: "Profit", color: "#10b981", kind: "line" },
] as const;

export function RevenueTrendChart({ points, loading }: { points: DashboardTimelinePoint[] | undefined; loading: boolean }) {
  const [hidden, setHidden] = useState<string[]>([]);
  if (loading) return <p className="py-10 text-center text-sm text-slate-500">Se încarcă graficul...</p>;
  if (!points || points.length === 0) return <p className="py-10 text-center text-sm text-slate-500">Nu există date pentru afișare.</p>;
  const toggle = (key: string) => setHidden((h) => (h.includes(key) ? h.filter((k) => k !== key) : [...h, key]));
  return (
    <div>
      <div className="mb-2 flex flex-wrap gap-2">
        {SERIES.map((s) => (
          <button
            key={s.key}
            type="button"
            aria-pressed={!hidden.includes(s.key)}
            onClick={() => toggle(s.key)}
            className={`flex items-center gap-1.5 rounded-full border px-2.5 py-1 text-xs ${hidden.includes(s.key) ? "border-slate-200 text-slate-400 line-through" : "border-slate-300 text-slate-700"}`}
          >
            <span className="inline-block h-2.5 w-2.5 rounded-full" style={{ background: s.color }} aria-hidden />
            {s.name}
          </button>
        ))}
      </div>
      <SeriesChart data={points as unknown as Record<string, string | number>[]} xKey="label" series={[...SERIES]} hidden={hidden} format={formatRon} height={260} />
    </div>
  );
}
