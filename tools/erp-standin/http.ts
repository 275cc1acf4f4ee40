import type { IncomingHttpHeaders } from "node:http";
import type { StandinState } from "./state";

export type StandinRequest = {
  method: string;
  path: string;
  query: URLSearchParams;
  headers: IncomingHttpHeaders;
  params: Record<string, string>;
  /** Parsed JSON body; {} when the request had none. */
  body: unknown;
  rawBody: Buffer;
  cookies: Record<string, string>;
  ip: string;
  state: StandinState;
};

export type Reply = {
  status: number;
  body?: unknown;
  headers?: Record<string, string | string[]>;
};

export type Handler = (req: StandinRequest) => Reply | Promise<Reply>;

/** Thrown by handlers; the server turns it into the service's error body {detail, code}. */
export class HttpError extends Error {
  constructor(
    readonly status: number,
    readonly detail: string,
    readonly code = "error",
  ) {
    super(detail);
  }
}

export function json(body: unknown, status = 200, headers?: Reply["headers"]): Reply {
  return { status, body, headers };
}

export function noContent(headers?: Reply["headers"]): Reply {
  return { status: 204, headers };
}

/** The body as a record; anything else (an array, a string) counts as an empty record. */
export function bodyOf(req: StandinRequest): Record<string, unknown> {
  const b = req.body;
  return b && typeof b === "object" && !Array.isArray(b) ? (b as Record<string, unknown>) : {};
}

export function text(value: unknown): string {
  return typeof value === "string" ? value : "";
}

export function requiredText(body: Record<string, unknown>, key: string, detail: string): string {
  const value = text(body[key]).trim();
  if (!value) throw new HttpError(400, detail, "validation_error");
  return value;
}

export function parseCookies(header: string | undefined): Record<string, string> {
  const out: Record<string, string> = {};
  if (!header) return out;
  for (const part of header.split(";")) {
    const eq = part.indexOf("=");
    if (eq < 0) continue;
    const name = part.slice(0, eq).trim();
    const raw = part.slice(eq + 1).trim();
    try {
      out[name] = decodeURIComponent(raw);
    } catch {
      out[name] = raw;
    }
  }
  return out;
}

export function isDesktopClient(req: StandinRequest): boolean {
  const value = req.headers["x-client-type"];
  return (Array.isArray(value) ? value[0] : value)?.toLowerCase() === "desktop";
}
