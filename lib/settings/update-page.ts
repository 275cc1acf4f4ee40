// The desktop update page: one state at a time, each with what it shows.
import type { AvailableUpdate, UpdateProgress } from "@/lib/desktop/services";
import { progressPercent } from "./sizes";

export type UpdatePageState =
  | { kind: "idle" }
  | { kind: "checking" }
  | { kind: "current" }
  | { kind: "error"; during: "check" | "install"; detail?: string }
  | { kind: "available"; update: AvailableUpdate }
  | { kind: "downloading"; update: AvailableUpdate; percent: number | null }
  | { kind: "installing"; update: AvailableUpdate }
  | { kind: "installed" };

/** The error line: a check that could not be made, or an install that was refused or failed. */
export function errorHeading(during: "check" | "install"): string {
  return during === "install" ? "Instalarea actualizării a eșuat." : "Nu am putut verifica acum. Încearcă din nou.";
}

export function errorDetail(error: unknown): string | undefined {
  if (typeof error === "string" && error.trim() !== "") return error;
  if (error instanceof Error && error.message.trim() !== "") return error.message;
  return undefined;
}

/** A check's outcome. */
export function afterCheck(found: AvailableUpdate | undefined): UpdatePageState {
  return found ? { kind: "available", update: found } : { kind: "current" };
}

/** A progress message of the install; the percentage is known only with a total. */
export function afterProgress(update: AvailableUpdate, progress: UpdateProgress): UpdatePageState {
  if (progress.phase === "downloading") {
    const known = progress.total !== undefined && progress.total > 0;
    return { kind: "downloading", update, percent: known ? progressPercent(progress.downloaded, progress.total) : null };
  }
  if (progress.phase === "installing") return { kind: "installing", update };
  return { kind: "installing", update };
}

export function downloadingLine(percent: number | null): string {
  return percent === null ? "Se descarcă…" : `Se descarcă… ${percent}%`;
}
