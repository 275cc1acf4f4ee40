import { create } from "zustand";
import { createJSONStorage, persist } from "zustand/middleware";
import { isDesktopShell } from "@/lib/desktop/bridge";

export const OFFLINE_PREFS_KEY = "lomerp-offline-pref";

export interface OfflinePrefsState {
  /** "Stocare pe dispozitiv": keep copies of reads and queue writes made offline. */
  storeOnDevice: boolean;
  /** Whether the local backup also downloads files. */
  keepFiles: boolean;
  setStoreOnDevice(value: boolean): void;
  setKeepFiles(value: boolean): void;
}

export const useOfflinePrefs = create<OfflinePrefsState>()(
  persist(
    (set) => ({
      storeOnDevice: false,
      keepFiles: true,
      setStoreOnDevice: (value) => set({ storeOnDevice: value }),
      setKeepFiles: (value) => set({ keepFiles: value }),
    }),
    {
      name: OFFLINE_PREFS_KEY,
      storage: createJSONStorage(() => localStorage),
      partialize: (state) => ({ storeOnDevice: state.storeOnDevice, keepFiles: state.keepFiles }),
    },
  ),
);

export const useStoreOnDevice = (): boolean => useOfflinePrefs((s) => s.storeOnDevice);

export function getKeepFiles(): boolean {
  return useOfflinePrefs.getState().keepFiles;
}

/** Offline mode exists only inside the desktop program, whatever the preference says. */
export function isOfflineModeActive(): boolean {
  return isDesktopShell() && useOfflinePrefs.getState().storeOnDevice;
}

/** True when the browser reports itself offline. */
export function browserReportsOffline(): boolean {
  return typeof navigator !== "undefined" && navigator.onLine === false;
}
