"use client";

import { SettingsPageHeader } from "../SettingsPageHeader";
import { SettingsRow } from "../SettingsRow";
import { SettingsSection } from "../SettingsSection";
import { AiAssistantCard } from "./AiAssistantCard";
import { SendChannelCard } from "./SendChannelCard";
import { SenderCard } from "./SenderCard";
import { SmsPlatformCard } from "./SmsPlatformCard";
import { SmtpCard } from "./SmtpCard";

/** "/setari/comunicare": how documents and notices reach the customers. */
export function CommunicationSettingsPage() {
  return (
    <div className="space-y-4">
      <SettingsPageHeader title="Comunicare" description="Notificări către clienți și echipă, SMS, asistentul AI și canalele de mesagerie." />
      <SettingsSection title="Notificări (Email + SMS)">
        <SendChannelCard />
        <SenderCard />
        <SmtpCard />
      </SettingsSection>
      <SettingsSection title="SMS platformă">
        <SmsPlatformCard />
      </SettingsSection>
      <SettingsSection title="Asistent AI">
        <AiAssistantCard />
      </SettingsSection>
      <SettingsSection title="Alte canale" description="În curs de pregătire.">
        <SettingsRow title="WhatsApp" description="Trimite notificări automate prin WhatsApp către clienți." comingSoon />
      </SettingsSection>
    </div>
  );
}
