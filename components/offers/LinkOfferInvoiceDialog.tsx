"use client";

import { useMemo, useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { toast } from "sonner";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { inputClass } from "@/components/documents/form-classes";
import { invoicesApi } from "@/lib/api/invoices";
import { offersApi, type Offer } from "@/lib/api/offers";
import { formatMoney } from "@/lib/format/money";
import { formatRoDate } from "@/lib/invoices/display-dates";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";
import { startSave } from "@/components/ui/use-save-action";

/** Links the offer to one of its customer's invoices (the service marks it sold). */
export function LinkOfferInvoiceDialog({ offer, onClose, onLinked }: { offer: Offer | null; onClose: () => void; onLinked: () => void }) {
  const [search, setSearch] = useState("");
  const [busy, setBusy] = useState<number | null>(null);
  const invoices = useQuery({
    queryKey: ["invoices-for-offer-link", offer?.client_id ?? null],
    queryFn: () => invoicesApi.list({ client_id: offer!.client_id, limit: 200 }),
    enabled: offer !== null,
    staleTime: 60_000,
  });
  const rows = useMemo(() => {
    const needle = search.trim().toLowerCase();
    return (invoices.data?.items ?? []).filter(
      (i) => !needle || [i.document_number, i.client_name].some((v) => (v ?? "").toLowerCase().includes(needle)),
    );
  }, [invoices.data, search]);

  const link = async (invoiceId: number) => {
    if (!offer) return;
    setBusy(invoiceId);
    const outcome = startSave();
    try {
      await offersApi.linkInvoice(offer.id, invoiceId);
      outcome.done("Ofertă legată de factură (marcată vândută).");
      onLinked();
      onClose();
    } catch {
      toast.error("Legare eșuată.");
    } finally {
      setBusy(null);
    }
  };

  return (
    <PanelDialog
      open={offer !== null}
      onClose={() => {
        setSearch("");
        onClose();
      }}
      title="Leagă cu factură existentă"
      description={offer ? `Oferta ${offer.number} · client ${offer.client_name ?? ""}` : undefined}
    >
      <input
        value={search}
        onChange={(e) => setSearch(e.target.value)}
        placeholder="Caută după număr factură…"
        aria-label="Caută după număr factură"
        className={inputClass}
      />
      <div className="mt-3 space-y-1">
        {failedRead(invoices) ? (
          <ReadFailure error={invoices.error} onRetry={() => invoices.refetch()} />
        ) : invoices.isLoading ? (
          <p className="text-sm text-slate-500">Se încarcă facturile…</p>
        ) : rows.length === 0 ? (
          <p className="text-sm text-slate-500">Nicio factură pentru acest client.</p>
        ) : (
          rows.map((invoice) => (
            <div key={invoice.id} className="flex items-center justify-between gap-3 rounded-md border border-slate-200 px-3 py-2 text-sm">
              <div className="min-w-0">
                <p className="font-medium text-slate-900">{invoice.document_number}</p>
                <p className="text-xs text-slate-500">
                  {formatRoDate(invoice.issue_date)} · {formatMoney(invoice.total)} {invoice.currency}
                </p>
              </div>
              <button
                type="button"
                disabled={busy !== null}
                onClick={() => void link(invoice.id)}
                className="rounded-md border border-slate-300 px-2.5 py-1 text-xs font-medium hover:bg-slate-50 disabled:opacity-50"
              >
                Leagă
              </button>
            </div>
          ))
        )}
      </div>
    </PanelDialog>
  );
}
