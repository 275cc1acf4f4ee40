// The only module that knows how the desktop shell's bridge looks on `window`.
// Everything else asks `isDesktopShell`, `invokeNative`, `invokeService` or
// `listenShellEvent` and never touches the globals itself.

/** What the shell's internals object offers to the page. */
export interface ShellInternals {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
  /** Registers a callback the shell may call later; answers its numeric id. */
  transformCallback?(callback: (message: unknown) => void, once?: boolean): number;
}

declare global {
  interface Window {
    __LOM_SHELL__?: unknown;
    __LOM_SHELL_INTERNALS__?: ShellInternals;
  }
}

/** An event delivered by the shell: the event name and its payload. */
export interface ShellEvent<T = unknown> {
  event: string;
  payload: T;
}

const CHANNEL_MARK = "__LOM_CHANNEL__";

/** True inside the desktop program: either bridge object is on the page. Checked on every call. */
export function isDesktopShell(): boolean {
  if (typeof window === "undefined") return false;
  return window.__LOM_SHELL__ !== undefined || window.__LOM_SHELL_INTERNALS__ !== undefined;
}

function internals(): ShellInternals {
  const found = typeof window === "undefined" ? undefined : window.__LOM_SHELL_INTERNALS__;
  if (!found || typeof found.invoke !== "function") {
    throw new Error("The desktop shell bridge is not available.");
  }
  return found;
}

let localCallbackSeq = 0;

/**
 * Registers a callback with the shell. Without the internals' own registry the
 * callback is put on `window` under "_" + id, where the shell can reach it.
 */
function registerCallback(callback: (message: unknown) => void): number {
  const shell = typeof window === "undefined" ? undefined : window.__LOM_SHELL_INTERNALS__;
  if (shell && typeof shell.transformCallback === "function") {
    return shell.transformCallback(callback);
  }
  localCallbackSeq += 1;
  const id = 0x40000000 + localCallbackSeq;
  if (typeof window !== "undefined") {
    (window as unknown as Record<string, unknown>)[`_${id}`] = callback;
  }
  return id;
}

/** A progress channel passed to a command; the shell sends messages to `onmessage`. */
export class ShellChannel<T = unknown> {
  readonly id: number;
  onmessage: (message: T) => void;

  constructor(onMessage: (message: T) => void) {
    this.onmessage = onMessage;
    this.id = registerCallback((message) => this.onmessage(message as T));
  }

  /** The form in which a channel travels in a command's arguments. */
  toJSON(): { [CHANNEL_MARK]: number } {
    return { [CHANNEL_MARK]: this.id };
  }
}

export function createChannel<T = unknown>(onMessage: (message: T) => void): ShellChannel<T> {
  return new ShellChannel<T>(onMessage);
}

function wireArgs(args?: Record<string, unknown>): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  if (!args) return out;
  for (const [key, value] of Object.entries(args)) {
    out[key] = value instanceof ShellChannel ? value.toJSON() : value;
  }
  return out;
}

/** Calls the shell; each call leaves a performance measure "bridge {command}" for the benchmarks. */
async function invoke(command: string, args?: Record<string, unknown>): Promise<unknown> {
  const start = typeof performance === "undefined" ? 0 : performance.now();
  try {
    return await internals().invoke(command, wireArgs(args));
  } finally {
    if (typeof performance !== "undefined" && typeof performance.measure === "function") {
      performance.measure(`bridge ${command}`, { start });
    }
  }
}

/** Calls one of the program's own commands (bare name, camelCase argument keys). */
export async function invokeNative<T = unknown>(
  command: string,
  args?: Record<string, unknown>,
): Promise<T> {
  return (await invoke(command, args)) as T;
}

/** Calls a command of one of the shell's services: "plugin:{service}|{command}". */
export async function invokeService<T = unknown>(
  service: string,
  command: string,
  args?: Record<string, unknown>,
): Promise<T> {
  return (await invoke(`plugin:${service}|${command}`, args)) as T;
}

/**
 * Subscribes to a shell event. The handler gets {event, payload}. Answers the
 * function that unsubscribes (safe to call more than once).
 */
export async function listenShellEvent<T = unknown>(
  event: string,
  handler: (event: ShellEvent<T>) => void,
): Promise<() => void> {
  const handlerId = registerCallback((message) => handler(message as ShellEvent<T>));
  const eventId = await invokeService<number>("event", "listen", {
    event,
    handler: handlerId,
  });
  let active = true;
  return () => {
    if (!active) return;
    active = false;
    void invokeService("event", "unlisten", { event, eventId }).catch(() => undefined);
  };
}
