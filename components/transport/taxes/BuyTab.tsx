"use client";

import { useQuery } from "@tanstack/react-query";
import { fleetReads } from "@/lib/api/transport-fleet-reads";
import { useAuthStore } from "@/lib/auth/store";
import { TollsBox } from "./TollsBox";
import { VignettesBox } from "./VignettesBox";

export function BuyTab() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const vehicles = useQuery({ queryKey: ["transport-vehicles-toll-picker", companyId], queryFn: () => fleetReads.activeVehicles(200), enabled: companyId !== null });
  const list = vehicles.data?.items ?? [];
  return (
    <div className="space-y-4">
      <VignettesBox vehicles={list} />
      <TollsBox vehicles={list} />
    </div>
  );
}
