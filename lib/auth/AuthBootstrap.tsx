"use client";

import { useEffect, type ReactNode } from "react";
import { isSessionFromSnapshot, restoreSession } from "./restore-session";

/**
 * Restores the session once at start. While it runs from the offline snapshot,
 * the restoration is tried again when the network returns, the window gains
 * focus or the page becomes visible.
 */
// Counted, not per instance: a remount (strict mode) joins the run already going.
let mountedBootstraps = 0;
const anyMounted = () => mountedBootstraps > 0;

export function AuthBootstrap({ children }: { children?: ReactNode }) {
  useEffect(() => {
    mountedBootstraps += 1;
    void restoreSession(anyMounted);

    const retry = () => {
      if (!isSessionFromSnapshot()) return;
      if (typeof document !== "undefined" && document.visibilityState === "hidden") return;
      void restoreSession(anyMounted);
    };
    window.addEventListener("online", retry);
    window.addEventListener("focus", retry);
    document.addEventListener("visibilitychange", retry);
    return () => {
      mountedBootstraps -= 1;
      window.removeEventListener("online", retry);
      window.removeEventListener("focus", retry);
      document.removeEventListener("visibilitychange", retry);
    };
  }, []);

  return <>{children}</>;
}
