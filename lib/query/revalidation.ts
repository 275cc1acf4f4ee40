import { focusManager, onlineManager, type QueryClient } from "@tanstack/react-query";
import { isDesktopShell, listenShellEvent } from "@/lib/desktop/bridge";

/** The shell's event for the main window gaining or losing focus; its payload is the focused flag. */
export const WINDOW_FOCUS_EVENT = "lom://focus-changed";

/**
 * Refetches everything when the page comes back: on visibility, window focus,
 * reconnection and (inside the desktop program) the shell's focus event.
 * Answers the function that removes all of it.
 */
export function installRevalidation(client: QueryClient): () => void {
  const revalidate = () => {
    if (typeof document !== "undefined" && document.visibilityState === "hidden") return;
    onlineManager.setOnline(true);
    focusManager.setFocused(true);
    void client.invalidateQueries();
  };
  document.addEventListener("visibilitychange", revalidate);
  window.addEventListener("focus", revalidate);
  window.addEventListener("online", revalidate);

  let unlistenShell: (() => void) | null = null;
  let removed = false;
  if (isDesktopShell()) {
    listenShellEvent<boolean>(WINDOW_FOCUS_EVENT, ({ payload }) => {
      const focused = Boolean(payload);
      focusManager.setFocused(focused);
      if (focused) revalidate();
    })
      .then((unlisten) => {
        if (removed) unlisten();
        else unlistenShell = unlisten;
      })
      .catch(() => undefined);
  }

  return () => {
    removed = true;
    document.removeEventListener("visibilitychange", revalidate);
    window.removeEventListener("focus", revalidate);
    window.removeEventListener("online", revalidate);
    unlistenShell?.();
  };
}
