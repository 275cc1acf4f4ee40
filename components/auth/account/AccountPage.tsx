"use client";

import { useState, type ReactNode } from "react";
import { Building2, ChevronRight, ShieldCheck, UserRound } from "lucide-react";
import { useCurrentUser } from "@/lib/auth/store";
import { useCompanyIdentity, useProfile } from "./account-queries";
import { CompanyDialog } from "./CompanyDialog";
import { DeleteAccountSection } from "./DeleteAccountSection";
import { DevicesSection } from "./DevicesSection";
import { ProfileDialog } from "./ProfileDialog";
import { SecurityDialog, twoFactorMethodLabels, useTwoFactorMethod } from "./SecurityDialog";
import { companySummary, profileSummary } from "./summaries";
import { ReadFailure, failedRead, readFailureText, type GatedRead } from "@/components/ui/read-gate";
import { SettingsPageHeader } from "@/components/settings/SettingsPageHeader";

type Open = "profile" | "company" | "security" | null;

/** One row of the page; a read it summarises that failed shows beside it with its retry. */
function Entry({ icon, title, summary, onOpen, read }: { icon: ReactNode; title: string; summary: string; onOpen: () => void; read?: GatedRead }) {
  const row = (
    <button
      type="button"
      onClick={onOpen}
      className="flex w-full items-center gap-3 rounded-lg px-3 py-3 text-left hover:bg-slate-50"
    >
      <span className="text-slate-500">{icon}</span>
      <span className="min-w-0 flex-1">
        <span className="block text-sm font-medium text-slate-900">{title}</span>
        <span className="block truncate text-xs text-slate-500">{summary}</span>
      </span>
      <ChevronRight className="h-4 w-4 text-slate-400" aria-hidden />
    </button>
  );
  if (!read || !failedRead(read)) return row;
  return (
    <div>
      {row}
      <ReadFailure error={read.error} onRetry={() => read.refetch()} className="mx-3 mb-2" />
    </div>
  );
}

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="rounded-xl border border-slate-200 bg-white p-2">
      <h2 className="px-3 pb-1 pt-2 text-base font-semibold text-slate-900">{title}</h2>
      {children}
    </section>
  );
}

export function AccountPage() {
  const [open, setOpen] = useState<Open>(null);
  const profile = useProfile();
  const company = useCompanyIdentity();
  const sessionUser = useCurrentUser();
  const [method, setMethod] = useTwoFactorMethod();
  const user = profile.data?.user ?? null;
  const close = () => setOpen(null);

  return (
    <div className="space-y-4">
      <SettingsPageHeader title="Cont & firmă" description="Datele tale de utilizator, datele firmei, securitatea contului și dispozitivele conectate." />

      <Section title="Identitate">
        <Entry
          icon={<UserRound className="h-5 w-5" aria-hidden />}
          title="Date utilizator"
          summary={profile.isLoading ? "Se încarcă…" : (readFailureText([profile]) ?? profileSummary(user))}
          onOpen={() => setOpen("profile")}
          read={profile}
        />
        <Entry
          icon={<Building2 className="h-5 w-5" aria-hidden />}
          title="Date firmă"
          summary={company.isLoading ? "Se încarcă…" : (readFailureText([company]) ?? companySummary(company.data))}
          onOpen={() => setOpen("company")}
          read={company}
        />
      </Section>

      <Section title="Securitate">
        <Entry
          icon={<ShieldCheck className="h-5 w-5" aria-hidden />}
          title="Securitate cont"
          summary={`Verificare în doi pași: ${twoFactorMethodLabels[method]}`}
          onOpen={() => setOpen("security")}
        />
      </Section>

      <DevicesSection />
      <DeleteAccountSection />

      <ProfileDialog open={open === "profile"} onClose={close} user={user ?? sessionUser} reads={[profile]} />
      <CompanyDialog open={open === "company"} onClose={close} company={company.data} reads={[company]} />
      <SecurityDialog open={open === "security"} onClose={close} method={method} onChoose={setMethod} />
    </div>
  );
}
