/**
 * Who hears that the service answered a call again. A save that found no service tries again
 * at once instead of waiting for its next turn.
 */
type Listener = () => void;
const listeners = new Set<Listener>();

export function onServiceAnswered(listener: Listener): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export function notifyServiceAnswered(): void {
  for (const listener of [...listeners]) {
    try {
      listener();
    } catch {
      // A broken listener must not fail the call that was answered.
    }
  }
}
