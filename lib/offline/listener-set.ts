/**
 * Who hears of one kind of event: `on` subscribes and answers the unsubscribe; `tell` calls each
 * listener, and one that throws stops neither the others nor whoever tells.
 */
export function listenerSet<T = void>(): { on: (listener: (event: T) => void) => () => void; tell: (event: T) => void } {
  const listeners = new Set<(event: T) => void>();
  return {
    on: (listener) => {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
    tell: (event) => {
      for (const listener of [...listeners]) {
        try {
          listener(event);
        } catch {
          // A broken listener must not stop the others.
        }
      }
    },
  };
}
