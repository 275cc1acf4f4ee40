import { create } from "zustand";
import type { CopilotMessage } from "./types";

export interface CopilotState {
  open: boolean;
  minimized: boolean;
  messages: CopilotMessage[];
  /** The page changed since the last question; the dock says so until the next one. */
  contextChanged: boolean;
  /** A question handed over by the command palette, sent once the dock is open. */
  queued: string | null;
  openDock(): void;
  ask(text: string): void;
  /** Takes the queued question, leaving none. */
  consumeQueued(): string | null;
  close(): void;
  toggleMinimize(): void;
  setMinimized(value: boolean): void;
  push(message: CopilotMessage): void;
  update(id: string, fields: Partial<Omit<CopilotMessage, "id">>): void;
  markContextChanged(value: boolean): void;
  clear(): void;
}

/** The assistant dock's conversation, in memory only. */
export const useCopilotStore = create<CopilotState>()((set, get) => ({
  open: false,
  minimized: false,
  messages: [],
  contextChanged: false,
  queued: null,
  openDock: () => set({ open: true, minimized: false }),
  ask: (text) => set({ open: true, minimized: false, queued: text }),
  consumeQueued: () => {
    const text = get().queued;
    if (text !== null) set({ queued: null });
    return text;
  },
  close: () => set({ open: false }),
  toggleMinimize: () => set((s) => ({ minimized: !s.minimized })),
  setMinimized: (value) => set({ minimized: value }),
  push: (message) => set((s) => ({ messages: [...s.messages, message] })),
  update: (id, fields) =>
    set((s) => ({ messages: s.messages.map((m) => (m.id === id ? { ...m, ...fields } : m)) })),
  markContextChanged: (value) => set({ contextChanged: value }),
  clear: () => set({ messages: [], contextChanged: false }),
}));
