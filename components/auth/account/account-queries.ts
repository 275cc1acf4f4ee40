"use client";

import { useQuery } from "@tanstack/react-query";
import { authApi } from "@/lib/api/auth";
import { companiesApi } from "@/lib/api/companies";

export const profileQueryKey = ["settings", "me"] as const;
export const companyQueryKey = ["settings", "company"] as const;
export const devicesQueryKey = ["auth-sessions"] as const;

export function useProfile() {
  return useQuery({ queryKey: profileQueryKey, queryFn: () => authApi.me(), staleTime: 300_000 });
}

export function useCompanyIdentity() {
  return useQuery({ queryKey: companyQueryKey, queryFn: () => companiesApi.current(), staleTime: 300_000 });
}

export function useDevices() {
  return useQuery({ queryKey: devicesQueryKey, queryFn: () => authApi.sessions() });
}
