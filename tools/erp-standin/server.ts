import { createServer, type IncomingMessage, type Server, type ServerResponse } from "node:http";
import { waitWhileHeld } from "./answer-hold";
import { answerOverride } from "./answer-override";
import { applyCors } from "./cors";
import { HttpError, isDesktopClient, parseCookies, type Reply, type StandinRequest } from "./http";
import { idempotencyKey, keepAnswer, keptAnswer } from "./idempotency";
import { outageMode } from "./outage";
import { bearerUser, logRequest } from "./request-log";
import { buildRouter } from "./routes";
import { StandinState } from "./state";

const API_PREFIX = "/api";
const DOWNLOAD_PREFIX = "/desktop/";
const MAX_BODY = 10 * 1024 * 1024;

function readBody(req: IncomingMessage): Promise<Buffer> {
  return new Promise((resolve, reject) => {
    const chunks: Buffer[] = [];
    let size = 0;
    req.on("data", (chunk: Buffer) => {
      size += chunk.length;
      if (size > MAX_BODY) {
        reject(new HttpError(413, "Cererea este prea mare.", "payload_too_large"));
        req.destroy();
        return;
      }
      chunks.push(chunk);
    });
    req.on("end", () => resolve(Buffer.concat(chunks)));
    req.on("error", reject);
  });
}

function parseJson(raw: Buffer, contentType: string | undefined): unknown {
  if (raw.length === 0 || !contentType?.includes("application/json")) return {};
  try {
    return JSON.parse(raw.toString("utf8"));
  } catch {
    throw new HttpError(400, "Corpul cererii nu este JSON valid.", "invalid_json");
  }
}

function write(res: ServerResponse, reply: Reply): void {
  for (const [name, value] of Object.entries(reply.headers ?? {})) res.setHeader(name, value);
  res.statusCode = reply.status;
  if (reply.status === 204 || reply.body === undefined) {
    res.end();
    return;
  }
  if (typeof reply.body === "string") {
    if (!res.hasHeader("Content-Type")) res.setHeader("Content-Type", "text/plain; charset=utf-8");
    res.end(reply.body);
    return;
  }
  if (Buffer.isBuffer(reply.body)) {
    res.end(reply.body);
    return;
  }
  res.setHeader("Content-Type", "application/json; charset=utf-8");
  res.end(JSON.stringify(reply.body));
}

export type Standin = { server: Server; state: StandinState };

/** Ends the connection with a reset, as a service that went away: the client sees it at once and cannot take it for an idle connection closed. */
function dropConnection(res: ServerResponse): void {
  const socket = res.socket;
  if (socket && typeof socket.resetAndDestroy === "function") socket.resetAndDestroy();
  else res.destroy();
}

export function createStandin(state = new StandinState()): Standin {
  const router = buildRouter();

  async function handle(req: IncomingMessage, res: ServerResponse): Promise<void> {
    const url = new URL(req.url ?? "/", "http://standin.local");
    const outage = url.pathname.startsWith(`${API_PREFIX}/__`) ? null : outageMode(state);
    if (outage === "down") {
      dropConnection(res);
      return;
    }
    // No connection is kept for reuse during an outage: a client that resends a request cut off
    // on a reused connection would wait for a body it no longer has.
    if (outage) res.setHeader("Connection", "close");
    if (applyCors(req, res)) return;
    // The maker's download files sit beside the API, as on the real host.
    const download = url.pathname.startsWith(DOWNLOAD_PREFIX);
    if (!download && url.pathname !== API_PREFIX && !url.pathname.startsWith(API_PREFIX + "/")) {
      throw new HttpError(404, "Not found", "not_found");
    }
    const path = download ? url.pathname : url.pathname.slice(API_PREFIX.length) || "/";
    const method = req.method ?? "GET";
    const rawBody = await readBody(req);
    const request: StandinRequest = {
      method,
      path,
      query: url.searchParams,
      headers: req.headers,
      params: {},
      rawBody,
      body: {},
      cookies: parseCookies(req.headers.cookie),
      ip: req.socket.remoteAddress ?? "",
      state,
    };
    // Taken before the handler runs: a sign-out or a reset must not hide who called.
    const bearer = /^Bearer\s+(.+)$/i.exec(String(req.headers.authorization ?? ""))?.[1] ?? null;
    const user = bearerUser(state, bearer);
    const log = (status: number) => {
      if (path.startsWith("/__")) return;
      logRequest(state, {
        method,
        path,
        status,
        client: isDesktopClient(request) ? "desktop" : "browser",
        origin: typeof req.headers.origin === "string" ? req.headers.origin : null,
        user,
        body_keys: request.body && typeof request.body === "object" && !Array.isArray(request.body) ? Object.keys(request.body) : [],
      });
    };
    let reply: Reply;
    try {
      request.body = parseJson(rawBody, req.headers["content-type"]);
      const override = path.startsWith("/__") ? null : answerOverride(state, method, path);
      const match = override ? null : router.match(method, path);
      if (override) {
        log(override.status);
        write(res, override);
        return;
      }
      if (match === null) throw new HttpError(404, "Not found", "not_found");
      if (match === "method") throw new HttpError(405, "Method not allowed", "method_not_allowed");
      request.params = match.params;
      const key = idempotencyKey(method, req.headers["idempotency-key"]);
      const kept = key ? keptAnswer(state, user, key, method, path + url.search) : null;
      if (kept === "mismatch") throw new HttpError(422, "Cheia de idempotență a fost folosită pentru altă cerere.", "idempotency_key_reused");
      if (kept) {
        reply = kept;
      } else {
        reply = await match.handler(request);
        if (key) keepAnswer(state, user, key, method, path + url.search, reply);
      }
    } catch (err) {
      log(err instanceof HttpError ? err.status : 500);
      throw err;
    }
    log(reply.status);
    if (!path.startsWith("/__")) await waitWhileHeld(state, method, path);
    if (path === "/__outage") server.closeIdleConnections();
    if (outage === "answer-lost" && req.method !== "GET" && req.method !== "OPTIONS") {
      dropConnection(res);
      return;
    }
    write(res, reply);
  }

  const server = createServer((req, res) => {
    handle(req, res).catch((err: unknown) => {
      if (res.headersSent) {
        res.destroy();
        return;
      }
      if (err instanceof HttpError) {
        write(res, { status: err.status, body: { detail: err.detail, code: err.code } });
      } else {
        // Only the error's kind: request bodies (passwords) never reach the output.
        console.error("stand-in handler failed:", err instanceof Error ? err.name : typeof err);
        write(res, { status: 500, body: { detail: "Eroare internă a serviciului.", code: "internal_error" } });
      }
    });
  });
  return { server, state };
}
