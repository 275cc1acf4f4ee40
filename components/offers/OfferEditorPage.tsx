"use client";

import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import dynamic from "next/dynamic";
import Link from "next/link";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { ArrowLeft, Download, Eye, LayoutTemplate, Link2, Save } from "lucide-react";
import { toast } from "sonner";
import { inputClass, labelClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { useLeaveWarning } from "@/components/documents/use-leave-warning";
import { downloadAuthenticatedFile } from "@/lib/api/client";
import { errorText } from "@/lib/api/error-text";
import {
  OFFER_CURRENCIES,
  activeOfferTemplatesQueryKey,
  offerPdfFileName,
  offerPdfPath,
  offerQueryKey,
  offerTemplatesApi,
  offersApi,
  offersQueryKey,
  type OfferCurrency,
  type OfferTemplate,
} from "@/lib/api/offers";
import type { OfferDocument } from "@/lib/offers/document";
import {
  contentBody,
  fieldsFromOffer,
  itemsForSave,
  itemsFromOffer,
  supplierFields,
  type EditorFields,
  type EditorItem,
} from "@/lib/offers/editor-fields";
import { createOfferAutosave, type OfferAutosave, type SaveState } from "@/lib/offers/offer-autosave";
import { money2 } from "@/lib/offers/offer-totals";
import { queuedText } from "@/lib/offline/queued-write";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { useUnsavedChanges } from "@/lib/ui/unsaved-changes";
import { usePathSegment } from "@/lib/ui/use-path-segment";
import { ReadFailure, failedRead, isMissingRecord } from "@/components/ui/read-gate";
import { startSave } from "@/components/ui/use-save-action";
import { useReadForm } from "@/lib/ui/use-read-form";

// The preview and the template dialog come with their first use.
const OfferPreviewDialog = dynamic(() => import("./OfferPreviewDialog").then((m) => m.OfferPreviewDialog), { ssr: false });
const OfferBlockEditor = dynamic(() => import("./OfferBlockEditor").then((m) => m.OfferBlockEditor), {
  ssr: false,
  loading: () => <div className="h-24 animate-pulse rounded-lg border border-slate-200 bg-white" />,
});
const OfferPositions = dynamic(() => import("./OfferPositions").then((m) => m.OfferPositions), {
  ssr: false,
  loading: () => <div className="h-24 animate-pulse rounded-lg border border-slate-200 bg-white" />,
});
const OfferVariablesPanel = dynamic(() => import("./OfferVariablesPanel").then((m) => m.OfferVariablesPanel), { ssr: false });
const AgendaTasksPanel = dynamic(() => import("@/components/agenda/AgendaTasksPanel").then((m) => m.AgendaTasksPanel), { ssr: false });
const SaveAsTemplateDialog = dynamic(() => import("./SaveAsTemplateDialog").then((m) => m.SaveAsTemplateDialog), { ssr: false });

function SaveIndicator({ state, savedAt }: { state: SaveState; savedAt: Date | null }) {
  const text =
    state === "saving"
      ? "Se salvează…"
      : state === "dirty"
        ? "Modificări nesalvate"
        : state === "error"
          ? "Eroare la salvare"
          : state === "queued"
            ? queuedText("oferta")
            : state === "saved" && savedAt
            ? `Salvat la ${savedAt.toLocaleTimeString("ro-RO", { hour: "2-digit", minute: "2-digit" })}`
            : "";
  const tone = state === "error" ? "text-red-700" : state === "dirty" || state === "queued" ? "text-amber-700" : "text-slate-500";
  return (
    <span role="status" aria-live="polite" className={`text-xs ${tone}`}>
      {text}
    </span>
  );
}

function Field({ label, id, children }: { label: string; id: string; children: React.ReactNode }) {
  return (
    <div>
      <label htmlFor={id} className={labelClass}>
        {label}
      </label>
      {children}
    </div>
  );
}

function Section({ title, children }: { title: React.ReactNode; children: React.ReactNode }) {
  return (
    <section className="space-y-3 rounded-xl border border-slate-200 bg-slate-50/50 p-4">
      <h2 className="text-sm font-semibold text-slate-800">{title}</h2>
      {children}
    </section>
  );
}

function ApplyTemplate({ onApply }: { onApply: (t: OfferTemplate) => void }) {
  const [open, setOpen] = useState(false);
  const templates = useQuery({ queryKey: activeOfferTemplatesQueryKey, queryFn: () => offerTemplatesApi.list({ active_only: true }), enabled: open });
  return (
    <div className="relative">
      <button type="button" aria-expanded={open} onClick={() => setOpen((v) => !v)} className={secondaryButton}>
        <LayoutTemplate className="h-4 w-4" aria-hidden /> Aplică șablon
      </button>
      {open ? (
        // The list is a menu; its loading, failure and empty lines sit beside it, in the popup.
        <div role="group" aria-label="Șabloane" onKeyDown={(e) => e.key === "Escape" && setOpen(false)} className="absolute right-0 z-40 mt-1 w-64 rounded-lg border border-slate-200 bg-white p-1 text-sm shadow-lg">
          {failedRead(templates) ? (
            <ReadFailure error={templates.error} onRetry={() => templates.refetch()} />
          ) : templates.isLoading ? (
            <p className="px-2 py-1.5 text-slate-500">Se încarcă…</p>
          ) : (templates.data ?? []).length === 0 ? (
            <p className="px-2 py-1.5 text-slate-500">Niciun șablon. Creează unul la Șabloane oferte.</p>
          ) : (
            <div role="menu" aria-label="Șabloane">
              {templates.data!.map((t) => (
                <button
                  key={t.id}
                  type="button"
                  role="menuitem"
                  onClick={() => {
                    setOpen(false);
                    onApply(t);
                  }}
                  className="block w-full rounded px-2 py-1.5 text-left hover:bg-slate-100"
                >
                  {t.name}
                  {t.is_default ? <span className="ml-1 text-xs text-indigo-700">Default</span> : null}
                </button>
              ))}
            </div>
          )}
        </div>
      ) : null}
    </div>
  );
}

export function OfferEditorPage() {
  const id = usePathSegment(1);
  const queryClient = useQueryClient();
  const offer = useQuery({
    queryKey: offerQueryKey(id),
    queryFn: () => offersApi.get(id),
    enabled: /^\d+$/.test(id),
    refetchOnMount: "always",
    retry: 1,
  });

  // Another offer starts afresh; a read that comes back (another user's change, a template) refills
  // what the user has not changed, and the autosave then sends that beside the changes.
  const opened = offer.data?.id ?? null;
  const [fields, setFields, , markFieldsStored] = useReadForm(offer.data ?? null, (data): EditorFields | null => (data ? fieldsFromOffer(data) : null), opened);
  const [items, setItems, , markItemsStored] = useReadForm(offer.data ?? null, (data): EditorItem[] => (data ? itemsFromOffer(data) : []), opened);
  const [itemsVersion, setItemsVersion] = useState(0);
  const [saveState, setSaveState] = useState<SaveState>("idle");
  const [savedAt, setSavedAt] = useState<Date | null>(null);
  const [previewOpen, setPreviewOpen] = useState(false);
  const [savingAsTemplate, setSavingAsTemplate] = useState(false);

  // What a save reads: always the latest on screen.
  const latest = useRef({ fields, items, itemsVersion });
  latest.current = { fields, items, itemsVersion };

  const autosave = useRef<OfferAutosave | null>(null);

  const token = offer.data?.public_token ?? null;

  const offerId = offer.data?.id ?? null;
  useEffect(() => {
    if (offerId === null) return;
    const saver = createOfferAutosave({
      writes: {
        updateContent: (body) => offersApi.updateContent(offerId, body),
        replaceItems: (list) => offersApi.replaceItems(offerId, list),
      },
      snapshot: () => ({
        body: contentBody(latest.current.fields!),
        items: itemsForSave(latest.current.items),
        itemsVersion: latest.current.itemsVersion,
      }),
      onState: (state, error) => {
        setSaveState(state);
        if (state === "saved") setSavedAt(new Date());
        // Told once: the retries after a failure come without an error.
        if (state === "error" && error !== undefined) toast.error(errorText(error, "Salvare eșuată."));
      },
      onSaved: () => {
        void queryClient.invalidateQueries({ queryKey: offerQueryKey(offerId) });
        void queryClient.invalidateQueries({ queryKey: offersQueryKey });
        void queryClient.invalidateQueries({ queryKey: ["public-offer-preview"] });
      },
    });
    autosave.current = saver;
    return () => {
      saver.dispose();
      autosave.current = null;
    };
  }, [offerId, queryClient]);

  // A change whose save failed is as unsent as one not saved yet.
  const pending = saveState === "dirty" || saveState === "saving" || saveState === "error";
  const setDirtyFlag = useUnsavedChanges((s) => s.setDirty);
  useEffect(() => setDirtyFlag(pending), [pending, setDirtyFlag]);
  useEffect(() => () => setDirtyFlag(false), [setDirtyFlag]);
  useLeaveWarning(pending);

  const change = useCallback((patch: Partial<EditorFields>) => {
    setFields((f) => (f ? { ...f, ...patch } : f));
    autosave.current?.change();
  }, []);
  const changeContent = useCallback((content: OfferDocument) => change({ content }), [change]);
  const changeItems = (next: EditorItem[]) => {
    setItems(next);
    setItemsVersion((v) => v + 1);
    autosave.current?.change();
  };
  const setVariable = (key: string, value: string) => {
    const variables = { ...(fields?.variables ?? {}) };
    if (value) variables[key] = value;
    else delete variables[key];
    change({ variables });
  };

  const applyTemplate = async (template: OfferTemplate) => {
    if (!offer.data) return;
    if (!(await confirmDialog(`Aplici șablonul "${template.name}" peste ofertă? Titlu/subtitlu/conținut/header/footer vor fi suprascrise (pozițiile NU se ating).`))) return;
    const outcome = startSave();
    try {
      await offerTemplatesApi.applyToOffer(offer.data.id, template.id);
      outcome.done("Șablon aplicat — refresh date.");
      // The template overwrites what it sets: the read after it fills the text whole, and the
      // lines too unless the user's changes to them are still on their way.
      markFieldsStored();
      if (!autosave.current?.itemsPending(latest.current.itemsVersion)) markItemsStored();
      await queryClient.invalidateQueries({ queryKey: offerQueryKey(offer.data.id) });
    } catch {
      toast.error("Aplicare șablon eșuată.");
    }
  };

  const itemsPending = autosave.current?.itemsPending(itemsVersion) ?? false;
  const headerNumber = offer.data?.number ?? "";
  const total = useMemo(() => money2(offer.data?.total, offer.data?.currency), [offer.data?.total, offer.data?.currency]);

  if (offer.isError) {
    // An offer that is not there gets no retry, and the way back to the list.
    if (isMissingRecord(offer.error))
      return (
        <div className="space-y-3">
          <Link href="/oferte" className="inline-flex items-center gap-1 text-xs font-medium text-slate-600 hover:underline">
            <ArrowLeft className="h-3.5 w-3.5" aria-hidden /> Oferte
          </Link>
          <ReadFailure error={offer.error} />
        </div>
      );
    return <ReadFailure error={null} fallback="Eroare la încărcarea ofertei." onRetry={() => offer.refetch()} />;
  }
  if (!offer.data || !fields) return <p className="text-sm text-slate-500">Se încarcă oferta…</p>;
  const data = offer.data;

  return (
    <div className="space-y-4">
      <header className="flex flex-wrap items-start justify-between gap-3">
        <div className="min-w-0">
          <Link href="/oferte" className="inline-flex items-center gap-1 text-xs font-medium text-slate-600 hover:underline">
            <ArrowLeft className="h-3.5 w-3.5" aria-hidden /> Oferte
          </Link>
          <h1 className="text-xl font-semibold text-slate-900">
            Ofertă {headerNumber} — {data.client_name}
          </h1>
          <SaveIndicator state={saveState} savedAt={savedAt} />
        </div>
        <div className="flex flex-wrap items-center gap-2">
          <ApplyTemplate onApply={(t) => void applyTemplate(t)} />
          <button type="button" onClick={() => setSavingAsTemplate(true)} className={secondaryButton}>
            Salvează ca șablon
          </button>
          <button type="button" disabled={!token} onClick={() => setPreviewOpen(true)} className={secondaryButton}>
            <Eye className="h-4 w-4" aria-hidden /> Preview
          </button>
          <button
            type="button"
            onClick={() =>
              void downloadAuthenticatedFile(offerPdfPath(data.id), { download: true, filename: offerPdfFileName(data.number) }).then(
                () => toast.success("PDF descărcat."),
                () => toast.error("Descărcare eșuată."),
              )
            }
            className={secondaryButton}
          >
            <Download className="h-4 w-4" aria-hidden /> Descarcă PDF
          </button>
          {token ? (
            <button
              type="button"
              onClick={() =>
                void navigator.clipboard.writeText(offersApi.publicUrl(token)).then(
                  () => toast.success("Link public copiat."),
                  () => toast.info(`Copiază manual: ${offersApi.publicUrl(token)}`),
                )
              }
              className={secondaryButton}
            >
              <Link2 className="h-4 w-4" aria-hidden /> Link public
            </button>
          ) : null}
          <button type="button" onClick={() => void autosave.current?.saveNow()} disabled={saveState === "saving"} className={primaryButton}>
            <Save className="h-4 w-4" aria-hidden /> Salvează
          </button>
        </div>
      </header>

      {/* The side panel goes under the form below 1280 px: beside it, the fields cut their values. */}
      <div className="grid gap-4 xl:grid-cols-[minmax(0,1fr)_16rem]">
        <div className="min-w-0 space-y-4">
          <Section title="Detalii ofertă (titlu, dată, monedă)">
            <div className="grid gap-3 md:grid-cols-2">
              <Field label="Titlu mare (apare deasupra paginii)" id="of-title">
                <input id="of-title" placeholder="OFERTĂ COMERCIALĂ" value={fields.title} onChange={(e) => change({ title: e.target.value })} className={inputClass} />
              </Field>
              <Field label="Subtitlu (sub titlul mare)" id="of-subtitle">
                <input id="of-subtitle" value={fields.subtitle} onChange={(e) => change({ subtitle: e.target.value })} className={inputClass} />
              </Field>
              <Field label="Data emiterii" id="of-issue">
                <input id="of-issue" type="date" value={fields.issue_date} onChange={(e) => change({ issue_date: e.target.value })} className={inputClass} />
              </Field>
              <Field label="Valabilă până" id="of-valid">
                <input id="of-valid" type="date" value={fields.valid_until} onChange={(e) => change({ valid_until: e.target.value })} className={inputClass} />
              </Field>
              <Field label="Moneda" id="of-currency">
                <select id="of-currency" value={fields.currency} onChange={(e) => change({ currency: e.target.value as OfferCurrency })} className={inputClass}>
                  {OFFER_CURRENCIES.map((c) => (
                    <option key={c}>{c}</option>
                  ))}
                </select>
              </Field>
              <Field label="Header brand (top-right pe fiecare pagină)" id="of-brand">
                <input id="of-brand" value={fields.header_brand} onChange={(e) => change({ header_brand: e.target.value })} className={inputClass} />
              </Field>
              <div className="md:col-span-2">
                <Field label="Footer (centru pe fiecare pagină)" id="of-footer">
                  <input id="of-footer" placeholder="Document comercial confidențial" value={fields.footer_text} onChange={(e) => change({ footer_text: e.target.value })} className={inputClass} />
                </Field>
              </div>
            </div>
          </Section>

          <div className="grid gap-4 md:grid-cols-2">
            <Section title="Furnizor (box stânga în PDF)">
              {supplierFields.map(([key, label]) => (
                <Field key={key} label={label} id={`of-${key}`}>
                  <input id={`of-${key}`} placeholder="gol = datele firmei" value={fields.variables[key] ?? ""} onChange={(e) => setVariable(key, e.target.value)} className={inputClass} />
                </Field>
              ))}
            </Section>
            <Section title="Beneficiar (box dreapta în PDF)">
              <Field label="Denumire client" id="of-client-name">
                <input id="of-client-name" value={fields.client_name} onChange={(e) => change({ client_name: e.target.value })} className={inputClass} />
              </Field>
              <Field label="CUI" id="of-client-cui">
                <input id="of-client-cui" value={fields.client_cui} onChange={(e) => change({ client_cui: e.target.value })} className={inputClass} />
              </Field>
              <Field label="Nr. Reg. Com." id="of-client-reg">
                <input id="of-client-reg" value={fields.client_registration_number} onChange={(e) => change({ client_registration_number: e.target.value })} className={inputClass} />
              </Field>
              <Field label="Adresă" id="of-client-address">
                <input id="of-client-address" value={fields.client_address} onChange={(e) => change({ client_address: e.target.value })} className={inputClass} />
              </Field>
              <Field label="Email" id="of-client-email">
                <input id="of-client-email" type="email" value={fields.client_email} onChange={(e) => change({ client_email: e.target.value })} className={inputClass} />
              </Field>
            </Section>
          </div>

          <Section title={`Poziții ofertă — total: ${total}`}>
            {itemsPending ? <p className="text-xs font-medium text-amber-700">⚠ Salvează pentru a recalcula totalurile și a regenera PDF-ul.</p> : null}
            <OfferPositions items={items} onChange={changeItems} currency={fields.currency} />
          </Section>

          <Section title="Conținut ofertă (secțiuni)">
            <OfferBlockEditor content={fields.content} onChange={changeContent} />
          </Section>
        </div>

        <aside className="space-y-3">
          <AgendaTasksPanel entityType="offer" entityId={data.id} entityLabel={data.number ? `Oferta ${data.number}` : "Ofertă"} route="/oferte" />
          <OfferVariablesPanel />
        </aside>
      </div>

      {previewOpen && token ? <OfferPreviewDialog token={token} number={headerNumber} onClose={() => setPreviewOpen(false)} /> : null}
      {savingAsTemplate ? <SaveAsTemplateDialog open={savingAsTemplate} offerId={data.id} title={fields.title} onClose={() => setSavingAsTemplate(false)} /> : null}
    </div>
  );
}
