/**
 * Who hears of a write the service took. The query cache listens here, so a write
 * refreshes every view of what it changed whichever screen or dialog sent it.
 */
export interface SentWrite {
  method: string;
  path: string;
}

type Listener = (write: SentWrite) => void;
const listeners = new Set<Listener>();

export function onWriteSent(listener: Listener): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export function notifyWriteSent(write: SentWrite): void {
  for (const listener of [...listeners]) {
    try {
      listener(write);
    } catch {
      // A broken listener must not fail a write the service already took.
    }
  }
}
