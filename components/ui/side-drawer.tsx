"use client";

import type { ReactNode } from "react";
import { X } from "lucide-react";
import { useDialogPrimitives } from "@/components/ui/dialog-on-demand";
import { gateReads, type GatedRead } from "@/components/ui/read-gate";

/** A panel sliding in from the right; a click outside or Escape closes it. */
export function SideDrawer({
  open,
  onClose,
  title,
  description,
  children,
  reads,
  readFallback,
}: {
  open: boolean;
  onClose: () => void;
  title: ReactNode;
  description?: ReactNode;
  /** A function when it reads the answers, so it is not built before they exist. */
  children: ReactNode | (() => ReactNode);
  /** What the panel shows: until these answered, the loading line or the failure (a 404 with no retry) stands in for it. */
  reads?: readonly GatedRead[];
  readFallback?: string;
}) {
  const Dialog = useDialogPrimitives(open);
  // Looked at before any early return, as in PanelDialog: a failure that arrives while the panel's code loads is not missed.
  const unread = reads ? gateReads(reads, { fallback: readFallback }) : null;
  if (!open || !Dialog) return null;
  return (
    <Dialog.Root open={open} onOpenChange={(next) => !next && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-[80] bg-slate-900/30" data-testid="side-drawer-overlay" />
        <Dialog.Content
          aria-describedby={undefined}
          className="fixed inset-y-0 right-0 z-[81] flex w-full max-w-md flex-col bg-white shadow-xl"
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
          <div className="min-h-0 flex-1 overflow-y-auto px-5 py-4">{unread ?? (typeof children === "function" ? children() : children)}</div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
