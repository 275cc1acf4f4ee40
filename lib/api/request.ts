import { currentSessionKey, type SessionKey } from "@/lib/auth/store";
import type { RefreshAnswer } from "@/lib/auth/types";
import { isDesktopShell } from "@/lib/desktop/bridge";
import { readCachedGet, withQueuedWrites, writeCachedGet } from "@/lib/offline/cached-get";
import { enqueueOutbox, newOutboxId, provisionalAnswer, type OutboxMethod } from "@/lib/offline/outbox";
import { browserReportsOffline, isOfflineModeActive } from "@/lib/offline/prefs";
import { isAuthPath, mayQueueOffline, UnsentWriteError } from "@/lib/offline/queueable";
import { getApiBase } from "./api-base";
import { ApiError, apiErrorFromResponse, offlineReadError } from "./api-error";
import { checkedAnswer, type AnswerShape } from "./answer-shape";
import { apiAuthHooks } from "./auth-hooks";
import { getNativeRefreshToken, setNativeRefreshToken } from "./native-refresh-token";
import { notifyServiceAnswered } from "./service-answers";
import { notifyWriteSent } from "./write-listeners";

export interface ApiRequestOptions {
  method?: string;
  body?: unknown;
  headers?: HeadersInit;
  signal?: AbortSignal;
  skipAuth?: boolean;
  credentials?: RequestCredentials;
  /** Set by the outbox replay: no queueing, no cached reads. */
  __replay?: boolean;
  /**
   * True for a write whose screen says it waits when the outbox keeps it; false for one whose answer
   * is wanted now (a link, a token, a result shown) or that means nothing later. Every API call says which.
   */
  queueOffline?: boolean;
  /** False for POSTs that only ask (lookups, checks, quotes): never queued, and the query cache stays as it is. */
  changesData?: boolean;
  /** The body holds a password, a key or a token: never kept in the outbox, whatever its fields are called. */
  carriesSecret?: boolean;
  /**
   * A settings form's whole object (or whole sections of it) written to the path it is read from:
   * while queued, a read of that path shows it, so the next edit carries this one. A PATCH or PUT
   * shows on its record's reads without it; a POST that saves a settings object needs it.
   */
  showsOnRead?: boolean;
  /**
   * The shape a read promises: an answer of another shape (`null`, a text, a list for a record, an
   * object holding none of the record's fields) fails the read, so no screen draws or saves it.
   */
  expect?: AnswerShape;
}

const WRITE_METHODS = new Set(["POST", "PUT", "PATCH", "DELETE"]);
const REFRESH_PATH = "/auth/refresh";

function isFormData(body: unknown): body is FormData {
  return typeof FormData !== "undefined" && body instanceof FormData;
}

function pathOnly(path: string): string {
  const cut = path.search(/[?#]/);
  return cut === -1 ? path : path.slice(0, cut);
}

export function isAbortError(error: unknown, signal?: AbortSignal): boolean {
  if (signal?.aborted) return true;
  return Boolean(error && typeof error === "object" && (error as { name?: unknown }).name === "AbortError");
}

function abortError(signal: AbortSignal): unknown {
  if (signal.reason !== undefined) return signal.reason;
  return new DOMException("The operation was aborted.", "AbortError");
}

function throwIfAborted(signal?: AbortSignal): void {
  if (signal?.aborted) throw abortError(signal);
}

function buildHeaders(options: ApiRequestOptions, hasJsonBody: boolean): Headers {
  const headers = new Headers();
  headers.set("Accept", "application/json");
  if (isDesktopShell()) headers.set("X-Client-Type", "desktop");
  if (options.headers) new Headers(options.headers).forEach((value, name) => headers.set(name, value));
  if (hasJsonBody) headers.set("Content-Type", "application/json");
  if (!options.skipAuth) {
    const token = apiAuthHooks().getAccessToken();
    if (token) headers.set("Authorization", `Bearer ${token}`);
  }
  return headers;
}

async function readAnswer(response: Response): Promise<unknown> {
  if (response.status === 204) return undefined;
  const text = await response.text();
  const type = response.headers.get("content-type") ?? "";
  if (type.includes("application/json")) return text ? JSON.parse(text) : undefined;
  return text;
}

/** The session key of the moment a call starts: offline copies and queued writes belong to it. */
interface OfflineRoute {
  key: SessionKey;
  write: boolean;
  read: boolean;
  /**
   * A write's Idempotency-Key, made before its first attempt and kept with it in the outbox:
   * a first attempt the service carried out but whose answer was lost is not written twice.
   */
  writeId: string | null;
}

function offlineRoute(path: string, method: string, options: ApiRequestOptions): OfflineRoute | null {
  if (options.__replay || options.skipAuth || !isOfflineModeActive()) return null;
  const key = currentSessionKey();
  if (!key) return null;
  const write =
    WRITE_METHODS.has(method) && !isFormData(options.body) && mayQueueOffline(path, options.body, options);
  const read = method === "GET";
  if (!write && !read) return null;
  return { key, write, read, writeId: write ? idempotencyKeyOf(options.headers) ?? newOutboxId() : null };
}

function withHeader(headers: HeadersInit | undefined, name: string, value: string): Headers {
  const out = new Headers(headers);
  out.set(name, value);
  return out;
}

function idempotencyKeyOf(headers: HeadersInit | undefined): string | null {
  return headers ? new Headers(headers).get("Idempotency-Key") : null;
}

async function answerOffline(
  route: OfflineRoute,
  path: string,
  method: string,
  options: ApiRequestOptions,
): Promise<unknown> {
  throwIfAborted(options.signal);
  if (route.write) {
    const id = route.writeId ?? newOutboxId();
    const entry = await enqueueOutbox({
      id,
      tempId: id,
      method: method as OutboxMethod,
      path,
      body: options.body,
      createdAt: Date.now(),
      userId: route.key.userId,
      companyId: route.key.companyId,
      ...(options.showsOnRead ? { showsOnRead: true } : {}),
      ...(typeof window !== "undefined" ? { page: window.location.pathname } : {}),
    });
    return provisionalAnswer(entry);
  }
  const copy = await readCachedGet(path, route.key);
  throwIfAborted(options.signal);
  if (!copy) throw offlineReadError();
  return copy.data;
}

// Fetched with the first read: the table of the reads is no first load's weight.
const readTypes = () => import("./read-types");

/**
 * The one request function of the signed-in client. Answers the parsed body
 * (JSON or text), or nothing for 204.
 */
export async function apiRequest<T = unknown>(
  path: string,
  options: ApiRequestOptions = {},
  isRepeat = false,
): Promise<T> {
  const method = (options.method ?? "GET").toUpperCase();
  throwIfAborted(options.signal);
  const route = offlineRoute(path, method, options);
  if (route && browserReportsOffline()) return (await answerOffline(route, path, method, options)) as T;

  const body = options.body;
  const hasBody = body !== undefined && body !== null;
  const formData = isFormData(body);
  const headers = buildHeaders(options, hasBody && !formData);
  if (route?.writeId) headers.set("Idempotency-Key", route.writeId);

  let response: Response;
  try {
    response = await fetch(getApiBase() + path, {
      method,
      headers,
      body: hasBody ? (formData ? body : JSON.stringify(body)) : undefined,
      credentials: options.credentials ?? "include",
      signal: options.signal,
    });
  } catch (error) {
    if (isAbortError(error, options.signal)) throw error;
    if (route) return (await answerOffline(route, path, method, options)) as T;
    // Device storage is on, but this write may not wait there (it is wanted now, only asks, holds
    // a secret or a file): it says the connection is missing rather than a bare failure.
    if (WRITE_METHODS.has(method) && !options.__replay && !options.skipAuth && isOfflineModeActive() && !isAuthPath(path)) {
      throw new UnsentWriteError(options.changesData === false ? "cererea" : "modificarea");
    }
    throw error;
  }

  if (response.status === 401 && !options.skipAuth && !isRepeat && pathOnly(path) !== REFRESH_PATH) {
    const hooks = apiAuthHooks();
    // Without a token (a session started from the snapshot) the session's restoration is tried
    // again instead; with no session waiting for one, the 401 stands.
    const renewal = hooks.getAccessToken() ? await renewOnce() : await hooks.resumeSession();
    if (!renewal) throw await apiErrorFromResponse(response);
    if (renewal.ok) {
      // The repeat is the same write: it carries the same key.
      const repeat = route?.writeId ? { ...options, headers: withHeader(options.headers, "Idempotency-Key", route.writeId) } : options;
      return apiRequest<T>(path, repeat, true);
    }
    if (renewal.passing) {
      // The service could not tell: the session stays as it is, and the next 401 renews again.
      throwIfAborted(options.signal);
      if (route) return (await answerOffline(route, path, method, options)) as T;
      throw renewal.error;
    }
    hooks.onLogout();
    throw await apiErrorFromResponse(response);
  }

  if (!response.ok) throw await apiErrorFromResponse(response);
  notifyServiceAnswered();

  // The service took it, whatever its answer looks like. The replay tells the cache once,
  // after its last entry; a call without the session writes nothing of its data.
  if (WRITE_METHODS.has(method) && !options.__replay && !options.skipAuth && options.changesData !== false) {
    notifyWriteSent({ method, path });
  }
  const read = options.expect ? checkedAnswer(await readAnswer(response), options.expect, pathOnly(path)) : await readAnswer(response);
  // A read's texts as its type says, whatever the service put in their place.
  const answer = method === "GET" && read !== null && typeof read === "object" ? await (await readTypes()).typedAnswer(pathOnly(path), read) : read;
  if (route?.read && response.status !== 204 && (response.headers.get("content-type") ?? "").includes("application/json")) {
    await writeCachedGet(path, answer, route.key);
    // Until the outbox delivers them, the service's answer lacks the writes held here.
    return (await withQueuedWrites(path, answer, route.key)) as T;
  }
  return answer as T;
}

let renewal: Promise<RefreshAnswer> | null = null;

/**
 * How often the session may be renewed, whatever asks (a call's 401, the restoration's timer, a
 * focus, visibility or network event): one at a time, and at most `RENEWALS_PER_MINUTE` starts in
 * any minute. A renewal asked for beyond that waits for its turn, and every caller meanwhile
 * shares it. The restoration's own timer (3 s, doubling) stays within it. Counted by timers, not
 * by the clock, so a clock set back or forward changes nothing within a page.
 */
export const RENEWALS_PER_MINUTE = 6;
const MINUTE_MS = 60_000;
let startsThisMinute = 0;
let paceGeneration = 0;
const waitingForTurn: Array<() => void> = [];

/**
 * Inside the desktop program the pace is the program's, not the page's: a page load would
 * otherwise start a fresh count. The starts of the window's earlier pages are kept in its session
 * storage, which lasts as long as the program, by the clock (the only time two pages share).
 */
const PACE_KEY = "lomerp_renewal_starts";
let earlierPagesCounted = false;

function storedStarts(): number[] {
  try {
    const parsed: unknown = JSON.parse(sessionStorage.getItem(PACE_KEY) ?? "[]");
    return Array.isArray(parsed) ? parsed.filter((at): at is number => typeof at === "number") : [];
  } catch {
    return [];
  }
}

/** Counts a start until `ms` from now. */
function countStartFor(ms: number): void {
  startsThisMinute += 1;
  const generation = paceGeneration;
  setTimeout(() => {
    if (generation !== paceGeneration) return;
    startsThisMinute -= 1;
    waitingForTurn.shift()?.();
  }, ms);
}

/** The window's earlier pages' starts of the last minute count here too, each for what is left of its minute. */
function countEarlierPagesStarts(): void {
  if (earlierPagesCounted || !isDesktopShell()) return;
  earlierPagesCounted = true;
  const now = Date.now();
  for (const at of storedStarts()) {
    const left = MINUTE_MS - (now - at);
    // Older than a minute, or after now (a clock set back): nothing to count.
    if (left > 0 && left <= MINUTE_MS) countStartFor(left);
  }
}

/** Counts a start for the next minute, for this page and the window's next ones. */
function countRenewalStart(): void {
  countStartFor(MINUTE_MS);
  if (!isDesktopShell()) return;
  const now = Date.now();
  try {
    const recent = storedStarts().filter((at) => at <= now && now - at < MINUTE_MS);
    sessionStorage.setItem(PACE_KEY, JSON.stringify([...recent, now]));
  } catch {
    // Storage unavailable: this page keeps its own pace.
  }
}

async function renewalTurn(): Promise<void> {
  countEarlierPagesStarts();
  while (startsThisMinute >= RENEWALS_PER_MINUTE) await new Promise<void>((resolve) => waitingForTurn.push(resolve));
}

/** Test hook: forgets the renewals made so far, by this page and by earlier ones. */
export function resetRenewalPace(): void {
  paceGeneration += 1;
  startsThisMinute = 0;
  earlierPagesCounted = false;
  try {
    sessionStorage.removeItem(PACE_KEY);
  } catch {
    // Nothing kept.
  }
  for (const release of waitingForTurn.splice(0)) release();
}

/**
 * Whether a failed renewal says the refresh token is refused, the one answer that ends the
 * session: any 4xx (an expired, revoked or unknown token) but a timeout (408) and too many
 * requests (429). A service in maintenance, a failing gateway (5xx), a timeout or no network
 * says nothing of the token: the session is kept and renewed once the service answers again.
 */
export function isRefreshRefused(error: unknown): boolean {
  return error instanceof ApiError && error.status >= 400 && error.status <= 499 && error.status !== 408 && error.status !== 429;
}

/**
 * Renews the access token; every caller during a renewal shares the same one.
 * Only a refusal drops the stored desktop refresh token; any other failure keeps it,
 * so the session can be renewed once the service is back.
 */
export function refreshSession(): Promise<RefreshAnswer> {
  if (renewal) return renewal;
  const send = async (): Promise<RefreshAnswer> => {
    try {
      const answer = await apiRequest<RefreshAnswer>(REFRESH_PATH, {
        method: "POST",
        skipAuth: true,
        body: isDesktopShell() ? { refresh_token: getNativeRefreshToken() } : {},
      });
      // A gateway's page or an empty answer is no renewal, and no refusal either.
      if (typeof answer?.access_token !== "string" || !answer.access_token) throw new Error("The renewal answered no access token.");
      apiAuthHooks().setAccessToken(answer.access_token);
      if (isDesktopShell() && answer.refresh_token) setNativeRefreshToken(answer.refresh_token);
      return answer;
    } catch (error) {
      if (isRefreshRefused(error)) setNativeRefreshToken(null);
      throw error;
    }
  };
  const pending = (async () => {
    await renewalTurn();
    countRenewalStart();
    const sent = send();
    // Only once it is sent: a renewal still waiting for its turn loses nothing when the page goes.
    if (isDesktopShell()) {
      announceRenewal(
        sent.then(
          () => undefined,
          () => undefined,
        ),
      );
    }
    return sent;
  })();
  renewal = pending;
  const clear = () => {
    if (renewal === pending) renewal = null;
  };
  pending.then(clear, clear);
  return pending;
}

/**
 * Inside the desktop program the window holds a new page back until the renewal under way here
 * has ended: the service rotates the refresh token, so an answer lost with this page would leave
 * the next one only the spent token, and the user signed out. The window awaits this promise,
 * which settles once the returned token is kept (or the renewal failed).
 */
const RENEWAL_GLOBAL = "__LOM_SESSION_RENEWAL__";

function announceRenewal(settled: Promise<void>): void {
  const global = window as unknown as Record<string, unknown>;
  global[RENEWAL_GLOBAL] = settled;
  void settled.then(() => {
    if (global[RENEWAL_GLOBAL] === settled) delete global[RENEWAL_GLOBAL];
  });
}

/** Answers whether the shared renewal succeeded. */
export async function refreshAccessToken(): Promise<boolean> {
  try {
    await refreshSession();
    return true;
  } catch {
    return false;
  }
}

/** `passing`: the renewal failed without a refusal (no network, a timeout, a 5xx): the session stays. */
export type RenewalOutcome = { ok: true } | { ok: false; passing: boolean; error: unknown };

export async function renewOnce(): Promise<RenewalOutcome> {
  try {
    await refreshSession();
    return { ok: true };
  } catch (error) {
    return { ok: false, passing: !isRefreshRefused(error), error };
  }
}
