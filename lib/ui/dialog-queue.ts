import { create } from "zustand";

export type DialogKind = "confirm" | "prompt" | "alert";

export interface DialogRecord {
  id: number;
  kind: DialogKind;
  message: string;
  defaultValue: string;
  danger: boolean;
  confirmLabel: string;
  cancelLabel: string;
  /** Called once with the dialog's answer: true/false, the typed text or undefined, or nothing. */
  resolve: (answer: boolean | string | undefined) => void;
}

interface DialogQueueState {
  queue: DialogRecord[];
  push: (record: Omit<DialogRecord, "id">) => void;
  /** Answers the dialog at the head (only when it is still the one with `id`) and shows the next. */
  answer: (id: number, value: boolean | string | undefined) => void;
}

let nextId = 1;

export const useDialogQueue = create<DialogQueueState>((set, get) => ({
  queue: [],
  push: (record) => set((s) => ({ queue: [...s.queue, { ...record, id: nextId++ }] })),
  answer: (id, value) => {
    const head = get().queue[0];
    if (!head || head.id !== id) return;
    set((s) => ({ queue: s.queue.slice(1) }));
    head.resolve(value);
  },
}));

export interface ConfirmOptions {
  danger?: boolean;
  confirmLabel?: string;
  cancelLabel?: string;
}

export function confirmDialog(message: string, options: ConfirmOptions = {}): Promise<boolean> {
  return new Promise((resolve) => {
    useDialogQueue.getState().push({
      kind: "confirm",
      message,
      defaultValue: "",
      danger: options.danger ?? false,
      confirmLabel: options.confirmLabel ?? "Confirmă",
      cancelLabel: options.cancelLabel ?? "Anulează",
      resolve: (v) => resolve(v === true),
    });
  });
}

export function promptDialog(message: string, defaultValue = ""): Promise<string | undefined> {
  return new Promise((resolve) => {
    useDialogQueue.getState().push({
      kind: "prompt",
      message,
      defaultValue,
      danger: false,
      confirmLabel: "OK",
      cancelLabel: "Anulează",
      resolve: (v) => resolve(typeof v === "string" ? v : undefined),
    });
  });
}

export function alertDialog(message: string): Promise<void> {
  return new Promise((resolve) => {
    useDialogQueue.getState().push({
      kind: "alert",
      message,
      defaultValue: "",
      danger: false,
      confirmLabel: "OK",
      cancelLabel: "",
      resolve: () => resolve(),
    });
  });
}
