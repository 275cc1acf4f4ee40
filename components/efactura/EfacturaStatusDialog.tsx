"use client";

import { builtFileName } from "@/lib/documents/file-name";
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { toast } from "sonner";
import { isQueuedAnswer, queuedText } from "@/lib/offline/queued-write";
import { SideDialog } from "@/components/invoices/SideDialog";
import { StatusBadge } from "@/components/invoices/StatusBadge";
import { eFacturaApi } from "@/lib/api/efactura";
import {
  canSendToAnaf,
  efacturaDialogStatusLabels,
  efacturaLabel,
  efacturaStatusTones,
  hasAnafAnswer,
  isAwaitingAnaf,
  isEfacturaStatus,
  isResend,
  isStornoOfUnreported,
} from "@/lib/efactura/status";
import { formatRoDateTime } from "@/lib/invoices/display-dates";
import { errorText } from "@/lib/api/error-text";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { ReadGate } from "@/components/ui/read-gate";

/** While ANAF processes an invoice, the open dialog asks again this often. */
export const EFACTURA_POLL_MS = 30_000;

export const efacturaStatusQueryKey = (invoiceId: number | string) => ["efactura-invoice-status", String(invoiceId)] as const;

export interface EfacturaStatusDialogProps {
  open: boolean;
  invoiceId: number | string | null;
  invoiceNumber?: string | null;
  onClose: () => void;
}

const button = "rounded-md px-3 py-2 text-sm font-medium disabled:opacity-50";

export function EfacturaStatusDialog({ open, invoiceId, invoiceNumber, onClose }: EfacturaStatusDialogProps) {
  const queryClient = useQueryClient();
  const id = invoiceId ?? "";
  const active = open && invoiceId !== null && invoiceId !== "";
  const status = useQuery({
    queryKey: efacturaStatusQueryKey(id),
    queryFn: () => eFacturaApi.getInvoiceStatus(id),
    enabled: active,
    // Polls only while the dialog is open and ANAF is still processing.
    refetchInterval: (query) => (active && isAwaitingAnaf(query.state.data?.efactura_status) ? EFACTURA_POLL_MS : false),
  });

  const refreshAfterWrite = async () => {
    await Promise.all([
      queryClient.invalidateQueries({ queryKey: efacturaStatusQueryKey(id) }),
      queryClient.invalidateQueries({ queryKey: ["invoices"] }),
    ]);
  };

  const send = useMutation({
    mutationFn: () => eFacturaApi.sendInvoice(id),
    onSuccess: async (answer) => {
      if (isQueuedAnswer(answer)) toast.info(queuedText("trimiterea la ANAF"));
      else toast.success(`Trimis la ANAF (upload_id: ${answer?.upload_id ?? ""}).`);
      await refreshAfterWrite();
    },
    onError: (error) => toast.error(errorText(error, "Trimitere eșuată.")),
  });
  const check = useMutation({
    mutationFn: () => eFacturaApi.getInvoiceStatus(id, true),
    onSuccess: refreshAfterWrite,
    onError: () => toast.error("Verificare status eșuată."),
  });
  const download = useMutation({
    mutationFn: () => eFacturaApi.downloadAnswer(id, builtFileName`efactura-${invoiceNumber || id}.zip`),
    onError: (error) => toast.error(errorText(error, "Descărcare eșuată.")),
  });

  const data = status.data;
  const value = data?.efactura_status;
  const known = isEfacturaStatus(value) ? value : "not_sent";
  const flagged = data ? isStornoOfUnreported(data) : false;
  const busy = send.isPending || check.isPending || download.isPending;

  const onSend = async () => {
    if (
      flagged &&
      !(await confirmDialog(
        "Atenție: factura originală a acestei stornări NU a fost trimisă prin e-Factura, deci ANAF nu o are în SPV. Trimiterea unei note de credit pentru o factură inexistentă la ANAF poate fi respinsă. Trimiți totuși storno-ul?",
        { danger: true },
      ))
    ) {
      return;
    }
    send.mutate();
  };

  return (
    <SideDialog open={open} onClose={onClose} title="e-Factura ANAF" subtitle={`Factura ${invoiceNumber ?? ""}`}>
      {/* Nothing to send or check before the state answered: a failure (or a missing invoice) stands in for it. */}
      <ReadGate reads={[status]} fallback="Verificare status eșuată." loading={<p className="text-sm text-slate-500">Se verifică...</p>}>
        {() =>
          data ? (
            <div className="space-y-3 text-sm">
              <div className="flex flex-wrap items-center gap-2">
                <StatusBadge tone={efacturaStatusTones[known]}>{efacturaLabel(efacturaDialogStatusLabels, value)}</StatusBadge>
                {isAwaitingAnaf(value) ? <span className="text-xs text-slate-500">Reîncărcare automată la fiecare 30s</span> : null}
              </div>
              {data.efactura_upload_id ? <p>Upload ID ANAF: {data.efactura_upload_id}</p> : null}
              {data.efactura_sent_at ? <p>Trimis: {formatRoDateTime(data.efactura_sent_at)}</p> : null}
              {flagged && value === "not_sent" ? (
                <p role="alert" className="rounded-md bg-amber-50 p-3 text-amber-900">
                  Originalul acestei stornări nu a fost trimis prin e-Factura — ANAF nu are factura originală. De obicei NU trimiți
                  storno-ul la ANAF în acest caz (ex: facturi istorice/importate). Verifică înainte de trimitere.
                </p>
              ) : null}
              {value === "error" ? (
                <p className="rounded-md bg-red-50 p-3 text-red-900">
                  Eroare locală la trimitere. Verifică în Setări → Integrări → e-Factura că integrarea ANAF e activă și factura nu are
                  date lipsă (CUI client/firmă, items).
                </p>
              ) : null}
              <div className="flex flex-wrap gap-2 pt-2">
                {canSendToAnaf(value) ? (
                  <button type="button" disabled={busy} onClick={onSend} className={`${button} bg-slate-900 text-white hover:bg-slate-800`}>
                    {isResend(value) ? "Retrimite la ANAF" : "Trimite la ANAF"}
                  </button>
                ) : null}
                {isAwaitingAnaf(value) ? (
                  <button type="button" disabled={busy} onClick={() => check.mutate()} className={`${button} border border-slate-300 hover:bg-slate-50`}>
                    Verifică status acum
                  </button>
                ) : null}
                {hasAnafAnswer(value) ? (
                  <button type="button" disabled={busy} onClick={() => download.mutate()} className={`${button} border border-slate-300 hover:bg-slate-50`}>
                    Descarcă răspuns ANAF (ZIP)
                  </button>
                ) : null}
              </div>
            </div>
          ) : null
        }
      </ReadGate>
    </SideDialog>
  );
}
