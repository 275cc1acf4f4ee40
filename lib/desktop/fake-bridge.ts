// A stand-in for the desktop shell's bridge, for tests: installs both bridge
// objects with scripted command answers and lets a test emit shell events and
// channel messages.
import type { ShellEvent, ShellInternals } from "./bridge";

export type FakeCommandHandler = (args: Record<string, unknown>) => unknown;

export interface FakeShellCall {
  command: string;
  args: Record<string, unknown>;
}

export interface FakeShell {
  /** Every invoke, in order (event listen/unlisten included). */
  readonly calls: FakeShellCall[];
  /** Scripts (or replaces) a command's answer; a thrown error or rejected promise rejects the call. */
  answer(command: string, handler: FakeCommandHandler | unknown): void;
  /** Delivers {event, payload} to every listener of the event. */
  emit(event: string, payload?: unknown): void;
  /** Sends a message to the callback (or channel) registered under `id`. */
  send(id: number, message: unknown): void;
  /** Number of active listeners of an event. */
  listenerCount(event: string): number;
  uninstall(): void;
}

export interface FakeShellOptions {
  commands?: Record<string, FakeCommandHandler | unknown>;
  /** Install only the internals object (true), not the global API object. */
  internalsOnly?: boolean;
  /** Leave out transformCallback from the internals. */
  withoutTransformCallback?: boolean;
}

export function installFakeShell(options: FakeShellOptions = {}): FakeShell {
  const calls: FakeShellCall[] = [];
  const handlers = new Map<string, FakeCommandHandler | unknown>(Object.entries(options.commands ?? {}));
  const callbacks = new Map<number, (message: unknown) => void>();
  const listeners = new Map<number, { event: string; handlerId: number }>();
  let nextCallback = 1;
  let nextEvent = 1;

  const internals: ShellInternals = {
    async invoke(command, args = {}) {
      calls.push({ command, args });
      if (command === "plugin:event|listen") {
        const eventId = nextEvent++;
        listeners.set(eventId, { event: String(args.event), handlerId: Number(args.handler) });
        return eventId;
      }
      if (command === "plugin:event|unlisten") {
        listeners.delete(Number(args.eventId));
        return null;
      }
      if (!handlers.has(command)) throw `Command ${command} not found`;
      const handler = handlers.get(command);
      return typeof handler === "function" ? await (handler as FakeCommandHandler)(args) : handler;
    },
  };
  if (!options.withoutTransformCallback) {
    internals.transformCallback = (callback) => {
      const id = nextCallback++;
      callbacks.set(id, callback);
      return id;
    };
  }

  window.__LOM_SHELL_INTERNALS__ = internals;
  if (!options.internalsOnly) window.__LOM_SHELL__ = { fake: true };

  return {
    calls,
    answer(command, handler) {
      handlers.set(command, handler);
    },
    emit(event, payload) {
      for (const listener of [...listeners.values()]) {
        if (listener.event !== event) continue;
        const message: ShellEvent = { event, payload };
        callbacks.get(listener.handlerId)?.(message);
      }
    },
    send(id, message) {
      const callback =
        callbacks.get(id) ?? ((window as unknown as Record<string, unknown>)[`_${id}`] as ((m: unknown) => void) | undefined);
      callback?.(message);
    },
    listenerCount(event) {
      return [...listeners.values()].filter((listener) => listener.event === event).length;
    },
    uninstall() {
      delete window.__LOM_SHELL_INTERNALS__;
      delete window.__LOM_SHELL__;
      listeners.clear();
      callbacks.clear();
    },
  };
}
