"use client";

import { builtFileName } from "@/lib/documents/file-name";
import { memo, useCallback, useDeferredValue, useEffect, useLayoutEffect, useMemo, useRef, useState } from "react";
import Link from "next/link";
import { usePathname, useRouter, useSearchParams } from "next/navigation";
import { keepPreviousData, useQuery, useQueryClient } from "@tanstack/react-query";
import { gateReads, ReadFailure } from "@/components/ui/read-gate";
import { Plus, Repeat } from "lucide-react";
import { SearchField } from "@/components/ui/search-field";
import { toast } from "sonner";
import { BulkActionBar, bulkSummary, runBulk, useBulkSelection } from "@/components/bulk";
import { onDemand, useLoadWhenIdle, useOnDemand } from "@/components/ui/on-demand";
import { Pagination } from "@/components/ui/pagination";
import { clientsApi } from "@/lib/api/clients";
import { downloadAuthenticatedFile } from "@/lib/api/client";
import { invoicesApi, type Invoice } from "@/lib/api/invoices";
import { seriesApi, seriesQueryKey } from "@/lib/api/series";
import { COMPANY_SETTINGS_STALE_MS, companySettingsCalls, companySettingsQueryKey } from "@/lib/api/settings";
import { useAuthStore } from "@/lib/auth/store";
import { errorText } from "@/lib/api/error-text";
import type { InvoiceActionKey } from "@/lib/invoices/invoice-actions";
import type { InvoiceFormPayload, InvoiceWrites } from "@/lib/invoices/invoice-save";
import { recurringInvoicesApi } from "@/lib/api/recurring-invoices";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { usePagination } from "@/lib/ui/use-pagination";
import { invoiceActionsDropdown } from "./InvoiceActionsMenu";
import { InvoiceRows } from "./InvoiceRows";
import type { InvoiceActionContext } from "./run-invoice-action";
import { startSave } from "@/components/ui/use-save-action";
import { asReadNow } from "@/lib/ui/use-read-form";

// Drawn again only when a row's own props change, not on every change of the page around them.
const ShownRows = memo(InvoiceRows);

// The list paints first; the form, the preview and the dialogs follow it.
const documentForm = onDemand(() => import("@/components/documents/DocumentForm"));
const documentPreview = onDemand(() => import("@/components/documents/DocumentPreview"));
const efacturaStatusDialog = onDemand(() => import("@/components/efactura/EfacturaStatusDialog"));
const invoiceHistoryDialog = onDemand(() => import("./InvoiceHistoryDialog"));
const collectPaymentDialog = onDemand(() => import("@/components/payments/CollectPaymentDialog"));
// The actions and the writes run on a press; their code comes with the first one.
const invoiceActions = () => import("./run-invoice-action");
const invoiceWrites = () => import("@/lib/invoices/invoice-save");
const DEFERRED = [documentForm, invoiceActionsDropdown, documentPreview, efacturaStatusDialog, invoiceHistoryDialog, collectPaymentDialog] as const;

const UNPAID_FILTER = "neplatite";

export function invoiceCountText(count: number): string {
  if (count === 0) return "Nicio factură";
  return count === 1 ? "1 factură" : `${count} facturi`;
}

const writes: InvoiceWrites = {
  create: (body) => invoicesApi.create(body),
  update: (id, body) => invoicesApi.update(id, body),
  replaceItems: (id, items, discount) => invoicesApi.replaceItems(id, items, discount),
  get: (id) => invoicesApi.get(id),
  createTemplate: (body) => recurringInvoicesApi.create(body),
  updateTemplate: (id, body) => recurringInvoicesApi.update(id, body),
};

function idParam(value: string | null): number | null {
  if (!value || !/^\d+$/.test(value)) return null;
  const n = Number(value);
  return Number.isSafeInteger(n) && n > 0 ? n : null;
}

const filterButton = (on: boolean) =>
  `rounded-md px-3 py-1.5 text-sm ${on ? "bg-slate-900 text-white" : "border border-slate-300 bg-white text-slate-700 hover:bg-slate-50"}`;

export function InvoicesPage() {
  const router = useRouter();
  const pathname = usePathname();
  const searchParams = useSearchParams();
  const queryClient = useQueryClient();
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;

  const [typed, setTyped] = useState("");
  const search = useDeferredValue(typed.trim());
  const unpaid = searchParams.get("filtru") === UNPAID_FILTER;
  const { page, perPage, offset, setPage, setPerPage } = usePagination({ resetKey: [search, unpaid] });
  const selection = useBulkSelection<number>([companyId, page, search, unpaid]);

  const list = useQuery({
    queryKey: ["invoices", companyId, page, perPage, search, unpaid],
    queryFn: () => invoicesApi.list({ q: search, document_type: "invoice", unpaid: unpaid ? true : undefined, limit: perPage, offset }),
    staleTime: 120_000,
    placeholderData: keepPreviousData,
  });
  const rows = useMemo(() => list.data?.items ?? [], [list.data]);
  const total = list.data?.count ?? 0;

  const clients = useQuery({
    queryKey: ["clients-picker"],
    queryFn: () => clientsApi.list({ is_active: true, limit: 500 }),
    staleTime: 300_000,
  });
  const series = useQuery({ queryKey: seriesQueryKey("invoice"), queryFn: () => seriesApi.list("invoice"), staleTime: 300_000 });
  const settings = useQuery({
    queryKey: companySettingsQueryKey,
    queryFn: () => companySettingsCalls.getSettings(),
    staleTime: COMPANY_SETTINGS_STALE_MS,
  });
  const clientList = clients.data?.items ?? [];
  const activeSeries = (Array.isArray(series.data) ? series.data : []).filter((s) => s.is_active);
  const pickerReads = [clients, series];

  // The form: a new invoice, or the one whose id is in `edit`.
  const [creating, setCreating] = useState(false);
  const [openId, setOpenId] = useState<number | null>(null);
  const [submitting, setSubmitting] = useState(false);
  const replaceParams = (change: (p: URLSearchParams) => void) => {
    const next = new URLSearchParams(window.location.search);
    change(next);
    const text = next.toString();
    router.replace(text ? `${pathname}?${text}` : pathname, { scroll: false });
  };
  const openInvoice = (id: number | null) => {
    setOpenId(id);
    if (id !== null) setCreating(false);
    replaceParams((p) => (id === null ? p.delete("edit") : p.set("edit", String(id))));
  };
  const closeForm = () => {
    setCreating(false);
    if (openId !== null) openInvoice(null);
  };

  // On load, the invoice named by `edit` opens when it is on the current page.
  const editFromUrl = useRef(idParam(searchParams.get("edit")));
  useEffect(() => {
    const wanted = editFromUrl.current;
    if (wanted === null || !list.data) return;
    editFromUrl.current = null;
    if (list.data.items.some((r) => r.id === wanted)) setOpenId(wanted);
  }, [list.data]);

  const detail = useQuery({
    queryKey: ["invoice-detail", openId],
    queryFn: () => invoicesApi.get(openId!),
    enabled: openId !== null,
    staleTime: 30_000,
  });
  const templateId = detail.data?.source_recurring_id ?? null;
  const template = useQuery({
    queryKey: ["recurring-template", templateId],
    queryFn: () => recurringInvoicesApi.get(templateId!),
    enabled: templateId !== null,
  });
  const initialRecurrence = template.data
    ? {
        enabled: template.data.is_active,
        interval: template.data.interval,
        endDate: template.data.end_date ?? "",
        dueDays: template.data.due_days,
        sendEmail: template.data.send_email,
        sendSms: template.data.send_sms,
        excluded: [] as number[],
      }
    : undefined;
  const detailReady = detail.data !== undefined && (templateId === null || template.data !== undefined || template.isError);

  // `highlight`: a row pointed at from a notification.
  const highlightId = idParam(searchParams.get("highlight"));
  const highlightOnPage = highlightId !== null && rows.some((r) => r.id === highlightId);
  const highlighted = useQuery({
    queryKey: ["invoice-detail", highlightId],
    queryFn: () => invoicesApi.get(highlightId!),
    enabled: highlightId !== null && list.data !== undefined && !highlightOnPage,
    staleTime: 30_000,
  });

  const [previewing, setPreviewing] = useState<Invoice | null>(null);
  const [efactura, setEfactura] = useState<Invoice | null>(null);
  const [history, setHistory] = useState<Invoice | null>(null);
  useLoadWhenIdle(DEFERRED);
  const formModule = useOnDemand(documentForm, creating || openId !== null);
  const DocumentForm = formModule?.DocumentForm;
  const DocumentPreview = useOnDemand(documentPreview, previewing !== null)?.DocumentPreview;
  const EfacturaStatusDialog = useOnDemand(efacturaStatusDialog, efactura !== null)?.EfacturaStatusDialog;
  const InvoiceHistoryDialog = useOnDemand(invoiceHistoryDialog, history !== null)?.InvoiceHistoryDialog;
  const [collecting, setCollecting] = useState<Invoice | null>(null);
  const CollectPaymentDialog = useOnDemand(collectPaymentDialog, collecting !== null)?.CollectPaymentDialog;

  const reloadAll = () => queryClient.invalidateQueries();
  const customerName = (clientId: number) => clientList.find((c) => c.id === clientId)?.name ?? null;

  const onPageInvoice = (invoice: Invoice, then: (i: Invoice) => void) => {
    const row = rows.find((r) => r.id === invoice.id);
    if (!row) toast.error("Factura nu a fost găsită.");
    else then(row);
  };

  const actionContext: InvoiceActionContext = {
    afterWrite: reloadAll,
    sendChannel: settings.data?.notifications?.invoice_send_channel,
    navigate: (href) => router.push(href),
    openPreview: (invoice) => onPageInvoice(invoice, setPreviewing),
    openCollection: (invoice) => onPageInvoice(invoice, setCollecting),
    openEfactura: setEfactura,
    openHistory: setHistory,
    onDeleted: (invoice) => {
      if (openId === invoice.id) openInvoice(null);
    },
  };
  const onAction = (key: InvoiceActionKey, invoice: Invoice) =>
    void invoiceActions().then(({ runInvoiceAction }) => runInvoiceAction(key, invoice, actionContext));

  // The rows take their handlers through a ref: opening the form above them draws the form alone.
  const rowHandlers = useRef({ onOpen: (invoice: Invoice) => openInvoice(openId === invoice.id ? null : invoice.id), onAction });
  useLayoutEffect(() => {
    rowHandlers.current = { onOpen: (invoice: Invoice) => openInvoice(openId === invoice.id ? null : invoice.id), onAction };
  });
  const onOpenRow = useCallback((invoice: Invoice) => rowHandlers.current.onOpen(invoice), []);
  const onRowAction = useCallback((key: InvoiceActionKey, invoice: Invoice) => rowHandlers.current.onAction(key, invoice), []);

  const onIssue = async (payload: InvoiceFormPayload) => {
    if (submitting) return;
    setSubmitting(true);
    try {
      const { issueInvoice } = await invoiceWrites();
      const outcome = await issueInvoice(writes, payload, customerName(payload.client_id));
      if (outcome.kind === "failed") {
        toast.error(outcome.message);
        return;
      }
      if (outcome.kind === "issued") toast.success(outcome.message);
      else if (outcome.kind === "queued") toast.info(outcome.message);
      // The invoice exists either way: the form closes so that a second press cannot issue it again.
      else toast.error(outcome.message);
      setCreating(false);
      await reloadAll();
    } finally {
      setSubmitting(false);
    }
  };

  const onSave = async (payload: InvoiceFormPayload) => {
    if (!detail.data || submitting) return;
    setSubmitting(true);
    try {
      // A template that could not be read (deleted meanwhile) counts as none: switching the repeat on makes a new one.
      const existing = { ...detail.data, source_recurring_id: template.data ? templateId : null };
      const { saveInvoice } = await invoiceWrites();
      const outcome = await saveInvoice(writes, existing, payload, customerName(payload.client_id));
      if (!outcome.ok) toast.error(outcome.message);
      else if (outcome.queued) toast.info(outcome.message);
      else toast.success(outcome.message);
      await reloadAll();
      // The form compares against the saved invoice from now on.
      return outcome.ok && !outcome.queued ? outcome.invoice : undefined;
    } finally {
      setSubmitting(false);
    }
  };

  const bulk = async (kind: "cancel" | "delete") => {
    const ids = [...selection.ids];
    const question =
      kind === "cancel"
        ? `Anulezi ${ids.length} facturi selectate? Numărul rămâne în evidență (anulat).`
        : `Ștergi definitiv ${ids.length} facturi selectate? Cele trimise la e-Factura/plătite vor fi sărite. Acțiune ireversibilă.`;
    if (!(await confirmDialog(question, { danger: true }))) return;
    const outcome = startSave();
    try {
      const result = await runBulk(ids, (id) => (kind === "cancel" ? invoicesApi.cancel(id) : invoicesApi.deletePermanent(id)));
      const text = bulkSummary(result, kind === "cancel" ? "facturi anulate" : "facturi șterse");
      if (result.failed.length === 0) outcome.done(text);
      else toast.info(text);
      if (kind === "delete" && openId !== null && result.ok.includes(openId)) openInvoice(null);
      selection.clear();
      await reloadAll();
    } catch (error) {
      toast.error(errorText(error, kind === "cancel" ? "Anulare eșuată." : "Ștergere eșuată."));
    }
  };

  const setFilter = (on: boolean) => replaceParams((p) => (on ? p.set("filtru", UNPAID_FILTER) : p.delete("filtru")));

  return (
    <div className="space-y-4">
      <header className="flex flex-wrap items-end justify-between gap-3">
        <div>
          <h1 className="text-2xl font-semibold text-slate-900">Facturi</h1>
          <p className="text-sm text-slate-600">{list.data ? invoiceCountText(total) : " "}</p>
        </div>
        <div className="flex flex-wrap gap-2">
          <Link href="/facturi/recurente" className="inline-flex items-center gap-1 rounded-md border border-slate-300 bg-white px-3 py-2 text-sm hover:bg-slate-50">
            <Repeat className="h-4 w-4" aria-hidden /> Șabloane recurente
          </Link>
          <button
            type="button"
            onClick={() => {
              if (creating) setCreating(false);
              else {
                if (openId !== null) openInvoice(null);
                setCreating(true);
              }
            }}
            className="inline-flex items-center gap-1 rounded-md bg-slate-900 px-3 py-2 text-sm font-medium text-white hover:bg-slate-800"
          >
            <Plus className="h-4 w-4" aria-hidden /> Adaugă factură
          </button>
        </div>
      </header>

      {(creating || openId !== null) && !DocumentForm ? <p className="text-sm text-slate-500">Se deschide formularul…</p> : null}
      {creating && DocumentForm ? (
        <DocumentForm
          tip="factura"
          clients={clientList}
          series={activeSeries}
          reads={pickerReads}
          isSubmitting={submitting}
          onSubmit={onIssue}
          onClose={() => setCreating(false)}
        />
      ) : null}
      {openId !== null && DocumentForm ? (
        detailReady ? (
          <DocumentForm
            key={openId}
            tip="factura"
            initialInvoice={detail.data}
            initialRecurrence={initialRecurrence}
            clients={clientList}
            series={activeSeries}
            reads={pickerReads}
            isSubmitting={submitting}
            onSubmit={onSave}
            onClose={closeForm}
          />
        ) : detail.isError ? (
          // A failure offers its retry; only an invoice that is not there says so.
          gateReads([detail], {
            notFound: (
              <p role="alert" className="text-sm text-red-700">
                {errorText(detail.error, "Factura nu a fost găsită.")}
              </p>
            ),
          })
        ) : (
          <p className="text-sm text-slate-500">Se încarcă datele facturii…</p>
        )
      ) : null}

      {highlightId !== null && !highlightOnPage && highlighted.data ? (
        <div role="status" className="flex flex-wrap items-center gap-3 rounded-lg border border-amber-300 bg-amber-50 px-3 py-2 text-sm text-amber-900">
          <span>Factura {highlighted.data.document_number} (din notificare) nu e pe pagina curentă.</span>
          <button type="button" className="font-medium underline" onClick={() => openInvoice(highlighted.data!.id)}>
            Deschide factura
          </button>
        </div>
      ) : null}

      <div className="flex flex-wrap items-center gap-2">
        <SearchField
          value={typed}
          onChange={setTyped}
          placeholder="Caută după număr, client sau CUI..."
          label="Caută facturi"
          className="relative min-w-64 flex-1"
        />
        <div className="flex gap-1" role="group" aria-label="Filtru">
          <button type="button" aria-pressed={!unpaid} className={filterButton(!unpaid)} onClick={() => setFilter(false)}>
            Toate
          </button>
          <button type="button" aria-pressed={unpaid} className={filterButton(unpaid)} onClick={() => setFilter(true)}>
            Neîncasate
          </button>
        </div>
      </div>

      <BulkActionBar count={selection.count} onClear={selection.clear}>
        <button type="button" onClick={() => bulk("cancel")} className="rounded-md border border-slate-300 bg-white px-2 py-1 hover:bg-slate-100">
          Anulează selectate
        </button>
        <button type="button" onClick={() => bulk("delete")} className="rounded-md border border-red-300 bg-white px-2 py-1 text-red-700 hover:bg-red-50">
          Șterge definitiv selectate
        </button>
      </BulkActionBar>

      {list.isError ? (
        <ReadFailure lead="Eroare la încărcarea facturilor: " error={list.error} fallback="Necunoscută" onRetry={() => list.refetch()} />
      ) : list.isLoading ? (
        <p className="text-sm text-slate-500">Se încarcă facturile…</p>
      ) : (
        <>
          <ShownRows rows={rows} selection={selection} openId={openId} highlightId={highlightId} onOpen={onOpenRow} onAction={onRowAction} collections />
          <Pagination page={page} perPage={perPage} total={list.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />
        </>
      )}

      {previewing && DocumentPreview ? (
        <DocumentPreview
          invoice={previewing}
          onClose={() => setPreviewing(null)}
          onDownload={() =>
            void invoiceActions()
              .then(({ invoicePdfPath }) =>
                downloadAuthenticatedFile(invoicePdfPath(previewing.id), {
                  download: true,
                  filename: builtFileName`Factura_${previewing.document_number}.pdf`,
                }),
              )
              .then(
              () => toast.success(`Factura ${previewing.document_number} descărcată.`),
              (error) => toast.error(errorText(error, "Descărcare eșuată.")),
            )
          }
        />
      ) : null}
      {EfacturaStatusDialog ? (
        <EfacturaStatusDialog
          open={efactura !== null}
          invoiceId={efactura?.id ?? null}
          invoiceNumber={efactura?.document_number}
          onClose={() => setEfactura(null)}
        />
      ) : null}
      {InvoiceHistoryDialog ? <InvoiceHistoryDialog invoice={history} onClose={() => setHistory(null)} /> : null}
      {CollectPaymentDialog ? <CollectPaymentDialog open={collecting !== null} invoice={collecting && asReadNow(collecting, rows)} onClose={() => setCollecting(null)} /> : null}
    </div>
  );
}
