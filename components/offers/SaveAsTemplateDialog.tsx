"use client";

import { useEffect, useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { toast } from "sonner";
import { inputClass, labelClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { offerTemplateCategoryLabels, offerTemplatesApi, offerTemplatesQueryKey, type OfferTemplateCategory } from "@/lib/api/offers";
import { startSave } from "@/components/ui/use-save-action";
import { useReadForm } from "@/lib/ui/use-read-form";

const CATEGORIES = Object.keys(offerTemplateCategoryLabels) as OfferTemplateCategory[];

export function SaveAsTemplateDialog({ open, offerId, title, onClose }: { open: boolean; offerId: number; title: string; onClose: () => void }) {
  const queryClient = useQueryClient();
  const [name, setName] = useReadForm(title, (read) => (read.trim() ? `${read.trim()} - șablon` : "Șablon nou"), open);
  const [category, setCategory] = useState<OfferTemplateCategory>("generic");
  const [description, setDescription] = useState("");
  const [isDefault, setIsDefault] = useState(false);
  const [saving, setSaving] = useState(false);

  useEffect(() => {
    if (!open) return;
    setCategory("generic");
    setDescription("");
    setIsDefault(false);
  }, [open]);

  const valid = name.trim().length >= 2;
  const save = async () => {
    if (!valid) return;
    setSaving(true);
    const outcome = startSave();
    try {
      const saved = await offerTemplatesApi.saveOfferAsTemplate(offerId, { name: name.trim(), category, description, is_default: isDefault });
      outcome.done(`Șablon "${saved.name}" salvat.`);
      await queryClient.invalidateQueries({ queryKey: offerTemplatesQueryKey });
      onClose();
    } catch {
      toast.error("Salvare ca șablon eșuată.");
    } finally {
      setSaving(false);
    }
  };

  return (
    <PanelDialog
      open={open}
      onClose={onClose}
      title="Salvează ca șablon"
      description="Se păstrează titlul, subtitlul, conținutul, header brand-ul și footer-ul. Pozițiile nu se salvează în șablon."
      footer={
        <>
          <button type="button" onClick={onClose} className={secondaryButton}>
            Renunță
          </button>
          <button type="button" disabled={!valid || saving} onClick={() => void save()} className={primaryButton}>
            Salvează șablon
          </button>
        </>
      }
    >
      <div className="space-y-3">
        <div>
          <label className={labelClass} htmlFor="tpl-name">
            Nume șablon *
          </label>
          <input id="tpl-name" value={name} onChange={(e) => setName(e.target.value)} className={inputClass} />
        </div>
        <div>
          <label className={labelClass} htmlFor="tpl-category">
            Categorie
          </label>
          <select id="tpl-category" value={category} onChange={(e) => setCategory(e.target.value as OfferTemplateCategory)} className={inputClass}>
            {CATEGORIES.map((c) => (
              <option key={c} value={c}>
                {offerTemplateCategoryLabels[c]}
              </option>
            ))}
          </select>
        </div>
        <div>
          <label className={labelClass} htmlFor="tpl-description">
            Descriere (opțional, internă)
          </label>
          <textarea id="tpl-description" rows={2} value={description} onChange={(e) => setDescription(e.target.value)} className={inputClass} />
        </div>
        <label className="flex items-center gap-2 text-sm">
          <input type="checkbox" checked={isDefault} onChange={(e) => setIsDefault(e.target.checked)} />
          Marchează ca șablon default (înlocuiește orice alt default)
        </label>
      </div>
    </PanelDialog>
  );
}
