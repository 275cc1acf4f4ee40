"use client";

import { SettingsPageHeader } from "../SettingsPageHeader";
import { SettingsRow } from "../SettingsRow";
import { SettingsSection } from "../SettingsSection";
import { onDemand, useOnDemand } from "@/components/ui/on-demand";
import { SendChannelCard } from "./SendChannelCard";
import { SenderCard } from "./SenderCard";
import { SmtpCard } from "./SmtpCard";

// The paid services' cards come right after the notification cards have painted.
const usageCards = onDemand(() => Promise.all([import("./SmsPlatformCard"), import("./AiAssistantCard")]));
const loading = <p className="py-3 text-sm text-slate-600">Se încarcă…</p>;

/** "/setari/comunicare": how documents and notices reach the customers. */
export function CommunicationSettingsPage() {
  const [sms, ai] = useOnDemand(usageCards, true) ?? [];
  return (
    <div className="space-y-4">
      <SettingsPageHeader title="Comunicare" description="Notificări către clienți și echipă, SMS, asistentul AI și canalele de mesagerie." />
      <SettingsSection title="Notificări (Email + SMS)">
        <SendChannelCard />
        <SenderCard />
        <SmtpCard />
      </SettingsSection>
      <SettingsSection title="SMS platformă">
        {sms ? <sms.SmsPlatformCard /> : loading}
      </SettingsSection>
      <SettingsSection title="Asistent AI">
        {ai ? <ai.AiAssistantCard /> : loading}
      </SettingsSection>
      <SettingsSection title="Alte canale" description="În curs de pregătire.">
        <SettingsRow title="WhatsApp" description="Trimite notificări automate prin WhatsApp către clienți." comingSoon />
      </SettingsSection>
    </div>
  );
}
