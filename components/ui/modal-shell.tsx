"use client";

import type { ReactNode } from "react";
import { useDialogPrimitives } from "@/components/ui/dialog-on-demand";

/** A centred modal on a dimmed full-screen layer. */
export function ModalShell({
  open,
  onDismiss,
  dismissible = true,
  title,
  children,
  onOpenAutoFocus,
}: {
  open: boolean;
  onDismiss: () => void;
  dismissible?: boolean;
  title: ReactNode;
  children: ReactNode;
  onOpenAutoFocus?: (event: Event) => void;
}) {
  const Dialog = useDialogPrimitives(open);
  if (!open || !Dialog) return null;
  return (
    <Dialog.Root open={open} onOpenChange={(next) => !next && dismissible && onDismiss()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-[90] bg-slate-900/50" />
        <Dialog.Content
          aria-describedby={undefined}
          onOpenAutoFocus={onOpenAutoFocus}
          onEscapeKeyDown={(e) => !dismissible && e.preventDefault()}
          onPointerDownOutside={(e) => !dismissible && e.preventDefault()}
          onInteractOutside={(e) => !dismissible && e.preventDefault()}
          className="fixed left-1/2 top-1/2 z-[91] w-[calc(100%-2rem)] max-w-md -translate-x-1/2 -translate-y-1/2 rounded-xl bg-white p-5 shadow-xl"
        >
          <Dialog.Title className="text-base font-semibold text-slate-900">{title}</Dialog.Title>
          {children}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
