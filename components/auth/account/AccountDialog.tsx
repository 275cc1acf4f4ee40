"use client";

import type { ReactNode } from "react";
import { X } from "lucide-react";
import { useDialogPrimitives } from "@/components/ui/dialog-on-demand";
import { gateReads, type GatedRead } from "@/components/ui/read-gate";

/** A centred dialog on wide screens, a full-screen sheet below 768 px. */
export function AccountDialog({
  open,
  onClose,
  title,
  children,
  reads,
}: {
  open: boolean;
  onClose: () => void;
  title: string;
  children: ReactNode;
  /** What the dialog edits: until it answered, the loading line or the failure stands in for the form and its save. */
  reads?: readonly GatedRead[];
}) {
  const Dialog = useDialogPrimitives(open);
  if (!open || !Dialog) return null;
  return (
    <Dialog.Root open={open} onOpenChange={(next) => !next && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-[80] bg-slate-900/50" />
        <Dialog.Content
          aria-describedby={undefined}
          className="fixed inset-0 z-[81] overflow-y-auto bg-white p-5 md:inset-auto md:left-1/2 md:top-1/2 md:max-h-[90vh] md:w-full md:max-w-xl md:-translate-x-1/2 md:-translate-y-1/2 md:rounded-xl md:shadow-xl"
        >
          <div className="mb-4 flex items-center justify-between gap-2">
            <Dialog.Title className="text-lg font-semibold text-slate-900">{title}</Dialog.Title>
            <Dialog.Close aria-label="Închide" className="rounded-md p-1 text-slate-500 hover:bg-slate-100 hover:text-slate-900">
              <X className="h-5 w-5" aria-hidden />
            </Dialog.Close>
          </div>
          {(reads && gateReads(reads)) ?? children}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
