"use client";

import { Suspense, useEffect, useState, useSyncExternalStore, type ReactNode } from "react";
import { useAuthStore } from "@/lib/auth/store";
import { AssistantDockLauncher, assistantDock } from "@/components/assistant/assistant-dock-launcher";
import { HelpDrawer, helpDrawerPanel } from "@/components/help/help-drawer";
import { CommandPalette, commandPalettePanel } from "@/components/menu/command-palette";
import { SideMenu } from "@/components/menu/side-menu";
import { TopBar } from "@/components/menu/top-bar";
import { userMenuDropdown } from "@/components/menu/user-menu";
import { NotificationBell, notificationPanel } from "@/components/notifications/notification-bell";
import { dialogPrimitives } from "@/components/ui/dialog-on-demand";
import { onDemand, useLoadWhenIdle, useOnDemand } from "@/components/ui/on-demand";
import { useCopilotStore } from "@/lib/assistant/store";
import { OrderAlarmProvider } from "@/components/admin/vignette/OrderAlarmProvider";
import { AuthGuard } from "./auth-guard";
import { SessionWait, SnapshotNotice } from "./session-wait";
import { LoadingSpinner } from "./spinner";
import { UnsavedChangesGuard } from "./unsaved-changes-guard";

export interface AppLayoutProps {
  children: ReactNode;
}

// The bottom bar of narrow screens (below the side menu's breakpoint): the window is wider from
// its smallest size, so it is fetched only where it shows.
const bottomNav = onDemand(() => import("@/components/menu/bottom-nav"));
const NARROW = "(max-width: 767px)";

// A document without media queries (a test's) counts as wide.
const narrowQuery = () => (typeof window.matchMedia === "function" ? window.matchMedia(NARROW) : null);

function subscribeNarrow(change: () => void) {
  const query = narrowQuery();
  query?.addEventListener("change", change);
  return () => query?.removeEventListener("change", change);
}

function NarrowBottomNav() {
  const narrow = useSyncExternalStore(
    subscribeNarrow,
    () => narrowQuery()?.matches ?? false,
    () => false,
  );
  const BottomNav = useOnDemand(bottomNav, narrow)?.BottomNav;
  return narrow && BottomNav ? <BottomNav /> : null;
}

// What the first paint does not need comes after it, before the first press if the user is not quick.
const DEFERRED = [commandPalettePanel, userMenuDropdown, notificationPanel, assistantDock, helpDrawerPanel, dialogPrimitives] as const;

/** Everything around a signed-in page: guard, bars, menus, palette, help and the unsaved-changes guard. */
export function AppLayout({ children }: AppLayoutProps) {
  const isHydrated = useAuthStore((s) => s.isHydrated);
  const hasUser = useAuthStore((s) => s.user !== null);
  // Pages wait for the session, so their first calls already carry it.
  const ready = isHydrated && hasUser;
  // Shown once the layout's effects have run (the palette's shortcut listens): browser tests
  // wait for it instead of a time or a repeated key press.
  const [interactive, setInteractive] = useState(false);
  useEffect(() => setInteractive(true), []);
  useLoadWhenIdle(DEFERRED);

  return (
    <OrderAlarmProvider>
      <div className="flex min-h-dvh flex-col bg-slate-50" data-interactive={interactive ? "true" : "false"}>
        <AuthGuard />
        <TopBar bell={<NotificationBell />} onOpenAssistant={() => useCopilotStore.getState().openDock()} />
        <div className="mx-auto flex w-full max-w-[1440px] flex-1">
          <aside className="sticky top-16 hidden h-[calc(100dvh-4rem)] w-48 shrink-0 flex-col xl:w-56 border-r border-slate-200 bg-white md:flex">
            <div className="min-h-0 flex-1">
              <SideMenu />
            </div>
            {/* The assistant's floating button sits here from medium screens up: over the page it would cover a row's controls at some scroll position. */}
            <div className="h-[4.5rem] shrink-0 border-t border-slate-100" aria-hidden />
          </aside>
          {/* The end of the content stays clear of the assistant's floating button (and, on narrow screens, the bottom bar). */}
          <main className="min-w-0 flex-1 px-4 pb-40 pt-6 md:px-8 md:pb-24">
            <div className="mx-auto w-full max-w-[72rem]">
              {ready ? (
                <>
                  <SnapshotNotice className="mb-4" />
                  <Suspense fallback={<LoadingSpinner />}>{children}</Suspense>
                </>
              ) : (
                <SessionWait loading={<LoadingSpinner />} />
              )}
            </div>
          </main>
        </div>
        <NarrowBottomNav />
        <CommandPalette onAskAssistant={(question) => useCopilotStore.getState().ask(question)} />
        <HelpDrawer />
        <AssistantDockLauncher />
        <UnsavedChangesGuard />
      </div>
    </OrderAlarmProvider>
  );
}
