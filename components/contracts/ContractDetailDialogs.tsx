"use client";

import { useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { toast } from "sonner";
import { inputClass, labelClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { clientsApi, clientsPickerQueryKey, type Client } from "@/lib/api/clients";
import { contractsApi, type Contract } from "@/lib/api/contracts";
import { metaBody, metaForm, type MetaForm } from "@/lib/contracts/detail-actions";
import { failureText } from "@/lib/contracts/token-signing";
import { ClientSelect } from "./ClientSelect";
import { ScanFileList } from "./ScanFileList";
import { ValueFields } from "./ValueFields";
import { saveAndTell, startSave } from "@/components/ui/use-save-action";
import { useReadForm } from "@/lib/ui/use-read-form";

export function MetaDialog({ contract: c, onClose, onSaved }: { contract: Contract; onClose: () => void; onSaved: () => Promise<unknown> }) {
  const clients = useQuery({ queryKey: clientsPickerQueryKey, queryFn: () => clientsApi.list({ is_active: true, limit: 500 }), staleTime: 300_000 });
  const [form, setForm] = useReadForm(c, metaForm);
  const [saving, setSaving] = useState(false);
  const set = (key: keyof MetaForm) => (value: string) => setForm((f) => ({ ...f, [key]: value }));
  const clientList: Client[] = clients.data?.items ?? [];

  const save = async () => {
    if (saving) return;
    if (!form.clientId || !form.number.trim() || !form.name.trim()) {
      toast.error("Client, număr și nume sunt obligatorii.");
      return;
    }
    setSaving(true);
    await saveAndTell(async (done) => {
      await contractsApi.updateMeta(c.id, metaBody(form));
      done("Date contract actualizate.");
      await onSaved();
      onClose();
    }, "Salvare eșuată.");
    setSaving(false);
  };

  return (
    <PanelDialog
      open
      onClose={onClose}
      title="Editează date contract"
      reads={[clients]}
      size="lg"
      footer={
        <>
          <button type="button" className={secondaryButton} onClick={onClose}>
            Renunță
          </button>
          <button type="button" className={primaryButton} disabled={saving} onClick={() => void save()}>
            Salvează
          </button>
        </>
      }
    >
      <div className="grid gap-3 sm:grid-cols-2">
        <div className="sm:col-span-2">
          <ClientSelect id="meta-client" clients={clientList} value={form.clientId} onChange={set("clientId")} />
        </div>
        <label>
          <span className={labelClass}>Număr contract *</span>
          <input className={inputClass} value={form.number} onChange={(e) => set("number")(e.target.value)} />
        </label>
        <label>
          <span className={labelClass}>Nume contract *</span>
          <input className={inputClass} value={form.name} onChange={(e) => set("name")(e.target.value)} />
        </label>
        <label>
          <span className={labelClass}>Data emiterii</span>
          <input type="date" className={inputClass} value={form.issueDate} onChange={(e) => set("issueDate")(e.target.value)} />
        </label>
        <label>
          <span className={labelClass}>Valabil până</span>
          <input type="date" className={inputClass} value={form.validUntil} onChange={(e) => set("validUntil")(e.target.value)} />
        </label>
        <ValueFields value={form.value} currency={form.currency} onValue={set("value")} onCurrency={set("currency")} />
        <label className="sm:col-span-2">
          <span className={labelClass}>Note interne</span>
          <textarea className={inputClass} rows={2} value={form.notes} onChange={(e) => set("notes")(e.target.value)} />
        </label>
      </div>
    </PanelDialog>
  );
}

export function ReplaceDialog({
  open,
  contract: c,
  kindText,
  onClose,
  onReplaced,
}: {
  open: boolean;
  contract: Contract;
  kindText: string;
  onClose: () => void;
  onReplaced: () => Promise<unknown>;
}) {
  const [files, setFiles] = useState<File[]>([]);
  const [saving, setSaving] = useState(false);
  const close = () => {
    setFiles([]);
    onClose();
  };
  const replace = async () => {
    if (saving) return;
    if (files.length === 0) {
      toast.error("Selectează cel puțin un fișier.");
      return;
    }
    setSaving(true);
    const outcome = startSave();
    try {
      await contractsApi.replaceWithScanned(c.id, files);
      outcome.done(`${c.number} înlocuit cu varianta scanată — marcat ca semnat complet.`);
      close();
      await onReplaced();
    } catch (error) {
      toast.error(failureText(error, "Înlocuire eșuată."));
    } finally {
      setSaving(false);
    }
  };
  return (
    <PanelDialog
      open={open}
      onClose={close}
      title="Înlocuiește cu varianta scanată semnată"
      footer={
        <>
          <button type="button" className={secondaryButton} onClick={close}>
            Renunță
          </button>
          <button type="button" className={primaryButton} disabled={saving} onClick={() => void replace()}>
            Înlocuiește
          </button>
        </>
      }
    >
      <p className="mb-3 text-sm text-slate-600">
        Atașezi scanul fizic semnat pentru {kindText} {c.number}. Documentul devine semnat complet; numărul, clientul și conținutul digital rămân
        neatinse pentru istoric.
      </p>
      <ScanFileList files={files} onChange={setFiles} />
    </PanelDialog>
  );
}
