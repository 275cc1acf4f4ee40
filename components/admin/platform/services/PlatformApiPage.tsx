"use client";

import { useState } from "react";
import { AdminGate, PageHeader } from "../shared";
import { PlatformAiPanel } from "./AiPanel";
import { PlatformOpenBankingPanel, PlatformSatellitePanel } from "./CredentialsPanels";
import { PlatformEmailPanel } from "./EmailPanel";
import { PlatformRecaptchaPanel } from "./RecaptchaPanel";
import { PlatformSmsPanel } from "./SmsPanel";
import { PlatformStripePanel } from "./StripePanel";

const TABS = [
  ["recaptcha", "reCAPTCHA", PlatformRecaptchaPanel],
  ["stripe", "Stripe", PlatformStripePanel],
  ["sms", "SMS", PlatformSmsPanel],
  ["ai", "AI (Claude/OpenAI)", PlatformAiPanel],
  ["smtp", "SMTP", PlatformEmailPanel],
  ["satellite", "Satelit (Copernicus)", PlatformSatellitePanel],
  ["banking", "Open Banking", PlatformOpenBankingPanel],
] as const;

/** The platform's keys for outside services, one tab per service. */
export function PlatformApiPage() {
  const [tab, setTab] = useState<(typeof TABS)[number][0]>("recaptcha");
  const Panel = TABS.find(([key]) => key === tab)![2];
  return (
    <div className="space-y-5">
      <PageHeader title="API & Integrări" subtitle="Cheile API ale platformei, grupate pe secțiuni. Setate o singură dată de super-admin; toți tenanții le folosesc." />
      <AdminGate>
        <div role="tablist" aria-label="API & Integrări" className="flex gap-1 overflow-x-auto border-b border-slate-200">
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
        <div role="tabpanel" className="pt-4">
          <Panel />
        </div>
      </AdminGate>
    </div>
  );
}

/** One service's panel as a page of its own. */
export function PlatformPanelPage({ title, children }: { title: string; children: React.ReactNode }) {
  return (
    <div className="space-y-5">
      <PageHeader title={title} />
      {children}
    </div>
  );
}
