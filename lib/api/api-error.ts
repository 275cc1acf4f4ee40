/** The error of every call the service answers with an error status, and of an offline read with no copy. */
export class ApiError extends Error {
  /** The HTTP status; 0 when the client is offline. */
  readonly status: number;
  /** The body's `code`, else "error". */
  readonly code: string;
  /** The body's `detail`, else the status text, else the error's message. */
  readonly detail: string;
  /** Left for forms to fill; the client never does. */
  fieldErrors?: Record<string, string>;
  /**
   * Whether `detail` is a message meant for the user (the body's own, or one the client
   * writes itself) rather than a bare status line or "HTTP n". Screens show their own
   * text in place of the latter.
   */
  readonly hasOwnDetail: boolean;

  constructor(status: number, code?: string | null, detail?: string | null, hasOwnDetail = Boolean(detail)) {
    // The message falls back to the body's own code before the bare status.
    super(detail || code || `HTTP ${status}`);
    this.name = "ApiError";
    this.status = status;
    this.code = code || "error";
    this.detail = detail || this.message;
    this.hasOwnDetail = hasOwnDetail && Boolean(detail);
  }
}

/** A file save the desktop window did not keep; the message is the program's text for the user. */
/** A failed call of the client portal (its own session and base). */
export class PortalApiError extends Error {
  readonly status: number;
  readonly detail: string;
  /** False when `detail` is only "HTTP n": the answer carried no message of its own. */
  readonly hasOwnDetail: boolean;
  constructor(status: number, detail: string, hasOwnDetail = true) {
    super(detail);
    this.name = "PortalApiError";
    this.status = status;
    this.detail = detail;
    this.hasOwnDetail = hasOwnDetail && Boolean(detail);
  }
}

export class SaveFailedError extends Error {
  constructor(message: string) {
    super(message);
    this.name = "SaveFailedError";
  }
}

export function isApiError(error: unknown): error is ApiError {
  return error instanceof ApiError;
}

/** Turns a `detail` of any shape into text (validation errors arrive as lists). */
export function detailText(detail: unknown): string | null {
  if (detail === null || detail === undefined || detail === "") return null;
  if (typeof detail === "string") return detail;
  if (Array.isArray(detail)) {
    const parts = detail
      .map((item) =>
        item && typeof item === "object" && typeof (item as { msg?: unknown }).msg === "string"
          ? (item as { msg: string }).msg
          : typeof item === "string"
            ? item
            : JSON.stringify(item),
      )
      .filter(Boolean);
    return parts.length ? parts.join("; ") : null;
  }
  return JSON.stringify(detail);
}

async function readJsonBody(response: Response): Promise<Record<string, unknown>> {
  try {
    const text = await response.text();
    const parsed: unknown = text ? JSON.parse(text) : {};
    return parsed && typeof parsed === "object" && !Array.isArray(parsed) ? (parsed as Record<string, unknown>) : {};
  } catch {
    return {};
  }
}

/** The error built from an error answer: status, the body's code and detail, else the status text. */
export async function apiErrorFromResponse(response: Response): Promise<ApiError> {
  const body = await readJsonBody(response);
  const code = typeof body.code === "string" ? body.code : null;
  const own = detailText(body.detail);
  return new ApiError(response.status, code, own ?? (response.statusText || null), own !== null);
}

/** The error of a file or text download: the body's detail, else "HTTP " + status. */
export async function downloadErrorFromResponse(response: Response): Promise<ApiError> {
  const body = await readJsonBody(response);
  const code = typeof body.code === "string" ? body.code : null;
  const own = detailText(body.detail);
  return new ApiError(response.status, code, own ?? `HTTP ${response.status}`, own !== null);
}

export const OFFLINE_READ_DETAIL =
  "Ești offline și această pagină nu e salvată local încă. Conectează-te o dată ca s-o ai disponibilă și offline.";

export function offlineReadError(): ApiError {
  return new ApiError(0, "offline", OFFLINE_READ_DETAIL);
}
