"use client";

import { useQuery } from "@tanstack/react-query";
import { companiesApi } from "@/lib/api/companies";
import { COMPANY_SETTINGS_STALE_MS, companySettingsQueryKey } from "@/lib/api/settings";

export function useCompanySettings() {
  return useQuery({ queryKey: companySettingsQueryKey, queryFn: () => companiesApi.getSettings(), staleTime: COMPANY_SETTINGS_STALE_MS });
}
