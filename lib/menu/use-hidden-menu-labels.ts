"use client";

import { useEffect, useState } from "react";
import { HIDDEN_MENU_KEY, MENU_PREFS_EVENT, loadHiddenMenuLabels } from "./hidden-sections";

/** The hidden section labels of this device, re-read when the settings page or another window changes them. */
export function useHiddenMenuLabels(): string[] {
  const [labels, setLabels] = useState<string[]>([]);
  useEffect(() => {
    const reload = () => setLabels(loadHiddenMenuLabels());
    const onStorage = (e: StorageEvent) => {
      if (e.key === null || e.key === HIDDEN_MENU_KEY) reload();
    };
    reload();
    window.addEventListener(MENU_PREFS_EVENT, reload);
    window.addEventListener("storage", onStorage);
    return () => {
      window.removeEventListener(MENU_PREFS_EVENT, reload);
      window.removeEventListener("storage", onStorage);
    };
  }, []);
  return labels;
}
