"use client";

import { useEffect } from "react";
import { usePathname } from "next/navigation";
import { PRESENCE_PING_MS, sendPresencePing } from "./send-ping";

/** Tells the service which page this visitor is on: at every route change, every 45 s, and on return to the page. */
export function PresencePing() {
  const pathname = usePathname();

  useEffect(() => {
    sendPresencePing(true, pathname);
  }, [pathname]);

  useEffect(() => {
    const timer = window.setInterval(() => sendPresencePing(false), PRESENCE_PING_MS);
    const onVisibility = () => {
      if (document.visibilityState === "visible") sendPresencePing(false);
    };
    document.addEventListener("visibilitychange", onVisibility);
    return () => {
      window.clearInterval(timer);
      document.removeEventListener("visibilitychange", onVisibility);
    };
  }, []);

  return null;
}
