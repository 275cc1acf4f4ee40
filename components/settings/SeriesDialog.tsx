"use client";

import { useEffect, useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Trash2 } from "lucide-react";
import { toast } from "sonner";
import { errorText } from "@/lib/api/error-text";
import { inputClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { gateReads } from "@/components/ui/read-gate";
import { allSeriesQueryKey, seriesApi, type DocumentSeries, type DocumentType } from "@/lib/api/series";
import { activeSeries } from "@/lib/sales/numbering";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { documentTypeRows } from "./document-types";
import { startSave } from "@/components/ui/use-save-action";
import { useReadForm } from "@/lib/ui/use-read-form";

type Editable = "code" | "number_prefix" | "next_number" | "number_padding";

function SeriesLine({ series, onSave, onDefault, onDelete }: { series: DocumentSeries; onSave: (field: Editable, value: string | number) => void; onDefault: () => void; onDelete: () => void }) {
  const [code, setCode] = useReadForm(series, () => series.code);
  const [prefix, setPrefix] = useReadForm(series, () => series.number_prefix ?? "");
  const [next, setNext] = useReadForm(series, () => String(series.next_number));
  const [padding, setPadding] = useReadForm(series, () => String(series.number_padding));
  const label = (what: string) => `${what} ${series.code}`;
  return (
    <li className="flex flex-wrap items-center gap-2 py-1.5">
      <input aria-label={label("Cod")} value={code} onChange={(e) => setCode(e.target.value)} onBlur={() => code.trim() && code.trim() !== series.code && onSave("code", code.trim())} className={`${inputClass} w-36`} />
      <input aria-label={label("Prefix")} placeholder="prefix" value={prefix} onChange={(e) => setPrefix(e.target.value)} onBlur={() => prefix !== (series.number_prefix ?? "") && onSave("number_prefix", prefix)} className={`${inputClass} w-20`} />
      <span className="text-xs text-slate-500">nr.</span>
      <input
        aria-label={label("Următorul număr")}
        type="number"
        min={1}
        value={next}
        onChange={(e) => setNext(e.target.value)}
        onBlur={() => {
          const n = Math.floor(Number(next));
          if (Number.isFinite(n) && n >= 1 && n !== series.next_number) onSave("next_number", n);
          else setNext(String(series.next_number));
        }}
        className={`${inputClass} w-20`}
      />
      <span className="text-xs text-slate-500">pad</span>
      <input
        aria-label={label("Padding")}
        type="number"
        min={1}
        max={10}
        value={padding}
        onChange={(e) => setPadding(e.target.value)}
        onBlur={() => {
          const n = Math.floor(Number(padding));
          if (Number.isFinite(n) && n >= 1 && n <= 10 && n !== series.number_padding) onSave("number_padding", n);
          else setPadding(String(series.number_padding));
        }}
        className={`${inputClass} w-16`}
      />
      <label className="flex items-center gap-1 text-xs text-slate-700">
        <input type="radio" name={`default-${series.document_type}`} checked={series.is_default} onChange={onDefault} />
        implicit
      </label>
      <button type="button" aria-label={`Șterge seria ${series.code}`} onClick={onDelete} className="rounded p-1 text-slate-400 hover:bg-red-50 hover:text-red-600">
        <Trash2 className="h-4 w-4" aria-hidden />
      </button>
    </li>
  );
}

function AddSeriesRow({ onAdd }: { onAdd: (fields: { code: string; number_prefix: string; next_number: number; number_padding: number }) => void }) {
  const [code, setCode] = useState("");
  const [prefix, setPrefix] = useState("");
  const [next, setNext] = useState("1");
  const [padding, setPadding] = useState("4");
  const add = () => {
    if (!code.trim()) {
      toast.error("Completează codul seriei.");
      return;
    }
    onAdd({ code: code.trim(), number_prefix: prefix, next_number: Math.floor(Number(next)) || 1, number_padding: Math.floor(Number(padding)) || 4 });
    setCode("");
    setPrefix("");
    setNext("1");
    setPadding("4");
  };
  return (
    <div className="flex flex-wrap items-center gap-2 pt-1.5">
      <input aria-label="Cod serie nouă" placeholder="cod (ex: CTR-2026)" value={code} onChange={(e) => setCode(e.target.value)} className={`${inputClass} w-36`} />
      <input aria-label="Prefix serie nouă" placeholder="prefix" value={prefix} onChange={(e) => setPrefix(e.target.value)} className={`${inputClass} w-20`} />
      <input aria-label="Următorul număr serie nouă" type="number" min={1} value={next} onChange={(e) => setNext(e.target.value)} className={`${inputClass} w-20`} />
      <input aria-label="Padding serie nouă" type="number" min={1} max={10} value={padding} onChange={(e) => setPadding(e.target.value)} className={`${inputClass} w-16`} />
      <button type="button" onClick={add} className={secondaryButton}>
        Adaugă serie
      </button>
    </div>
  );
}

/** "Serii de numerotare documente": every kind's series, edited in place. */
export function SeriesDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  const queryClient = useQueryClient();
  const all = useQuery({ queryKey: allSeriesQueryKey, queryFn: () => seriesApi.list(), enabled: open });
  // All series here, and the series of one kind that the document pages hold.
  const reload = () => queryClient.invalidateQueries();
  const { refetch } = all;
  useEffect(() => {
    if (open) void refetch();
  }, [open, refetch]);

  const run = async (work: () => Promise<unknown>, success: (answer: unknown) => string, failure: string) => {
    const outcome = startSave();
    try {
      const answer = await work();
      outcome.done(success(answer));
      await reload();
    } catch (error) {
      toast.error(errorText(error, failure));
    }
  };

  const add = (type: DocumentType, fields: { code: string; number_prefix: string; next_number: number; number_padding: number }) => {
    const kindHasSeries = (all.data ?? []).some((s) => s.document_type === type);
    void run(() => seriesApi.create({ document_type: type, ...fields, is_default: !kindHasSeries }), () => "Serie adăugată.", "Eroare la adăugare.");
  };
  const update = (s: DocumentSeries, fields: Partial<DocumentSeries>) => void run(() => seriesApi.update(s.id, fields), () => "Serie actualizată.", "Eroare la salvare.");
  const remove = async (s: DocumentSeries) => {
    if (!(await confirmDialog(`Ștergi seria ${s.code}?`, { danger: true }))) return;
    await run(
      () => seriesApi.remove(s.id),
      (answer) => (answer && typeof answer === "object" && typeof (answer as { message?: unknown }).message === "string" ? (answer as { message: string }).message : "Serie ștearsă."),
      "Eroare la ștergere.",
    );
  };

  return (
    <PanelDialog
      open={open}
      onClose={onClose}
      size="lg"
      title="Serii de numerotare documente"
      footer={
        <button type="button" onClick={onClose} className={primaryButton}>
          Gata
        </button>
      }
    >
      <p className="text-sm text-slate-600">
        Setează seria pentru fiecare tip de document. Ex: cod CTR-2026, prefix F, următorul nr. 1, padding 4 → F-CTR-2026-0001. Dacă nu setezi nicio serie, se folosește formatul implicit.
      </p>
      {/* Without the stored series a kind would look unset, and a series added to it would become its default. */}
      {gateReads([all], { loading: <p className="mt-3 text-sm text-slate-500">Se încarcă seriile…</p> }) ?? (
        <div className="mt-3 space-y-4">
          {documentTypeRows.map((row) => {
            const active = activeSeries((all.data ?? []).filter((s) => s.document_type === row.type));
            return (
              <section key={row.type} aria-label={row.label} className="rounded-lg border border-slate-200 p-3">
                <h3 className="text-sm font-semibold text-slate-900">
                  {row.label}
                  {active.length === 0 ? <span className="ml-2 font-normal text-slate-500">implicit: {row.dialogFallback}</span> : null}
                </h3>
                <ul className="divide-y divide-slate-100">
                  {active.map((s) => (
                    <SeriesLine
                      key={s.id}
                      series={s}
                      onSave={(field, value) => update(s, { [field]: value })}
                      onDefault={() => update(s, { is_default: true })}
                      onDelete={() => void remove(s)}
                    />
                  ))}
                </ul>
                <AddSeriesRow onAdd={(fields) => add(row.type, fields)} />
              </section>
            );
          })}
        </div>
      )}
    </PanelDialog>
  );
}
