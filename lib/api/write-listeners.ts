import { listenerSet } from "@/lib/offline/listener-set";

/**
 * Who hears of a write the service took. The query cache listens here, so a write
 * refreshes every view of what it changed whichever screen or dialog sent it.
 */
export interface SentWrite {
  method: string;
  path: string;
}

// A broken listener must not fail a write the service already took.
const sent = listenerSet<SentWrite>();

export const onWriteSent = sent.on;
export const notifyWriteSent = sent.tell;
