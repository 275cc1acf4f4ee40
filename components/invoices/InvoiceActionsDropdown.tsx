"use client";

import * as DropdownMenu from "@radix-ui/react-dropdown-menu";
import { MoreHorizontal } from "lucide-react";
import { invoiceActionLabels, visibleInvoiceActions } from "@/lib/invoices/invoice-actions";
import type { InvoiceActionsMenuProps } from "./InvoiceActionsMenu";

/** The per-invoice menu, headed by the number. */
export function InvoiceActionsDropdown({ invoice, onAction, collections = false, initiallyOpen = false }: InvoiceActionsMenuProps & { initiallyOpen?: boolean }) {
  return (
    <DropdownMenu.Root modal={false} defaultOpen={initiallyOpen}>
      <DropdownMenu.Trigger
        aria-label={`Acțiuni ${invoice.document_number}`}
        onClick={(e) => e.stopPropagation()}
        className="rounded-md p-1 text-slate-600 hover:bg-slate-100"
      >
        <MoreHorizontal className="h-5 w-5" aria-hidden />
      </DropdownMenu.Trigger>
      <DropdownMenu.Portal>
        <DropdownMenu.Content
          align="end"
          sideOffset={4}
          onClick={(e) => e.stopPropagation()}
          className="z-[70] max-h-[min(70vh,var(--radix-dropdown-menu-content-available-height))] min-w-64 overflow-y-auto rounded-lg border border-slate-200 bg-white p-1 text-sm shadow-lg"
        >
          <DropdownMenu.Label className="px-2 py-1.5 text-xs font-semibold text-slate-500">{invoice.document_number}</DropdownMenu.Label>
          {visibleInvoiceActions(invoice, { collections }).map((key) => (
            <DropdownMenu.Item
              key={key}
              onSelect={() => onAction(key)}
              className={`cursor-pointer rounded px-2 py-1.5 outline-none data-[highlighted]:bg-slate-100 ${
                key === "sterge_permanent" || key === "storno" ? "text-red-700" : "text-slate-800"
              }`}
            >
              {invoiceActionLabels[key]}
            </DropdownMenu.Item>
          ))}
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu.Root>
  );
}
