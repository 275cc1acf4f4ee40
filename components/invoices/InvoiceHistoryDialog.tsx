"use client";

import { useQuery } from "@tanstack/react-query";
import { invoicesApi } from "@/lib/api/invoices";
import { formatRoDateTime } from "@/lib/invoices/display-dates";
import { historyActionLabel } from "@/lib/invoices/invoice-actions";
import { ReadGate } from "@/components/ui/read-gate";
import { SideDialog } from "./SideDialog";

export function InvoiceHistoryDialog({
  invoice,
  onClose,
}: {
  invoice: { id: number; document_number: string } | null;
  onClose: () => void;
}) {
  const history = useQuery({
    queryKey: ["invoice-history", invoice?.id ?? null],
    queryFn: () => invoicesApi.history(invoice!.id),
    enabled: invoice !== null,
    staleTime: 30_000,
  });
  const entries = Array.isArray(history.data) ? history.data : [];
  return (
    <SideDialog open={invoice !== null} onClose={onClose} title={`Istoric factură ${invoice?.document_number ?? ""}`}>
      <ReadGate reads={[history]} fallback="Nu s-a putut încărca istoricul.">
        {entries.length === 0 ? (
          <p className="text-sm text-slate-500">Nu există înregistrări în istoric.</p>
        ) : (
          <ol className="divide-y divide-slate-100 text-sm">
            {entries.map((entry, index) => (
              <li key={index} className="py-2">
                <p className="text-xs text-slate-500">
                  {formatRoDateTime(entry.occurred_at)} · {entry.user}
                </p>
                <p className="text-slate-900">
                  {historyActionLabel(entry.action)}
                  {entry.success === false ? <span className="text-red-700"> (eșuat)</span> : null}
                </p>
              </li>
            ))}
          </ol>
        )}
      </ReadGate>
    </SideDialog>
  );
}
