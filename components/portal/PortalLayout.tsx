"use client";

import { useEffect, type ReactNode } from "react";
import Link from "next/link";
import { usePathname } from "next/navigation";
import { useQuery } from "@tanstack/react-query";
import { LogOut } from "lucide-react";
import { getPortalToken, portalApi, setPortalToken } from "@/lib/api/portal";
import { isPortalNavActive, portalLayoutMode, portalNav } from "@/lib/portal/portal-layout";
import { useAfterHydration } from "@/lib/ui/use-after-hydration";

export const portalMeQuery = { queryKey: ["portal-me"], queryFn: () => portalApi.me(), retry: false, staleTime: 300_000 } as const;

function SignedInFrame({ children, path }: { children: ReactNode; path: string }) {
  const me = useQuery(portalMeQuery);
  const signOut = async () => {
    try {
      await portalApi.logout();
    } catch {
      // Ends here whatever the service says.
    }
    setPortalToken();
    window.location.replace("/portal/login");
  };
  return (
    <div className="min-h-screen bg-slate-50">
      <header className="border-b border-slate-200 bg-white">
        <div className="mx-auto flex max-w-6xl flex-wrap items-center justify-between gap-3 px-4 py-3">
          <Link href="/portal" className="flex items-center gap-2">
            {/* eslint-disable-next-line @next/next/no-img-element */}
            <img src="/lomlogo.svg" alt="LOM" className="h-8 w-auto" />
            <span className="font-semibold text-slate-900">Portal</span>
          </Link>
          <div className="flex items-center gap-3 text-sm">
            <div className="text-right">
              <p className="font-medium text-slate-900">{me.data?.company?.name ?? ""}</p>
              <p className="text-xs text-slate-500">{me.data?.email ?? ""}</p>
            </div>
            <button type="button" onClick={() => void signOut()} className="inline-flex items-center gap-1 rounded-md border border-slate-300 px-2.5 py-1.5 hover:bg-slate-50">
              <LogOut className="h-4 w-4" aria-hidden /> Ieșire
            </button>
          </div>
        </div>
        <nav aria-label="Portal" className="mx-auto flex max-w-6xl gap-1 overflow-x-auto px-4 pb-2">
          {portalNav.map((item) => {
            const active = isPortalNavActive(item.href, path);
            return (
              <Link
                key={item.href}
                href={item.href}
                aria-current={active ? "page" : undefined}
                className={`whitespace-nowrap rounded-md px-3 py-1.5 text-sm ${active ? "bg-slate-900 text-white" : "text-slate-700 hover:bg-slate-100"}`}
              >
                {item.label}
              </Link>
            );
          })}
        </nav>
      </header>
      <main className="mx-auto max-w-6xl px-4 py-6">{children}</main>
    </div>
  );
}

/** /portal/*: the customers' pages, outside the staff layout, guarded by the portal token. */
export function PortalLayout({ children }: { children: ReactNode }) {
  const path = usePathname() ?? "/portal";
  // Read on every render after hydration, so a move in from the sign-in finds the new token at once.
  const token = useAfterHydration<boolean | null>(() => Boolean(getPortalToken()), null);
  const mode = portalLayoutMode(path, token ?? false);

  useEffect(() => {
    if (token === false && mode === "to-login") window.location.replace("/portal/login");
  }, [token, mode]);

  if (mode === "bare") return <>{children}</>;
  if (token !== true) return null;
  return <SignedInFrame path={path}>{children}</SignedInFrame>;
}
