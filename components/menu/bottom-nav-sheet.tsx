"use client";

import { useEffect, useState } from "react";
import Link from "next/link";
import * as Dialog from "@radix-ui/react-dialog";
import { X } from "lucide-react";
import type { LucideIcon } from "lucide-react";
import { isDesktopShell } from "@/lib/desktop/bridge";
import { downloadZone, downloadZoneLabel, helpZone } from "@/lib/menu/menu-zones";
import type { MenuItem, MenuZone } from "@/lib/menu/types";
import { useMenuSections } from "@/lib/menu/use-menu-sections";
import { VariantSwitch } from "./variant-switch";

function Tile({ label, href, icon: Icon, comingSoon }: { label: string; href: string; icon: LucideIcon; comingSoon?: boolean }) {
  const className = "flex items-center gap-2 rounded-lg border border-slate-200 bg-white px-3 py-2.5 text-sm";
  if (comingSoon || href === "#") {
    return (
      <span className={`${className} text-slate-400`} aria-disabled>
        <Icon className="h-4 w-4 shrink-0" aria-hidden />
        <span className="truncate">{label}</span>
      </span>
    );
  }
  return (
    <Link href={href} className={`${className} text-slate-800 hover:bg-slate-50`}>
      <Icon className="h-4 w-4 shrink-0" aria-hidden />
      <span className="truncate">{label}</span>
    </Link>
  );
}

function Grid({ items }: { items: MenuItem[] }) {
  return (
    <div className="grid grid-cols-2 gap-2">
      {items.map((i) => (
        <Tile key={i.label + i.href} label={i.label} href={i.href} icon={i.icon} comingSoon={i.comingSoon} />
      ))}
    </div>
  );
}

function ZoneGrid({ zone }: { zone: MenuZone }) {
  return (
    <section className="mt-5">
      <h3 className="mb-2 text-sm font-semibold text-slate-900">
        {zone.href ? <Link href={zone.href}>{zone.label}</Link> : zone.label}
      </h3>
      {zone.items ? <Grid items={zone.items} /> : null}
      {zone.groups?.map((g) => (
        <div key={g.label} className="mt-3">
          <h4 className="mb-1.5 text-xs font-semibold uppercase tracking-wide text-slate-400">{g.label}</h4>
          <Grid items={g.items} />
        </div>
      ))}
    </section>
  );
}

export interface BottomNavSheetProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

/** The full-screen sheet of every section, opened from "Mai mult". */
export function BottomNavSheet({ open, onOpenChange: setOpen }: BottomNavSheetProps) {
  const { main, settings, admin } = useMenuSections();
  const [desktop, setDesktop] = useState(false);
  useEffect(() => setDesktop(isDesktopShell()), []);
  const linkOnly = main.filter((z) => z.href && !z.items && !z.groups);
  const withEntries = main.filter((z) => z.items || z.groups);

  return (
    <Dialog.Root open={open} onOpenChange={setOpen}>
      <Dialog.Portal>
        <Dialog.Content aria-describedby={undefined} className="fixed inset-0 z-[60] overflow-y-auto bg-slate-50 p-4">
          <div className="flex items-center justify-between">
            <Dialog.Title className="text-lg font-semibold text-slate-900">Toate secțiunile</Dialog.Title>
            <Dialog.Close aria-label="Închide" className="rounded-lg p-2 text-slate-500 hover:bg-slate-200">
              <X className="h-5 w-5" />
            </Dialog.Close>
          </div>
          <div className="mt-4">
            <VariantSwitch appearance="cards" />
          </div>
          <div className="mt-5 grid grid-cols-2 gap-2">
            {linkOnly.map((z) => (
              <Tile key={z.slug} label={z.label} href={z.href!} icon={z.icon} />
            ))}
          </div>
          {withEntries.map((z) => (
            <ZoneGrid key={z.slug} zone={z} />
          ))}
          <section className="mt-5">
            <h3 className="mb-2 text-sm font-semibold text-slate-900">Cont & configurare</h3>
            <div className="grid grid-cols-2 gap-2">
              <Tile label={downloadZoneLabel(desktop)} href={downloadZone.href!} icon={downloadZone.icon} />
              <Tile label={helpZone.label} href={helpZone.href!} icon={helpZone.icon} />
            </div>
          </section>
          <ZoneGrid zone={settings} />
          {admin ? <ZoneGrid zone={admin} /> : null}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
