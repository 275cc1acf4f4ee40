"use client";

import { useState } from "react";
import dynamic from "next/dynamic";
import { buttonClass, PageHeader } from "@/components/purchases/page-parts";
import { ComplianceRegister } from "./ComplianceRegister";

// The buying tab (the vignette records' checks, the card form) loads when it is opened.
const BuyTab = dynamic(() => import("./BuyTab").then((m) => m.BuyTab), {
  ssr: false,
  loading: () => <p className="text-sm text-slate-500">Se încarcă...</p>,
});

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
      {/* One panel per tab: what the buying tab could not read shows within the panel it opened. */}
      <div role="tabpanel" key={tab}>
        {tab === "register" ? <ComplianceRegister /> : <BuyTab />}
      </div>
    </div>
  );
}
