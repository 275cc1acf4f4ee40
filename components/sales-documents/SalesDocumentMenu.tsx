"use client";

import { useState } from "react";
import { MoreHorizontal } from "lucide-react";
import { onDemand, useOnDemandOnceWanted } from "@/components/ui/on-demand";
import type { SalesDocumentAction, SalesDocumentKind } from "@/lib/invoices/sales-documents";

export const salesDocumentDropdown = onDemand(() => import("./SalesDocumentDropdown"));

export interface SalesDocumentMenuProps {
  kind: SalesDocumentKind;
  document: { document_number: string; status?: string | null };
  onAction: (action: SalesDocumentAction) => void;
}

/** The row menu's button is there at once; the menu itself comes with the first press. */
export function SalesDocumentMenu(props: SalesDocumentMenuProps) {
  const [pressed, setPressed] = useState(false);
  const loaded = useOnDemandOnceWanted(salesDocumentDropdown, pressed);
  if (loaded) return <loaded.SalesDocumentDropdown {...props} initiallyOpen />;
  return (
    <button
      type="button"
      aria-label={`Acțiuni ${props.document.document_number}`}
      aria-haspopup="menu"
      aria-expanded={false}
      onPointerDown={(e) => {
        if (e.button === 0 && !e.ctrlKey) setPressed(true);
      }}
      onClick={() => setPressed(true)}
      className="rounded-md p-1 text-slate-600 hover:bg-slate-100"
    >
      <MoreHorizontal className="h-5 w-5" aria-hidden />
    </button>
  );
}
