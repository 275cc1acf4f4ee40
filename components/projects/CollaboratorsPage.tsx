"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Handshake, Pencil, Plus, Search, Trash2 } from "lucide-react";
import { toast } from "sonner";
import { formButtons, inputClass, labelClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { DialogActions } from "@/components/purchases/page-parts";
import { PageTitle, useCompanyId } from "@/components/hr/hr-ui";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { clientsApi } from "@/lib/api/clients";
import { companyLookupApi } from "@/lib/api/company-lookup";
import { collaboratorsApi, type Collaborator, type CollaboratorWrite } from "@/lib/api/equipment";
import { errorText } from "@/lib/api/error-text";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";
import { useSaveAction, saveAndTell } from "@/components/ui/use-save-action";
import { useReadForm } from "@/lib/ui/use-read-form";

interface CollaboratorForm {
  name: string;
  firm_name: string;
  cui: string;
  email: string;
  phone: string;
  specialty: string;
  hourly_rate: string;
  is_active: boolean;
}

const EMPTY: CollaboratorForm = { name: "", firm_name: "", cui: "", email: "", phone: "", specialty: "", hourly_rate: "0", is_active: true };

function formOf(c: Collaborator | null): CollaboratorForm {
  if (!c) return EMPTY;
  return { name: c.name, firm_name: c.firm_name ?? "", cui: c.cui ?? "", email: c.email ?? "", phone: c.phone ?? "", specialty: c.specialty ?? "", hourly_rate: String(c.hourly_rate ?? "0"), is_active: c.is_active };
}

/** The whole form as sent; an unparsable rate becomes 0. */
export function collaboratorBody(f: CollaboratorForm): CollaboratorWrite {
  const rate = Number(f.hourly_rate);
  return { name: f.name, firm_name: f.firm_name, cui: f.cui, email: f.email, phone: f.phone, specialty: f.specialty, hourly_rate: f.hourly_rate.trim() !== "" && Number.isFinite(rate) ? rate : 0, is_active: f.is_active };
}

function CollaboratorDialog({ collaborator, onClose, onDone }: { collaborator: Collaborator | null; onClose: () => void; onDone: () => Promise<void> }) {
  const [form, setForm] = useReadForm(collaborator, (): CollaboratorForm => formOf(collaborator));
  const { saving: busy, runSave } = useSaveAction();
  const clients = useQuery({ queryKey: ["clients-for-collab"], queryFn: () => clientsApi.list({ is_active: true, limit: 500 }) });
  const set = (key: keyof CollaboratorForm) => (e: { target: { value: string } }) => setForm((f) => ({ ...f, [key]: e.target.value }));

  const fromClient = (id: string) => {
    const client = clients.data?.items.find((c) => String(c.id) === id);
    if (!client) return;
    setForm((f) => ({
      ...f,
      name: client.contact_person || client.name,
      firm_name: client.legal_name || client.name,
      cui: client.cui ?? "",
      email: client.email ?? "",
      phone: client.phone ?? "",
    }));
  };

  const lookup = async () => {
    const cui = form.cui.trim();
    if (!cui) {
      toast.error("Introdu un CUI.");
      return;
    }
    await saveAndTell(async (done) => {
      const found = await companyLookupApi.lookup(cui, false, "RO");
      setForm((f) => ({ ...f, firm_name: found.denumire ?? f.firm_name, cui: found.cui ?? f.cui, phone: f.phone.trim() ? f.phone : (found.telefon ?? "") }));
      done("Date preluate din ANAF.");
    }, "CUI negăsit.");
  };

  const save = async () => {
    if (!form.name.trim()) {
      toast.error("Numele e obligatoriu.");
      return;
    }
    await runSave(async (done) => {
      const body = collaboratorBody(form);
      if (collaborator) await collaboratorsApi.update(collaborator.id, body);
      else await collaboratorsApi.create(body);
      done("Salvat.");
      await onDone();
      onClose();
    }, "Eroare.");
  };

  const field = (key: keyof CollaboratorForm, label: string, extra: Record<string, string | number> = {}) => (
    <div>
      <label htmlFor={`col-${key}`} className={labelClass}>
        {label}
      </label>
      <input id={`col-${key}`} value={form[key] as string} onChange={set(key)} className={inputClass} {...extra} />
    </div>
  );

  return (
    <PanelDialog
      open
      onClose={onClose}
      title={collaborator ? "Editează colaborator" : "Colaborator nou"}
      reads={[clients]}
      footer={
        <DialogActions look={formButtons} onCancel={onClose} onConfirm={() => void save()} disabled={busy}>
          Salvează
        </DialogActions>
      }
    >
      <div className="grid gap-3 sm:grid-cols-2">
        <div className="sm:col-span-2">
          <label htmlFor="col-client" className={labelClass}>
            Preia rapid datele
          </label>
          <select id="col-client" value="" onChange={(e) => fromClient(e.target.value)} className={inputClass}>
            <option value="">Alege dintr-un client existent…</option>
            {(clients.data?.items ?? []).map((c) => (
              <option key={c.id} value={c.id}>
                {c.name}
              </option>
            ))}
          </select>
        </div>
        {field("name", "Nume persoană *")}
        {field("firm_name", "Firmă")}
        <div>
          <label htmlFor="col-cui" className={labelClass}>
            CUI
          </label>
          <div className="flex gap-1">
            <input id="col-cui" value={form.cui} onChange={set("cui")} className={inputClass} />
            <button type="button" title="Caută în ANAF" aria-label="Caută în ANAF" className={secondaryButton} onClick={() => void lookup()}>
              <Search className="h-4 w-4" aria-hidden />
            </button>
          </div>
        </div>
        {field("phone", "Telefon", { type: "tel" })}
        {field("email", "Email", { type: "email" })}
        {field("specialty", "Specialitate", { placeholder: "electrician, design…" })}
        {field("hourly_rate", "Tarif orar", { type: "number", min: 0 })}
        <label className="flex items-center gap-2 text-sm text-slate-700">
          <input type="checkbox" checked={form.is_active} onChange={(e) => setForm((f) => ({ ...f, is_active: e.target.checked }))} /> Activ
        </label>
      </div>
    </PanelDialog>
  );
}

/** "/colaboratori": outside partners and subcontractors. */
export function CollaboratorsPage() {
  const companyId = useCompanyId();
  const queryClient = useQueryClient();
  const [editing, setEditing] = useState<Collaborator | "new" | null>(null);
  const list = useQuery({ queryKey: ["collaborators", companyId], queryFn: () => collaboratorsApi.list(), enabled: companyId !== null });
  const refresh = async () => {
    await queryClient.invalidateQueries({ queryKey: ["collaborators"] });
    await queryClient.invalidateQueries({ queryKey: ["collaborators-all"] });
  };

  const remove = async (c: Collaborator) => {
    await saveAndTell(async (done) => {
      await collaboratorsApi.remove(c.id);
      done("Șters.");
      await refresh();
    }, "Eroare.");
  };

  const rows = list.data ?? [];
  return (
    <div className="space-y-4">
      <PageTitle
        icon={Handshake}
        title="Colaboratori"
        subtitle="Parteneri și subcontractori externi, cu firmele lor."
      >
        <button type="button" className={primaryButton} onClick={() => setEditing("new")}>
          <Plus className="h-4 w-4" aria-hidden /> Adaugă colaborator
        </button>
      </PageTitle>
      {failedRead(list) ? (
        <ReadFailure error={list.error} onRetry={() => list.refetch()} />
      ) : list.isLoading ? (
        <p className="text-sm text-slate-500"> Se încarcă…</p>
      ) : rows.length === 0 ? (
        <p className="text-sm text-slate-500">Niciun colaborator. Adaugă primul.</p>
      ) : (
        <div className="grid gap-3 sm:grid-cols-2 lg:grid-cols-3">
          {rows.map((c) => {
            const rate = Number(c.hourly_rate);
            const contact = [c.phone, c.email].filter(Boolean).join(" · ");
            return (
              <article key={c.id} aria-label={c.name} className="space-y-1 rounded-xl border border-slate-200 bg-white p-4 text-sm" data-testid="collaborator-card">
                <div className="flex items-start justify-between gap-2">
                  <div>
                    <p className="font-semibold text-slate-900">{c.name}</p>
                    {c.firm_name ? (
                      <p className="text-slate-600">
                        {c.firm_name}
                        {c.cui ? ` · ${c.cui}` : ""}
                      </p>
                    ) : null}
                  </div>
                  <div className="flex gap-1">
                    <button type="button" aria-label={`Editează ${c.name}`} className="text-slate-400 hover:text-slate-700" onClick={() => setEditing(c)}>
                      <Pencil className="h-4 w-4" aria-hidden />
                    </button>
                    <button type="button" aria-label={`Șterge ${c.name}`} className="text-slate-400 hover:text-red-600" onClick={() => void remove(c)}>
                      <Trash2 className="h-4 w-4" aria-hidden />
                    </button>
                  </div>
                </div>
                {c.specialty ? <p className="text-slate-700">{c.specialty}</p> : null}
                {Number.isFinite(rate) && rate > 0 ? <p className="text-slate-700">{c.hourly_rate} /h</p> : null}
                {!c.is_active ? <p className="text-xs text-slate-500">inactiv</p> : null}
                {contact ? <p className="text-xs text-slate-500">{contact}</p> : null}
              </article>
            );
          })}
        </div>
      )}
      {editing ? <CollaboratorDialog collaborator={editing === "new" ? null : editing} onClose={() => setEditing(null)} onDone={refresh} /> : null}
    </div>
  );
}
