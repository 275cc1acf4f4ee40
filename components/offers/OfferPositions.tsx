"use client";

import { useRef, useState } from "react";
import { ImagePlus, Plus, Trash2, X } from "lucide-react";
import { toast } from "sonner";
import { inputClass, labelClass, secondaryButton } from "@/components/documents/form-classes";
import { offerGroupKindLabels, type OfferGroupKind } from "@/lib/api/offers";
import { uploadsApi } from "@/lib/api/uploads";
import { newEditorItem, type EditorItem } from "@/lib/offers/editor-fields";
import { money2, offerLineTotal } from "@/lib/offers/offer-totals";
import { AuthenticatedImage } from "./AuthenticatedImage";
import { startSave } from "@/components/ui/use-save-action";

const GROUP_KINDS = Object.keys(offerGroupKindLabels) as OfferGroupKind[];
const IMAGE_TYPES = "image/png,image/jpeg,image/gif,image/webp";

function PositionImage({ item, onChange }: { item: EditorItem; onChange: (patch: Partial<EditorItem>) => void }) {
  const input = useRef<HTMLInputElement>(null);
  const [busy, setBusy] = useState(false);
  const upload = async (file: File) => {
    setBusy(true);
    const outcome = startSave();
    try {
      const asset = await uploadsApi.upload(file, "oferta");
      onChange({ image_asset_id: asset.id, image_thumb_url: asset.thumb_url });
      outcome.done("Imagine adăugată poziției.");
    } catch {
      toast.error("Upload eșuat.");
    } finally {
      setBusy(false);
    }
  };
  return (
    <div className="flex items-center gap-2">
      {item.image_thumb_url ? <AuthenticatedImage src={item.image_thumb_url} alt={item.name || "Imagine poziție"} /> : null}
      <input
        ref={input}
        type="file"
        accept={IMAGE_TYPES}
        hidden
        onChange={(e) => {
          const file = e.target.files?.[0];
          e.target.value = "";
          if (file) void upload(file);
        }}
      />
      <button type="button" disabled={busy} onClick={() => input.current?.click()} className="inline-flex items-center gap-1 text-xs font-medium text-indigo-700 hover:underline disabled:opacity-50">
        <ImagePlus className="h-3.5 w-3.5" aria-hidden /> {item.image_thumb_url ? "Schimbă imaginea" : "Adaugă imagine"}
      </button>
      {item.image_thumb_url ? (
        <button type="button" aria-label="Elimină imaginea" onClick={() => onChange({ image_asset_id: null, image_thumb_url: null })} className="rounded p-0.5 text-slate-400 hover:text-red-700">
          <X className="h-3.5 w-3.5" aria-hidden />
        </button>
      ) : null}
    </div>
  );
}

export function OfferPositions({ items, onChange, currency }: { items: EditorItem[]; onChange: (items: EditorItem[]) => void; currency: string }) {
  const set = (key: string, patch: Partial<EditorItem>) => onChange(items.map((i) => (i.key === key ? { ...i, ...patch } : i)));
  // Its inputs make one value of the form, the lines: a read refills them whole or not at all.
  return (
    <div className="space-y-3" data-one-field="">
      {items.length === 0 ? <p className="text-sm text-slate-500">Nicio poziție. Click „Adaugă poziție” mai jos.</p> : null}
      {items.map((item, n) => (
        <div key={item.key} data-testid="offer-position" className="space-y-2 rounded-lg border border-slate-200 bg-white p-3">
          <div className="grid gap-2 md:grid-cols-[10rem_1fr_1fr_auto]">
            <div>
              <label className={labelClass}>Tip grup</label>
              <select aria-label={`Tip grup poziția ${n + 1}`} value={item.group_kind} onChange={(e) => set(item.key, { group_kind: e.target.value as OfferGroupKind })} className={inputClass}>
                {GROUP_KINDS.map((k) => (
                  <option key={k} value={k}>
                    {offerGroupKindLabels[k]}
                  </option>
                ))}
              </select>
            </div>
            <div>
              <label className={labelClass}>Grup (produs)</label>
              <input aria-label={`Grup poziția ${n + 1}`} value={item.group_label} onChange={(e) => set(item.key, { group_label: e.target.value })} className={inputClass} />
            </div>
            <div>
              <label className={labelClass}>Denumire</label>
              <input aria-label={`Denumire poziția ${n + 1}`} placeholder="Ex: Instalare / Hardware" value={item.name} onChange={(e) => set(item.key, { name: e.target.value })} className={inputClass} />
            </div>
            <button type="button" aria-label={`Șterge poziția ${n + 1}`} onClick={() => onChange(items.filter((i) => i.key !== item.key))} className="self-end rounded p-2 text-slate-500 hover:bg-red-50 hover:text-red-700">
              <Trash2 className="h-4 w-4" aria-hidden />
            </button>
          </div>
          <textarea aria-label={`Descriere poziția ${n + 1}`} placeholder="Descriere" rows={2} value={item.description} onChange={(e) => set(item.key, { description: e.target.value })} className={inputClass} />
          <div className="grid grid-cols-2 items-end gap-2 md:grid-cols-[auto_5rem_6rem_7rem_5rem_1fr]">
            <PositionImage item={item} onChange={(patch) => set(item.key, patch)} />
            <div>
              <label className={labelClass}>UM</label>
              <input aria-label={`UM poziția ${n + 1}`} value={item.unit} onChange={(e) => set(item.key, { unit: e.target.value })} className={inputClass} />
            </div>
            <div>
              <label className={labelClass}>Cant.</label>
              <input aria-label={`Cantitate poziția ${n + 1}`} type="number" min={0} step="any" value={item.quantity} onChange={(e) => set(item.key, { quantity: e.target.value })} className={inputClass} />
            </div>
            <div>
              <label className={labelClass}>Preț unit.</label>
              <input aria-label={`Preț poziția ${n + 1}`} type="number" min={0} step="any" value={item.unit_price} onChange={(e) => set(item.key, { unit_price: e.target.value })} className={inputClass} />
            </div>
            <div>
              <label className={labelClass}>TVA%</label>
              <input aria-label={`TVA poziția ${n + 1}`} type="number" min={0} max={100} step={1} value={item.vat_rate} onChange={(e) => set(item.key, { vat_rate: e.target.value })} className={inputClass} />
            </div>
            <div className="text-right">
              <span className={labelClass}>Total cu TVA</span>
              <span className="text-sm font-medium tabular-nums">{money2(offerLineTotal(item), currency)}</span>
            </div>
          </div>
        </div>
      ))}
      <button type="button" onClick={() => onChange([...items, newEditorItem()])} className={secondaryButton}>
        <Plus className="h-4 w-4" aria-hidden /> Adaugă poziție
      </button>
    </div>
  );
}
