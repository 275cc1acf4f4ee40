import { create } from "zustand";

interface UnsavedChangesState {
  dirty: boolean;
  setDirty: (dirty: boolean) => void;
}

/** Set by editing forms while they hold unsaved edits; read by the navigation guard. */
export const useUnsavedChanges = create<UnsavedChangesState>((set) => ({
  dirty: false,
  setDirty: (dirty) => set({ dirty }),
}));
