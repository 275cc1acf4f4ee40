"use client";

import { useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { buttonClass, PageHeader } from "@/components/purchases/page-parts";
import { fleetReads } from "@/lib/api/transport-fleet-reads";
import { useAuthStore } from "@/lib/auth/store";
import { ComplianceRegister } from "./ComplianceRegister";
import { TollsBox } from "./TollsBox";
import { VignettesBox } from "./VignettesBox";

function BuyTab() {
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

export function TollsInsurancePage() {
  const [tab, setTab] = useState<"register" | "buy">("register");
  return (
    <div className="space-y-4">
      <PageHeader title="Taxe și asigurări" subtitle="Vignete, taxe de drum (EU/EETS), RCA, CASCO, ITP, tahograf, licențe și atestate — cu alerte de expirare din timp." />
      <div className="flex gap-2" role="tablist">
        <button type="button" role="tab" aria-selected={tab === "register"} className={tab === "register" ? buttonClass.primary : buttonClass.secondary} onClick={() => setTab("register")}>
          Documente & taxe
        </button>
        <button type="button" role="tab" aria-selected={tab === "buy"} className={tab === "buy" ? buttonClass.primary : buttonClass.secondary} onClick={() => setTab("buy")}>
          Cumpără vignetă / taxă
        </button>
      </div>
      {tab === "register" ? <ComplianceRegister /> : <BuyTab />}
    </div>
  );
}
