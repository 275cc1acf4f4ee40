"use client";

import { useEffect, useState } from "react";
import { isDesktopShell } from "@/lib/desktop/bridge";
import { useStoreOnDevice } from "@/lib/offline/prefs";
import { replayOutbox } from "@/lib/offline/replay";
import { useQueuedWrites } from "@/lib/offline/use-queued-writes";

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
  const active = desktop && storeOnDevice;
  const pending = useQueuedWrites(active)?.length ?? 0;

  useEffect(() => {
    setDesktop(isDesktopShell());
    setOnline(browserOnline());
  }, []);

  useEffect(() => {
    if (!active) return;
    const goneOnline = () => {
      setOnline(true);
      void replayOutbox();
    };
    const goneOffline = () => setOnline(false);
    window.addEventListener("online", goneOnline);
    window.addEventListener("offline", goneOffline);
    return () => {
      window.removeEventListener("online", goneOnline);
      window.removeEventListener("offline", goneOffline);
    };
  }, [active]);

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
