"use client";

import { VariantSwitch } from "@/components/menu/variant-switch";
import { onDemand, useOnDemand } from "@/components/ui/on-demand";
import { useIsDesktopShell } from "@/lib/desktop/use-is-desktop-shell";
import { SettingsPageHeader } from "../SettingsPageHeader";
import { SettingsSection } from "../SettingsSection";
import { MenuPersonalisationCard } from "./MenuPersonalisationCard";
import { ModuleSwitchCard } from "./ModuleSwitchCard";

// Only the desktop program fetches its two cards; a browser never loads them.
const desktopCards = onDemand(() => Promise.all([import("./OfflineStorageCard"), import("./AboutUpdatesCard")]));

/** "/setari/aplicatie": what belongs to the program on this device. */
export function AppSettingsPage() {
  // Both desktop sections stay out of a browser whole, headings included.
  const desktop = useIsDesktopShell();
  const [offline, about] = useOnDemand(desktopCards, desktop) ?? [];
  return (
    <div className="space-y-4">
      <SettingsPageHeader title="Aplicație & module" description="Activează module, gestionează modul offline și personalizează meniul." />
      <SettingsSection title="Variantă interfață">
        <div className="space-y-3 py-3">
          <p className="text-sm text-slate-600">
            <strong>Lite</strong> arată doar esențialul (facturi, clienți, oportunități, încasări) — ideal pe telefon. <strong>Pro</strong> afișează tot
            ERP-ul, ca pe desktop. Alegerea e per-dispozitiv și o poți schimba oricând din bara de sus.
          </p>
          <VariantSwitch appearance="cards" />
        </div>
      </SettingsSection>
      <SettingsSection title="Module">
        <ModuleSwitchCard member="transport" />
        <ModuleSwitchCard member="agricultura" />
      </SettingsSection>
      {desktop ? (
        <>
          <SettingsSection title="Aplicație (offline)">
            {offline ? <offline.OfflineStorageCard /> : null}
          </SettingsSection>
          <SettingsSection title="Despre & actualizări">
            {about ? <about.AboutUpdatesCard /> : null}
          </SettingsSection>
        </>
      ) : null}
      <SettingsSection title="Personalizare meniu (sidebar)">
        <MenuPersonalisationCard />
      </SettingsSection>
    </div>
  );
}
