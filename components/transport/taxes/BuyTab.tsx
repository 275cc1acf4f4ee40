"use client";

import { useQuery } from "@tanstack/react-query";
import { vehiclesApi } from "@/lib/api/vehicles";
import { useAuthStore } from "@/lib/auth/store";
import { TollsBox } from "./TollsBox";
import { VignettesBox } from "./VignettesBox";

export function BuyTab() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const vehicles = useQuery({ queryKey: ["transport-vehicles-toll-picker", companyId], queryFn: () => vehiclesApi.list({ active_only: true, limit: 200 }), enabled: companyId !== null });
  return (
    <div className="space-y-4">
      <VignettesBox vehicles={vehicles} />
      <TollsBox vehicles={vehicles} />
    </div>
  );
}
