"use client";

import dynamic from "next/dynamic";

function ChartPlaceholder() {
  return <div className="h-60 animate-pulse rounded-md bg-slate-50" aria-hidden />;
}

// The chart library arrives with the first chart a page draws, never with the page itself.
export const SeriesChart = dynamic(() => import("./charts").then((m) => m.SeriesChart), { ssr: false, loading: ChartPlaceholder });
export const BarsChart = dynamic(() => import("./charts").then((m) => m.BarsChart), { ssr: false, loading: ChartPlaceholder });
export const RingChart = dynamic(() => import("./charts").then((m) => m.RingChart), { ssr: false, loading: ChartPlaceholder });
