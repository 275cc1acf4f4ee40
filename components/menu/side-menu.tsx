"use client";

import { useEffect, useState } from "react";
import Link from "next/link";
import { usePathname } from "next/navigation";
import { ChevronDown } from "lucide-react";
import { useCurrentCompany } from "@/lib/auth/store";
import { isDesktopShell } from "@/lib/desktop/bridge";
import { normalizePath, sectionForPath } from "@/lib/menu/active-section";
import { downloadZone, downloadZoneLabel, helpZone } from "@/lib/menu/menu-zones";
import type { MenuItem, MenuZone } from "@/lib/menu/types";
import { useMenuSections } from "@/lib/menu/use-menu-sections";
import { onDemand, useOnDemand } from "@/components/ui/on-demand";

// The tooltips are not needed for the first paint; they arrive right after it.
const menuTaglines = onDemand(() => import("@/lib/menu/taglines"));

function ItemLink({ item, active, tagline }: { item: MenuItem; active: boolean; tagline?: string }) {
  const Icon = item.icon;
  const base = "flex items-center gap-2 rounded-md px-2 py-1.5 text-[13px]";
  if (item.comingSoon) {
    return (
      <span className={`${base} cursor-default text-slate-400`} aria-disabled>
        <Icon className="h-4 w-4 shrink-0" aria-hidden />
        <span className="min-w-0 break-words leading-snug">{item.label}</span>
      </span>
    );
  }
  return (
    <Link
      href={item.href}
      title={tagline}
      aria-current={active ? "page" : undefined}
      className={`${base} ${active ? "bg-slate-900 text-white" : "text-slate-700 hover:bg-slate-100"}`}
    >
      <Icon className="h-4 w-4 shrink-0" aria-hidden />
      <span className="min-w-0 break-words leading-snug">{item.label}</span>
    </Link>
  );
}

function Section({ zone, open, onToggle, path }: { zone: MenuZone; open: boolean; onToggle: () => void; path: string }) {
  const taglines = useOnDemand(menuTaglines, true);
  const Icon = zone.icon;
  const collapsible = Boolean(zone.items || zone.groups);
  if (!collapsible) {
    const active = zone.href === path;
    return (
      <Link
        href={zone.href ?? "#"}
        title={taglines?.zoneTaglines[zone.slug]}
        aria-current={active ? "page" : undefined}
        className={`flex items-center gap-2 rounded-md px-2 py-2 text-sm font-medium ${active ? "bg-slate-900 text-white" : "text-slate-800 hover:bg-slate-100"}`}
      >
        <Icon className="h-4 w-4 shrink-0" aria-hidden />
        <span className="min-w-0 break-words leading-snug">{zone.label}</span>
      </Link>
    );
  }
  return (
    <div>
      <button
        type="button"
        aria-expanded={open}
        title={taglines?.zoneTaglines[zone.slug]}
        onClick={onToggle}
        className="flex w-full items-center gap-2 rounded-md px-2 py-2 text-left text-sm font-medium text-slate-800 hover:bg-slate-100"
      >
        <Icon className="h-4 w-4 shrink-0" aria-hidden />
        <span className="min-w-0 flex-1 break-words leading-snug">{zone.label}</span>
        <ChevronDown className={`h-4 w-4 shrink-0 text-slate-400 transition-transform ${open ? "rotate-180" : ""}`} aria-hidden />
      </button>
      {open ? (
        <div className="mb-1 ml-3 border-l border-slate-200 pl-2">
          {zone.items?.map((item) => <ItemLink key={item.label + item.href} item={item} active={item.href === path} tagline={taglines?.routeTaglines[item.href]} />)}
          {zone.groups?.map((group) => (
            <div key={group.label} className="mt-1">
              <p className="px-2 pt-1 text-[11px] font-semibold uppercase tracking-wide text-slate-400">{group.label}</p>
              {group.items.map((item) => (
                <ItemLink key={item.label + item.href} item={item} active={item.href === path} tagline={taglines?.routeTaglines[item.href]} />
              ))}
            </div>
          ))}
        </div>
      ) : null}
    </div>
  );
}

/** The side menu of medium screens and wider. */
export function SideMenu() {
  const pathname = normalizePath(usePathname() ?? "/");
  const company = useCurrentCompany();
  const { main, settings, admin } = useMenuSections();
  const [openSlug, setOpenSlug] = useState<string | undefined>(undefined);
  const [desktop, setDesktop] = useState(false);
  useEffect(() => setDesktop(isDesktopShell()), []);

  // Every route change opens the section that matches the path longest. The module sections
  // arrive after the first paint: when the path's section appears only then, it opens then.
  // Other menu changes keep what the user opened or closed.
  const matched = sectionForPath([...main, settings, ...(admin ? [admin] : [])], pathname);
  useEffect(() => {
    setOpenSlug(matched);
  }, [pathname, matched]);

  const toggle = (slug: string) => setOpenSlug((current) => (current === slug ? undefined : slug));
  const name = company?.name || "Firma curentă";
  const letter = (company?.name?.trim()[0] ?? "F").toUpperCase();
  const download = { ...downloadZone, label: downloadZoneLabel(desktop) };

  return (
    <nav aria-label="Meniu principal" className="flex h-full flex-col gap-1 overflow-y-auto px-2 py-4">
      <div className="mb-3 flex items-center gap-2 px-2">
        <span className="flex h-8 w-8 shrink-0 items-center justify-center rounded-lg bg-slate-900 text-sm font-semibold text-white">{letter}</span>
        <span className="line-clamp-2 break-words text-sm font-semibold leading-tight text-slate-900" title={name}>
          {name}
        </span>
      </div>
      {main.map((zone) => (
        <Section key={zone.slug} zone={zone} open={openSlug === zone.slug} onToggle={() => toggle(zone.slug)} path={pathname} />
      ))}
      <p className="mt-4 px-2 text-[11px] font-semibold uppercase tracking-wide text-slate-400">Cont & configurare</p>
      <Section zone={download} open={false} onToggle={() => undefined} path={pathname} />
      <Section zone={settings} open={openSlug === settings.slug} onToggle={() => toggle(settings.slug)} path={pathname} />
      <Section zone={helpZone} open={false} onToggle={() => undefined} path={pathname} />
      {admin ? (
        <>
          <p className="mt-4 px-2 text-[11px] font-semibold uppercase tracking-wide text-slate-400">Admin</p>
          <Section zone={admin} open={openSlug === admin.slug} onToggle={() => toggle(admin.slug)} path={pathname} />
        </>
      ) : null}
    </nav>
  );
}
