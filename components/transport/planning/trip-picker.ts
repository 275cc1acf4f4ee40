"use client";

import { useQuery } from "@tanstack/react-query";
import { tripsApi } from "@/lib/api/trips";

/** The trips offered in a picker; the limit is part of the key so a 200-trip list never stands for a 300-trip one. */
export function useTripPicker(companyId: string | number | null, limit: 200 | 300) {
  return useQuery({
    queryKey: ["transport-trips-picker", companyId, limit],
    queryFn: () => tripsApi.list({ limit }),
    enabled: companyId !== null,
  });
}
