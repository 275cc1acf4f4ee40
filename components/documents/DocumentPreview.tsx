"use client";

import { errorText } from "@/lib/api/error-text";
import { useEffect, useRef, useState } from "react";
import { useRouter } from "next/navigation";
import { useQueries, useQuery } from "@tanstack/react-query";
import { Download, Palette, Printer } from "lucide-react";
import { toast } from "sonner";
import { downloadAuthenticatedFile } from "@/lib/api/client";
import { invoicesApi } from "@/lib/api/invoices";
import { primaryButton, secondaryButton } from "./form-classes";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { isMissingRecord, LaterReadFailure, ReadFailure } from "@/components/ui/read-gate";
import { PreviewFrame } from "./PreviewFrame";
import { INVOICE_PAGE, RECEIPT_PAGE, previewPdfName, previewScale, type PreviewMode } from "./preview-layout";

const MODES: { mode: PreviewMode; label: string }[] = [
  { mode: "invoice", label: "Factură" },
  { mode: "with_receipts", label: "Factură + chitanță" },
  { mode: "receipts", label: "Doar chitanța" },
];

const HTML_FRESH_MS = 60_000;

export interface DocumentPreviewProps {
  invoice: { id: number; document_number?: string | null };
  onClose: () => void;
  onDownload?: () => void;
  onPrint?: () => void;
}

/** "Vizualizare factură {number}": the service's rendering of the document, read-only. */
export function DocumentPreview({ invoice, onClose, onDownload, onPrint }: DocumentPreviewProps) {
  const router = useRouter();
  const [mode, setMode] = useState<PreviewMode>("invoice");
  const [panelWidth, setPanelWidth] = useState(712);
  const panelRef = useRef<HTMLDivElement | null>(null);
  const frameRef = useRef<HTMLIFrameElement | null>(null);

  const receipts = useQuery({ queryKey: ["invoice-receipts", invoice.id], queryFn: () => invoicesApi.listReceipts(invoice.id) });
  const receiptList = receipts.data?.receipts ?? [];
  const hasReceipts = receiptList.length > 0;
  const shownMode: PreviewMode = hasReceipts ? mode : "invoice";

  const page = useQuery({
    queryKey: ["invoice-preview", invoice.id, shownMode],
    queryFn: () => invoicesApi.previewHtml(invoice.id, { withReceipts: shownMode === "with_receipts" }),
    enabled: shownMode !== "receipts",
    staleTime: HTML_FRESH_MS,
  });
  const receiptPages = useQueries({
    queries: (shownMode === "receipts" ? receiptList : []).map((r) => ({
      queryKey: ["receipt-preview", r.receipt_id],
      queryFn: () => invoicesApi.receiptPreviewHtml(r.receipt_id),
      staleTime: HTML_FRESH_MS,
    })),
  });

  useEffect(() => {
    const element = panelRef.current;
    if (!element || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(([entry]) => setPanelWidth(entry.contentRect.width));
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  const failed = shownMode === "receipts" ? receiptPages.some((q) => q.isError) : page.isError;
  const failure = shownMode === "receipts" ? receiptPages.find((q) => q.isError)?.error : page.error;
  const retry = () => (shownMode === "receipts" ? Promise.all(receiptPages.filter((q) => q.isError).map((q) => q.refetch())) : page.refetch());
  const loading = shownMode === "receipts" ? receiptPages.some((q) => q.isPending) : page.isPending;
  const number = invoice.document_number ?? "";

  const download = async () => {
    if (shownMode === "invoice" && onDownload) {
      onDownload();
      return;
    }
    try {
      await downloadAuthenticatedFile(invoicesApi.pdfPath(invoice.id, shownMode), { download: true, filename: previewPdfName(shownMode, invoice.document_number) });
    } catch (error) {
      toast.error(errorText(error, "Descărcare eșuată."));
    }
  };

  const print = () => {
    if (onPrint) onPrint();
    else frameRef.current?.contentWindow?.print();
  };

  const changeTemplate = () => {
    onClose();
    router.push("/setari/facturare?personalizare=1");
  };

  return (
    <PanelDialog
      open
      onClose={onClose}
      size="lg"
      title={`Vizualizare factură ${number}`}
      footer={
        <>
          <button type="button" onClick={changeTemplate} className={secondaryButton}>
            <Palette className="h-4 w-4" aria-hidden /> Schimbă model factură
          </button>
          <button type="button" onClick={print} className={secondaryButton}>
            <Printer className="h-4 w-4" aria-hidden /> Printează
          </button>
          <button type="button" onClick={() => void download()} className={primaryButton}>
            <Download className="h-4 w-4" aria-hidden /> Descarcă PDF
          </button>
        </>
      }
    >
      <div ref={panelRef}>
        {/* Without the receipts the modes that show them cannot be offered: it says so rather than hide them. */}
        <LaterReadFailure read={receipts} className="mb-3" />
        {hasReceipts ? (
          <div role="group" aria-label="Mod vizualizare" className="mb-3 flex gap-1">
            {MODES.map((m) => (
              <button
                key={m.mode}
                type="button"
                aria-pressed={shownMode === m.mode}
                onClick={() => setMode(m.mode)}
                className={`rounded-md px-3 py-1.5 text-sm ${shownMode === m.mode ? "bg-slate-900 text-white" : "border border-slate-300 text-slate-700"}`}
              >
                {m.label}
              </button>
            ))}
          </div>
        ) : null}
        {failed ? (
          // The preview's own words for any failure but a document that is not there.
          <ReadFailure error={isMissingRecord(failure) ? failure : null} fallback="Nu am putut încărca previzualizarea. Încearcă din nou." onRetry={retry} />
        ) : loading ? (
          <p className="text-sm text-slate-500">Se încarcă…</p>
        ) : shownMode === "receipts" ? (
          <div className="flex flex-col items-center gap-3">
            {receiptPages.map((q, i) => (
              <PreviewFrame
                key={receiptList[i]?.receipt_id ?? i}
                ref={i === 0 ? frameRef : undefined}
                title={`Chitanța ${receiptList[i]?.document_number ?? ""}`}
                html={q.data ?? ""}
                width={RECEIPT_PAGE.width}
                height={RECEIPT_PAGE.height}
                scale={previewScale(panelWidth, RECEIPT_PAGE.width)}
              />
            ))}
          </div>
        ) : (
          <div className="flex justify-center">
            <PreviewFrame
              ref={frameRef}
              title={`Factura ${number}`}
              html={page.data ?? ""}
              width={INVOICE_PAGE.width}
              height={INVOICE_PAGE.height}
              scale={previewScale(panelWidth)}
            />
          </div>
        )}
      </div>
    </PanelDialog>
  );
}
