"use client";

import { useDeferredValue, useRef, useState } from "react";
import { keepPreviousData, useQuery, useQueryClient } from "@tanstack/react-query";
import dynamic from "next/dynamic";
import { CloudDownload, Download, Upload } from "lucide-react";
import { toast } from "sonner";
import { StatusBadge } from "@/components/invoices/StatusBadge";
import { ListTable } from "@/components/ui/list-table";
import { Pagination } from "@/components/ui/pagination";
import { SearchField } from "@/components/ui/search-field";
import { eFacturaApi } from "@/lib/api/efactura";
import {
  supplierInvoiceDestinationLabels,
  supplierInvoicesApi,
  supplierInvoiceStatusLabels,
  type SpvSyncResult,
  type SupplierInvoice,
} from "@/lib/api/supplier-invoices";
import { useAuthStore } from "@/lib/auth/store";
import type { BadgeTone } from "@/lib/efactura/status";
import { formatRoDate } from "@/lib/invoices/display-dates";
import { importToasts, spvFailureText, spvSuccessText } from "@/lib/purchases/spv-messages";
import { usePagination } from "@/lib/ui/use-pagination";
import { buttonClass, cellClass, EmptyRow, PageHeader, LoadError } from "./page-parts";
import { failedRead } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";
import { startSave, useSaveAction } from "@/components/ui/use-save-action";

// The dialogs and the archive menu come with their first use, not with the page.
const SupplierInvoicePreview = dynamic(() => import("./SupplierInvoicePreview").then((m) => m.SupplierInvoicePreview), { ssr: false });
const SupplierPaymentDialog = dynamic(() => import("./SupplierPaymentDialog").then((m) => m.SupplierPaymentDialog), { ssr: false });
const ArchiveMenu = dynamic(() => import("./ArchiveMenu").then((m) => m.ArchiveMenu), {
  ssr: false,
  loading: () => (
    <button type="button" disabled className={buttonClass.secondary}>
      <Download className="h-4 w-4" aria-hidden /> Descarcă
    </button>
  ),
});

const statusTones: Record<string, BadgeTone> = { imported: "amber", under_review: "blue", approved: "emerald", rejected: "red", paid: "dark-green" };

const SPV_DAYS = [
  { days: 1, label: "Ultima zi" },
  { days: 7, label: "Ultimele 7 zile" },
  { days: 30, label: "Ultimele 30 zile" },
  { days: 60, label: "Ultimele 60 zile (maxim ANAF)" },
];

export function supplierInvoiceCountText(count: number): string {
  return count === 0 ? "Niciuna" : `${count} facturi`;
}

const amountText = (invoice: SupplierInvoice) => `${Number(invoice.total).toFixed(2)} ${invoice.currency ?? "RON"}`;
const canSettle = (invoice: SupplierInvoice) => invoice.status !== "paid" && invoice.status !== "rejected";

function Status({ status }: { status: string }) {
  return <StatusBadge tone={ownEntry(statusTones, status) ?? "grey"}>{ownEntry(supplierInvoiceStatusLabels, status) ?? status}</StatusBadge>;
}

export function SupplierInvoicesPage() {
  const queryClient = useQueryClient();
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [typed, setTyped] = useState("");
  const search = useDeferredValue(typed.trim());
  const [reviewOnly, setReviewOnly] = useState(false);
  const { page, perPage, offset, setPage, setPerPage } = usePagination({ resetKey: [search, reviewOnly] });
  const [days, setDays] = useState(30);
  const [pulling, setPulling] = useState(false);
  const { saving: importing, runSave: runImporting } = useSaveAction();
  const [previewId, setPreviewId] = useState<number | null>(null);
  const [settlingId, setSettlingId] = useState<number | null>(null);
  const fileInput = useRef<HTMLInputElement>(null);

  const list = useQuery({
    queryKey: ["facturi-furnizori", companyId, page, perPage, search, reviewOnly],
    queryFn: () => supplierInvoicesApi.list({ q: search, requires_review: reviewOnly, limit: perPage, offset }),
    staleTime: 60_000,
    placeholderData: keepPreviousData,
  });
  const rows = list.data?.items ?? [];
  // The dialog reads the row from the refetched list, so a second settlement starts from the new paid amount.
  const settling = settlingId === null ? null : (rows.find((r) => r.id === settlingId) ?? null);
  const refetch = () => queryClient.invalidateQueries({ queryKey: ["facturi-furnizori"] });

  const pull = async () => {
    setPulling(true);
    const outcome = startSave();
    try {
      const result = (await eFacturaApi.syncSpv(days)) as unknown as SpvSyncResult;
      outcome.done(spvSuccessText(result));
      await refetch();
    } catch (error) {
      toast.error(spvFailureText(error));
    } finally {
      setPulling(false);
    }
  };

  const importFiles = async (files: File[]) => {
    if (files.length === 0) return;
    await runImporting(async (done) => {
      const result = await supplierInvoicesApi.importXml(files);
      const toasts = importToasts(result);
      done(toasts.success);
      if (toasts.error) toast.error(toasts.error);
      await refetch();
    }, "Import eșuat.");
  };

  const actions = (inv: SupplierInvoice) => {
    const destination = ownEntry(supplierInvoiceDestinationLabels, inv.destination);
    return (
      <div className="flex flex-wrap gap-1">
        <button type="button" className={buttonClass.small} onClick={() => setPreviewId(inv.id)}>
          Previzualizare
        </button>
        {destination ? (
          <span className="inline-flex items-center px-1 text-xs font-medium text-emerald-700">✓ {destination}</span>
        ) : (
          <button type="button" className={buttonClass.small} onClick={() => setPreviewId(inv.id)}>
            Clasifică
          </button>
        )}
        {canSettle(inv) ? (
          <button type="button" className={buttonClass.small} onClick={() => setSettlingId(inv.id)}>
            Decontează
          </button>
        ) : null}
      </div>
    );
  };

  return (
    <div className="space-y-4">
      <PageHeader title="Facturi furnizori" subtitle={list.data ? supplierInvoiceCountText(list.data.count) : " "}>
        <select aria-label="Perioadă SPV" className="rounded-md border border-slate-300 px-2 py-2 text-sm" value={days} onChange={(e) => setDays(Number(e.target.value))}>
          {SPV_DAYS.map((d) => (
            <option key={d.days} value={d.days}>
              {d.label}
            </option>
          ))}
        </select>
        <button type="button" className={buttonClass.primary} disabled={pulling} onClick={() => void pull()}>
          <CloudDownload className="h-4 w-4" aria-hidden /> Extrage din SPV
        </button>
        <button type="button" className={buttonClass.secondary} disabled={importing} onClick={() => fileInput.current?.click()}>
          <Upload className="h-4 w-4" aria-hidden /> Importă XML/ZIP
        </button>
        <input
          ref={fileInput}
          type="file"
          multiple
          accept=".xml,.zip"
          aria-label="Fișiere XML sau ZIP"
          className="hidden"
          onChange={(e) => {
            const files = Array.from(e.target.files ?? []);
            // Cleared so that the same file can be chosen again.
            e.target.value = "";
            void importFiles(files);
          }}
        />
        <ArchiveMenu />
      </PageHeader>

      <p className="rounded-lg bg-sky-50 px-3 py-2 text-sm text-sky-900">
        💡 Facturile din SPV ANAF se importă automat o dată pe zi. API-ul ANAF dă doar ultimele 60 de zile — pentru facturi mai vechi, descarcă XML/ZIP din portalul SPV și folosește „Importă XML/ZIP&quot;.
      </p>

      <div className="flex flex-wrap items-center gap-3">
        <SearchField value={typed} onChange={setTyped} placeholder="Caută după număr factură sau nume furnizor..." label="Caută facturi furnizori" className="relative min-w-64 flex-1" />
        <label className="flex items-center gap-2 text-sm">
          <input type="checkbox" checked={reviewOnly} onChange={(e) => setReviewOnly(e.target.checked)} /> Doar cele care necesită verificare
        </label>
      </div>

      {list.isError ? (
        <LoadError error={list.error} onRetry={() => list.refetch()} fallback="Eroare la încărcarea facturilor." />
      ) : (
        <>
          {/* The columns fit from the extra-large breakpoint on; smaller windows get the cards. */}
          <div className="hidden xl:block">
            <ListTable headers={["Nr factură", "Furnizor", "CUI", "Data", "Total", "Sursă", "Status", "Acțiuni"]}>
              {failedRead(list) ? null : list.isLoading ? (
                <EmptyRow span={8}>Se încarcă…</EmptyRow>
              ) : rows.length === 0 ? (
                <EmptyRow span={8}>Nicio factură furnizor. Verifică integrarea ANAF SPV în Setări.</EmptyRow>
              ) : (
                rows.map((inv) => (
                  <tr key={inv.id} data-testid="supplier-invoice-row">
                    <td className={`${cellClass} font-medium`}>{inv.invoice_number}</td>
                    <td className={cellClass}>{inv.supplier_name}</td>
                    <td className={`${cellClass} font-mono text-xs`}>{inv.supplier_cui}</td>
                    <td className={cellClass}>{formatRoDate(inv.invoice_date)}</td>
                    <td className={`${cellClass} whitespace-nowrap`}>{amountText(inv)}</td>
                    <td className={cellClass}>{inv.source === "efactura_auto" ? "✓ ANAF" : "Manual"}</td>
                    <td className={cellClass}>
                      <Status status={inv.status} />
                    </td>
                    <td className={cellClass}>{actions(inv)}</td>
                  </tr>
                ))
              )}
            </ListTable>
          </div>
          <div className="space-y-2 xl:hidden">
            {rows.length === 0 && !list.isLoading ? <p className="text-sm text-slate-500">Nicio factură furnizor. Verifică integrarea ANAF SPV în Setări.</p> : null}
            {rows.map((inv) => (
              <div key={inv.id} className="space-y-1 rounded-xl border border-slate-200 bg-white p-3 text-sm">
                <div className="flex items-start justify-between gap-2">
                  <div>
                    <p className="font-medium">{inv.invoice_number}</p>
                    <p className="text-slate-600">
                      {inv.supplier_name} · {inv.supplier_cui}
                    </p>
                  </div>
                  <Status status={inv.status} />
                </div>
                <p className="text-slate-600">
                  {formatRoDate(inv.invoice_date)} · {amountText(inv)} · {inv.source === "efactura_auto" ? "✓ ANAF" : "Manual"}
                </p>
                {actions(inv)}
              </div>
            ))}
          </div>
          <Pagination page={page} perPage={perPage} total={list.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />
        </>
      )}
      {previewId !== null ? <SupplierInvoicePreview invoiceId={previewId} onClose={() => setPreviewId(null)} /> : null}
      {settling ? <SupplierPaymentDialog invoice={settling} onClose={() => setSettlingId(null)} /> : null}
    </div>
  );
}
