"use client";

import { useEffect, useRef, useState } from "react";
import * as Dialog from "@radix-ui/react-dialog";
import { useDialogQueue } from "@/lib/ui/dialog-queue";

/** The first queued dialog of confirmDialog, promptDialog and alertDialog, on screen. */
export function DialogHostView() {
  const head = useDialogQueue((s) => s.queue[0]);
  const answer = useDialogQueue((s) => s.answer);
  const [text, setText] = useState("");
  const inputRef = useRef<HTMLInputElement>(null);
  const confirmRef = useRef<HTMLButtonElement>(null);

  useEffect(() => {
    if (head) setText(head.defaultValue);
  }, [head]);

  if (!head) return null;
  const isAlert = head.kind === "alert";
  const confirm = () => answer(head.id, head.kind === "confirm" ? true : head.kind === "prompt" ? text : undefined);
  const cancel = () => {
    if (!isAlert) answer(head.id, head.kind === "confirm" ? false : undefined);
  };

  return (
    <Dialog.Root key={head.id} open onOpenChange={(open) => !open && cancel()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-[95] bg-slate-900/50" />
        <Dialog.Content
          role={isAlert ? "alertdialog" : "dialog"}
          aria-describedby={undefined}
          onOpenAutoFocus={(e) => {
            e.preventDefault();
            (head.kind === "prompt" ? inputRef.current : confirmRef.current)?.focus();
          }}
          onEscapeKeyDown={(e) => isAlert && e.preventDefault()}
          onPointerDownOutside={(e) => isAlert && e.preventDefault()}
          onInteractOutside={(e) => isAlert && e.preventDefault()}
          className="fixed left-1/2 top-1/2 z-[96] w-[calc(100%-2rem)] max-w-md -translate-x-1/2 -translate-y-1/2 rounded-xl bg-white p-5 shadow-xl"
        >
          <Dialog.Title className="sr-only">{head.kind === "alert" ? "Mesaj" : "Confirmare"}</Dialog.Title>
          <p className="whitespace-pre-line text-sm text-slate-800">{head.message}</p>
          {head.kind === "prompt" ? (
            <input
              ref={inputRef}
              value={text}
              onChange={(e) => setText(e.target.value)}
              onKeyDown={(e) => {
                if (e.key === "Enter") {
                  e.preventDefault();
                  confirm();
                }
              }}
              className="mt-3 w-full rounded-lg border border-slate-300 px-3 py-2 text-sm outline-none focus:border-slate-500"
            />
          ) : null}
          <div className="mt-5 flex justify-end gap-2">
            {!isAlert ? (
              <button type="button" onClick={cancel} className="rounded-lg border border-slate-300 px-4 py-2 text-sm text-slate-700 hover:bg-slate-50">
                {head.cancelLabel}
              </button>
            ) : null}
            <button
              ref={confirmRef}
              type="button"
              onClick={confirm}
              className={`rounded-lg px-4 py-2 text-sm font-medium text-white ${head.danger ? "bg-red-600 hover:bg-red-700" : "bg-slate-900 hover:bg-slate-700"}`}
            >
              {head.confirmLabel}
            </button>
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
