"use client";

// The chart library is loaded only through lazy-charts.tsx, after a page's figures arrive,
// so it never weighs on a page's first load.
import { Area, Bar, BarChart, CartesianGrid, Cell, ComposedChart, Line, Pie, PieChart, ResponsiveContainer, Tooltip, XAxis, YAxis } from "recharts";
import type { LabelledBar } from "@/lib/analytics/kit";
import { formatCompact } from "@/lib/dashboard/figures";

export interface SeriesSpec {
  key: string;
  name: string;
  color: string;
  kind: "area" | "line" | "bar";
}

export interface SeriesChartProps {
  data: Record<string, string | number>[];
  xKey: string;
  series: SeriesSpec[];
  format: (value: number) => string;
  height?: number;
  /** Series keys not drawn (legend toggles). */
  hidden?: string[];
}

const num = (v: unknown) => (typeof v === "number" ? v : Number(v ?? 0) || 0);

/** Areas, lines and bars over one axis of labels. */
export function SeriesChart({ data, xKey, series, format, height = 260, hidden = [] }: SeriesChartProps) {
  const rows = data.map((row) => {
    const out: Record<string, string | number> = { [xKey]: row[xKey] };
    for (const s of series) out[s.key] = num(row[s.key]);
    return out;
  });
  return (
    <ResponsiveContainer width="100%" height={height}>
      <ComposedChart data={rows} margin={{ top: 8, right: 8, bottom: 0, left: 0 }}>
        <CartesianGrid strokeDasharray="3 3" stroke="#e2e8f0" vertical={false} />
        <XAxis dataKey={xKey} tick={{ fontSize: 12 }} />
        <YAxis tickFormatter={(v: number) => formatCompact(v)} tick={{ fontSize: 12 }} width={56} />
        <Tooltip formatter={(value, name) => [format(num(value)), name]} />
        {series
          .filter((s) => !hidden.includes(s.key))
          .map((s) =>
            s.kind === "area" ? (
              <Area key={s.key} type="monotone" dataKey={s.key} name={s.name} stroke={s.color} fill={s.color} fillOpacity={0.15} isAnimationActive={false} />
            ) : s.kind === "line" ? (
              <Line key={s.key} type="monotone" dataKey={s.key} name={s.name} stroke={s.color} strokeWidth={2} dot={false} isAnimationActive={false} />
            ) : (
              <Bar key={s.key} dataKey={s.key} name={s.name} fill={s.color} radius={[3, 3, 0, 0]} isAnimationActive={false} />
            ),
          )}
      </ComposedChart>
    </ResponsiveContainer>
  );
}

export interface BarsChartProps {
  bars: LabelledBar[];
  /** Bars lying down, labels on the left. */
  horizontal?: boolean;
  height?: number;
  tooltip: (bar: LabelledBar) => string;
  /** The tooltip's heading; the bar's label when not given. */
  tooltipTitle?: (bar: LabelledBar) => string;
  onSelect?: () => void;
}

function BarTooltip({ active, payload, text, title }: { active?: boolean; payload?: { payload: LabelledBar }[]; text: (bar: LabelledBar) => string; title?: (bar: LabelledBar) => string }) {
  if (!active || !payload?.length) return null;
  const bar = payload[0].payload;
  return (
    <div className="rounded-md border border-slate-200 bg-white px-3 py-2 text-xs shadow">
      <div className="font-medium text-slate-800">{title ? title(bar) : bar.label}</div>
      <div className="text-slate-600">{text(bar)}</div>
    </div>
  );
}

/** One bar per labelled value, each in its own colour. */
export function BarsChart({ bars, horizontal = false, height = 240, tooltip, tooltipTitle, onSelect }: BarsChartProps) {
  const chartHeight = horizontal ? Math.max(height, bars.length * 32 + 24) : height;
  return (
    <ResponsiveContainer width="100%" height={chartHeight}>
      <BarChart data={bars} layout={horizontal ? "vertical" : "horizontal"} margin={{ top: 8, right: 16, bottom: 0, left: 0 }}>
        <CartesianGrid strokeDasharray="3 3" stroke="#e2e8f0" horizontal={!horizontal} vertical={horizontal} />
        {horizontal ? (
          <>
            <XAxis type="number" tickFormatter={(v: number) => formatCompact(v)} tick={{ fontSize: 12 }} />
            <YAxis type="category" dataKey="label" width={120} tick={{ fontSize: 12 }} />
          </>
        ) : (
          <>
            <XAxis dataKey="label" tick={{ fontSize: 12 }} />
            <YAxis tickFormatter={(v: number) => formatCompact(v)} tick={{ fontSize: 12 }} width={56} />
          </>
        )}
        <Tooltip content={<BarTooltip text={tooltip} title={tooltipTitle} />} cursor={{ fill: "#f1f5f9" }} />
        <Bar dataKey="value" radius={horizontal ? [0, 3, 3, 0] : [3, 3, 0, 0]} isAnimationActive={false} onClick={onSelect} cursor={onSelect ? "pointer" : undefined}>
          {bars.map((b) => (
            <Cell key={b.key} fill={b.color} />
          ))}
        </Bar>
      </BarChart>
    </ResponsiveContainer>
  );
}

export interface RingChartProps {
  slices: LabelledBar[];
  tooltip: (slice: LabelledBar) => string;
  height?: number;
  onSelect?: () => void;
}

/** A ring of parts with a legend under it. */
export function RingChart({ slices, tooltip, height = 240, onSelect }: RingChartProps) {
  return (
    <div>
      <ResponsiveContainer width="100%" height={height}>
        <PieChart>
          <Tooltip content={<BarTooltip text={tooltip} />} />
          <Pie data={slices} dataKey="value" nameKey="label" innerRadius="55%" outerRadius="85%" isAnimationActive={false} onClick={onSelect} cursor={onSelect ? "pointer" : undefined}>
            {slices.map((s) => (
              <Cell key={s.key} fill={s.color} />
            ))}
          </Pie>
        </PieChart>
      </ResponsiveContainer>
      <ul className="mt-2 flex flex-wrap justify-center gap-x-4 gap-y-1 text-xs text-slate-600">
        {slices.map((s) => (
          <li key={s.key} className="flex items-center gap-1.5">
            <span className="inline-block h-2.5 w-2.5 rounded-full" style={{ background: s.color }} aria-hidden />
            {s.label}
          </li>
        ))}
      </ul>
    </div>
  );
}
