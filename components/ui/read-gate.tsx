"use client";

import { useState, type ReactNode } from "react";
import { ApiError, PortalApiError } from "@/lib/api/api-error";
import { errorText } from "@/lib/api/error-text";
import { resumeSession } from "@/lib/auth/restore-session";
import { readState, type ReadOutcome } from "@/lib/query/read-state";

/** A read the gate can also reload. */
export interface GatedRead extends ReadOutcome {
  refetch: () => Promise<unknown>;
}

export const READ_FALLBACK = "Eroare la încărcare.";
/** A record that is not there (404) without the service's own words for it. */
export const NOT_FOUND_TEXT = "Înregistrarea nu a fost găsită. Poate a fost ștearsă.";

/**
 * A read's failure: the service's message, else the screen's own; with a retry when one is given,
 * except for a record that is not there (404): asking again can never find it, so it says the
 * record was not found instead. A `lead` goes before either ("Eroare la încărcarea facturilor: " + the message).
 */
export function ReadFailure({
  error,
  fallback = READ_FALLBACK,
  lead = "",
  onRetry,
  className = "",
}: {
  error: unknown;
  fallback?: string;
  lead?: string;
  onRetry?: () => Promise<unknown>;
  className?: string;
}) {
  const [retrying, setRetrying] = useState(false);
  const missing = isMissingRecord(error);
  const text = missing ? errorText(error, NOT_FOUND_TEXT) : lead + errorText(error, fallback);
  if (!onRetry || missing) {
    return (
      <p role="alert" className={`text-sm text-red-700 ${className}`}>
        {text}
      </p>
    );
  }
  const retry = async () => {
    setRetrying(true);
    try {
      // A session waiting for the service is tried first, so the reads go out with it.
      await resumeSession();
      await onRetry();
    } finally {
      setRetrying(false);
    }
  };
  return (
    <div className={`flex flex-wrap items-center gap-3 rounded-md border border-red-200 bg-red-50 px-3 py-2 ${className}`}>
      <p role="alert" className="text-sm text-red-700">
        {text}
      </p>
      <button type="button" disabled={retrying} onClick={() => void retry()} className="rounded-md border border-red-300 bg-white px-3 py-1 text-sm text-red-700 hover:bg-red-100 disabled:opacity-50">
        Încearcă din nou
      </button>
    </div>
  );
}

/** Whether a read failed with no answer to show: its empty text or its zeros would then be false. */
export function failedRead(read: ReadOutcome): boolean {
  return readState([read]).kind === "failed";
}

/** For a line of text that shows a read's answer (a summary, a tile): the failure's text, or null while it has none. */
export function readFailureText(reads: readonly ReadOutcome[], fallback = READ_FALLBACK): string | null {
  const state = readState(reads);
  return state.kind === "failed" ? errorText(state.error, fallback) : null;
}

/** A table's one row telling its read failed, where the empty row would otherwise say there is nothing. */
export function ReadFailureRow({ span, read, fallback }: { span: number; read: GatedRead; fallback?: string }) {
  return (
    <tr>
      <td colSpan={span} className="px-3 py-4">
        <ReadFailure error={read.error} fallback={fallback} onRetry={() => read.refetch()} />
      </td>
    </tr>
  );
}

export function ReadLoading({ text = "Se încarcă…" }: { text?: string }) {
  return <p className="py-6 text-center text-sm text-slate-500">{text}</p>;
}

/** Whether a read's failure says the record is not there (404), the portal's reads too: no retry would find it. */
export function isMissingRecord(error: unknown): boolean {
  return (error instanceof ApiError || error instanceof PortalApiError) && error.status === 404;
}

/**
 * For a screen that returns early: the loading line, or the failure with a retry that reloads what
 * failed, while its reads have not all answered; null once they have. A `loading` of null keeps the
 * screen's own loading look (its "…" tiles, a disabled switch) and replaces only a failure. A record's
 * page may give its own `notFound`: drawn for a 404 only, while any other failure stays a failure;
 * without one a 404 says the record was not found, beside the page's way back, with no retry.
 */
export function gateReads(
  reads: readonly GatedRead[],
  { fallback = READ_FALLBACK, loading, notFound }: { fallback?: string; loading?: ReactNode; notFound?: ReactNode } = {},
): ReactNode | null {
  const state = readState(reads);
  if (state.kind === "ready") return null;
  if (state.kind === "loading") return loading === undefined ? <ReadLoading /> : loading;
  if (notFound !== undefined && notFound !== null && isMissingRecord(state.error)) return notFound;
  const retry = () => Promise.all(reads.filter((read) => read.data === undefined).map((read) => read.refetch()));
  return <ReadFailure error={state.error} fallback={fallback} onRetry={retry} />;
}

/**
 * Draws its content only once every read answered. Until then the loading line or the failure:
 * a form behind it can never save the defaults it was drawn with, and a count or a list behind it
 * can never show a zero or an empty list that the service never sent.
 * Pass the content as a function when it reads the answers, so it is not built before they exist.
 */
export function ReadGate({
  reads,
  fallback,
  loading,
  exit,
  notFound,
  children,
}: {
  reads: readonly GatedRead[];
  fallback?: string;
  loading?: ReactNode;
  /** What a form behind the gate still offers meanwhile: its way out, never its save. */
  exit?: ReactNode;
  notFound?: ReactNode;
  children: ReactNode | (() => ReactNode);
}) {
  const blocked = gateReads(reads, { fallback, loading, notFound });
  if (blocked !== null)
    return (
      <>
        {blocked}
        {exit ? <div className="mt-3 flex gap-2">{exit}</div> : null}
      </>
    );
  return <>{typeof children === "function" ? children() : children}</>;
}

/** A read that may start only after a choice in the form: its query waits for that choice. */
export interface LaterRead extends GatedRead {
  fetchStatus: "fetching" | "paused" | "idle";
}

/**
 * Whether the save must wait for a read that starts after a choice: it started (a parcel was
 * chosen, a search typed) and has no answer yet, loading or failed. One whose choice is not
 * made holds nothing back, so an optional field never blocks the form.
 */
export function awaitsLaterReads(reads: readonly LaterRead[]): boolean {
  return reads.some((read) => read.data === undefined && (read.isError || read.fetchStatus !== "idle"));
}

/**
 * Beside the field a later read fills (the campaigns of the chosen parcel, the parts of the
 * chosen warehouse): its failure with the retry once it failed, else nothing, so the field
 * never reads as empty when the service did not answer.
 */
export function LaterReadFailure({ read, fallback, className = "mt-1" }: { read: GatedRead; fallback?: string; className?: string }) {
  if (read.data !== undefined || !read.isError) return null;
  return <ReadFailure error={read.error} fallback={fallback} onRetry={() => read.refetch()} className={className} />;
}
