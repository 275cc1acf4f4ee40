"use client";

import { useEffect, useState } from "react";
import { isDesktopShell } from "@/lib/desktop/bridge";
import { countOutbox, onOutboxChange } from "@/lib/offline/outbox";
import { useStoreOnDevice } from "@/lib/offline/prefs";
import { replayOutbox } from "@/lib/offline/replay";

function browserOnline(): boolean {
  return typeof navigator === "undefined" || navigator.onLine !== false;
}

/** "Offline" or "Se sincronizează", with the number of writes waiting. Desktop program with store on device only. */
export function OfflineBadge() {
  const storeOnDevice = useStoreOnDevice();
  const [desktop, setDesktop] = useState(false);
  const [online, setOnline] = useState(true);
  const [pending, setPending] = useState(0);
  const active = desktop && storeOnDevice;

  useEffect(() => {
    setDesktop(isDesktopShell());
    setOnline(browserOnline());
  }, []);

  useEffect(() => {
    if (!active) return;
    let alive = true;
    const recount = () => {
      countOutbox()
        .then((n) => alive && setPending(n))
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
  }, [active]);

  if (!active || (online && pending === 0)) return null;
  return (
    <div
      role="status"
      className="fixed bottom-4 left-4 z-[60] rounded-full bg-slate-900/90 px-3 py-1 text-xs font-medium text-white shadow"
    >
      {online ? "Se sincronizează" : "Offline"}
      {pending > 0 ? ` · ${pending} în așteptare` : ""}
    </div>
  );
}
