"use client";

import { errorText } from "@/lib/api/error-text";
import { useEffect, useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { toast } from "sonner";
import { ListTable } from "@/components/ui/list-table";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { ReadFailure } from "@/components/ui/read-gate";
import { portalApi } from "@/lib/api/portal";
import { formatRoDate } from "@/lib/invoices/display-dates";
import { money2 } from "@/lib/offers/offer-totals";
import { PORTAL_INVOICE_FILTERS, portalInvoiceStatus } from "@/lib/portal/portal-labels";
import { PortalInvoiceView, type PortalInvoice } from "./PortalInvoiceView";

interface PortalInvoiceRow {
  id: number;
  document_number: string;
  issue_date?: string | null;
  due_date?: string | null;
  total: string | number;
  paid_amount?: string | number | null;
  remaining?: string | number | null;
  currency: string;
  status: string;
}


/** What the card provider's return left in the address. */
export function paymentReturn(search: string): "paid" | "cancelled" | null {
  const params = new URLSearchParams(search);
  if (params.has("paid")) return "paid";
  if (params.has("cancelled")) return "cancelled";
  return null;
}

export function PortalInvoicesPage() {
  const queryClient = useQueryClient();
  const [filter, setFilter] = useState("");
  const [openId, setOpenId] = useState<number | null>(null);

  useEffect(() => {
    const back = paymentReturn(window.location.search);
    if (!back) return;
    if (back === "paid") {
      toast.info("Plata a fost procesată. Actualizăm statusul…");
      for (const queryKey of [["portal-invoices"], ["portal-invoice-detail"], ["portal-payments"]]) void queryClient.invalidateQueries({ queryKey });
    } else {
      toast.info("Plata a fost anulată. Poți reîncerca oricând.");
    }
    window.history.replaceState(null, "", "/portal/facturi");
  }, [queryClient]);

  const list = useQuery({
    queryKey: ["portal-invoices", filter],
    queryFn: () => portalApi.listInvoices(filter || undefined) as Promise<PortalInvoiceRow[]>,
    staleTime: 60_000,
  });
  const detail = useQuery({
    queryKey: ["portal-invoice-detail", openId],
    queryFn: () => portalApi.getInvoiceDetail(openId!) as Promise<PortalInvoice>,
    enabled: openId !== null,
    staleTime: 60_000,
  });
  const rows = Array.isArray(list.data) ? list.data : [];

  const pdf = (row: PortalInvoiceRow) =>
    void portalApi.downloadInvoicePdf(row.id, row.document_number).then(
      () => toast.success(`Factura ${row.document_number} descărcată.`),
      (error) => toast.error(errorText(error, "Descărcare eșuată.")),
    );

  return (
    <div className="space-y-4">
      <h1 className="text-2xl font-semibold text-slate-900">Facturile mele</h1>
      <div role="group" aria-label="Filtru" className="flex flex-wrap gap-1">
        {PORTAL_INVOICE_FILTERS.map((f) => (
          <button
            key={f.key}
            type="button"
            aria-pressed={filter === f.key}
            onClick={() => setFilter(f.key)}
            className={`rounded-md px-3 py-1.5 text-sm ${filter === f.key ? "bg-slate-900 text-white" : "border border-slate-300 bg-white text-slate-700"}`}
          >
            {f.label}
          </button>
        ))}
      </div>
      {list.isError ? (
        <ReadFailure error={list.error} fallback="Eroare." onRetry={() => list.refetch()} />
      ) : list.isLoading ? (
        <p className="text-sm text-slate-500">Se încarcă…</p>
      ) : rows.length === 0 ? (
        <p className="text-sm text-slate-500">Nicio factură.</p>
      ) : (
        <ListTable headers={["Nr.", "Data", "Scadență", "Total", "Plătit", "Rest", "Status", ""]}>
          {rows.map((r) => (
            <tr key={r.id} data-testid="portal-invoice-row" onClick={() => setOpenId(r.id)} className="cursor-pointer hover:bg-slate-50">
              <td className="whitespace-nowrap px-3 py-2 font-medium">{r.document_number}</td>
              <td className="whitespace-nowrap px-3 py-2">{formatRoDate(r.issue_date)}</td>
              <td className="whitespace-nowrap px-3 py-2">{r.due_date ? formatRoDate(r.due_date) : "—"}</td>
              <td className="whitespace-nowrap px-3 py-2 tabular-nums">{money2(r.total, r.currency)}</td>
              <td className="whitespace-nowrap px-3 py-2 tabular-nums">{money2(r.paid_amount, r.currency)}</td>
              <td className="whitespace-nowrap px-3 py-2 tabular-nums">{money2(r.remaining, r.currency)}</td>
              <td className={`px-3 py-2 ${r.status === "cancelled" ? "line-through" : ""}`}>{portalInvoiceStatus(r.status)}</td>
              <td className="whitespace-nowrap px-3 py-2" onClick={(e) => e.stopPropagation()}>
                <button type="button" title="Deschide preview cu IBAN pentru plată" onClick={() => setOpenId(r.id)} className="mr-2 text-sm font-medium text-indigo-700 hover:underline">
                  Vezi
                </button>
                <button type="button" onClick={() => pdf(r)} className="text-sm font-medium text-slate-700 hover:underline">
                  PDF
                </button>
              </td>
            </tr>
          ))}
        </ListTable>
      )}
      <PanelDialog open={openId !== null} onClose={() => setOpenId(null)} title={detail.data ? `Factura ${detail.data.document_number}` : "Factura"} size="lg">
        {detail.isError ? (
          <ReadFailure error={detail.error} fallback="Nu am putut încărca factura." onRetry={() => detail.refetch()} />
        ) : !detail.data ? (
          <p className="text-sm text-slate-500">Se încarcă factura...</p>
        ) : (
          <PortalInvoiceView invoice={detail.data} />
        )}
      </PanelDialog>
    </div>
  );
}
