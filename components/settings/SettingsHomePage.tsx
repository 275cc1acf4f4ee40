"use client";

import { useEffect, useState } from "react";
import { useRouter } from "next/navigation";
import { AppWindow, Building2, FileText, KeyRound, Link2, MessageSquare, PenTool, Shield, Users } from "lucide-react";
import { safeInternalTarget } from "@/lib/auth/safe-next";
import { settingsForwardTarget } from "@/lib/settings/download";
import { SettingsLinkCard } from "./SettingsLinkCard";

const cards = [
  { href: "/setari/cont", icon: Building2, title: "Cont & firmă", description: "Datele tale, datele firmei, securitate (2FA) și dispozitive conectate." },
  { href: "/setari/facturare", icon: FileText, title: "Facturare & documente", description: "Setări facturare, personalizare, model factură, serii/registre și memento." },
  { href: "/setari/integrari", icon: Link2, title: "SPV & Bancă", description: "e-Factura/e-Transport, Stripe, conturi casă/bancă, Open Banking și import." },
  { href: "/setari/comunicare", icon: MessageSquare, title: "Comunicare", description: "Notificări email/SMS, SMS platformă, asistent AI și WhatsApp." },
  { href: "/setari/semnaturi", icon: PenTool, title: "Semnături & media", description: "Semnături și ștampile, metoda implicită de semnare și biblioteca media." },
  { href: "/setari/aplicatie", icon: AppWindow, title: "Aplicație & module", description: "Module (Transport/Agricultură), mod offline și personalizarea meniului." },
  { href: "/setari/portal-clienti", icon: Shield, title: "Portal client", description: "Link public, slug, identitate vizuală și activarea portalului de client." },
  { href: "/utilizatori", icon: Users, title: "Echipă & acces", description: "Conturi de utilizator cu acces în aplicație (login, invitații)." },
  { href: "/utilizatori/roluri", icon: KeyRound, title: "Roluri & permisiuni", description: "Roluri RBAC și permisiunile pe module pentru echipa ta." },
];

/** "/setari": the index of the settings pages, and where returns from outside authorisations land. */
export function SettingsHomePage() {
  const router = useRouter();
  // Decided from the address before anything shows, so a return never flashes the index.
  const [forwarding, setForwarding] = useState<boolean | null>(null);
  useEffect(() => {
    const target = settingsForwardTarget(window.location.search);
    if (target) {
      setForwarding(true);
      router.replace(safeInternalTarget(target, window.location.origin, "/setari"));
    } else setForwarding(false);
  }, [router]);

  if (forwarding !== false) return <p className="text-sm text-slate-600">Se încarcă…</p>;
  return (
    <div className="space-y-4">
      <header className="space-y-1">
        <h1 className="text-2xl font-semibold text-slate-900">Setări</h1>
        <p className="text-sm text-slate-600">Configurarea contului, firmei și a aplicației. Alege o categorie.</p>
      </header>
      <div className="grid grid-cols-1 gap-3 md:grid-cols-2 xl:grid-cols-3">
        {cards.map(({ href, icon: Icon, title, description }) => (
          <SettingsLinkCard key={href} href={href} icon={<Icon className="h-5 w-5" aria-hidden />} title={title} description={description} />
        ))}
      </div>
    </div>
  );
}
