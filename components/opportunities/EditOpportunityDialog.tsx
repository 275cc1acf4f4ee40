"use client";

import { useState } from "react";
import { toast } from "sonner";
import { inputClass, labelClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { OPPORTUNITY_STAGES, opportunitiesApi, opportunityStageLabels, type Opportunity, type OpportunityStage, type OpportunityUpdate } from "@/lib/api/opportunities";
import { numberOrZero } from "@/lib/offers/offer-totals";
import { startSave } from "@/components/ui/use-save-action";
import { useReadForm } from "@/lib/ui/use-read-form";

export function EditOpportunityDialog({ opportunity, open, onClose, onSaved }: { opportunity: Opportunity; open: boolean; onClose: () => void; onSaved: () => void }) {
  const from = (o: Opportunity) => ({
    title: o.title,
    value: String(numberOrZero(o.estimated_value)),
    probability: String(o.probability ?? 0),
    stage: o.stage,
    close: o.expected_close_date ?? "",
    source: o.source ?? "",
    description: o.description ?? "",
    notes: o.notes ?? "",
  });
  // Drawn only while open, so each opening starts from the record.
  const [form, setForm] = useReadForm(opportunity, from);
  const [saving, setSaving] = useState(false);
  const set = (patch: Partial<ReturnType<typeof from>>) => setForm((f) => ({ ...f, ...patch }));

  const save = async () => {
    if (!form.title.trim()) return void toast.error("Titlul e obligatoriu.");
    const body: OpportunityUpdate = {
      title: form.title.trim(),
      estimated_value: numberOrZero(form.value),
      probability: Math.min(100, Math.max(0, Math.round(numberOrZero(form.probability)))),
      stage: form.stage,
      source: form.source,
      description: form.description,
      notes: form.notes,
    };
    if (form.close) body.expected_close_date = form.close;
    setSaving(true);
    const outcome = startSave();
    try {
      await opportunitiesApi.update(opportunity.id, body);
      outcome.done("Salvat.");
      onSaved();
      onClose();
    } catch {
      toast.error("Eroare la salvare.");
    } finally {
      setSaving(false);
    }
  };

  const field = (id: string, label: string, input: React.ReactNode, wide = false) => (
    <div className={wide ? "sm:col-span-2" : ""}>
      <label htmlFor={id} className={labelClass}>
        {label}
      </label>
      {input}
    </div>
  );
  return (
    <PanelDialog
      open={open}
      onClose={onClose}
      title="Editează oportunitatea"
      footer={
        <>
          <button type="button" onClick={onClose} className={secondaryButton}>
            Renunță
          </button>
          <button type="button" disabled={saving} onClick={() => void save()} className={primaryButton}>
            Salvează
          </button>
        </>
      }
    >
      <div className="grid gap-3 sm:grid-cols-2">
        {field("eo-title", "Titlu", <input id="eo-title" value={form.title} onChange={(e) => set({ title: e.target.value })} className={inputClass} />, true)}
        {field("eo-value", "Valoare", <input id="eo-value" type="number" min={0} step="any" value={form.value} onChange={(e) => set({ value: e.target.value })} className={inputClass} />)}
        {field("eo-prob", "Probabilitate %", <input id="eo-prob" type="number" min={0} max={100} value={form.probability} onChange={(e) => set({ probability: e.target.value })} className={inputClass} />)}
        {field(
          "eo-stage",
          "Stadiu",
          <select id="eo-stage" value={form.stage} onChange={(e) => set({ stage: e.target.value as OpportunityStage })} className={inputClass}>
            {OPPORTUNITY_STAGES.map((s) => (
              <option key={s} value={s}>
                {opportunityStageLabels[s]}
              </option>
            ))}
          </select>,
        )}
        {field("eo-close", "Termen estimat", <input id="eo-close" type="date" value={form.close} onChange={(e) => set({ close: e.target.value })} className={inputClass} />)}
        {field("eo-source", "Sursă", <input id="eo-source" placeholder="referral, site…" value={form.source} onChange={(e) => set({ source: e.target.value })} className={inputClass} />, true)}
        {field("eo-desc", "Descriere", <textarea id="eo-desc" rows={3} value={form.description} onChange={(e) => set({ description: e.target.value })} className={inputClass} />, true)}
        {field("eo-notes", "Note interne", <textarea id="eo-notes" rows={3} value={form.notes} onChange={(e) => set({ notes: e.target.value })} className={inputClass} />, true)}
      </div>
    </PanelDialog>
  );
}
