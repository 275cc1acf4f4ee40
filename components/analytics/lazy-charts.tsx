"use client";

import dynamic from "next/dynamic";
import type { ComponentType } from "react";
import { useAfterFirstFrame } from "@/components/ui/on-demand";

function ChartPlaceholder() {
  return <div className="h-60 animate-pulse rounded-md bg-slate-50" aria-hidden />;
}

/** The chart once the screen around it has been drawn: the figures beside it never wait for the library. */
function afterFirstFrame<P extends object>(Chart: ComponentType<P>): ComponentType<P> {
  return function DeferredChart(props: P) {
    const drawn = useAfterFirstFrame();
    return drawn ? <Chart {...props} /> : <ChartPlaceholder />;
  };
}

// The chart library arrives with the first chart a page draws, never with the page itself.
export const SeriesChart = afterFirstFrame(dynamic(() => import("./charts").then((m) => m.SeriesChart), { ssr: false, loading: ChartPlaceholder }));
export const BarsChart = afterFirstFrame(dynamic(() => import("./charts").then((m) => m.BarsChart), { ssr: false, loading: ChartPlaceholder }));
export const RingChart = afterFirstFrame(dynamic(() => import("./charts").then((m) => m.RingChart), { ssr: false, loading: ChartPlaceholder }));
