"use client";

import type { ReactNode } from "react";
import { restoreSession, useSessionUnreachable, useSnapshotSession } from "@/lib/auth/restore-session";
import { formatRoDateMinutes } from "@/lib/invoices/display-dates";
import { ErrorPanel } from "./error-view";

export const NO_CONNECTION_TITLE = "Fără conexiune";
export const NO_CONNECTION_TEXT = "Nu am putut contacta serviciul. Rămâi autentificat; reîncercăm când revine conexiunea.";

/** The line over a page of a session run from the snapshot: what it shows comes from this device, as of then. */
export function snapshotNoticeText(at: number | null): string {
  const when = at === null ? "" : `, din ${formatRoDateMinutes(new Date(at).toISOString())}`;
  return `Date de pe acest dispozitiv${when}; reîncercăm conectarea la serviciu.`;
}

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

/** Over the page while the session runs from the snapshot; nothing otherwise. */
export function SnapshotNotice({ className = "" }: { className?: string }) {
  const { fromSnapshot, at } = useSnapshotSession();
  if (!fromSnapshot) return null;
  return (
    <p role="status" className={`rounded-md border border-amber-200 bg-amber-50 px-3 py-2 text-sm text-amber-900 ${className}`}>
      {snapshotNoticeText(at)}
    </p>
  );
}
