"use client";

import { useEffect, useRef, useState } from "react";
import { AlertTriangle, CheckCircle2, Circle, Repeat, Undo2 } from "lucide-react";
import type { Invoice } from "@/lib/api/invoices";
import { efacturaLabel, efacturaListStatusLabels } from "@/lib/efactura/status";
import { formatMoney } from "@/lib/format/money";
import { formatRoDate } from "@/lib/invoices/display-dates";
import type { InvoiceActionKey } from "@/lib/invoices/invoice-actions";
import { SelectAllBox, type BulkSelection } from "@/components/bulk";
import { InvoiceActionsMenu } from "./InvoiceActionsMenu";
import { ListTable, DroppedFields, wideColumn } from "@/components/ui/list-table";

function netPrice(invoice: Invoice): number {
  const subtotal = Number(invoice.subtotal);
  const discount = Number(invoice.discount_amount ?? 0);
  return (Number.isFinite(subtotal) ? subtotal : 0) - (Number.isFinite(discount) ? discount : 0);
}

function PaidMark({ invoice }: { invoice: Invoice }) {
  if (invoice.is_storno) {
    const title = "Factură de stornare" + (invoice.storno_of_number ? ` (stornează ${invoice.storno_of_number})` : "");
    return (
      <span title={title} aria-label={title} className="text-purple-700">
        <Undo2 className="h-4 w-4" aria-hidden />
      </span>
    );
  }
  if (invoice.is_storned) {
    return (
      <span title="Factură stornată" aria-label="Factură stornată" className="text-purple-700">
        <Undo2 className="h-4 w-4" aria-hidden />
      </span>
    );
  }
  return invoice.status === "paid" ? (
    <span title="Achitat" aria-label="Achitat" className="text-emerald-600">
      <CheckCircle2 className="h-4 w-4" aria-hidden />
    </span>
  ) : (
    <span title="Neachitat" aria-label="Neachitat" className="text-slate-400">
      <Circle className="h-4 w-4" aria-hidden />
    </span>
  );
}

function EfacturaCell({ invoice }: { invoice: Invoice }) {
  const [reveal, setReveal] = useState(false);
  const label = efacturaLabel(efacturaListStatusLabels, invoice.efactura_status);
  const warn = invoice.efactura_status === "rejected" || invoice.efactura_status === "error";
  return (
    <span className="inline-flex flex-wrap items-center gap-1">
      <span>{label}</span>
      {invoice.efactura_status === "validated" && invoice.efactura_upload_id ? (
        <span className="text-xs text-slate-500">#{invoice.efactura_upload_id}</span>
      ) : null}
      {warn ? (
        <button
          type="button"
          aria-label="Detalii e-Factura"
          onClick={(e) => {
            e.stopPropagation();
            setReveal((v) => !v);
          }}
          className="text-amber-600"
        >
          <AlertTriangle className="h-4 w-4" aria-hidden />
        </button>
      ) : null}
      {warn && reveal ? <span className="text-xs text-amber-700">Verifică detaliile la ANAF</span> : null}
    </span>
  );
}

export interface InvoiceRowsProps {
  rows: Invoice[];
  selection: BulkSelection<number>;
  openId: number | null;
  highlightId: number | null;
  onOpen: (invoice: Invoice) => void;
  onAction: (key: InvoiceActionKey, invoice: Invoice) => void;
  /** The page has a collection dialog for "Încasează plată" and "Vezi încasări". */
  collections?: boolean;
}

const HEADERS = ["Factura #", "Preț", "TVA", "Data", "Scadență", "Client", "Achitat", "Status e-Factura", "Acțiuni"];

export function InvoiceRows({ rows, selection, openId, highlightId, onOpen, onAction, collections = false }: InvoiceRowsProps) {
  const ids = rows.map((r) => r.id);
  const highlighted = useRef<HTMLTableRowElement | null>(null);
  const scrolledTo = useRef<number | null>(null);
  // Scrolls to the pointed-at row once, not again on every reload of the list.
  useEffect(() => {
    if (!highlighted.current || scrolledTo.current === highlightId) return;
    scrolledTo.current = highlightId;
    highlighted.current.scrollIntoView?.({ block: "center", behavior: "smooth" });
  }, [highlightId, rows]);

  return (
    <ListTable
      headers={HEADERS}
      wideHeaders={["TVA"]}
      leadingHeader={
        <th className="w-8 px-3 py-2">
          <SelectAllBox all={selection.allOn(ids)} some={selection.someOn(ids)} onChange={(on) => selection.setAll(ids, on)} />
        </th>
      }
    >
      {rows.map((invoice) => {
        const recurring = invoice.is_recurring_template === true || Boolean(invoice.source_recurring_id);
        const isHighlight = highlightId !== null && invoice.id === highlightId;
        return (
          <tr
            key={invoice.id}
            data-testid="invoice-row"
            ref={isHighlight ? highlighted : undefined}
            onClick={() => onOpen(invoice)}
            aria-selected={openId === invoice.id}
            className={`cursor-pointer hover:bg-slate-50 ${openId === invoice.id ? "bg-slate-50" : ""} ${
              isHighlight ? "outline outline-2 outline-offset-[-2px] outline-amber-400" : ""
            }`}
          >
            <td className="px-3 py-2" onClick={(e) => e.stopPropagation()}>
              <input
                type="checkbox"
                aria-label={`Selectează ${invoice.document_number}`}
                checked={selection.isSelected(invoice.id)}
                onChange={() => selection.toggle(invoice.id)}
                className="h-4 w-4 rounded border-slate-300"
              />
            </td>
            <td className="whitespace-nowrap px-3 py-2 font-medium text-slate-900">
              <span className="inline-flex items-center gap-1">
                {invoice.document_number}
                {recurring ? (
                  <span title="Recurentă" aria-label="Factură recurentă" className="text-indigo-600">
                    <Repeat className="h-3.5 w-3.5" aria-hidden />
                  </span>
                ) : null}
              </span>
              <DroppedFields fields={[`TVA ${formatMoney(invoice.vat_total, invoice.currency)}`]} />
            </td>
            <td className="whitespace-nowrap px-3 py-2">{formatMoney(netPrice(invoice), invoice.currency)}</td>
            <td className={`whitespace-nowrap px-3 py-2 ${wideColumn}`}>{formatMoney(invoice.vat_total, invoice.currency)}</td>
            <td className="whitespace-nowrap px-3 py-2">{formatRoDate(invoice.issue_date)}</td>
            <td className="whitespace-nowrap px-3 py-2">{formatRoDate(invoice.due_date)}</td>
            <td className="px-3 py-2">{invoice.client_name}</td>
            <td className="px-3 py-2">
              <PaidMark invoice={invoice} />
            </td>
            <td className="px-3 py-2">
              <EfacturaCell invoice={invoice} />
            </td>
            <td className="px-3 py-2" onClick={(e) => e.stopPropagation()}>
              <InvoiceActionsMenu invoice={invoice} collections={collections} onAction={(key) => onAction(key, invoice)} />
            </td>
          </tr>
        );
      })}
    </ListTable>
  );
}
