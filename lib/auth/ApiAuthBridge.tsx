"use client";

import { useEffect, useState, type ReactNode } from "react";
import { isDesktopShell } from "@/lib/desktop/bridge";
import { installExternalLinkInterceptor } from "@/lib/desktop/services";
import { registerPushToken, startPushTokenListener } from "./push-token";
import { installSessionAuthHooks } from "./session-hooks";
import { loadSessionSnapshot, saveSessionSnapshot } from "./snapshot";
import { useAuthStore } from "./store";

let interceptorInstalled = false;

/**
 * Top of the provider stack: plugs the session into the HTTP client (during the
 * first render, so the bootstrap below already calls with it), intercepts
 * external links, and inside the desktop program keeps the session snapshot current.
 */
export function ApiAuthBridge({ children }: { children?: ReactNode }) {
  useState(installSessionAuthHooks);

  useEffect(() => {
    if (interceptorInstalled) return;
    interceptorInstalled = true;
    installExternalLinkInterceptor();
  }, []);

  useEffect(() => {
    if (!isDesktopShell()) return;
    startPushTokenListener();
    if (useAuthStore.getState().user) void registerPushToken();
    return useAuthStore.subscribe((state) => {
      if (!state.user || state.selectedCompanyId === null) return;
      // Its time is the last one the service vouched for: a session run from it keeps that time.
      const savedAt = state.accessToken ? Date.now() : loadSessionSnapshot()?.savedAt;
      saveSessionSnapshot({
        user: state.user,
        companies: state.companies,
        selectedCompanyId: state.selectedCompanyId,
        ...(savedAt === undefined ? {} : { savedAt }),
      });
      void registerPushToken();
    });
  }, []);

  return <>{children}</>;
}
