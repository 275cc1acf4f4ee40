import { isDesktopShell } from "@/lib/desktop/bridge";
import { noteRequestedSave } from "@/lib/desktop/requested-saves";
import { dispositionFilename, nameOfKind, openPlan } from "@/lib/documents/document-kind";
import { safeFileName } from "@/lib/documents/file-name";
import { isApiOriginUrl, resolveApiUrl } from "./api-base";
import { ApiError, downloadErrorFromResponse } from "./api-error";
import { apiAuthHooks } from "./auth-hooks";
import { refreshAccessToken } from "./request";

interface SessionFetchInit {
  method?: string;
  body?: BodyInit;
  headers?: Record<string, string>;
}

/**
 * Fetches a file or text with the session's bearer token and cookies, but only
 * from the API's own origin: a file URL on another host gets neither.
 */
async function fetchWithSession(pathOrUrl: string, init: SessionFetchInit = {}): Promise<Response> {
  const url = resolveApiUrl(pathOrUrl);
  const trusted = isApiOriginUrl(url);
  const send = () => {
    const headers = new Headers(init.headers);
    const token = trusted ? apiAuthHooks().getAccessToken() : null;
    if (token) headers.set("Authorization", `Bearer ${token}`);
    return fetch(url, {
      method: init.method ?? "GET",
      body: init.body,
      headers,
      credentials: trusted ? "include" : "omit",
    });
  };
  const response = await send();
  if (response.status === 401 && trusted) {
    // Without a token, a session waiting for the service tries its restoration instead.
    const hooks = apiAuthHooks();
    if (hooks.getAccessToken() ? await refreshAccessToken() : (await hooks.resumeSession())?.ok) return send();
  }
  return response;
}

/** The body as a blob. */
export async function getBlob(pathOrUrl: string): Promise<Blob> {
  const response = await fetchWithSession(pathOrUrl);
  if (!response.ok) throw new ApiError(response.status, null, `HTTP ${response.status}`, false);
  return response.blob();
}

/** A GET answered as text (HTML previews). */
export async function fetchAuthenticatedText(pathOrUrl: string): Promise<string> {
  const response = await fetchWithSession(pathOrUrl);
  if (!response.ok) throw await downloadErrorFromResponse(response);
  return response.text();
}

export interface DownloadOptions {
  method?: string;
  body?: unknown;
  /** With `filename`, the file is saved instead of opened. */
  download?: boolean;
  filename?: string;
  /** The name the answer gives the file (its Content-Disposition), preferred to `filename` when it has one. */
  filenameFrom?: (response: Response) => string | null;
  /** The kind of document the caller opens ("pdf", "png", …); "pdf" unless given. */
  kind?: string;
}

/** Whether the document was opened, or saved because it was to be saved or was not of the expected kind. */
export type DocumentOutcome = "opened" | "saved";

export const OBJECT_URL_LIFETIME_MS = 60_000;

/**
 * Fetches a file and saves it (download + filename) or opens it: in a browser in a new tab, in the
 * desktop program through the window, which saves it among the downloads and hands it to the
 * system's viewer. Only a document of the expected kind is opened; any other answer is saved.
 * In the desktop program it answers once the window kept the file, and fails with the window's
 * text (`SaveFailedError`) when it did not, so that a screen's success text follows only a save
 * that happened.
 */
export async function downloadAuthenticatedFile(pathOrUrl: string, options: DownloadOptions = {}): Promise<DocumentOutcome> {
  const method = (options.method ?? "GET").toUpperCase();
  const init: SessionFetchInit = { method };
  if (method !== "GET" && options.body !== undefined) {
    init.body = JSON.stringify(options.body);
    init.headers = { "Content-Type": "application/json" };
  }
  const response = await fetchWithSession(pathOrUrl, init);
  if (response.status === 401) throw new ApiError(401, null, "Sesiune expirată. Re-autentifică-te.");
  if (!response.ok) throw await downloadErrorFromResponse(response);
  const blob = await response.blob();
  const filename = options.filenameFrom?.(response) || options.filename;
  if (options.download && filename) {
    await saveFile(blob, filename);
    return "saved";
  }
  const kind = options.kind ?? "pdf";
  const name = filename || dispositionFilename(response.headers.get("Content-Disposition"));
  const plan = openPlan(kind, response.headers.get("content-type"));
  if (!plan.open) {
    // Markup, SVG or a file without a type would run in this page's origin: it is only saved.
    await saveFile(blob, name || "document");
    return "saved";
  }
  const objectUrl = URL.createObjectURL(new Blob([blob], { type: plan.type }));
  let target = objectUrl;
  if (isDesktopShell()) {
    // The window saves the file from this address, in another process than this page: reading it
    // once first makes sure that process knows the address. The fragment names the file.
    await fetch(objectUrl).then((r) => r.body?.cancel(), () => undefined);
    target = `${objectUrl}#${encodeURIComponent(nameOfKind(name, kind))}`;
  }
  setTimeout(() => URL.revokeObjectURL(objectUrl), OBJECT_URL_LIFETIME_MS);
  await windowSave(objectUrl, () => void window.open(target, "_blank", "noopener,noreferrer"));
  return "opened";
}

/** Starts a save and, in the desktop program, waits for the window's outcome (its module loads on the first save there). */
async function windowSave(source: string, start: () => void): Promise<void> {
  if (!isDesktopShell()) return start();
  const { saveAndWait } = await import("@/lib/desktop/services");
  await saveAndWait(source, start);
}

/** Starts the save of `blob` through a link with the cleaned name; answers the link's address. */
function linkSave(blob: Blob, filename: string): { objectUrl: string; click: () => void } {
  const objectUrl = URL.createObjectURL(blob);
  setTimeout(() => URL.revokeObjectURL(objectUrl), OBJECT_URL_LIFETIME_MS);
  const click = () => {
    const link = document.createElement("a");
    link.href = objectUrl;
    link.download = safeFileName(filename);
    if (isDesktopShell()) noteRequestedSave(objectUrl, link.download);
    link.rel = "noopener";
    document.body.appendChild(link);
    link.click();
    link.remove();
  };
  return { objectUrl, click };
}

/**
 * Saves a file the page has made or fetched under the given name, cleaned for a save, and answers
 * once it is saved: in the desktop program when the window kept it, failing with the window's text
 * (`SaveFailedError`, which `errorText` gives) when it did not; in a browser at once.
 */
export async function saveFile(blob: Blob, filename: string): Promise<void> {
  const { objectUrl, click } = linkSave(blob, filename);
  await windowSave(objectUrl, click);
}

/**
 * Saves a file the page has made under the given name, cleaned for a save, and waits for nothing:
 * in the desktop program a save the window did not keep is told by the window's own message.
 */
export function saveBlob(blob: Blob, filename: string): void {
  linkSave(blob, filename).click();
}
