"use client";

import { useQueryClient } from "@tanstack/react-query";
import { hintClass, inputClass, labelClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { PanelDialog } from "@/components/ui/panel-dialog";
import {
  offerTemplateCategoryLabels,
  offerTemplatesApi,
  offerTemplatesQueryKey,
  type OfferTemplate,
  type OfferTemplateCategory,
  type OfferTemplateWrite,
} from "@/lib/api/offers";
import { emptyOfferDocument } from "@/lib/offers/blocks";
import { OfferBlockEditor } from "./OfferBlockEditor";
import { useSaveAction } from "@/components/ui/use-save-action";
import { useReadForm } from "@/lib/ui/use-read-form";

const CATEGORIES = Object.keys(offerTemplateCategoryLabels) as OfferTemplateCategory[];
const NEW_FOOTER = "Document comercial confidențial - valabil conform termenilor din ofertă";

function formOf(t: OfferTemplate | null): OfferTemplateWrite {
  return {
    name: t?.name ?? "",
    category: t?.category ?? "generic",
    description: t?.description ?? "",
    title: t?.title ?? "",
    subtitle: t?.subtitle ?? "",
    header_brand: t?.header_brand ?? "",
    footer_text: t ? (t.footer_text ?? "") : NEW_FOOTER,
    is_default: t?.is_default ?? false,
    content: t?.content?.type === "doc" ? t.content : emptyOfferDocument(),
  };
}

/** "Șablon nou" / "Editează șablon". `template` undefined = closed, null = new. */
export function OfferTemplateDialog({ template, onClose }: { template: OfferTemplate | null | undefined; onClose: () => void }) {
  const queryClient = useQueryClient();
  const open = template !== undefined;
  const [form, setForm] = useReadForm(template, (): OfferTemplateWrite => formOf(template ?? null), open ? (template?.id ?? "new") : null);
  const { saving, runSave: runSaving } = useSaveAction();

  const set = (patch: Partial<OfferTemplateWrite>) => setForm((f) => ({ ...f, ...patch }));
  const valid = form.name.trim().length >= 2;

  const save = async () => {
    if (!valid) return;
    await runSaving(async (done) => {
      const body = { ...form, name: form.name.trim() };
      if (template) await offerTemplatesApi.update(template.id, body);
      else await offerTemplatesApi.create(body);
      done(template ? "Șablon actualizat." : "Șablon creat.");
      await queryClient.invalidateQueries({ queryKey: offerTemplatesQueryKey });
      onClose();
    }, "Salvare eșuată.");
  };

  return (
    <PanelDialog
      open={open}
      onClose={onClose}
      size="xl"
      title={template ? "Editează șablon" : "Șablon nou"}
      footer={
        <>
          <button type="button" onClick={onClose} className={secondaryButton}>
            Renunță
          </button>
          <button type="button" disabled={!valid || saving} onClick={() => void save()} className={primaryButton}>
            Salvează
          </button>
        </>
      }
    >
      <div className="space-y-3">
        <div className="grid gap-3 md:grid-cols-2">
          <div>
            <label htmlFor="tpl-d-name" className={labelClass}>
              Nume *
            </label>
            <input id="tpl-d-name" value={form.name} onChange={(e) => set({ name: e.target.value })} className={inputClass} />
          </div>
          <div>
            <label htmlFor="tpl-d-category" className={labelClass}>
              Categorie
            </label>
            <select id="tpl-d-category" value={form.category} onChange={(e) => set({ category: e.target.value as OfferTemplateCategory })} className={inputClass}>
              {CATEGORIES.map((c) => (
                <option key={c} value={c}>
                  {offerTemplateCategoryLabels[c]}
                </option>
              ))}
            </select>
          </div>
        </div>
        <div>
          <label htmlFor="tpl-d-description" className={labelClass}>
            Descriere (internă, nu apare în PDF)
          </label>
          <textarea id="tpl-d-description" rows={2} value={form.description} onChange={(e) => set({ description: e.target.value })} className={inputClass} />
        </div>
        <fieldset className="space-y-2 rounded-lg border border-slate-200 p-3">
          <legend className="px-1 text-xs font-semibold text-slate-600">Câmpuri PDF (opționale)</legend>
          <p className={hintClass}>Câmpurile goale lasă valorile ofertei neschimbate la aplicare.</p>
          <div className="grid gap-3 md:grid-cols-2">
            <div>
              <label htmlFor="tpl-d-title" className={labelClass}>
                Titlu mare
              </label>
              <input id="tpl-d-title" value={form.title} onChange={(e) => set({ title: e.target.value })} className={inputClass} />
            </div>
            <div>
              <label htmlFor="tpl-d-subtitle" className={labelClass}>
                Subtitlu
              </label>
              <input id="tpl-d-subtitle" value={form.subtitle} onChange={(e) => set({ subtitle: e.target.value })} className={inputClass} />
            </div>
            <div>
              <label htmlFor="tpl-d-brand" className={labelClass}>
                Header brand (top-right)
              </label>
              <input id="tpl-d-brand" placeholder="{{firma.nume}} | Ofertă servicii" value={form.header_brand} onChange={(e) => set({ header_brand: e.target.value })} className={inputClass} />
            </div>
            <div>
              <label htmlFor="tpl-d-footer" className={labelClass}>
                Footer (centru)
              </label>
              <input id="tpl-d-footer" value={form.footer_text} onChange={(e) => set({ footer_text: e.target.value })} className={inputClass} />
            </div>
          </div>
        </fieldset>
        <div>
          <p className="mb-1 text-sm font-semibold text-slate-800">Conținut secțiuni</p>
          {open ? <OfferBlockEditor content={form.content} onChange={(content) => set({ content })} /> : null}
        </div>
        <label className="flex items-center gap-2 text-sm">
          <input type="checkbox" checked={form.is_default} onChange={(e) => set({ is_default: e.target.checked })} />
          Șablon default
        </label>
      </div>
    </PanelDialog>
  );
}
