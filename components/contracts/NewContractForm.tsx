"use client";

import { useEffect, useRef, useState } from "react";
import { toast } from "sonner";
import { inputClass, labelClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import type { Client } from "@/lib/api/clients";
import { contractsApi, type ContractTemplate } from "@/lib/api/contracts";
import { newContractBody } from "@/lib/contracts/list-actions";
import { ClientSelect } from "./ClientSelect";
import { ValueFields } from "./ValueFields";
import { useSaveAction } from "@/components/ui/use-save-action";
import { ReadGate, type GatedRead } from "@/components/ui/read-gate";

/** "Contract nou": the metadata of a new contract; the content is written in the editor it opens. */
export function NewContractForm({
  clients,
  templates,
  reads,
  initialTemplateId,
  onClose,
  onCreated,
}: {
  clients: Client[];
  templates: ContractTemplate[];
  /** The reads its pickers list: until they answered, the failure stands in for the form and its create. */
  reads: readonly GatedRead[];
  initialTemplateId?: string;
  onClose: () => void;
  onCreated: (id: string) => void;
}) {
  const [clientId, setClientId] = useState("");
  const [name, setName] = useState("");
  const [templateId, setTemplateId] = useState("");
  const [value, setValue] = useState("");
  const [currency, setCurrency] = useState("RON");
  const [validUntil, setValidUntil] = useState("");
  const [notes, setNotes] = useState("");
  const [paperOpen, setPaperOpen] = useState(false);
  const [number, setNumber] = useState("");
  const [issueDate, setIssueDate] = useState("");
  const { saving, runSave: runSaving } = useSaveAction();

  const chooseTemplate = (id: string) => {
    setTemplateId(id);
    const template = templates.find((t) => String(t.id) === id);
    if (template) setName((current) => (current.trim() ? current : template.name));
  };

  // ?template= picks the template once the list has arrived.
  const applied = useRef(false);
  useEffect(() => {
    if (applied.current || !initialTemplateId) return;
    if (!templates.some((t) => String(t.id) === initialTemplateId)) return;
    applied.current = true;
    chooseTemplate(initialTemplateId);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [initialTemplateId, templates]);

  const togglePaper = () => {
    if (paperOpen) {
      setNumber("");
      setIssueDate("");
    }
    setPaperOpen(!paperOpen);
  };

  const submit = async () => {
    if (saving) return;
    if (!clientId || !name.trim()) {
      toast.error("Client și Nume sunt obligatorii.");
      return;
    }
    await runSaving(async (done) => {
      const template = templates.find((t) => String(t.id) === templateId);
      const created = await contractsApi.create(
        newContractBody({
          clientId,
          name,
          templateId,
          templateContent: template?.content,
          value,
          currency,
          validUntil,
          notes,
          paperOpen,
          number,
          issueDate,
        }),
      );
      done(`Contract ${created.number} creat. Se deschide editorul...`);
      onCreated(String(created.id));
    }, "Creare eșuată.");
  };

  return (
    <section aria-label="Contract nou" className="space-y-3 rounded-xl border border-slate-200 bg-white p-4">
      <div>
        <h2 className="text-base font-semibold text-slate-900">Contract nou</h2>
        <p className="text-sm text-slate-600">Setează metadatele. Conținutul se redactează în editorul Word-style.</p>
      </div>
      <ReadGate
        reads={reads}
        exit={
          <button type="button" className={secondaryButton} onClick={onClose}>
            Anulează
          </button>
        }
      >
      <div className="grid gap-3 md:grid-cols-2">
        <ClientSelect id="new-contract-client" clients={clients} value={clientId} onChange={setClientId} />
        <label>
          <span className={labelClass}>Nume contract *</span>
          <input className={inputClass} value={name} onChange={(e) => setName(e.target.value)} placeholder="Ex: Contract servicii web 2026" />
        </label>
        <label className="md:col-span-2">
          <span className={labelClass}>Șablon (opțional)</span>
          <select className={inputClass} value={templateId} onChange={(e) => chooseTemplate(e.target.value)}>
            <option value="">— Fără șablon (pornesc cu document gol) —</option>
            {templates.map((t) => (
              <option key={t.id} value={String(t.id)}>
                {`${t.name} (${t.category})`}
              </option>
            ))}
          </select>
          {templateId ? <span className="mt-1 block text-xs text-slate-500">Conținutul șablonului se va copia în editor — îl poți edita acolo.</span> : null}
        </label>
        <ValueFields value={value} currency={currency} onValue={setValue} onCurrency={setCurrency} />
        <label>
          <span className={labelClass}>Valabil până</span>
          <input type="date" className={inputClass} value={validUntil} onChange={(e) => setValidUntil(e.target.value)} />
        </label>
        <label className="md:col-span-2">
          <span className={labelClass}>Note interne</span>
          <textarea className={inputClass} rows={2} value={notes} onChange={(e) => setNotes(e.target.value)} placeholder="Note vizibile doar pentru tine." />
        </label>
      </div>
      <button type="button" className="text-sm text-blue-700 underline" onClick={togglePaper} aria-expanded={paperOpen}>
        Preiau un contract fizic existent (număr + dată personalizate)
      </button>
      {paperOpen ? (
        <div className="space-y-2 rounded-md border border-amber-200 bg-amber-50 p-3">
          <p className="text-sm font-medium text-amber-900">Preluare contract fizic existent</p>
          <div className="grid gap-3 md:grid-cols-2">
            <label>
              <span className={labelClass}>Număr contract</span>
              <input className={inputClass} value={number} onChange={(e) => setNumber(e.target.value)} placeholder="Ex: CTR-2025-0042" />
            </label>
            <label>
              <span className={labelClass}>Data emiterii</span>
              <input type="date" className={inputClass} value={issueDate} onChange={(e) => setIssueDate(e.target.value)} />
            </label>
          </div>
          <p className="text-xs text-amber-900">Lasă gol pentru numerotare / dată automate. Numărul trebuie să fie unic în firmă.</p>
        </div>
      ) : null}
      <div className="flex justify-end gap-2">
        <button type="button" className={secondaryButton} onClick={onClose}>
          Anulează
        </button>
        <button type="button" className={primaryButton} disabled={saving} onClick={() => void submit()}>
          Creează și deschide editor
        </button>
      </div>
      </ReadGate>
    </section>
  );
}
