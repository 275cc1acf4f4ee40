import type { IncomingMessage, ServerResponse } from "node:http";

// Browser pages of local servers on any port, and the desktop program's own origin (localhost:1430).
const LOCAL_ORIGIN = /^http:\/\/(localhost|127\.0\.0\.1)(:\d{1,5})?$/;

// The client's own headers; a preflight that names others gets those echoed, so later pages need no change here.
const CLIENT_HEADERS = "Accept, Authorization, Content-Type, X-Client-Type";
const ALLOWED_METHODS = "GET, POST, PUT, PATCH, DELETE, OPTIONS";

export function allowedOrigin(origin: string | undefined): string | null {
  return origin && LOCAL_ORIGIN.test(origin) ? origin : null;
}

/** Adds the CORS headers; answers true when the request was a preflight and is finished. */
export function applyCors(req: IncomingMessage, res: ServerResponse): boolean {
  res.setHeader("Vary", "Origin");
  const origin = allowedOrigin(req.headers.origin);
  if (origin) {
    res.setHeader("Access-Control-Allow-Origin", origin);
    res.setHeader("Access-Control-Allow-Credentials", "true");
    // Downloads are saved under the name the answer gives them.
    res.setHeader("Access-Control-Expose-Headers", "Content-Disposition");
  }
  if (req.method !== "OPTIONS") return false;
  if (origin) {
    res.setHeader("Access-Control-Allow-Methods", ALLOWED_METHODS);
    const requested = req.headers["access-control-request-headers"];
    res.setHeader("Access-Control-Allow-Headers", typeof requested === "string" && requested.trim() ? requested : CLIENT_HEADERS);
    res.setHeader("Access-Control-Max-Age", "600");
  }
  res.statusCode = origin ? 204 : 403;
  res.end();
  return true;
}
