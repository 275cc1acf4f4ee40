"use client";

import type { ReactNode } from "react";
import { X } from "lucide-react";
import { useDialogPrimitives } from "@/components/ui/dialog-on-demand";
import { gateReads, type GatedRead } from "@/components/ui/read-gate";

const WIDTHS = { md: "max-w-lg", lg: "max-w-3xl", xl: "max-w-5xl" } as const;

/** A titled modal panel with an optional footer, wider than the confirmation dialogs. */
export function PanelDialog({
  open,
  onClose,
  title,
  description,
  size = "md",
  children,
  footer,
  onEscape,
  reads,
  readFallback,
}: {
  open: boolean;
  onClose: () => void;
  title: ReactNode;
  description?: ReactNode;
  size?: keyof typeof WIDTHS;
  /** A function when it reads the answers, so it is not built before they exist. */
  children: ReactNode | (() => ReactNode);
  footer?: ReactNode;
  /** Replaces the plain close on Escape (the customer dialog asks first). */
  onEscape?: (event: KeyboardEvent) => void;
  /** What the form edits: until these answered, the loading line or the failure stands in for the form, and no footer (no save) shows. */
  reads?: readonly GatedRead[];
  readFallback?: string;
}) {
  const Dialog = useDialogPrimitives(open);
  // Read the gate before any early return: a query result tells its owner of the changes a render
  // looked at, so a failure that arrives while the dialog's code still loads must have been looked at.
  const unread = reads ? gateReads(reads, { fallback: readFallback }) : null;
  if (!open || !Dialog) return null;
  const body = unread ?? (typeof children === "function" ? children() : children);
  const actions = unread ? null : footer;
  return (
    <Dialog.Root open={open} onOpenChange={(next) => !next && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-[80] bg-slate-900/50" />
        <Dialog.Content
          aria-describedby={undefined}
          onEscapeKeyDown={onEscape}
          className={`fixed left-1/2 top-1/2 z-[81] flex max-h-[calc(100vh-2rem)] w-[calc(100%-2rem)] ${WIDTHS[size]} -translate-x-1/2 -translate-y-1/2 flex-col rounded-xl bg-white shadow-xl`}
        >
          <div className="flex items-start justify-between gap-3 border-b border-slate-200 px-5 py-3">
            <div>
              <Dialog.Title className="text-base font-semibold text-slate-900">{title}</Dialog.Title>
              {description ? <p className="mt-1 text-sm text-slate-600">{description}</p> : null}
            </div>
            <button type="button" onClick={onClose} aria-label="Închide" className="rounded p-1 text-slate-500 hover:bg-slate-100">
              <X className="h-4 w-4" aria-hidden />
            </button>
          </div>
          <div className="min-h-0 flex-1 overflow-y-auto px-5 py-4">{body}</div>
          {actions ? <div className="flex flex-wrap justify-end gap-2 border-t border-slate-200 px-5 py-3">{actions}</div> : null}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
