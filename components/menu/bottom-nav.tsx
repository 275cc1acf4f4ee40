"use client";

import { useEffect, useState } from "react";
import Link from "next/link";
import { usePathname } from "next/navigation";
import { Grid2x2, LayoutDashboard, Receipt, ShoppingBag, Users, Wallet } from "lucide-react";
import type { LucideIcon } from "lucide-react";
import { onDemand, useOnDemand } from "@/components/ui/on-demand";
import { normalizePath } from "@/lib/menu/active-section";
import { useAppVariant } from "@/lib/ui/app-variant";

export const bottomNavSheet = onDemand(() => import("./bottom-nav-sheet"));

interface Shortcut {
  label: string;
  href: string;
  icon: LucideIcon;
}

const proShortcuts: Shortcut[] = [
  { label: "Bord", href: "/dashboard", icon: LayoutDashboard },
  { label: "Clienți", href: "/clienti", icon: Users },
  { label: "Facturi", href: "/facturi", icon: Receipt },
  { label: "Achiziții", href: "/facturi-furnizori", icon: ShoppingBag },
];
const liteShortcuts: Shortcut[] = [...proShortcuts.slice(0, 3), { label: "Încasări", href: "/plati", icon: Wallet }];

/** The bottom navigation of narrow screens; its sheet of every section is fetched on first opening. */
export function BottomNav() {
  const pathname = normalizePath(usePathname() ?? "/");
  const { variant } = useAppVariant();
  const [open, setOpen] = useState(false);
  const sheet = useOnDemand(bottomNavSheet, open);
  useEffect(() => setOpen(false), [pathname]);

  const shortcuts = variant === "lite" ? liteShortcuts : proShortcuts;

  return (
    <>
      <nav aria-label="Navigare rapidă" className="fixed inset-x-0 bottom-0 z-40 border-t border-slate-200 bg-white pb-[env(safe-area-inset-bottom)] md:hidden">
        <div className="grid grid-cols-5">
          {shortcuts.map(({ label, href, icon: Icon }) => (
            <Link
              key={href}
              href={href}
              aria-current={pathname === href ? "page" : undefined}
              className={`flex flex-col items-center gap-0.5 py-2 text-[11px] ${pathname === href ? "text-slate-900" : "text-slate-500"}`}
            >
              <Icon className="h-5 w-5" aria-hidden />
              {label}
            </Link>
          ))}
          <button type="button" onClick={() => setOpen(true)} className="flex flex-col items-center gap-0.5 py-2 text-[11px] text-slate-500">
            <Grid2x2 className="h-5 w-5" aria-hidden />
            Mai mult
          </button>
        </div>
      </nav>
      {sheet ? <sheet.BottomNavSheet open={open} onOpenChange={setOpen} /> : null}
    </>
  );
}
