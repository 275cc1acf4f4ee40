"use client";

import { useEffect, useMemo, useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { ChevronDown, ChevronRight, Download, Eye, FileArchive, FileSpreadsheet } from "lucide-react";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { ReadFailure } from "@/components/ui/read-gate";
import type { DocviaDocuments, DocviaTable } from "@/lib/api/docvia";
import { lastTwelveMonths, previousMonthPeriod, sagaButtonText, sagaSources, type Period } from "@/lib/docvia/rules";
import type { PreviewSource } from "@/lib/documents/document-kind";
import { serviceFrameHtml } from "@/lib/documents/frame-policy";

export interface DocviaBrowserActions {
  fetchDocuments: (from: string, to: string) => Promise<DocviaDocuments>;
  openFile: (category: string, documentId: string | number, kind: string) => void;
  /** What the preview frame may show (`previewSource`); without it there are no preview buttons. */
  getPreviewSrc?: (category: string, documentId: string | number, kind: string) => Promise<PreviewSource>;
  downloadTable: (table: DocviaTable, from: string, to: string) => void;
  downloadArchive: (from: string, to: string, categories: string[]) => void;
  downloadSaga: (from: string, to: string, sources: string[]) => void;
}

const input = "rounded-md border border-slate-300 bg-white px-2 py-1.5 text-sm";
const button = "inline-flex items-center gap-1 rounded-md border border-slate-300 bg-white px-3 py-1.5 text-sm text-slate-700 hover:bg-slate-50";

/** The period, the categories and the documents of a Docvia listing, with files, tables, ZIP and SAGA. */
export function DocviaDocumentBrowser({
  queryKeyPrefix,
  initialFrom,
  initialTo,
  actions,
  onPeriodApplied,
}: {
  queryKeyPrefix: readonly unknown[];
  initialFrom?: string;
  initialTo?: string;
  actions: DocviaBrowserActions;
  /** Told the period each time a listing of it arrives. */
  onPeriodApplied?: (period: Period) => void;
}) {
  const [applied, setApplied] = useState<Period>(() => (initialFrom && initialTo ? { from: initialFrom, to: initialTo } : previousMonthPeriod()));
  const [draft, setDraft] = useState<Period>(applied);
  const [excluded, setExcluded] = useState<ReadonlySet<string>>(new Set());
  const [open, setOpen] = useState<ReadonlySet<string>>(new Set());
  const [preview, setPreview] = useState<{ label: string; source: PreviewSource | null; save: () => void } | null>(null);
  const months = useMemo(() => lastTwelveMonths(), []);

  const docs = useQuery({
    queryKey: [...queryKeyPrefix, applied.from, applied.to],
    queryFn: () => actions.fetchDocuments(applied.from, applied.to),
    retry: false,
    staleTime: 60_000,
  });
  useEffect(() => {
    if (docs.data) onPeriodApplied?.(applied);
  }, [docs.data, applied, onPeriodApplied]);
  // A preview's object URL lives as long as its dialog.
  const shownUrl = preview?.source?.url;
  useEffect(() => () => {
    if (shownUrl?.startsWith("blob:")) URL.revokeObjectURL(shownUrl);
  }, [shownUrl]);
  const shownHtml = preview?.source?.html;

  const apply = (p: Period) => {
    setApplied(p);
    setDraft(p);
  };
  const categories = Object.entries(docs.data?.categories ?? {});
  const included = categories.filter(([key]) => !excluded.has(key));
  const includedKeys = included.map(([key]) => key);
  const hasAnything = included.some(([, c]) => c.items.length > 0 || c.tables.length > 0);
  const sources = sagaSources(includedKeys);

  const showPreview = async (category: string, id: string | number, kind: string, label: string) => {
    if (!actions.getPreviewSrc) return;
    setPreview({ label, source: null, save: () => actions.openFile(category, id, kind) });
    try {
      const source = await actions.getPreviewSrc(category, id, kind);
      setPreview((p) => {
        if (p && p.label === label && !p.source) return { ...p, source };
        if (source.url) URL.revokeObjectURL(source.url);
        return p;
      });
    } catch {
      setPreview(null);
    }
  };

  return (
    <div className="space-y-3">
      <div className="flex flex-wrap items-end gap-2">
        <select
          aria-label="Alege luna"
          value=""
          onChange={(e) => {
            const month = months[Number(e.target.value)];
            if (month) apply({ from: month.from, to: month.to });
          }}
          className={input}
        >
          <option value="">Alege luna…</option>
          {months.map((m, i) => (
            <option key={m.from} value={i}>
              {m.label}
            </option>
          ))}
        </select>
        <input type="date" aria-label="De la" value={draft.from} onChange={(e) => setDraft((d) => ({ ...d, from: e.target.value }))} className={input} />
        <input type="date" aria-label="Până la" value={draft.to} onChange={(e) => setDraft((d) => ({ ...d, to: e.target.value }))} className={input} />
        <button type="button" className={button} disabled={!draft.from || !draft.to} onClick={() => apply(draft)}>
          Aplică
        </button>
        <div className="ml-auto flex flex-wrap gap-2">
          {sources.length > 0 ? (
            <button
              type="button"
              className={button}
              title="XML-uri e-Factura (UBL) + index de reconciliere cu SPV, pentru importul în SAGA"
              onClick={() => actions.downloadSaga(applied.from, applied.to, sources)}
            >
              <FileSpreadsheet className="h-4 w-4" aria-hidden />
              {sagaButtonText(sources)}
            </button>
          ) : null}
          <button
            type="button"
            className={button}
            title="Arhivă ZIP cu toate documentele și tabelele din perioadă"
            disabled={!docs.data}
            onClick={() => actions.downloadArchive(applied.from, applied.to, includedKeys)}
          >
            <FileArchive className="h-4 w-4" aria-hidden /> Descarcă tot (ZIP)
          </button>
        </div>
      </div>

      {docs.isLoading ? (
        <p className="text-sm text-slate-500"> Se încarcă documentele…</p>
      ) : docs.isError ? (
        <ReadFailure error={docs.error} fallback="Nu am putut încărca documentele. Reîncearcă sau verifică linkul." onRetry={() => docs.refetch()} />
      ) : (
        <>
          <div className="flex flex-wrap gap-1" role="group" aria-label="Categorii">
            {categories.map(([key, c]) => (
              <button
                key={key}
                type="button"
                aria-pressed={!excluded.has(key)}
                onClick={() =>
                  setExcluded((s) => {
                    const next = new Set(s);
                    if (next.has(key)) next.delete(key);
                    else next.add(key);
                    return next;
                  })
                }
                className={`rounded-full px-3 py-1 text-sm ${excluded.has(key) ? "border border-slate-300 bg-white text-slate-400 line-through" : "bg-slate-900 text-white"}`}
              >
                {c.label}
                {c.count > 0 ? ` (${c.count})` : ""}
              </button>
            ))}
          </div>
          {!hasAnything ? (
            <p className="text-sm text-slate-500">
              Niciun document în perioada {applied.from} — {applied.to}.
            </p>
          ) : (
            included
              .filter(([, c]) => c.items.length > 0 || c.tables.length > 0)
              .map(([key, c]) => {
                const expanded = open.has(key);
                const summary = [c.items.length ? `${c.count} documente` : null, c.tables.length ? `${c.tables.length} tabele` : null].filter(Boolean).join(" · ");
                return (
                  <section key={key} className="rounded-xl border border-slate-200 bg-white" data-testid="docvia-section">
                    <button
                      type="button"
                      aria-expanded={expanded}
                      onClick={() =>
                        setOpen((s) => {
                          const next = new Set(s);
                          if (next.has(key)) next.delete(key);
                          else next.add(key);
                          return next;
                        })
                      }
                      className="flex w-full flex-wrap items-center gap-2 px-3 py-2 text-left"
                    >
                      {expanded ? <ChevronDown className="h-4 w-4" aria-hidden /> : <ChevronRight className="h-4 w-4" aria-hidden />}
                      <span className="font-medium">{c.label}</span>
                      <span className="text-xs text-slate-500">{summary}</span>
                      {c.truncated ? <span className="text-xs text-amber-700">listă trunchiată — folosește ZIP pentru tot</span> : null}
                    </button>
                    {expanded ? (
                      <div className="space-y-2 border-t border-slate-100 p-3">
                        {c.tables.length ? (
                          <div className="flex flex-wrap gap-2">
                            {c.tables.map((t) => (
                              <button key={`${t.report}-${JSON.stringify(t.params)}`} type="button" className={button} onClick={() => actions.downloadTable(t, applied.from, applied.to)}>
                                {t.label} (CSV)
                              </button>
                            ))}
                          </div>
                        ) : null}
                        {c.items.length ? (
                          <div className="overflow-x-auto">
                            <table className="w-full text-sm">
                              <thead className="text-left text-xs uppercase text-slate-500">
                                <tr>
                                  <th className="px-2 py-1 font-medium">Data</th>
                                  <th className="px-2 py-1 font-medium">Document</th>
                                  <th className="px-2 py-1 font-medium">Partener</th>
                                  <th className="px-2 py-1 font-medium">Sumă</th>
                                  <th className="px-2 py-1 font-medium">Fișiere</th>
                                </tr>
                              </thead>
                              <tbody className="divide-y divide-slate-100">
                                {c.items.map((d) => (
                                  <tr key={String(d.id)} data-testid="docvia-document">
                                    <td className="px-2 py-1">{d.date}</td>
                                    <td className="px-2 py-1">{d.label}</td>
                                    <td className="px-2 py-1">{d.partner ?? ""}</td>
                                    <td className="px-2 py-1 tabular-nums">{d.amount !== null && d.amount !== "" ? `${d.amount} ${d.currency ?? ""}`.trim() : ""}</td>
                                    <td className="px-2 py-1">
                                      {d.files.length === 0 ? (
                                        "—"
                                      ) : (
                                        <span className="flex flex-wrap gap-1">
                                          {d.files.map((f) => (
                                            <span key={`${f.kind}-${f.label}`} className="inline-flex gap-1">
                                              {actions.getPreviewSrc && f.kind !== "xml" ? (
                                                <button
                                                  type="button"
                                                  title={`Preview ${f.label}`}
                                                  aria-label={`Preview ${f.label}`}
                                                  className="rounded p-1 text-slate-600 hover:bg-slate-100"
                                                  onClick={() => void showPreview(key, d.id, f.kind, d.label)}
                                                >
                                                  <Eye className="h-4 w-4" aria-hidden />
                                                </button>
                                              ) : null}
                                              <button
                                                type="button"
                                                title={`Descarcă ${f.label}`}
                                                aria-label={`Descarcă ${f.label}`}
                                                className="inline-flex items-center gap-1 rounded border border-slate-200 px-1.5 text-xs text-slate-700 hover:bg-slate-50"
                                                onClick={() => actions.openFile(key, d.id, f.kind)}
                                              >
                                                <Download className="h-3 w-3" aria-hidden />
                                                {f.kind.toUpperCase()}
                                              </button>
                                            </span>
                                          ))}
                                        </span>
                                      )}
                                    </td>
                                  </tr>
                                ))}
                              </tbody>
                            </table>
                          </div>
                        ) : null}
                      </div>
                    ) : null}
                  </section>
                );
              })
          )}
        </>
      )}

      <PanelDialog open={preview !== null} onClose={() => setPreview(null)} title={preview?.label ?? ""} size="xl">
        {shownUrl ? (
          // Only a PDF or a raster image, re-typed by its kind, is shown from its own URL.
          <iframe title={`Previzualizare ${preview?.label}`} src={shownUrl} className="h-[70vh] w-full rounded border border-slate-200" />
        ) : preview?.source?.tooLarge ? (
          // Too large to frame under its policy: the file itself, saved.
          <div className="space-y-3 py-10 text-center text-sm text-slate-600">
            <p>Documentul este prea mare pentru previzualizare. Descarcă-l ca fișier.</p>
            <button type="button" className={button} onClick={() => preview.save()}>
              <Download className="h-4 w-4" aria-hidden /> Descarcă fișierul
            </button>
          </div>
        ) : shownHtml !== undefined ? (
          // Anything else: no scripts, not this page's origin, and the frame policy first.
          <iframe title={`Previzualizare ${preview?.label}`} srcDoc={serviceFrameHtml(shownHtml)} sandbox="" className="h-[70vh] w-full rounded border border-slate-200" />
        ) : (
          <p className="py-10 text-center text-sm text-slate-500">Se încarcă…</p>
        )}
      </PanelDialog>
    </div>
  );
}
