"use client";

import { useState } from "react";
import dynamic from "next/dynamic";
import { Lock } from "lucide-react";
import { useAuthStore } from "@/lib/auth/store";
import { VignetteOrdersTab } from "./VignetteOrdersTab";

// The desk opens on the orders; the settings tabs come when first chosen.
const loadingTab = () => <p className="py-10 text-center text-sm text-slate-500">Se încarcă...</p>;
const VignetteEmailsTab = dynamic(() => import("./VignetteEmailsTab").then((m) => m.VignetteEmailsTab), { ssr: false, loading: loadingTab });
const VignettePricesTab = dynamic(() => import("./VignettePricesTab").then((m) => m.VignettePricesTab), { ssr: false, loading: loadingTab });
const VignetteIntegrationTab = dynamic(() => import("./VignetteIntegrationTab").then((m) => m.VignetteIntegrationTab), { ssr: false, loading: loadingTab });
const VignetteMarketingTab = dynamic(() => import("./VignetteMarketingTab").then((m) => m.VignetteMarketingTab), { ssr: false, loading: loadingTab });

const TABS = [
  ["orders", "Comenzi"],
  ["emails", "Emailuri"],
  ["prices", "Setări prețuri"],
  ["integration", "Integrare Vignette ID"],
  ["marketing", "Marketing"],
] as const;

type Tab = (typeof TABS)[number][0];

/** The platform operators' desk of toll-shop orders and the shop's settings. */
export function VignetteAdminPage() {
  const isAdmin = useAuthStore((s) => s.user?.is_platform_admin === true);
  const [tab, setTab] = useState<Tab>("orders");
  return (
    <div className="space-y-5">
      <header>
        <h1 className="text-2xl font-semibold text-slate-900">Viniete</h1>
        <p className="mt-1 text-sm text-slate-500">Comenzi din storefront-ul public + prețurile și comisionul platformei.</p>
      </header>
      {!isAdmin ? (
        <div className="flex flex-col items-center gap-2 py-16 text-slate-500">
          <Lock className="h-8 w-8" aria-hidden />
          <p>Necesită drept de super-admin.</p>
        </div>
      ) : (
        <>
          <div role="tablist" aria-label="Viniete" className="flex gap-1 overflow-x-auto border-b border-slate-200">
            {TABS.map(([key, label]) => (
              <button
                key={key}
                type="button"
                role="tab"
                aria-selected={tab === key}
                onClick={() => setTab(key)}
                className={`whitespace-nowrap border-b-2 px-3 py-2 text-sm ${tab === key ? "border-indigo-600 font-medium text-indigo-700" : "border-transparent text-slate-600 hover:text-slate-900"}`}
              >
                {label}
              </button>
            ))}
          </div>
          <div role="tabpanel">
            {tab === "orders" ? <VignetteOrdersTab /> : null}
            {tab === "emails" ? <VignetteEmailsTab /> : null}
            {tab === "prices" ? <VignettePricesTab /> : null}
            {tab === "integration" ? <VignetteIntegrationTab /> : null}
            {tab === "marketing" ? <VignetteMarketingTab /> : null}
          </div>
        </>
      )}
    </div>
  );
}
