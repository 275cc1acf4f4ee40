"use client";

import { useEffect, useRef, useState } from "react";
import dynamic from "next/dynamic";
import { ArrowDown, ArrowUp, Plus, Trash2, X } from "lucide-react";
import { inputClass, labelClass, hintClass } from "@/components/documents/form-classes";
import {
  SPACER_PRESETS,
  blocksToDocument,
  clampSpacerHeight,
  columnWidth,
  documentToBlocks,
  inlineImageAllowed,
  newBlock,
  offerBlockKindLabels,
  widthNote,
  type DocNode,
  type OfferBlock,
  type OfferBlockKind,
  type OfferDocument,
} from "@/lib/offers/blocks";
import { alertDialog } from "@/lib/ui/dialog-queue";
import { ownEntry } from "@/lib/format/own-key";

// The rich-text library loads with the first paragraph shown, not with the page.
const ParagraphEditor = dynamic(() => import("./ParagraphEditor"), {
  ssr: false,
  loading: () => <div className="h-16 animate-pulse rounded-md border border-slate-200 bg-slate-50" />,
});

const KINDS = Object.keys(offerBlockKindLabels) as OfferBlockKind[];

type Patch<K extends OfferBlock["kind"]> = Partial<Omit<Extract<OfferBlock, { kind: K }>, "id" | "kind">>;

function readAsDataUrl(file: File): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(file);
  });
}

function KindPicker({ onPick, onClose }: { onPick: (kind: OfferBlockKind) => void; onClose: () => void }) {
  const ref = useRef<HTMLDivElement>(null);
  useEffect(() => {
    ref.current?.querySelector("button")?.focus();
  }, []);
  return (
    <div
      ref={ref}
      role="menu"
      aria-label="Tip bloc"
      onKeyDown={(e) => {
        if (e.key === "Escape") {
          e.stopPropagation();
          onClose();
        }
      }}
      className="mt-1 grid grid-cols-2 gap-1 rounded-lg border border-slate-200 bg-white p-2 shadow-lg sm:grid-cols-3"
    >
      <p className="col-span-full text-xs font-semibold text-slate-500">Tip bloc</p>
      {KINDS.map((kind) => (
        <button key={kind} type="button" role="menuitem" onClick={() => onPick(kind)} className="rounded px-2 py-1.5 text-left text-sm hover:bg-slate-100">
          {offerBlockKindLabels[kind]}
        </button>
      ))}
    </div>
  );
}

function AddBlock({ onAdd, label }: { onAdd: (kind: OfferBlockKind) => void; label: string }) {
  const [open, setOpen] = useState(false);
  return (
    <div>
      <button type="button" onClick={() => setOpen((v) => !v)} aria-expanded={open} className="inline-flex items-center gap-1 rounded-md px-2 py-1 text-xs font-medium text-indigo-700 hover:bg-indigo-50">
        <Plus className="h-3.5 w-3.5" aria-hidden /> {label}
      </button>
      {open ? (
        <KindPicker
          onClose={() => setOpen(false)}
          onPick={(kind) => {
            setOpen(false);
            onAdd(kind);
          }}
        />
      ) : null}
    </div>
  );
}

function ListItems({ items, onChange }: { items: string[]; onChange: (items: string[]) => void }) {
  return (
    <div className="space-y-1">
      {items.map((item, i) => (
        <div key={i} className="flex gap-1">
          <textarea
            aria-label={`Item ${i + 1}`}
            placeholder={`Item ${i + 1}`}
            value={item}
            rows={1}
            onChange={(e) => onChange(items.map((x, j) => (j === i ? e.target.value : x)))}
            className={inputClass}
          />
          {items.length > 1 ? (
            <button type="button" aria-label={`Șterge item ${i + 1}`} onClick={() => onChange(items.filter((_, j) => j !== i))} className="rounded p-1 text-slate-500 hover:text-red-700">
              <X className="h-4 w-4" aria-hidden />
            </button>
          ) : null}
        </div>
      ))}
      <button type="button" onClick={() => onChange([...items, ""])} className="text-xs font-medium text-indigo-700 hover:underline">
        Adaugă item
      </button>
    </div>
  );
}

function TableEditor({ block, onChange }: { block: Extract<OfferBlock, { kind: "table" }>; onChange: (patch: Patch<"table">) => void }) {
  const { headers, rows, widths } = block;
  const setCell = (r: number, c: number, value: string) => onChange({ rows: rows.map((row, i) => (i === r ? row.map((x, j) => (j === c ? value : x)) : row)) });
  const addColumn = () => onChange({ headers: [...headers, `Coloană ${headers.length + 1}`], rows: rows.map((r) => [...r, ""]), widths: [...widths, null] });
  const removeColumn = (c: number) =>
    headers.length > 1 && onChange({ headers: headers.filter((_, j) => j !== c), rows: rows.map((r) => r.filter((_, j) => j !== c)), widths: widths.filter((_, j) => j !== c) });
  return (
    <div className="space-y-2">
      <div className="overflow-x-auto">
        <table className="w-full min-w-[420px] text-sm">
          <thead>
            <tr>
              {headers.map((h, c) => (
                <th key={c} className="p-0.5 align-top">
                  <div className="flex gap-0.5">
                    <input aria-label={`Header ${c + 1}`} placeholder={`Header ${c + 1}`} value={h} onChange={(e) => onChange({ headers: headers.map((x, j) => (j === c ? e.target.value : x)) })} className={`${inputClass} font-semibold`} />
                    {headers.length > 1 ? (
                      <button type="button" aria-label={`Șterge coloana ${c + 1}`} onClick={() => removeColumn(c)} className="rounded p-1 text-slate-400 hover:text-red-700">
                        <X className="h-3.5 w-3.5" aria-hidden />
                      </button>
                    ) : null}
                  </div>
                  <input
                    aria-label={`Lățime coloana ${c + 1}`}
                    type="number"
                    min={1}
                    max={100}
                    placeholder="auto"
                    value={widths[c] ?? ""}
                    onChange={(e) => onChange({ widths: headers.map((_, j) => (j === c ? columnWidth(e.target.value) : (widths[j] ?? null))) })}
                    className={`${inputClass} mt-0.5 text-xs`}
                  />
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {rows.map((row, r) => (
              <tr key={r}>
                {headers.map((_, c) => (
                  <td key={c} className="p-0.5">
                    <input aria-label={`Rând ${r + 1} coloana ${c + 1}`} value={row[c] ?? ""} onChange={(e) => setCell(r, c, e.target.value)} className={inputClass} />
                  </td>
                ))}
                <td className="w-6">
                  <button type="button" aria-label={`Șterge rândul ${r + 1}`} onClick={() => onChange({ rows: rows.filter((_, i) => i !== r) })} className="rounded p-1 text-slate-400 hover:text-red-700">
                    <X className="h-3.5 w-3.5" aria-hidden />
                  </button>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <p className={hintClass}>{widthNote(widths)}</p>
      <div className="flex flex-wrap gap-3 text-xs font-medium text-indigo-700">
        <button type="button" onClick={() => onChange({ rows: [...rows, headers.map(() => "")] })} className="hover:underline">
          Adaugă rând ({headers.length} coloane)
        </button>
        <button type="button" onClick={addColumn} className="hover:underline">
          Adaugă coloană
        </button>
      </div>
    </div>
  );
}

function ImageEditor({ block, onChange }: { block: Extract<OfferBlock, { kind: "image" }>; onChange: (patch: Patch<"image">) => void }) {
  const inline = block.src.startsWith("data:");
  return (
    <div className="grid gap-2 sm:grid-cols-2">
      <div>
        <label className={labelClass}>URL imagine</label>
        <input
          aria-label="URL imagine"
          value={inline ? "(imagine încărcată)" : block.src}
          readOnly={inline}
          onChange={(e) => onChange({ src: e.target.value })}
          placeholder="https://..."
          className={inputClass}
        />
        <input
          type="file"
          accept="image/*"
          aria-label="Încarcă imagine"
          className="mt-1 block text-xs"
          onChange={async (e) => {
            const file = e.target.files?.[0];
            e.target.value = "";
            if (!file) return;
            if (!inlineImageAllowed(file.size)) return void alertDialog("Imagine prea mare (max 2MB).");
            onChange({ src: await readAsDataUrl(file) });
          }}
        />
      </div>
      <div>
        <label className={labelClass}>Text alternativ</label>
        <input aria-label="Text alternativ" value={block.alt} onChange={(e) => onChange({ alt: e.target.value })} className={inputClass} />
      </div>
    </div>
  );
}

/** Typed freely, stored within 4–300 px once the field is left. */
function SpacerHeight({ height, onChange }: { height: number; onChange: (height: number) => void }) {
  const [text, setText] = useState(String(height));
  useEffect(() => setText(String(height)), [height]);
  const commit = () => {
    const next = clampSpacerHeight(text);
    setText(String(next));
    if (next !== height) onChange(next);
  };
  return (
    <input
      aria-label="Înălțime (px)"
      type="number"
      min={4}
      max={300}
      value={text}
      onChange={(e) => setText(e.target.value)}
      onBlur={commit}
      onKeyDown={(e) => e.key === "Enter" && commit()}
      className={`${inputClass} w-24`}
    />
  );
}

function BlockFields({ block, onChange }: { block: OfferBlock; onChange: (patch: Record<string, unknown>) => void }) {
  switch (block.kind) {
    case "heading":
      return (
        <div className="flex gap-2">
          <select aria-label="Nivel titlu" value={block.level} onChange={(e) => onChange({ level: Number(e.target.value) })} className={`${inputClass} w-36`}>
            <option value={1}>H1 (mare)</option>
            <option value={2}>H2 (mediu)</option>
            <option value={3}>H3 (mic)</option>
          </select>
          <input aria-label="Text titlu" value={block.text} onChange={(e) => onChange({ text: e.target.value })} className={`${inputClass} font-semibold`} />
        </div>
      );
    case "paragraph":
      return (
        <div>
          <ParagraphEditor content={block.content} onChange={(content: DocNode[]) => onChange({ content })} label="Text paragraf" />
          <p className={hintClass}>Tip: Bold (Ctrl+B), Italic (Ctrl+I), Underline (Ctrl+U). Variabile: {"{{firma.nume}}, {{client.nume}}"} etc.</p>
        </div>
      );
    case "bullets":
    case "ordered":
      return <ListItems items={block.items} onChange={(items) => onChange({ items })} />;
    case "table":
      return <TableEditor block={block} onChange={onChange} />;
    case "image":
      return <ImageEditor block={block} onChange={onChange} />;
    case "spacer":
      return (
        <div className="flex flex-wrap items-center gap-2">
          <SpacerHeight height={block.height} onChange={(height) => onChange({ height })} />
          <span className="text-xs text-slate-500">px</span>
          {SPACER_PRESETS.map((p) => (
            <button key={p.label} type="button" onClick={() => onChange({ height: p.height })} className="rounded border border-slate-300 px-2 py-0.5 text-xs hover:bg-slate-50">
              {p.label}
            </button>
          ))}
        </div>
      );
    case "items_marker":
      return <p className="text-xs text-slate-600">Aici se inserează automat tabelul cu pozițiile ofertei când se generează PDF-ul sau preview-ul.</p>;
    case "pageBreak":
      return <p className="text-xs text-slate-600">Conținutul de aici începe pe o pagină nouă în PDF</p>;
    case "hr":
      return <hr className="border-slate-300" />;
  }
}

/** The offer's content sections as a list of blocks over its rich-text document. */
export function OfferBlockEditor({ content, onChange }: { content: OfferDocument | null | undefined; onChange: (doc: OfferDocument) => void }) {
  const [blocks, setBlocks] = useState<OfferBlock[]>(() => documentToBlocks(content));
  const handedOut = useRef<string>(JSON.stringify(blocksToDocument(blocks)));
  // Edits read the latest blocks, not those of the render that made their handler.
  const current = useRef(blocks);
  current.current = blocks;

  // A document from outside (another offer, a template) replaces the blocks; the echo of our own edit does not.
  useEffect(() => {
    const incoming = JSON.stringify(content ?? null);
    if (incoming === handedOut.current) return;
    if (incoming === JSON.stringify(blocksToDocument(blocks))) return;
    const next = documentToBlocks(content);
    handedOut.current = JSON.stringify(blocksToDocument(next));
    setBlocks(next);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [content]);

  const commit = (next: OfferBlock[]) => {
    current.current = next;
    setBlocks(next);
    const doc = blocksToDocument(next);
    handedOut.current = JSON.stringify(doc);
    onChange(doc);
  };
  const patch = (id: string, change: Record<string, unknown>) => commit(current.current.map((b) => (b.id === id ? ({ ...b, ...change } as OfferBlock) : b)));
  const move = (index: number, by: -1 | 1) => {
    const to = index + by;
    if (to < 0 || to >= blocks.length) return;
    const next = [...blocks];
    [next[index], next[to]] = [next[to], next[index]];
    commit(next);
  };
  const insertAfter = (index: number, kind: OfferBlockKind) => commit([...blocks.slice(0, index + 1), newBlock(kind), ...blocks.slice(index + 1)]);

  // Its inputs make one value of the form, the document: a read refills it whole or not at all.
  return (
    <div className="space-y-2" data-one-field="">
      {blocks.length === 0 ? <p className="text-sm text-slate-500">Niciun bloc. Click „+ Adaugă bloc&quot; mai jos.</p> : null}
      {blocks.map((block, i) => (
        <div key={block.id} data-testid="offer-block" className="rounded-lg border border-slate-200 bg-white p-3">
          <div className="mb-2 flex items-center justify-between gap-2">
            <span className="text-xs font-semibold uppercase text-slate-500">{ownEntry(offerBlockKindLabels, block.kind)}</span>
            <div className="flex items-center gap-0.5">
              <button type="button" aria-label="Mută în sus" disabled={i === 0} onClick={() => move(i, -1)} className="rounded p-1 text-slate-500 hover:bg-slate-100 disabled:opacity-30">
                <ArrowUp className="h-4 w-4" aria-hidden />
              </button>
              <button type="button" aria-label="Mută în jos" disabled={i === blocks.length - 1} onClick={() => move(i, 1)} className="rounded p-1 text-slate-500 hover:bg-slate-100 disabled:opacity-30">
                <ArrowDown className="h-4 w-4" aria-hidden />
              </button>
              <button type="button" aria-label="Șterge blocul" onClick={() => commit(blocks.filter((b) => b.id !== block.id))} className="rounded p-1 text-slate-500 hover:bg-red-50 hover:text-red-700">
                <Trash2 className="h-4 w-4" aria-hidden />
              </button>
            </div>
          </div>
          <BlockFields block={block} onChange={(change) => patch(block.id, change)} />
          <div className="mt-1">
            <AddBlock label="Adaugă bloc după" onAdd={(kind) => insertAfter(i, kind)} />
          </div>
        </div>
      ))}
      <AddBlock label="Adaugă bloc" onAdd={(kind) => insertAfter(blocks.length - 1, kind)} />
    </div>
  );
}
