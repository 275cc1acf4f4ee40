"use client";

import type { ReactNode } from "react";
import { restoreSession, useSessionUnreachable } from "@/lib/auth/restore-session";
import { ErrorPanel } from "./error-view";

export const NO_CONNECTION_TITLE = "Fără conexiune";
export const NO_CONNECTION_TEXT = "Nu am putut contacta serviciul. Rămâi autentificat; reîncercăm când revine conexiunea.";

/**
 * What a page shows while the session is not there yet: its own loading look, or, when the
 * service could not be reached and nothing refused the session, the "no connection" state
 * with a retry (the session's signs are all kept; the sign-in page is not forced on the user).
 */
export function SessionWait({ loading }: { loading: ReactNode }) {
  const unreachable = useSessionUnreachable();
  if (!unreachable) return <>{loading}</>;
  return <ErrorPanel title={NO_CONNECTION_TITLE} text={NO_CONNECTION_TEXT} onRetry={() => void restoreSession()} />;
}
