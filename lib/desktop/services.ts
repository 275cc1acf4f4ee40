// The shell's platform services as the pages use them. Outside the desktop program each
// of these does nothing or answers none (installUpdate fails with its message).
import { SaveFailedError } from "@/lib/api/api-error";
import { createChannel, invokeService, isDesktopShell, listenShellEvent } from "./bridge";
import { lostSavesMessage, requestedSaveNames } from "./requested-saves";

export async function openExternalUrl(url: string): Promise<void> {
  try {
    await invokeService("opener", "open_url", { url });
  } catch {
    window.open(url, "_blank", "noopener,noreferrer");
  }
}

function closestLink(target: EventTarget | null): HTMLAnchorElement | null {
  const element = target instanceof Element ? target : target instanceof Node ? target.parentElement : null;
  const link = element?.closest("a");
  return link instanceof HTMLAnchorElement ? link : null;
}

/**
 * Sends plain clicks on links to other sites to the system browser. Answers the function
 * that removes the listener; outside the desktop program nothing is installed.
 */
export function installExternalLinkInterceptor(): () => void {
  if (!isDesktopShell() || typeof document === "undefined") return () => undefined;
  const onClick = (event: MouseEvent) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.ctrlKey) return;
    const link = closestLink(event.target);
    const href = link?.getAttribute("href");
    if (!link || !href || !/^https?:\/\//i.test(href)) return;
    let origin: string;
    try {
      origin = new URL(href).origin;
    } catch {
      return;
    }
    if (origin === window.location.origin) return;
    event.preventDefault();
    void openExternalUrl(href);
  };
  document.addEventListener("click", onClick, true);
  return () => document.removeEventListener("click", onClick, true);
}

/**
 * The shell's event for a save (or a document opened) that failed, once for a burst of them; its
 * payload's `message` is the user's text, its `source` the address the file was saved from, and
 * `lost`, on the page after one replaced in the middle of its saves, the addresses of all those
 * that page asked for and the window never got.
 */
export const SAVE_FAILED_EVENT = "lom://save-failed";

/**
 * The shell's event at the end of every save and every document opened: `source` (the address the
 * page saved it from), `saved`, and on a failure the user's text in `message`.
 */
export const SAVE_OUTCOME_EVENT = "lom://save-outcome";

/** The saves a caller waits for, by source: that caller tells their failure, not the shared toast. */
const awaitedSaves = new Set<string>();

/**
 * Starts the save of the file at `source` (an object URL of this page) and waits for its outcome:
 * inside the desktop program until the window says it kept the file, failing with
 * `SaveFailedError` when it did not; in a browser, which says nothing of a save, at once.
 */
export async function saveAndWait(source: string, start: () => void): Promise<void> {
  if (!isDesktopShell()) return start();
  let settle: (outcome: { saved: boolean; message: string }) => void = () => undefined;
  const outcome = new Promise<{ saved: boolean; message: string }>((resolve) => (settle = resolve));
  let stop: () => void;
  try {
    // Heard before the save starts: a save of a small file ends at once.
    stop = await listenShellEvent<{ source?: unknown; saved?: unknown; message?: unknown }>(SAVE_OUTCOME_EVENT, ({ payload }) => {
      if (payload?.source !== source) return;
      settle({ saved: payload.saved === true, message: typeof payload.message === "string" ? payload.message : "" });
    });
  } catch {
    // A window that cannot tell the outcome saves as a browser does.
    return start();
  }
  awaitedSaves.add(source);
  try {
    start();
    const { saved, message } = await outcome;
    if (!saved) throw new SaveFailedError(message || "Fișierul nu a putut fi salvat.");
  } finally {
    awaitedSaves.delete(source);
    stop();
  }
}

/**
 * Hands every failed save the window reports to `show`, but for those a caller waits for (it tells
 * them itself). Answers the function that stops listening; outside the desktop program nothing is
 * installed.
 */
export function listenSaveFailures(show: (message: string) => void): () => void {
  if (!isDesktopShell()) return () => undefined;
  let unlisten: (() => void) | null = null;
  let removed = false;
  listenShellEvent<{ message?: unknown; source?: unknown; lost?: unknown }>(SAVE_FAILED_EVENT, ({ payload }) => {
    // The saves a page replaced meanwhile asked for and never got: counted, and named where known.
    const lost = Array.isArray(payload?.lost) ? payload.lost.filter((s): s is string => typeof s === "string") : [];
    if (lost.length) return show(lostSavesMessage(lost.length, requestedSaveNames(lost)));
    if (typeof payload?.source === "string" && awaitedSaves.has(payload.source)) return;
    if (typeof payload?.message === "string" && payload.message) show(payload.message);
  })
    .then((stop) => {
      if (removed) stop();
      else unlisten = stop;
    })
    .catch(() => undefined);
  return () => {
    removed = true;
    unlisten?.();
  };
}

export async function getAppVersion(): Promise<string | undefined> {
  if (!isDesktopShell()) return undefined;
  try {
    const version = await invokeService<unknown>("app", "version");
    return typeof version === "string" ? version : undefined;
  } catch {
    return undefined;
  }
}

export interface AvailableUpdate {
  version: string;
  currentVersion: string;
  notes?: string;
  date?: string;
}

export type UpdateProgress =
  | { phase: "downloading"; downloaded: number; total: number | undefined }
  | { phase: "installing" }
  | { phase: "done" };

/** What the updater's check answers: a resource handle and the release metadata. */
interface UpdateMetadata {
  rid?: number;
  version?: string;
  currentVersion?: string;
  current_version?: string;
  body?: string | null;
  notes?: string | null;
  date?: string | null;
}

/** Progress messages of the updater's download_and_install channel. */
interface DownloadEvent {
  event: "Started" | "Progress" | "Finished";
  data?: { contentLength?: number | null; chunkLength?: number };
}

let updateHandle: UpdateMetadata | undefined;

export async function checkForUpdate(): Promise<AvailableUpdate | undefined> {
  if (!isDesktopShell()) return undefined;
  const answer = await invokeService<UpdateMetadata | null>("updater", "check");
  if (!answer || typeof answer.version !== "string") {
    updateHandle = undefined;
    return undefined;
  }
  updateHandle = answer;
  const update: AvailableUpdate = {
    version: answer.version,
    currentVersion: answer.currentVersion ?? answer.current_version ?? "",
  };
  const notes = answer.notes ?? answer.body;
  if (typeof notes === "string" && notes !== "") update.notes = notes;
  if (typeof answer.date === "string" && answer.date !== "") update.date = answer.date;
  return update;
}

export async function installUpdate(progress?: (p: UpdateProgress) => void): Promise<void> {
  if (!isDesktopShell()) throw new Error("Actualizarea e disponibilă doar în aplicația desktop.");
  if (!updateHandle) await checkForUpdate();
  const handle = updateHandle;
  if (!handle) throw new Error("Nu există nicio actualizare disponibilă.");
  let downloaded = 0;
  let total: number | undefined;
  let installing = false;
  const channel = createChannel<DownloadEvent>((message) => {
    if (message.event === "Started") {
      total = typeof message.data?.contentLength === "number" ? message.data.contentLength : undefined;
      progress?.({ phase: "downloading", downloaded, total });
    } else if (message.event === "Progress") {
      downloaded += message.data?.chunkLength ?? 0;
      progress?.({ phase: "downloading", downloaded, total });
    } else if (message.event === "Finished" && !installing) {
      installing = true;
      progress?.({ phase: "installing" });
    }
  });
  try {
    await invokeService("updater", "download_and_install", { rid: handle.rid, onEvent: channel });
    if (!installing) progress?.({ phase: "installing" });
    progress?.({ phase: "done" });
  } finally {
    updateHandle = undefined;
  }
}

export async function relaunchApp(): Promise<void> {
  if (!isDesktopShell()) return;
  await invokeService("process", "restart");
}

export async function showNativeNotification(title: string, body: string): Promise<void> {
  if (!isDesktopShell()) return;
  try {
    let granted = (await invokeService<boolean | null>("notification", "is_permission_granted")) === true;
    if (!granted) {
      granted = (await invokeService<string>("notification", "request_permission")) === "granted";
    }
    if (!granted) return;
    await invokeService("notification", "notify", { options: { title, body } });
  } catch {
    // A notification is a courtesy; its failure changes nothing else.
  }
}
