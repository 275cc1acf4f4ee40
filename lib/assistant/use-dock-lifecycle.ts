"use client";

import { useEffect, useRef } from "react";
import { useAuthStore } from "@/lib/auth/store";
import { abortPendingAnswer } from "./conversation";
import { useCopilotStore } from "./store";

// The company the conversation belongs to; the dock may mount again after a change it did not see.
let conversationCompany: string | null | undefined;

function companyKey(id: string | number | null): string | null {
  return id === null ? null : String(id);
}

/** Route and company changes and the dock's unmount end the pending answer. */
export function useDockLifecycle(pathname: string | null): void {
  const lastPath = useRef<string | null | undefined>(undefined);

  useEffect(() => {
    if (lastPath.current === undefined) {
      lastPath.current = pathname;
      return;
    }
    if (lastPath.current === pathname) return;
    lastPath.current = pathname;
    abortPendingAnswer();
    if (useCopilotStore.getState().messages.length > 0) useCopilotStore.getState().markContextChanged(true);
  }, [pathname]);

  useEffect(() => {
    const current = companyKey(useAuthStore.getState().selectedCompanyId);
    if (conversationCompany !== undefined && conversationCompany !== current) useCopilotStore.getState().clear();
    conversationCompany = current;
    const unsubscribe = useAuthStore.subscribe((state, previous) => {
      const next = companyKey(state.selectedCompanyId);
      if (next === companyKey(previous.selectedCompanyId)) return;
      conversationCompany = next;
      abortPendingAnswer();
      useCopilotStore.getState().clear();
    });
    return () => {
      unsubscribe();
      abortPendingAnswer();
    };
  }, []);
}
