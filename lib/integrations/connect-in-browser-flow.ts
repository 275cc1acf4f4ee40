import { isDesktopShell } from "@/lib/desktop/bridge";
import { openExternalUrl } from "@/lib/desktop/services";
import { errorText } from "@/lib/api/error-text";

export type ConnectFlowState = "idle" | "requesting" | "waiting" | "connected";

export interface ConnectFlowOptions {
  /** Asks the service for the outside party's URL. */
  request: () => Promise<string | null | undefined>;
  /** Re-reads the status; true once the connection shows. */
  readStatus: () => Promise<boolean>;
  pollMs: number;
  /** The card's failure text when the service gives none. */
  failureText: string;
  /** Told when the answer carries no URL at all (else `failureText`). */
  missingUrlText?: string;
  onWaiting?: () => void;
  onConnected: () => void;
  onFailure: (message: string) => void;
  /** How a browser leaves for the URL. */
  navigate?: (url: string) => void;
  isDesktop?: () => boolean;
  openExternal?: (url: string) => Promise<void>;
}

/** Only a web address may be opened: a javascript: URL would run inside the signed-in page. */
export function isWebUrl(url: unknown): url is string {
  if (typeof url !== "string" || url.trim() === "") return false;
  try {
    const parsed = new URL(url);
    return parsed.protocol === "http:" || parsed.protocol === "https:";
  } catch {
    return false;
  }
}

class MissingUrl extends Error {}

/**
 * A connection authorised in a browser: idle → requesting → waiting → connected. Only the
 * desktop program waits (the system browser has the page, so the status is polled); a browser
 * leaves for the URL and comes back with a return query.
 */
export class ConnectInBrowserFlow {
  private current: ConnectFlowState = "idle";
  private timer: ReturnType<typeof setInterval> | null = null;
  private disposed = false;
  private checking = false;
  private listeners = new Set<(state: ConnectFlowState) => void>();

  constructor(private options: ConnectFlowOptions) {}

  get state(): ConnectFlowState {
    return this.current;
  }

  setOptions(options: ConnectFlowOptions): void {
    this.options = options;
  }

  subscribe(listener: (state: ConnectFlowState) => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  private set(state: ConnectFlowState): void {
    if (this.disposed) return;
    this.current = state;
    this.listeners.forEach((l) => l(state));
  }

  async start(): Promise<void> {
    if (this.current === "requesting" || this.current === "waiting" || this.disposed) return;
    const o = this.options;
    this.set("requesting");
    try {
      const url = await o.request();
      if (url === null || url === undefined || url === "") throw new MissingUrl();
      if (!isWebUrl(url)) throw new Error("not a web address");
      if (this.disposed) return;
      if ((o.isDesktop ?? isDesktopShell)()) {
        await (o.openExternal ?? openExternalUrl)(url);
        this.set("waiting");
        o.onWaiting?.();
        this.timer = setInterval(() => void this.check(), o.pollMs);
      } else {
        (o.navigate ?? ((u: string) => window.location.assign(u)))(url);
      }
    } catch (error) {
      this.set("idle");
      o.onFailure(error instanceof MissingUrl ? (o.missingUrlText ?? o.failureText) : errorText(error, o.failureText));
    }
  }

  /** Re-reads the status now; ends the wait when the connection shows. */
  async check(): Promise<void> {
    if (this.current !== "waiting" || this.checking) return;
    this.checking = true;
    try {
      const done = await this.options.readStatus().catch(() => false);
      if (done && this.current === "waiting" && !this.disposed) {
        this.stop();
        this.set("connected");
        this.options.onConnected();
      }
    } finally {
      this.checking = false;
    }
  }

  private stop(): void {
    if (this.timer !== null) clearInterval(this.timer);
    this.timer = null;
  }

  /** Leaving the page ends the wait. */
  dispose(): void {
    this.stop();
    this.disposed = true;
    this.listeners.clear();
  }
}
