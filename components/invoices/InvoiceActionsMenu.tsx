"use client";

import { useState } from "react";
import { MoreHorizontal } from "lucide-react";
import { onDemand, useOnDemandOnceWanted } from "@/components/ui/on-demand";
import type { InvoiceActionKey, InvoiceMenuFacts } from "@/lib/invoices/invoice-actions";

export const invoiceActionsDropdown = onDemand(() => import("./InvoiceActionsDropdown"));

export interface InvoiceActionsMenuProps {
  invoice: InvoiceMenuFacts & { document_number: string };
  onAction: (key: InvoiceActionKey) => void;
  /** The page has a collection dialog for "Încasează plată" and "Vezi încasări". */
  collections?: boolean;
}

/** The per-invoice menu, headed by the number. Its button is there at once; the menu comes with the first press. */
export function InvoiceActionsMenu(props: InvoiceActionsMenuProps) {
  const [pressed, setPressed] = useState(false);
  const loaded = useOnDemandOnceWanted(invoiceActionsDropdown, pressed);
  if (loaded) return <loaded.InvoiceActionsDropdown {...props} initiallyOpen />;
  return (
    <button
      type="button"
      aria-label={`Acțiuni ${props.invoice.document_number}`}
      aria-haspopup="menu"
      aria-expanded={false}
      onPointerDown={(e) => {
        if (e.button === 0 && !e.ctrlKey) setPressed(true);
      }}
      onClick={(e) => {
        e.stopPropagation();
        setPressed(true);
      }}
      className="rounded-md p-1 text-slate-600 hover:bg-slate-100"
    >
      <MoreHorizontal className="h-5 w-5" aria-hidden />
    </button>
  );
}
