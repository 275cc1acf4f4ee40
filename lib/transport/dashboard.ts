import type { TransportDashboardReport } from "@/lib/api/transport-reports";
import type { Tone } from "@/lib/dashboard/figures";

/** A profit of zero or more is good; compared as a number. */
export function profitTone(profit: string): Tone {
  return Number(profit) >= 0 ? "good" : "bad";
}

export const statusBarColours: Record<string, string> = {
  draft: "bg-slate-300",
  planned: "bg-blue-500",
  dispatched: "bg-amber-500",
  in_transit: "bg-indigo-500",
  delivered: "bg-green-500",
  invoiced: "bg-teal-500",
  closed: "bg-slate-500",
  cancelled: "bg-red-500",
};

/** The trend's bar heights in percent: trips over the busiest month, profit over the largest absolute profit (each at least 1). */
export function trendBars(monthly: TransportDashboardReport["monthly"]) {
  const maxTrips = Math.max(1, ...monthly.map((m) => m.trips));
  const maxProfit = Math.max(1, ...monthly.map((m) => Math.abs(Number(m.profit) || 0)));
  return monthly.map((m) => {
    const profit = Number(m.profit) || 0;
    return { month: m.month, trips: m.trips, profit: m.profit, tripsPct: (m.trips / maxTrips) * 100, profitPct: (Math.abs(profit) / maxProfit) * 100, loss: profit < 0 };
  });
}
