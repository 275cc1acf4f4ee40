"use client";

import { useEffect, useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { toast } from "sonner";
import { inputClass, labelClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { clientsApi, clientsPickerQueryKey } from "@/lib/api/clients";
import { OPPORTUNITY_STAGES, opportunitiesApi, opportunityStageLabels, type OpportunityCreate, type OpportunityStage } from "@/lib/api/opportunities";
import { numberOrZero } from "@/lib/offers/offer-totals";
import { startSave } from "@/components/ui/use-save-action";

const empty = { title: "", clientId: "", leadName: "", leadEmail: "", value: "0", probability: "10", stage: "lead" as OpportunityStage, source: "", description: "" };

export function NewOpportunityDialog({ open, onClose, onCreated }: { open: boolean; onClose: () => void; onCreated: () => void }) {
  const [form, setForm] = useState(empty);
  const [saving, setSaving] = useState(false);
  const clients = useQuery({ queryKey: clientsPickerQueryKey, queryFn: () => clientsApi.list({ is_active: true, limit: 500 }), staleTime: 300_000, enabled: open });
  useEffect(() => {
    if (open) setForm(empty);
  }, [open]);
  const set = (patch: Partial<typeof empty>) => setForm((f) => ({ ...f, ...patch }));

  const save = async () => {
    if (!form.title.trim()) return void toast.error("Titlul e obligatoriu.");
    const body: OpportunityCreate = {
      title: form.title.trim(),
      lead_name: form.leadName.trim(),
      lead_email: form.leadEmail.trim(),
      estimated_value: numberOrZero(form.value),
      probability: Math.min(100, Math.max(0, Math.round(numberOrZero(form.probability)))),
      stage: form.stage,
      source: form.source,
      description: form.description,
    };
    if (form.clientId) body.client_id = Number(form.clientId);
    setSaving(true);
    const outcome = startSave();
    try {
      await opportunitiesApi.create(body);
      outcome.done("Oportunitate creată.");
      onCreated();
      onClose();
    } catch {
      toast.error("Eroare la creare.");
    } finally {
      setSaving(false);
    }
  };

  return (
    <PanelDialog
      open={open}
      onClose={onClose}
      title="Oportunitate nouă"
      reads={[clients]}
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
        <div className="sm:col-span-2">
          <label htmlFor="op-title" className={labelClass}>
            Titlu *
          </label>
          <input id="op-title" value={form.title} onChange={(e) => set({ title: e.target.value })} className={inputClass} />
        </div>
        <div className="sm:col-span-2">
          <label htmlFor="op-client" className={labelClass}>
            Client (din catalog) — opțional
          </label>
          <select id="op-client" value={form.clientId} onChange={(e) => set({ clientId: e.target.value })} className={inputClass}>
            <option value="">— Lead extern (fără client) —</option>
            {(clients.data?.items ?? []).map((c) => (
              <option key={c.id} value={c.id}>
                {c.name}
              </option>
            ))}
          </select>
        </div>
        {!form.clientId ? (
          <>
            <div>
              <label htmlFor="op-lead" className={labelClass}>
                Nume lead
              </label>
              <input id="op-lead" value={form.leadName} onChange={(e) => set({ leadName: e.target.value })} className={inputClass} />
            </div>
            <div>
              <label htmlFor="op-lead-email" className={labelClass}>
                Email lead
              </label>
              <input id="op-lead-email" type="email" value={form.leadEmail} onChange={(e) => set({ leadEmail: e.target.value })} className={inputClass} />
            </div>
          </>
        ) : null}
        <div>
          <label htmlFor="op-value" className={labelClass}>
            Valoare estimată
          </label>
          <input id="op-value" type="number" min={0} step="any" value={form.value} onChange={(e) => set({ value: e.target.value })} className={inputClass} />
        </div>
        <div>
          <label htmlFor="op-prob" className={labelClass}>
            Probabilitate %
          </label>
          <input id="op-prob" type="number" min={0} max={100} value={form.probability} onChange={(e) => set({ probability: e.target.value })} className={inputClass} />
        </div>
        <div>
          <label htmlFor="op-stage" className={labelClass}>
            Stadiu
          </label>
          <select id="op-stage" value={form.stage} onChange={(e) => set({ stage: e.target.value as OpportunityStage })} className={inputClass}>
            {OPPORTUNITY_STAGES.map((s) => (
              <option key={s} value={s}>
                {opportunityStageLabels[s]}
              </option>
            ))}
          </select>
        </div>
        <div>
          <label htmlFor="op-source" className={labelClass}>
            Sursa
          </label>
          <input id="op-source" value={form.source} onChange={(e) => set({ source: e.target.value })} className={inputClass} />
        </div>
        <div className="sm:col-span-2">
          <label htmlFor="op-desc" className={labelClass}>
            Descriere
          </label>
          <textarea id="op-desc" rows={3} value={form.description} onChange={(e) => set({ description: e.target.value })} className={inputClass} />
        </div>
      </div>
    </PanelDialog>
  );
}
