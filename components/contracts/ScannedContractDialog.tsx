"use client";

import { useState } from "react";
import { toast } from "sonner";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { inputClass, labelClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import type { Client } from "@/lib/api/clients";
import type { GatedRead } from "@/components/ui/read-gate";
import { contractsApi } from "@/lib/api/contracts";
import { failureText } from "@/lib/contracts/token-signing";
import { ClientSelect } from "./ClientSelect";
import { ScanFileList } from "./ScanFileList";
import { ValueFields } from "./ValueFields";
import { startSave } from "@/components/ui/use-save-action";

const EMPTY = { number: "", issueDate: "", clientId: "", name: "", value: "", currency: "RON", validUntil: "", notes: "" };

/** "Încarcă contract scanat": a paper contract already signed, uploaded as pages. */
export function ScannedContractDialog({
  open,
  onClose,
  clients,
  reads,
  onUploaded,
}: {
  open: boolean;
  onClose: () => void;
  clients: Client[];
  /** The reads its pickers list: until they answered, the failure stands in for the form and its upload. */
  reads: readonly GatedRead[];
  onUploaded: () => void;
}) {
  const [fields, setFields] = useState(EMPTY);
  const [files, setFiles] = useState<File[]>([]);
  const [saving, setSaving] = useState(false);
  const set = (key: keyof typeof EMPTY) => (value: string) => setFields((f) => ({ ...f, [key]: value }));

  // Every way of closing starts the next opening empty.
  const close = () => {
    setFields(EMPTY);
    setFiles([]);
    onClose();
  };

  const submit = async () => {
    if (saving) return;
    if (!fields.number.trim() || !fields.issueDate || !fields.clientId || !fields.name.trim() || files.length === 0) {
      toast.error("Toate câmpurile cu * sunt obligatorii (inclusiv minim un fișier).");
      return;
    }
    setSaving(true);
    const outcome = startSave();
    try {
      const answer = await contractsApi.uploadScanned(files, {
        number: fields.number.trim(),
        issue_date: fields.issueDate,
        client_id: fields.clientId,
        name: fields.name.trim(),
        valid_until: fields.validUntil || undefined,
        total_value: fields.value.trim() || undefined,
        currency: fields.currency,
        notes: fields.notes || undefined,
      });
      outcome.done(`Contract ${answer.number} încărcat și marcat ca semnat fizic.`);
      onUploaded();
      close();
    } catch (error) {
      toast.error(failureText(error, "Upload eșuat."));
    } finally {
      setSaving(false);
    }
  };

  return (
    <PanelDialog
      open={open}
      onClose={close}
      title="Încarcă contract scanat"
      size="lg"
      reads={reads}
      footer={
        <>
          <button type="button" className={secondaryButton} onClick={close}>
            Anulează
          </button>
          <button type="button" className={primaryButton} disabled={saving} onClick={() => void submit()}>
            Încarcă
          </button>
        </>
      }
    >
      <div className="space-y-3">
        <p className="text-sm text-slate-600">
          Pentru contracte fizice deja semnate (pre-platforma). Numerotarea continuă seria existentă — introdu manual numărul, iar platforma va
          genera pe cele noi de la numărul următor.
        </p>
        <ScanFileList files={files} onChange={setFiles} />
        <div className="grid gap-3 sm:grid-cols-2">
          <label>
            <span className={labelClass}>Număr contract *</span>
            <input className={inputClass} value={fields.number} onChange={(e) => set("number")(e.target.value)} placeholder="Ex: CTR-2024-0042" />
          </label>
          <label>
            <span className={labelClass}>Data semnării *</span>
            <input type="date" className={inputClass} value={fields.issueDate} onChange={(e) => set("issueDate")(e.target.value)} />
          </label>
          <div className="sm:col-span-2">
            <ClientSelect id="scan-client" clients={clients} value={fields.clientId} onChange={set("clientId")} />
          </div>
          <label className="sm:col-span-2">
            <span className={labelClass}>Nume contract *</span>
            <input className={inputClass} value={fields.name} onChange={(e) => set("name")(e.target.value)} placeholder="Ex: Contract servicii" />
          </label>
          <ValueFields value={fields.value} currency={fields.currency} onValue={set("value")} onCurrency={set("currency")} />
          <label>
            <span className={labelClass}>Valabil până</span>
            <input type="date" className={inputClass} value={fields.validUntil} onChange={(e) => set("validUntil")(e.target.value)} />
          </label>
          <label className="sm:col-span-2">
            <span className={labelClass}>Note</span>
            <textarea className={inputClass} rows={2} value={fields.notes} onChange={(e) => set("notes")(e.target.value)} />
          </label>
        </div>
      </div>
    </PanelDialog>
  );
}
