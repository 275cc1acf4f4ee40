import { onServiceAnswered } from "@/lib/api/service-answers";
import { isApiError } from "@/lib/api/api-error";

/** A failed save whose change stays unsent: tried again by itself. */
export interface UnsentRetry {
  /** The save failed: try again after `delayMs`, and sooner when the service is reachable again. */
  failed: (error: unknown) => void;
  /** Saved, or no longer wanted: no retry left behind. */
  settle: () => void;
}

/**
 * The retry of an autosaving editor's failed save: at its next tick, and, when the service could
 * not be reached, as soon as the window is back online or any call of the client is answered.
 * A service that answered with an error is not asked again on every other call's answer.
 */
export function createUnsentRetry(retry: () => void, delayMs: number): UnsentRetry {
  let timer: ReturnType<typeof setTimeout> | null = null;
  let stopListening: (() => void) | null = null;

  const settle = () => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
    stopListening?.();
    stopListening = null;
  };
  const fire = () => {
    settle();
    retry();
  };

  return {
    failed: (error) => {
      settle();
      timer = setTimeout(fire, delayMs);
      if (isApiError(error) && error.status > 0) return;
      const offAnswered = onServiceAnswered(fire);
      const onOnline = () => fire();
      if (typeof window !== "undefined") window.addEventListener("online", onOnline);
      stopListening = () => {
        offAnswered();
        if (typeof window !== "undefined") window.removeEventListener("online", onOnline);
      };
    },
    settle,
  };
}
