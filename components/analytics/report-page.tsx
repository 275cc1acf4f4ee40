"use client";

import type { ReactNode } from "react";
import { useQuery } from "@tanstack/react-query";
import { ReadFailure } from "@/components/ui/read-gate";
import { LoadingSpinner } from "@/components/layout/spinner";
import { useAuthStore } from "@/lib/auth/store";
import { AnalyticsPageHeader, AnalyticsTabs, NoCompanyNote, PeriodPresetBar, usePeriodPreset } from "./kit";

interface ReportPageProps<T> {
  report: string;
  icon: ReactNode;
  title: string;
  subtitle: string;
  load: (from?: string, to?: string) => Promise<T>;
  /** Reports that look at today's state only (stock) take no period and show no presets. */
  periodless?: boolean;
  children: (data: T) => ReactNode;
}

/** The frame every analysis page shares: tabs, header, presets, one report per company and period. */
export function ReportPage<T>({ report, icon, title, subtitle, load, periodless = false, children }: ReportPageProps<T>) {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const { preset, from, to, applyPreset } = usePeriodPreset("6m");
  const query = useQuery({
    queryKey: periodless ? [`insights-${report}`, companyId] : [`insights-${report}`, companyId, from, to],
    queryFn: () => (periodless ? load() : load(from, to)),
    enabled: companyId !== null,
  });
  if (companyId === null) return <NoCompanyNote />;
  return (
    <div className="space-y-5">
      <AnalyticsTabs />
      <AnalyticsPageHeader icon={icon} title={title} subtitle={subtitle} right={periodless ? undefined : <PeriodPresetBar preset={preset} onSelect={applyPreset} />} />
      {query.isPending ? (
        <LoadingSpinner />
      ) : query.isError ? (
        <ReadFailure error={query.error} fallback="Nu am putut încărca analiza." onRetry={() => query.refetch()} />
      ) : (
        children(query.data)
      )}
    </div>
  );
}
