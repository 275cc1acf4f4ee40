"use client";

import * as DropdownMenu from "@radix-ui/react-dropdown-menu";
import { MoreHorizontal } from "lucide-react";
import { salesDocumentActionLabel, salesDocumentActions } from "@/lib/invoices/sales-documents";
import type { SalesDocumentMenuProps } from "./SalesDocumentMenu";

/** A proforma's or delivery note's menu, headed by its number. */
export function SalesDocumentDropdown({ kind, document, onAction, initiallyOpen = false }: SalesDocumentMenuProps & { initiallyOpen?: boolean }) {
  return (
    <DropdownMenu.Root modal={false} defaultOpen={initiallyOpen}>
      <DropdownMenu.Trigger aria-label={`Acțiuni ${document.document_number}`} className="rounded-md p-1 text-slate-600 hover:bg-slate-100">
        <MoreHorizontal className="h-5 w-5" aria-hidden />
      </DropdownMenu.Trigger>
      <DropdownMenu.Portal>
        <DropdownMenu.Content align="end" sideOffset={4} className="z-[70] min-w-60 rounded-lg border border-slate-200 bg-white p-1 text-sm shadow-lg">
          <DropdownMenu.Label className="px-2 py-1.5 text-xs font-semibold text-slate-500">{document.document_number}</DropdownMenu.Label>
          {salesDocumentActions(kind, document.status).map((action) => (
            <DropdownMenu.Item
              key={action}
              onSelect={() => onAction(action)}
              className={`cursor-pointer rounded px-2 py-1.5 outline-none data-[highlighted]:bg-slate-100 ${action === "sterge_permanent" ? "text-red-700" : "text-slate-800"}`}
            >
              {salesDocumentActionLabel(kind, action)}
            </DropdownMenu.Item>
          ))}
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu.Root>
  );
}
