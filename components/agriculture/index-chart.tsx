"use client";

import { formatMoney } from "@/lib/format/money";
import { CartesianGrid, Line, LineChart, ReferenceLine, ResponsiveContainer, Tooltip, XAxis, YAxis } from "recharts";

const TICKS = [0, 0.25, 0.5, 0.75, 1];

/** The vegetation index by date: y from 0 to 1, the low-vigour line dashed at 0.3. */
export function IndexChart({ points, label }: { points: Array<{ date: string; mean: number }>; label: string }) {
  const data = points.map((p) => ({ ...p, day: p.date.slice(5, 10) }));
  return (
    <ResponsiveContainer width="100%" height={280}>
      <LineChart data={data} margin={{ top: 8, right: 16, bottom: 0, left: -16 }}>
        <CartesianGrid strokeDasharray="3 3" stroke="#e2e8f0" />
        <XAxis dataKey="day" fontSize={11} />
        {/* The ticks in ro-RO, as every other figure on the page ("0,25", not "0.25"). */}
        <YAxis domain={[0, 1]} ticks={TICKS} tickFormatter={(value: number) => formatMoney(value)} fontSize={11} />
        <Tooltip formatter={(value) => [formatMoney(Number(value), undefined, { decimals: 3 }), label]} />
        <ReferenceLine y={0.3} stroke="#dc2626" strokeDasharray="4 4" />
        <Line type="monotone" dataKey="mean" stroke="#15803d" strokeWidth={2} dot={{ r: 3 }} isAnimationActive={false} />
      </LineChart>
    </ResponsiveContainer>
  );
}
