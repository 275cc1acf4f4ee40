"use client";

import { builtFileName } from "@/lib/documents/file-name";
import { useDeferredValue, useState } from "react";
import { useRouter } from "next/navigation";
import { keepPreviousData, useQuery, useQueryClient } from "@tanstack/react-query";
import { ReadFailure } from "@/components/ui/read-gate";
import { Plus } from "lucide-react";
import { copyPublicLink } from "@/components/invoices/copy-public-link";
import { sendDocumentSms } from "@/components/invoices/send-document-sms";
import { ListTable } from "@/components/ui/list-table";
import { onDemand, useLoadWhenIdle, useOnDemand } from "@/components/ui/on-demand";
import { Pagination } from "@/components/ui/pagination";
import { SearchField } from "@/components/ui/search-field";
import { clientsApi } from "@/lib/api/clients";
import { downloadAuthenticatedFile } from "@/lib/api/client";
import { invoicesApi, type Invoice } from "@/lib/api/invoices";
import { seriesApi, seriesQueryKey } from "@/lib/api/series";
import { useAuthStore } from "@/lib/auth/store";
import { formatRoDate } from "@/lib/invoices/display-dates";
import {
  plainAmount,
  salesDocumentCountText,
  salesDocumentCreateBody,
  salesDocumentStatusLabel,
  type SalesDocumentAction,
  type SalesDocumentKind,
} from "@/lib/invoices/sales-documents";
import type { DocumentFormPayload } from "@/lib/sales/document-payload";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { usePagination } from "@/lib/ui/use-pagination";
import { SalesDocumentMenu, salesDocumentDropdown } from "./SalesDocumentMenu";
import { saveAndTell, useSaveAction } from "@/components/ui/use-save-action";

// The list paints first; the form and the preview follow it.
const documentForm = onDemand(() => import("@/components/documents/DocumentForm"));
const documentPreview = onDemand(() => import("@/components/documents/DocumentPreview"));
const DEFERRED = [documentForm, salesDocumentDropdown, documentPreview] as const;

interface KindTexts {
  listKey: "proforme" | "avize";
  title: string;
  add: string;
  tip: "proforma" | "aviz";
  search: string;
  headers: string[];
  file: string;
  loadError: string;
  issued: (n: string) => string;
  downloaded: (n: string) => string;
  noLink: string;
  convertAsk: (n: string) => string;
  converted: (n: string) => string;
  cancelAsk: (n: string) => string;
  cancelled: string;
  deleteAsk: (n: string) => string;
  deleted: string;
}

const TEXTS: Record<SalesDocumentKind, KindTexts> = {
  proforma: {
    listKey: "proforme",
    title: "Proforme",
    add: "Adaugă proformă",
    tip: "proforma",
    search: "Caută după număr, client sau CUI...",
    headers: ["Proforma #", "Preț", "TVA", "Total", "Data", "Scadență", "Client", "Status", "Acțiuni"],
    file: "Proforma",
    loadError: "Eroare la încărcarea proformelor: ",
    issued: (n) => `Proformă ${n} emisă.`,
    downloaded: (n) => `Proformă ${n} descărcată.`,
    noLink: "Link public indisponibil pentru această proformă.",
    convertAsk: (n) => `Convertești proforma ${n} în factură?`,
    converted: (n) => `Factură ${n} creată din proformă.`,
    cancelAsk: (n) => `Ștergi (anulezi) proforma ${n}?`,
    cancelled: "Proformă anulată.",
    deleteAsk: (n) => `Ștergi DEFINITIV proforma ${n}? Acțiune ireversibilă.`,
    deleted: "Proformă ștearsă definitiv.",
  },
  delivery_note: {
    listKey: "avize",
    title: "Avize",
    add: "Adaugă aviz",
    tip: "aviz",
    search: "Caută după număr sau client...",
    headers: ["Aviz #", "Total", "Data", "Client", "Status", "Acțiuni"],
    file: "Aviz",
    loadError: "Eroare la încărcarea avizelor: ",
    issued: (n) => `Aviz ${n} emis.`,
    downloaded: (n) => `Aviz ${n} descărcat.`,
    noLink: "Link public indisponibil pentru acest aviz.",
    convertAsk: (n) => `Convertești avizul ${n} în factură?`,
    converted: (n) => `Factură ${n} creată din aviz.`,
    cancelAsk: (n) => `Ștergi (anulezi) avizul ${n}?`,
    cancelled: "Aviz anulat.",
    deleteAsk: (n) => `Ștergi DEFINITIV avizul ${n}? Acțiune ireversibilă.`,
    deleted: "Aviz șters definitiv.",
  },
};

/** The list of proformas or delivery notes: issue new ones, share, convert, cancel. */
export function SalesDocumentsPage({ kind }: { kind: SalesDocumentKind }) {
  const t = TEXTS[kind];
  const router = useRouter();
  const queryClient = useQueryClient();
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [typed, setTyped] = useState("");
  const search = useDeferredValue(typed.trim());
  const { page, perPage, offset, setPage, setPerPage } = usePagination({ resetKey: [search] });
  const [creating, setCreating] = useState(false);
  const { saving: submitting, runSave: runSubmitting } = useSaveAction();
  const [previewing, setPreviewing] = useState<Invoice | null>(null);
  useLoadWhenIdle(DEFERRED);
  const DocumentForm = useOnDemand(documentForm, creating)?.DocumentForm;
  const DocumentPreview = useOnDemand(documentPreview, previewing !== null)?.DocumentPreview;

  const list = useQuery({
    queryKey: [t.listKey, companyId, page, perPage, search],
    queryFn: () => invoicesApi.list({ q: search, document_type: kind, limit: perPage, offset }),
    staleTime: 120_000,
    placeholderData: keepPreviousData,
  });
  const clients = useQuery({ queryKey: ["clients-picker"], queryFn: () => clientsApi.list({ is_active: true, limit: 500 }), staleTime: 300_000 });
  const series = useQuery({ queryKey: seriesQueryKey(kind), queryFn: () => seriesApi.list(kind), staleTime: 300_000 });
  const activeSeries = (Array.isArray(series.data) ? series.data : []).filter((s) => s.is_active);
  const rows = list.data?.items ?? [];
  const reloadList = () => queryClient.invalidateQueries({ queryKey: [t.listKey] });

  const issue = async (payload: DocumentFormPayload) => {
    if (submitting) return;
    await runSubmitting(async (done) => {
      const created = await invoicesApi.create(salesDocumentCreateBody(kind, payload));
      done(t.issued(created.document_number));
      setCreating(false);
      await reloadList();
    }, "Eroare la emitere.");
  };

  const download = async (doc: Invoice) => {
    await saveAndTell(async (done) => {
      await downloadAuthenticatedFile(invoicesApi.pdfPath(doc.id), { download: true, filename: builtFileName`${t.file}_${doc.document_number}.pdf` });
      done(t.downloaded(doc.document_number));
    }, "Descărcare eșuată.");
  };

  const run = async (action: SalesDocumentAction, doc: Invoice) => {
    const n = doc.document_number;
    switch (action) {
      case "view":
        return setPreviewing(doc);
      case "download":
        return download(doc);
      case "copy_public_link":
        return copyPublicLink(doc.public_token, t.noLink);
      case "convert": {
        if (!(await confirmDialog(t.convertAsk(n)))) return;
        await saveAndTell(async (done) => {
          const answer = await invoicesApi.convertToInvoice(doc.id);
          done(t.converted(answer.new_invoice?.document_number ?? ""));
          await Promise.all([reloadList(), queryClient.invalidateQueries({ queryKey: ["invoices"] })]);
          router.push("/facturi");
        }, "Conversie eșuată.");
        return;
      }
      case "sms":
        await sendDocumentSms("proforma", doc.id);
        return;
      case "sterge": {
        if (!(await confirmDialog(t.cancelAsk(n), { danger: true }))) return;
        await saveAndTell(async (done) => {
          await invoicesApi.cancel(doc.id);
          done(t.cancelled);
          await reloadList();
        }, "Anulare eșuată.");
        return;
      }
      case "sterge_permanent": {
        if (!(await confirmDialog(t.deleteAsk(n), { danger: true }))) return;
        await saveAndTell(async (done) => {
          await invoicesApi.deletePermanent(doc.id);
          done(t.deleted);
          await reloadList();
        }, "Ștergere eșuată.");
      }
    }
  };

  const cell = "whitespace-nowrap px-3 py-2";
  return (
    <div className="space-y-4">
      <header className="flex flex-wrap items-end justify-between gap-3">
        <div>
          <h1 className="text-2xl font-semibold text-slate-900">{t.title}</h1>
          <p className="text-sm text-slate-600">{list.data ? salesDocumentCountText(kind, list.data.count) : " "}</p>
        </div>
        <button
          type="button"
          onClick={() => setCreating((c) => !c)}
          className="inline-flex items-center gap-1 rounded-md bg-slate-900 px-3 py-2 text-sm font-medium text-white hover:bg-slate-800"
        >
          <Plus className="h-4 w-4" aria-hidden /> {t.add}
        </button>
      </header>
      {creating && DocumentForm ? (
        <DocumentForm
          tip={t.tip}
          clients={clients.data?.items ?? []}
          series={activeSeries}
          reads={[clients, series]}
          isSubmitting={submitting}
          onSubmit={issue}
          onClose={() => setCreating(false)}
        />
      ) : null}
      <SearchField value={typed} onChange={setTyped} placeholder={t.search} label={`Caută ${t.title.toLowerCase()}`} className="relative block max-w-xl" />
      {list.isError ? (
        <ReadFailure lead={t.loadError} error={list.error} fallback="Necunoscută" onRetry={() => list.refetch()} />
      ) : list.isLoading ? (
        <p className="text-sm text-slate-500">Se încarcă…</p>
      ) : (
        <ListTable headers={t.headers}>
          {rows.map((doc) => (
            <tr key={doc.id} data-testid="sales-document-row">
              <td className="px-3 py-2 font-medium text-slate-900">{doc.document_number}</td>
              {kind === "proforma" ? (
                <>
                  <td className={cell}>{plainAmount(doc.subtotal, doc.currency)}</td>
                  <td className={cell}>{plainAmount(doc.vat_total, doc.currency)}</td>
                </>
              ) : null}
              <td className={cell}>{plainAmount(doc.total, doc.currency)}</td>
              <td className={cell}>{formatRoDate(doc.issue_date)}</td>
              {kind === "proforma" ? <td className={cell}>{doc.due_date ? formatRoDate(doc.due_date) : "—"}</td> : null}
              <td className="px-3 py-2">{doc.client_name}</td>
              <td className="px-3 py-2">{salesDocumentStatusLabel(kind, doc.status)}</td>
              <td className="px-3 py-2">
                <SalesDocumentMenu kind={kind} document={doc} onAction={(action) => void run(action, doc)} />
              </td>
            </tr>
          ))}
        </ListTable>
      )}
      <Pagination page={page} perPage={perPage} total={list.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />
      {previewing && DocumentPreview ? (
        <DocumentPreview invoice={previewing} onClose={() => setPreviewing(null)} onDownload={() => void download(previewing)} />
      ) : null}
    </div>
  );
}

export const ProformasPage = () => <SalesDocumentsPage kind="proforma" />;
export const DeliveryNotesPage = () => <SalesDocumentsPage kind="delivery_note" />;
