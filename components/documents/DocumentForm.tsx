"use client";

import { useCallback, useEffect, useMemo, useRef, useState, type SetStateAction } from "react";
import { Info, Menu, Percent, Plus, X } from "lucide-react";
import type { Client } from "@/lib/api/clients";
import { exchangeRatesApi } from "@/lib/api/exchange-rates";
import type { Invoice } from "@/lib/api/invoices";
import type { DocumentSeries } from "@/lib/api/series";
import { defaultInvoicingSettings } from "@/lib/api/settings";
import { linesFromInvoice } from "@/lib/sales/discounts";
import { documentKinds, emptyLine, issuedQuantity, removeLine, type DocumentKind, type DocumentLine } from "@/lib/sales/document-lines";
import { invoiceItemsFromLines, recurrencePayload, type DocumentFormPayload } from "@/lib/sales/document-payload";
import { computeDocumentTotals } from "@/lib/sales/document-totals";
import { companyDueDays, dueDateForClient, localIsoDate, localIsoDateAfter, FALLBACK_DUE_DAYS } from "@/lib/sales/due-dates";
import { lineSuggestions } from "@/lib/sales/line-suggestions";
import { initialSeries, numberPartOf, suggestedNumber } from "@/lib/sales/numbering";
import { defaultRecurrence, shiftExcluded, type DocumentRecurrence } from "@/lib/sales/recurrence";
import { useReadForm } from "@/lib/ui/use-read-form";
import { useUnsavedChanges } from "@/lib/ui/unsaved-changes";
import { CustomerPicker } from "./CustomerPicker";
import { DocumentDiscountDialog } from "./DocumentDiscountDialog";
import { DocumentLinesTable } from "./DocumentLinesTable";
import { DocumentOptionsDialog } from "./DocumentOptionsDialog";
import { DocumentTotalsSummary } from "./DocumentTotalsSummary";
import { inputClass, labelClass, primaryButton, secondaryButton } from "./form-classes";
import { SeriesPicker } from "./SeriesPicker";
import { UnsavedDocumentDialog } from "./UnsavedDocumentDialog";
import { useDocumentFormData, useDocumentSettings } from "./use-document-form-data";
import { LaterReadFailure, type GatedRead } from "@/components/ui/read-gate";
import { useLeaveWarning } from "./use-leave-warning";

export type { DocumentFormPayload } from "@/lib/sales/document-payload";

/** e-Factura states after which the document cannot change any more. */
const SENT_TO_EFACTURA = ["pending", "uploaded", "validated"];

export interface DocumentFormProps {
  tip?: DocumentKind;
  initialInvoice?: Invoice;
  clients: Client[];
  series: DocumentSeries[];
  initialRecurrence?: DocumentRecurrence;
  /** The page's reads behind `clients` and `series`: a failure shows in the form, and the save waits for them. */
  reads?: readonly GatedRead[];
  isSubmitting?: boolean;
  /** An opened document's save answers the document as saved: the form then compares against it, as it would reload it. */
  onSubmit: (payload: DocumentFormPayload) => void | Promise<unknown>;
  onClose: () => void;
}

interface Snapshot {
  clientId: number | null;
  dueDate: string;
  currency: string;
  seriesId: number | null;
  issueDate: string;
  notes: string;
  lines: Pick<DocumentLine, "articol" | "descriere" | "um" | "tva" | "cantitate" | "pret" | "tip" | "mod">[];
}

function snapshotOf(s: Omit<Snapshot, "lines"> & { lines: DocumentLine[] }): string {
  const lines = s.lines.map(({ articol, descriere, um, tva, cantitate, pret, tip, mod }) => ({ articol, descriere, um, tva, cantitate, pret, tip, mod }));
  return JSON.stringify({ ...s, lines });
}

function isSavedDocument(answer: unknown): answer is Invoice {
  return typeof answer === "object" && answer !== null && "id" in answer && Array.isArray((answer as { items?: unknown }).items);
}

function initialLines(invoice: Invoice | undefined): DocumentLine[] {
  const lines = invoice ? linesFromInvoice(invoice) : [];
  return lines.length ? lines : [emptyLine(21)];
}

/** What the user edits, filled from the opened document (or a new one's defaults). */
interface DocumentFields {
  clientId: number | null;
  clientText: string;
  seriesId: number | null;
  issueDate: string;
  dueDate: string;
  currency: string;
  notes: string;
  agentId: number | null;
  lines: DocumentLine[];
  recurrence: DocumentRecurrence;
}

const NO_READS: readonly GatedRead[] = [];

/** The shared editor of invoices, proformas, delivery notes and the other sales documents. */
export function DocumentForm({
  tip = "factura",
  initialInvoice,
  clients,
  series,
  initialRecurrence,
  reads: pageReads = NO_READS,
  isSubmitting = false,
  onSubmit,
  onClose,
}: DocumentFormProps) {
  const kind = documentKinds[tip] ?? documentKinds.factura;
  const existing = initialInvoice !== undefined;
  const editable = !(existing && SENT_TO_EFACTURA.includes(String(initialInvoice?.efactura_status ?? "")));

  const settingsRead = useDocumentSettings();
  // Settings already read when the form opens give its due date from the start.
  const settingsAtOpen = !settingsRead.isPending;
  // A document read again (a queued edit laid over it, another user's save) refills the form while
  // the user has not edited it.
  const [form, setForm, filled] = useReadForm(
    { invoice: initialInvoice ?? null, recurrence: initialRecurrence ?? null },
    ({ invoice, recurrence }): DocumentFields => ({
      clientId: invoice?.client_id ?? null,
      clientText: invoice?.client_name ?? clients.find((c) => c.id === invoice?.client_id)?.name ?? "",
      seriesId: invoice?.series_id ?? initialSeries(series)?.id ?? null,
      issueDate: invoice?.issue_date?.slice(0, 10) ?? localIsoDate(),
      dueDate: invoice
        ? (invoice.due_date?.slice(0, 10) ?? "")
        : localIsoDateAfter(settingsAtOpen ? companyDueDays(settingsRead.data?.invoicing ?? null) : FALLBACK_DUE_DAYS),
      currency: invoice?.currency ?? "RON",
      notes: invoice?.notes ?? "",
      agentId: invoice?.sales_agent_id ?? null,
      lines: initialLines(invoice ?? undefined),
      recurrence: recurrence ?? defaultRecurrence,
    }),
  );
  const { clientId, clientText, seriesId, issueDate, dueDate, currency, notes, agentId, lines, recurrence } = form;
  const setField =
    <K extends keyof DocumentFields>(key: K) =>
    (value: SetStateAction<DocumentFields[K]>) =>
      setForm((f) => ({ ...f, [key]: typeof value === "function" ? (value as (v: DocumentFields[K]) => DocumentFields[K])(f[key]) : value }));
  const setClientId = setField("clientId");
  const setClientText = setField("clientText");
  const setSeriesId = setField("seriesId");
  const setIssueDate = setField("issueDate");
  const setDueDate = setField("dueDate");
  const setCurrency = setField("currency");
  const setNotes = setField("notes");
  const setAgentId = setField("agentId");
  const setLines = setField("lines");
  const setRecurrence = setField("recurrence");
  const data = useDocumentFormData({ clientId, withAgents: tip === "factura" });
  const invoicing = data.invoicing;
  const [fallbackCodes, setFallbackCodes] = useState<string[]>(kind.fallbackSeriesCodes);
  const [fallbackCode, setFallbackCode] = useState<string | null>(null);
  // Null until the user types: only a typed number is sent.
  const [numberText, setNumberText] = useState<string | null>(null);
  const [discountOpen, setDiscountOpen] = useState(false);
  const [discountMenu, setDiscountMenu] = useState(false);
  const [optionsOpen, setOptionsOpen] = useState(false);
  const [infoOpen, setInfoOpen] = useState(Boolean(initialInvoice?.notes));
  const [closeQuestion, setCloseQuestion] = useState(false);
  const [focusMode, setFocusMode] = useState(false);
  const customerPicked = useRef(false);
  const [settingsApplied, setSettingsApplied] = useState(existing || settingsAtOpen);
  const vatRates = invoicing?.vat_rates?.length ? invoicing.vat_rates : defaultInvoicingSettings.vat_rates;
  const defaultVat = typeof invoicing?.default_vat_rate === "number" ? invoicing.default_vat_rate : 21;

  // A new form follows the company's due days once they arrive, unless a customer was picked first.
  useEffect(() => {
    if (settingsApplied || data.settings.isPending) return;
    setSettingsApplied(true);
    if (!customerPicked.current) setDueDate(localIsoDateAfter(companyDueDays(invoicing)));
  }, [settingsApplied, data.settings.isPending, invoicing]);

  const chosenSeries = series.find((s) => s.id === seriesId) ?? null;
  const shownNumber = numberText ?? (existing ? numberPartOf(initialInvoice.document_number) : suggestedNumber(chosenSeries));
  const totals = useMemo(() => computeDocumentTotals(lines), [lines]);

  const current = snapshotOf({ clientId, dueDate, currency, seriesId, issueDate, notes, lines });
  // The comparison starts from the form as first shown, its due date from the settings included, and
  // once the page's pickers have answered (or failed).
  const pickersRead = !pageReads.some((read) => read.data === undefined && !read.isError);
  const ready = (existing || seriesId !== null || series.length === 0) && settingsApplied && !data.settings.isPending && pickersRead;
  const [snapshot, setSnapshot] = useState<{ from: DocumentFields; text: string } | null>(() => (ready ? { from: filled, text: current } : null));
  let baseline = snapshot;
  if (snapshot !== null && snapshot.from !== filled) {
    // A new read of the document: a form it refilled holds nothing unsaved; an edited one keeps its baseline.
    baseline = { from: filled, text: form === filled ? current : snapshot.text };
    setSnapshot(baseline);
  }
  useEffect(() => {
    if (ready && snapshot === null) setSnapshot({ from: filled, text: current });
  }, [ready, snapshot, current, filled]);
  const dirty = editable && baseline !== null && baseline.text !== current;
  const untouched = baseline !== null && baseline.text === current;

  // The series may arrive after the form opened (or answer a retry): picking the default one then is
  // not the user's change.
  useEffect(() => {
    if (existing || seriesId !== null || !series.length) return;
    const picked = initialSeries(series)?.id ?? null;
    setSeriesId(picked);
    if (untouched) setSnapshot((s) => s && { ...s, text: snapshotOf({ clientId, dueDate, currency, seriesId: picked, issueDate, notes, lines }) });
  }, [existing, series, seriesId, untouched, clientId, dueDate, currency, issueDate, notes, lines]);

  const setDirtyFlag = useUnsavedChanges((s) => s.setDirty);
  useEffect(() => {
    setDirtyFlag(dirty);
  }, [dirty, setDirtyFlag]);
  useEffect(() => () => setDirtyFlag(false), [setDirtyFlag]);
  useLeaveWarning(dirty);

  const suggest = useCallback(
    (typed: string) => lineSuggestions(typed, data.history, data.products, data.priceListItems),
    [data.history, data.products, data.priceListItems],
  );

  const pickClient = (client: Client) => {
    customerPicked.current = true;
    setClientId(client.id);
    setClientText(client.name);
    setDueDate(dueDateForClient(client, invoicing));
  };

  const hasNamedLine = lines.some((l) => l.tip !== "discount" && l.articol.trim() !== "");
  // Without the company's settings the document would go out with the defaults it was drawn with.
  // Nor with the customers or series unread: the pickers would offer what the service never sent.
  const canSubmit =
    editable && !isSubmitting && seriesId !== null && clientId !== null && hasNamedLine && data.settings.data !== undefined && pageReads.every((read) => read.data !== undefined);

  const submit = async () => {
    if (!editable || isSubmitting) return;
    let customer = clientId;
    if (customer === null) {
      const typed = clientText.trim().toLowerCase();
      customer = clients.find((c) => c.name.trim().toLowerCase() === typed)?.id ?? null;
      if (customer === null) return;
    }
    if (seriesId === null) return;
    const issued = invoiceItemsFromLines(lines);
    if (issued.length === 0) return;
    // What is issued is what the form shows: an empty quantity becomes 1 on screen too.
    setLines((rows) => rows.map((row, i) => (issued.some((it) => it.index === i) ? { ...row, cantitate: issuedQuantity(row.cantitate) } : row)));
    const payload: DocumentFormPayload = {
      client_id: customer,
      series_id: seriesId,
      items: issued.map((i) => i.item),
      issue_date: issueDate,
      due_date: dueDate || null,
      currency,
      notes,
      sales_agent_id: agentId,
      discount_amount: totals.documentDiscount,
      ...(tip === "factura" ? { recurrence: recurrencePayload(recurrence, issued) } : {}),
      ...(numberText !== null ? { number: numberText } : {}),
    };
    if (currency !== "RON") {
      try {
        const answer = await exchangeRatesApi.rate(currency, issueDate);
        const rate = Number(answer.rate);
        if (answer.found && Number.isFinite(rate)) payload.exchange_rate = rate;
      } catch {
        // Without a rate the service uses its own.
      }
    }
    const saved = await onSubmit(payload);
    if (existing && isSavedDocument(saved)) rebase(saved);
  };

  // After a save the form holds what the service keeps, in the form a reload shows it
  // (a document discount comes back as its amount), so closing asks nothing.
  const rebase = (saved: Invoice) => {
    const next = {
      clientId: saved.client_id ?? clientId,
      dueDate: saved.due_date?.slice(0, 10) ?? "",
      currency: saved.currency ?? currency,
      seriesId: saved.series_id ?? seriesId,
      issueDate: saved.issue_date?.slice(0, 10) ?? issueDate,
      notes: saved.notes ?? "",
    };
    const reloaded = initialLines(saved);
    setForm((f) => ({ ...f, ...next, lines: reloaded }));
    setSnapshot({ from: filled, text: snapshotOf({ ...next, lines: reloaded }) });
  };

  const tryClose = useCallback(() => {
    if (dirty) setCloseQuestion(true);
    else onClose();
  }, [dirty, onClose]);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape" || discountOpen || optionsOpen || closeQuestion) return;
      // A dialog above the form (a preview, a confirmation) takes its own Escape.
      if (document.querySelector('[role="dialog"], [role="alertdialog"]')) return;
      tryClose();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [discountOpen, optionsOpen, closeQuestion, tryClose]);

  const changeLine = (index: number, line: DocumentLine) => setLines((rows) => rows.map((r, i) => (i === index ? line : r)));
  const deleteLine = (index: number) => {
    // An item row goes with its own discount row: every later position moves up by both.
    const removed = lines.length - removeLine(lines, index).length;
    setLines((rows) => removeLine(rows, index));
    setRecurrence((r) => ({ ...r, excluded: shiftExcluded(r.excluded, index, -removed) }));
  };
  const applyDiscount = (next: DocumentLine[]) => {
    const at = next.findIndex((row, i) => row !== lines[i]);
    if (at >= 0 && next.length > lines.length) setRecurrence((r) => ({ ...r, excluded: shiftExcluded(r.excluded, at, next.length - lines.length) }));
    setLines(next);
  };

  return (
    <>
      {focusMode ? <div aria-hidden className="fixed inset-0 z-40 bg-slate-900/40" onClick={() => setFocusMode(false)} /> : null}
      <section aria-label={`Formular ${kind.title}`} className={`relative rounded-xl border border-slate-200 bg-white p-4 shadow-sm ${focusMode ? "z-50" : ""}`}>
        <div className="mb-3 flex items-start justify-between gap-3">
          <h2 className="text-xl font-semibold text-slate-900">{kind.title}</h2>
          <div className="flex items-center gap-2">
            <button type="button" onClick={() => setFocusMode((f) => !f)} className="text-xs font-medium text-slate-600 hover:underline">
              {focusMode ? "Dezactivează focus" : "Activează focus"}
            </button>
            <button type="button" onClick={tryClose} aria-label="Închide formularul" className="rounded p-1 text-slate-500 hover:bg-slate-100">
              <X className="h-5 w-5" aria-hidden />
            </button>
          </div>
        </div>

        {/* Its defaults (series rules, VAT, due days) and its suggestions: the form says it could not read them. */}
        {[...pageReads, ...data.reads].map((read, i) => (
          <LaterReadFailure key={i} read={read} className="mb-3" />
        ))}
        {!editable ? (
          <p role="status" className="mb-3 rounded-md border border-amber-300 bg-amber-50 px-3 py-2 text-sm text-amber-900">
            Factura a fost transmisă către e-Factura ANAF — modificările nu mai sunt permise. Pentru corecții emite o factură storno.
          </p>
        ) : null}

        <fieldset disabled={!editable} className="space-y-4">
          <div className="grid grid-cols-1 gap-3 md:grid-cols-[minmax(12rem,1fr)_auto_8rem] xl:grid-cols-[minmax(16rem,2fr)_auto_8rem_10rem_10rem_7rem]">
            <CustomerPicker
              clients={clients}
              text={clientText}
              onType={(text) => {
                setClientText(text);
                setClientId(null);
              }}
              onPick={pickClient}
            />
            <SeriesPicker
              series={series}
              seriesId={seriesId}
              fallbackCodes={fallbackCodes}
              fallbackCode={fallbackCode}
              locked={existing}
              onPickSeries={(s) => setSeriesId(s.id)}
              onPickFallback={setFallbackCode}
              onAddFallback={(code) => {
                if (series.length) return;
                setFallbackCodes((codes) => (codes.includes(code) ? codes : [...codes, code]));
                setFallbackCode(code);
              }}
            />
            <div>
              <label className={labelClass} htmlFor="doc-number">
                Număr
              </label>
              <input id="doc-number" value={shownNumber} onChange={(e) => setNumberText(e.target.value)} className={inputClass} />
            </div>
            <div>
              <label className={labelClass} htmlFor="doc-issue-date">
                Data emiterii
              </label>
              <input id="doc-issue-date" type="date" value={issueDate} onChange={(e) => setIssueDate(e.target.value)} className={inputClass} />
            </div>
            <div>
              <label className={labelClass} htmlFor="doc-due-date">
                Scadență
              </label>
              <input id="doc-due-date" type="date" value={dueDate} onChange={(e) => setDueDate(e.target.value)} className={inputClass} />
            </div>
            <div>
              <label className={labelClass} htmlFor="doc-currency">
                Valută
              </label>
              <select id="doc-currency" value={currency} onChange={(e) => setCurrency(e.target.value)} className={inputClass}>
                <option value="RON">RON</option>
                <option value="EUR">EUR</option>
              </select>
            </div>
          </div>
          <p className="-mt-2 text-xs text-slate-500">Poți alege numărul; nu poate fi unul deja folosit în serie</p>

          <div className="overflow-x-auto">
            <DocumentLinesTable lines={lines} vatRates={vatRates} onChange={changeLine} onRemove={deleteLine} suggest={suggest} />
          </div>

          <div className="flex flex-wrap items-center gap-2">
            <button type="button" onClick={() => setLines((rows) => [...rows, emptyLine(defaultVat)])} className={secondaryButton}>
              <Plus className="h-4 w-4" aria-hidden /> Articole
            </button>
            <div className="relative">
              <button type="button" aria-expanded={discountMenu} onClick={() => setDiscountMenu((m) => !m)} className={secondaryButton}>
                <Percent className="h-4 w-4" aria-hidden /> Discount, taxe
              </button>
              {discountMenu ? (
                <div role="menu" className="absolute z-30 mt-1 w-40 rounded-md border border-slate-200 bg-white py-1 shadow-lg">
                  <button
                    type="button"
                    role="menuitem"
                    onClick={() => {
                      setDiscountMenu(false);
                      setDiscountOpen(true);
                    }}
                    className="block w-full px-3 py-1.5 text-left text-sm hover:bg-indigo-50"
                  >
                    Discount
                  </button>
                </div>
              ) : null}
            </div>
            <button type="button" onClick={() => setOptionsOpen(true)} className={secondaryButton}>
              <Menu className="h-4 w-4" aria-hidden /> Opțiuni factură
            </button>
            <button type="button" aria-expanded={infoOpen} onClick={() => setInfoOpen((o) => !o)} className={secondaryButton}>
              <Info className="h-4 w-4" aria-hidden /> Info
            </button>
            {tip === "factura" && data.agents.length > 0 ? (
              <label className="ml-auto flex items-center gap-2 text-sm text-slate-700">
                Agent de vânzări
                <select value={agentId ?? ""} onChange={(e) => setAgentId(e.target.value ? Number(e.target.value) : null)} className={`${inputClass} w-48`}>
                  <option value="">— Fără agent —</option>
                  {data.agents.map((a) => (
                    <option key={a.id} value={a.id}>
                      {a.full_name}
                    </option>
                  ))}
                </select>
              </label>
            ) : null}
          </div>

          {infoOpen ? (
            <div>
              <label className={labelClass} htmlFor="doc-notes">
                Informații suplimentare pentru factură:
              </label>
              <textarea id="doc-notes" rows={3} value={notes} onChange={(e) => setNotes(e.target.value)} className={inputClass} />
            </div>
          ) : null}
        </fieldset>

        <div className="mt-4 flex flex-wrap items-end justify-between gap-4">
          <button type="button" onClick={() => void submit()} disabled={!canSubmit} className={primaryButton}>
            {isSubmitting ? "Se salvează…" : "Salvează"}
          </button>
          <DocumentTotalsSummary totals={totals} currency={currency} />
        </div>
      </section>

      <DocumentDiscountDialog open={discountOpen} lines={lines} onClose={() => setDiscountOpen(false)} onApply={applyDiscount} />
      <DocumentOptionsDialog
        open={optionsOpen}
        onClose={() => setOptionsOpen(false)}
        withRecurrence={tip === "factura"}
        recurrence={recurrence}
        onRecurrence={setRecurrence}
        lines={lines}
      />
      <UnsavedDocumentDialog
        open={closeQuestion}
        word={kind.questionWord}
        saving={isSubmitting}
        onStay={() => setCloseQuestion(false)}
        onDiscard={() => {
          setCloseQuestion(false);
          setDirtyFlag(false);
          onClose();
        }}
        onSave={() => {
          setCloseQuestion(false);
          void submit();
        }}
      />
    </>
  );
}
