"use client";

import { useEffect, type ReactNode } from "react";
import { usePathname } from "next/navigation";
import { usesStaffSession } from "./customer-pages";
import { isRestorationWaiting, keepTryingRestoration, restoreSession, stopTryingRestoration } from "./restore-session";

/**
 * Restores the session once at start. While it runs from the offline snapshot, or waits in
 * the "no connection" state, the restoration is tried again after a growing wait, when the
 * network returns, the window gains focus or the page becomes visible (and on the calls' 401s
 * and the failure panels' retry). Customer pages never use the staff session, so they make
 * no call for it; a later move to a staff page restores it then.
 */
// Counted, not per instance: a remount (strict mode) joins the run already going.
let mountedBootstraps = 0;
const anyMounted = () => mountedBootstraps > 0;

export function AuthBootstrap({ children }: { children?: ReactNode }) {
  const staff = usesStaffSession(usePathname());
  useEffect(() => {
    if (!staff) return;
    mountedBootstraps += 1;
    keepTryingRestoration(anyMounted);
    void restoreSession(anyMounted);

    const retry = () => {
      if (!isRestorationWaiting()) return;
      if (typeof document !== "undefined" && document.visibilityState === "hidden") return;
      void restoreSession(anyMounted);
    };
    window.addEventListener("online", retry);
    window.addEventListener("focus", retry);
    document.addEventListener("visibilitychange", retry);
    return () => {
      mountedBootstraps -= 1;
      if (mountedBootstraps === 0) stopTryingRestoration();
      window.removeEventListener("online", retry);
      window.removeEventListener("focus", retry);
      document.removeEventListener("visibilitychange", retry);
    };
  }, [staff]);

  return <>{children}</>;
}
