"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Link2, Plus, Trash2, Unlink, Wrench } from "lucide-react";
import { toast } from "sonner";
import { formButtons, inputClass, labelClass, primaryButton } from "@/components/documents/form-classes";
import { DialogActions } from "@/components/purchases/page-parts";
import { Badge, FilterButtons, PageTitle, smallButton, useCompanyId } from "@/components/hr/hr-ui";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { collaboratorsApi, equipmentApi, equipmentAssignmentLine, equipmentStatusColors, equipmentStatusLabels, isAssigned, type EquipmentItem, type EquipmentStatus } from "@/lib/api/equipment";
import { projectsApi } from "@/lib/api/projects";
import { LaterReadFailure, ReadFailure, awaitsLaterReads, failedRead } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";
import { useSaveAction, saveAndTell } from "@/components/ui/use-save-action";
import { useReadForm } from "@/lib/ui/use-read-form";

const FILTERS: Array<[string, string]> = [
  ["", "Toate"],
  ["available", "Disponibile"],
  ["in_use", "În folosință"],
  ["maintenance", "Mentenanță"],
];

const idOrNull = (value: string) => (value ? Number(value) : null);

function AssignDialog({ item, onClose, onDone }: { item: EquipmentItem; onClose: () => void; onDone: () => Promise<void> }) {
  const [projectId, setProjectId] = useReadForm(item, () => item.assigned_project_id !== null ? String(item.assigned_project_id) : "");
  const [taskId, setTaskId] = useReadForm(item, () => item.assigned_task_id !== null ? String(item.assigned_task_id) : "");
  const [collaboratorId, setCollaboratorId] = useReadForm(item, () => item.assigned_collaborator_id !== null ? String(item.assigned_collaborator_id) : "");
  const { saving: busy, runSave } = useSaveAction();
  const projects = useQuery({ queryKey: ["equipment-projects"], queryFn: () => projectsApi.list() });
  const tasks = useQuery({ queryKey: ["equipment-project-tasks", projectId], queryFn: () => projectsApi.tasks(projectId), enabled: projectId !== "" });
  const collaborators = useQuery({ queryKey: ["collaborators-active"], queryFn: () => collaboratorsApi.list({ active: true }) });

  const assign = async () => {
    await runSave(async (done) => {
      await equipmentApi.assign(item.id, { project_id: idOrNull(projectId), task_id: idOrNull(taskId), collaborator_id: idOrNull(collaboratorId) });
      done("Echipament asignat.");
      await onDone();
      onClose();
    }, "Eroare.");
  };

  return (
    <PanelDialog
      open
      onClose={onClose}
      title={`Asignează: ${item.name}`}
      reads={[projects, collaborators]}
      footer={
        // The task picker's list comes after the project is chosen: the assignment waits for it.
        <DialogActions look={formButtons} onCancel={onClose} onConfirm={() => void assign()} disabled={busy || awaitsLaterReads([tasks])}>
          Asignează
        </DialogActions>
      }
    >
      <div className="space-y-3">
        <div>
          <label htmlFor="as-project" className={labelClass}>
            Proiect
          </label>
          <select
            id="as-project"
            value={projectId}
            onChange={(e) => {
              setProjectId(e.target.value);
              setTaskId("");
            }}
            className={inputClass}
          >
            <option value="">—</option>
            {(projects.data ?? []).map((p) => (
              <option key={p.id} value={p.id}>
                {p.code} · {p.name}
              </option>
            ))}
          </select>
        </div>
        {projectId ? (
          <div>
            <label htmlFor="as-task" className={labelClass}>
              Sarcină (opțional)
            </label>
            <select id="as-task" value={taskId} onChange={(e) => setTaskId(e.target.value)} className={inputClass}>
              <option value="">— întreg proiectul —</option>
              {(tasks.data ?? []).map((t) => (
                <option key={t.id} value={t.id}>
                  {t.title}
                </option>
              ))}
            </select>
            <LaterReadFailure read={tasks} />
          </div>
        ) : null}
        <div>
          <label htmlFor="as-collab" className={labelClass}>
            Colaborator (opțional)
          </label>
          <select id="as-collab" value={collaboratorId} onChange={(e) => setCollaboratorId(e.target.value)} className={inputClass}>
            <option value="">—</option>
            {(collaborators.data ?? []).map((c) => (
              <option key={c.id} value={c.id}>
                {c.name}
                {c.firm_name ? ` · ${c.firm_name}` : ""}
              </option>
            ))}
          </select>
        </div>
        <p className="text-xs text-slate-500">Lasă gol și apasă Asignează ca să muți echipamentul de unde e acum.</p>
      </div>
    </PanelDialog>
  );
}

function NewEquipmentDialog({ onClose, onDone }: { onClose: () => void; onDone: () => Promise<void> }) {
  const [form, setForm] = useState({ name: "", code: "", category: "" });
  const { saving: busy, runSave } = useSaveAction();
  const save = async () => {
    if (!form.name.trim()) {
      toast.error("Denumirea e obligatorie.");
      return;
    }
    await runSave(async (done) => {
      await equipmentApi.create({ name: form.name.trim(), code: form.code.trim(), category: form.category.trim() });
      done("Echipament adăugat.");
      await onDone();
      onClose();
    }, "Eroare.");
  };
  return (
    <PanelDialog
      open
      onClose={onClose}
      title="Echipament nou"
      footer={
        <DialogActions look={formButtons} onCancel={onClose} onConfirm={() => void save()} disabled={busy}>
          Salvează
        </DialogActions>
      }
    >
      <div className="space-y-3">
        <div>
          <label htmlFor="eq-name" className={labelClass}>
            Denumire *
          </label>
          <input id="eq-name" value={form.name} onChange={(e) => setForm({ ...form, name: e.target.value })} placeholder="Ex: Multimetru Fluke" className={inputClass} />
        </div>
        <div>
          <label htmlFor="eq-code" className={labelClass}>
            Cod / serie
          </label>
          <input id="eq-code" value={form.code} onChange={(e) => setForm({ ...form, code: e.target.value })} className={inputClass} />
        </div>
        <div>
          <label htmlFor="eq-cat" className={labelClass}>
            Categorie
          </label>
          <input id="eq-cat" value={form.category} onChange={(e) => setForm({ ...form, category: e.target.value })} placeholder="unealtă, laptop…" className={inputClass} />
        </div>
      </div>
    </PanelDialog>
  );
}

/** "/echipament": the equipment register and where each item is. */
export function EquipmentPage() {
  const companyId = useCompanyId();
  const queryClient = useQueryClient();
  const [status, setStatus] = useState("");
  const [adding, setAdding] = useState(false);
  const [assigning, setAssigning] = useState<EquipmentItem | null>(null);
  const items = useQuery({ queryKey: ["equipment", companyId, status], queryFn: () => equipmentApi.list({ status }), enabled: companyId !== null });
  const refresh = () => queryClient.invalidateQueries({ queryKey: ["equipment"] });

  const act = (write: () => Promise<unknown>, success: string) =>
    saveAndTell(async (done) => {
      await write();
      done(success);
      await refresh();
    }, "Eroare.");

  const rows = items.data ?? [];
  return (
    <div className="space-y-4">
      <PageTitle
        icon={Wrench}
        title="Echipament"
        subtitle="Inventar + ce avem la fiecare proiect, sarcină sau persoană."
      >
        <button type="button" className={primaryButton} onClick={() => setAdding(true)}>
          <Plus className="h-4 w-4" aria-hidden /> Adaugă echipament
        </button>
      </PageTitle>
      <FilterButtons label="Status" options={FILTERS} value={status} onChange={setStatus} />
      {failedRead(items) ? (
        <ReadFailure error={items.error} onRetry={() => items.refetch()} />
      ) : items.isLoading ? (
        <p className="text-sm text-slate-500"> Se încarcă…</p>
      ) : rows.length === 0 ? (
        <p className="text-sm text-slate-500">Niciun echipament. Adaugă primul.</p>
      ) : (
        <ul className="divide-y divide-slate-100 rounded-xl border border-slate-200 bg-white">
          {rows.map((item) => (
            <li key={item.id} className="flex flex-wrap items-center gap-3 px-4 py-3 text-sm" data-testid="equipment-row">
              <div className="min-w-0 flex-1">
                <div className="flex flex-wrap items-center gap-2">
                  <span className="font-medium text-slate-900">{item.name}</span>
                  {item.code ? <span className="text-xs text-slate-500">{item.code}</span> : null}
                  <Badge className={ownEntry(equipmentStatusColors, item.status)}>{ownEntry(equipmentStatusLabels, item.status) ?? item.status}</Badge>
                  {item.category ? <span className="text-xs text-slate-500">{item.category}</span> : null}
                </div>
                <p className="text-xs text-slate-600">{equipmentAssignmentLine(item)}</p>
              </div>
              <div className="flex gap-1">
                <button type="button" className={smallButton} onClick={() => setAssigning(item)}>
                  <Link2 className="h-3.5 w-3.5" aria-hidden /> Asignează
                </button>
                {isAssigned(item) ? (
                  <button type="button" className={smallButton} onClick={() => void act(() => equipmentApi.release(item.id), "Echipament eliberat.")}>
                    <Unlink className="h-3.5 w-3.5" aria-hidden /> Eliberează
                  </button>
                ) : null}
                <button type="button" aria-label={`Șterge ${item.name}`} className={smallButton} onClick={() => void act(() => equipmentApi.remove(item.id), "Șters.")}>
                  <Trash2 className="h-3.5 w-3.5" aria-hidden />
                </button>
              </div>
            </li>
          ))}
        </ul>
      )}
      {adding ? <NewEquipmentDialog onClose={() => setAdding(false)} onDone={refresh} /> : null}
      {assigning ? <AssignDialog item={assigning} onClose={() => setAssigning(null)} onDone={refresh} /> : null}
    </div>
  );
}
