"use client";

import { useEffect, useState } from "react";
import { isDesktopShell } from "@/lib/desktop/bridge";
import { useAuthStore } from "@/lib/auth/store";
import { listOutboxFor, onOutboxChange } from "@/lib/offline/outbox";
import { useStoreOnDevice } from "@/lib/offline/prefs";
import { replayOutbox } from "@/lib/offline/replay";

function browserOnline(): boolean {
  return typeof navigator === "undefined" || navigator.onLine !== false;
}

/**
 * "Offline" or "Se sincronizează", with the number of the selected company's writes waiting: those
 * of another company or user do not leave from here, so they are not said to be syncing.
 * Desktop program with store on device only.
 */
export function OfflineBadge() {
  const storeOnDevice = useStoreOnDevice();
  const [desktop, setDesktop] = useState(false);
  const [online, setOnline] = useState(true);
  // Tied to the company it was counted for, so a switch never shows the previous company's count.
  const [counted, setCounted] = useState<{ of: string; n: number } | null>(null);
  const userId = useAuthStore((s) => (s.user?.id === null || s.user?.id === undefined ? null : String(s.user.id)));
  const companyId = useAuthStore((s) => (s.selectedCompanyId === null || s.selectedCompanyId === undefined ? null : String(s.selectedCompanyId)));
  const active = desktop && storeOnDevice;
  const sessionKey = userId === null || companyId === null ? null : `${userId}/${companyId}`;
  const pending = counted !== null && counted.of === sessionKey ? counted.n : 0;

  useEffect(() => {
    setDesktop(isDesktopShell());
    setOnline(browserOnline());
  }, []);

  useEffect(() => {
    if (!active) return;
    let alive = true;
    const recount = () => {
      if (userId === null || companyId === null) return;
      listOutboxFor({ userId, companyId })
        .then((entries) => alive && setCounted({ of: `${userId}/${companyId}`, n: entries.length }))
        .catch(() => undefined);
    };
    const goneOnline = () => {
      setOnline(true);
      void replayOutbox();
    };
    const goneOffline = () => setOnline(false);
    recount();
    const unsubscribe = onOutboxChange(recount);
    window.addEventListener("online", goneOnline);
    window.addEventListener("offline", goneOffline);
    return () => {
      alive = false;
      unsubscribe();
      window.removeEventListener("online", goneOnline);
      window.removeEventListener("offline", goneOffline);
    };
  }, [active, userId, companyId]);

  if (!active || (online && pending === 0)) return null;
  // From medium screens up the assistant's button sits in the side menu's foot, at the left:
  // the pill stands beside it, centred on it, and wraps within the menu's width.
  return (
    <div className="pointer-events-none fixed bottom-4 left-4 z-[60] md:bottom-3 md:left-[4.5rem] md:flex md:h-12 md:max-w-[7rem] md:items-center xl:max-w-[9rem]">
      <div role="status" className="rounded-full bg-slate-900/90 px-3 py-1 text-xs font-medium text-white shadow md:rounded-2xl">
        {online ? "Se sincronizează" : "Offline"}
        {pending > 0 ? ` · ${pending} în așteptare` : ""}
      </div>
    </div>
  );
}
