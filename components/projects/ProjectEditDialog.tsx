"use client";


import { useQuery } from "@tanstack/react-query";
import { toast } from "sonner";
import { formButtons, inputClass, labelClass } from "@/components/documents/form-classes";
import { DialogActions, Options } from "@/components/purchases/page-parts";
import { PanelDialog } from "@/components/ui/panel-dialog";
import type { GatedRead } from "@/components/ui/read-gate";
import { clientsApi } from "@/lib/api/clients";
import { projectsApi, taskPriorityLabels, type Project } from "@/lib/api/projects";
import type { TeamMember } from "@/lib/api/team";
import { useSaveAction } from "@/components/ui/use-save-action";
import { useReadForm } from "@/lib/ui/use-read-form";

// The edit dialog names the active status plainly.
const EDIT_STATUS_LABELS: Record<string, string> = {
  planned: "Planificat",
  active: "Activ",
  on_hold: "În așteptare",
  done: "Finalizat",
  cancelled: "Anulat",
};

const KEEP_CLIENT = "";

export function ProjectEditDialog({
  project,
  users,
  usersRead,
  onClose,
  onSaved,
}: {
  project: Project;
  users: TeamMember[];
  /** The read the manager picker comes from. */
  usersRead: GatedRead;
  onClose: () => void;
  onSaved: () => void;
}) {
  const [form, setForm] = useReadForm(project, () => ({
    name: project.name,
    description: project.description ?? "",
    status: project.status,
    priority: project.priority,
    start_date: project.start_date ?? "",
    due_date: project.due_date ?? "",
    budget: String(project.budget ?? ""),
    manager_id: project.manager ? String(project.manager.id) : "",
    client: KEEP_CLIENT,
  }));
  const { saving, runSave } = useSaveAction();
  const clients = useQuery({ queryKey: ["clients-for-project"], queryFn: () => clientsApi.list({ is_active: true, limit: 500 }) });
  const set = (field: keyof typeof form) => (e: { target: { value: string } }) => setForm((f) => ({ ...f, [field]: e.target.value }));

  const save = async () => {
    if (!form.name.trim()) {
      toast.error("Numele e obligatoriu.");
      return;
    }
    const budget = Number(form.budget);
    const body: Record<string, unknown> = {
      name: form.name,
      description: form.description,
      status: form.status,
      priority: form.priority,
      start_date: form.start_date || null,
      due_date: form.due_date || null,
      budget: Number.isFinite(budget) ? budget : 0,
      currency: project.currency,
      manager_id: form.manager_id ? Number(form.manager_id) : null,
    };
    // The first option keeps the client: the dialog cannot take it away.
    if (form.client !== KEEP_CLIENT) body.client_id = Number(form.client);
    await runSave(async (done) => {
      await projectsApi.update(project.id, body);
      done("Proiect salvat.");
      onClose();
      onSaved();
    }, "Eroare la salvare.");
  };

  return (
    <PanelDialog
      open
      onClose={onClose}
      title="Editează proiectul"
      reads={[clients, usersRead]}
      footer={
        <DialogActions look={formButtons} onCancel={onClose} onConfirm={() => void save()} disabled={saving}>
          Salvează
        </DialogActions>
      }
    >
      <div className="grid gap-3 sm:grid-cols-2">
        <div className="sm:col-span-2">
          <label htmlFor="pe-name" className={labelClass}>
            Nume
          </label>
          <input id="pe-name" value={form.name} onChange={set("name")} className={inputClass} />
        </div>
        <div className="sm:col-span-2">
          <label htmlFor="pe-desc" className={labelClass}>
            Descriere
          </label>
          <textarea id="pe-desc" rows={3} value={form.description} onChange={set("description")} className={inputClass} />
        </div>
        <div>
          <label htmlFor="pe-status" className={labelClass}>
            Status
          </label>
          <select id="pe-status" value={form.status} onChange={set("status")} className={inputClass}>
            <Options labels={EDIT_STATUS_LABELS} />
          </select>
        </div>
        <div>
          <label htmlFor="pe-prio" className={labelClass}>
            Prioritate
          </label>
          <select id="pe-prio" value={form.priority} onChange={set("priority")} className={inputClass}>
            <Options labels={taskPriorityLabels} />
          </select>
        </div>
        <div>
          <label htmlFor="pe-start" className={labelClass}>
            Început
          </label>
          <input id="pe-start" type="date" value={form.start_date} onChange={set("start_date")} className={inputClass} />
        </div>
        <div>
          <label htmlFor="pe-due" className={labelClass}>
            Termen
          </label>
          <input id="pe-due" type="date" value={form.due_date} onChange={set("due_date")} className={inputClass} />
        </div>
        <div>
          <label htmlFor="pe-manager" className={labelClass}>
            Manager
          </label>
          <select id="pe-manager" value={form.manager_id} onChange={set("manager_id")} className={inputClass}>
            <option value="">—</option>
            {users.map((u) => (
              <option key={u.user_id} value={String(u.user_id)}>
                {u.full_name || u.email}
              </option>
            ))}
          </select>
        </div>
        <div>
          <label htmlFor="pe-budget" className={labelClass}>
            Buget ({project.currency})
          </label>
          <input id="pe-budget" type="number" min={0} value={form.budget} onChange={set("budget")} className={inputClass} />
        </div>
        <div className="sm:col-span-2">
          <label htmlFor="pe-client" className={labelClass}>
            Client (schimbă)
          </label>
          <select id="pe-client" value={form.client} onChange={set("client")} className={inputClass}>
            <option value={KEEP_CLIENT}>{project.client_name ? `Păstrează: ${project.client_name}` : "— fără client —"}</option>
            {[...(clients.data?.items ?? [])]
              .sort((a, b) => a.name.localeCompare(b.name, "ro"))
              .map((c) => (
                <option key={c.id} value={String(c.id)}>
                  {c.name}
                </option>
              ))}
          </select>
        </div>
      </div>
    </PanelDialog>
  );
}
