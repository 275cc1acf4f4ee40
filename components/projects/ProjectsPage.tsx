"use client";

import { useState } from "react";
import Link from "next/link";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { FolderKanban, Plus } from "lucide-react";
import { toast } from "sonner";
import { formButtons, inputClass, labelClass, primaryButton } from "@/components/documents/form-classes";
import { DialogActions, Options } from "@/components/purchases/page-parts";
import { Badge, PageTitle, useCompanyId } from "@/components/hr/hr-ui";
import { LoadingSpinner } from "@/components/layout/spinner";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { SearchField } from "@/components/ui/search-field";
import { projectStatusColors, projectStatusLabels, projectsApi, taskPriorityLabels, type ProjectCreate, type ProjectStatus } from "@/lib/api/projects";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";
import { startSave } from "@/components/ui/use-save-action";

const emptyForm = (): ProjectCreate => ({ name: "", description: "", priority: "medium", status: "active" });

/** "/proiecte": the company's projects as cards. */
export function ProjectsPage() {
  const companyId = useCompanyId();
  const queryClient = useQueryClient();
  const [search, setSearch] = useState("");
  const [status, setStatus] = useState("");
  const [open, setOpen] = useState(false);
  const [form, setForm] = useState<ProjectCreate>(emptyForm);
  const [sending, setSending] = useState(false);
  const projects = useQuery({
    queryKey: ["projects", companyId, search, status],
    queryFn: () => projectsApi.list({ q: search, status }),
    enabled: companyId !== null,
  });

  const create = async () => {
    setSending(true);
    const outcome = startSave();
    try {
      await projectsApi.create(form);
      outcome.done("Proiect creat");
      setOpen(false);
      setForm(emptyForm());
      await queryClient.invalidateQueries({ queryKey: ["projects", companyId] });
    } catch {
      toast.error("Eroare la creare proiect");
    } finally {
      setSending(false);
    }
  };

  const newButton = (
    <button type="button" className={primaryButton} onClick={() => setOpen(true)}>
      <Plus className="h-4 w-4" aria-hidden /> Proiect nou
    </button>
  );
  const rows = projects.data ?? [];
  return (
    <div className="space-y-4">
      <PageTitle title="Proiecte" subtitle="Gestionează proiectele și sarcinile echipei.">
        {newButton}
      </PageTitle>
      <div className="flex flex-wrap items-center gap-3">
        <SearchField value={search} onChange={setSearch} placeholder="Caută proiect..." label="Caută proiect" className="relative block w-full max-w-sm" />
        <select aria-label="Status" value={status} onChange={(e) => setStatus(e.target.value)} className={`${inputClass} w-52`}>
          <option value="">Toate statusurile</option>
          <Options labels={projectStatusLabels} />
        </select>
      </div>
      {failedRead(projects) ? (
        <ReadFailure error={projects.error} onRetry={() => projects.refetch()} />
      ) : projects.isLoading ? (
        <LoadingSpinner />
      ) : rows.length === 0 ? (
        <div className="flex flex-col items-center gap-2 rounded-xl border border-dashed border-slate-300 bg-white p-10 text-center">
          <FolderKanban className="h-8 w-8 text-slate-400" aria-hidden />
          <p className="font-semibold text-slate-900">Niciun proiect încă</p>
          <p className="text-sm text-slate-600">Creează primul proiect ca să organizezi sarcinile echipei pe un board Kanban.</p>
          {newButton}
        </div>
      ) : (
        <div className="grid gap-3 sm:grid-cols-2 lg:grid-cols-3">
          {rows.map((p) => (
            <Link key={p.id} href={`/proiecte/${p.id}`} className="block space-y-2 rounded-xl border border-slate-200 bg-white p-4 hover:border-slate-400" data-testid="project-card">
              <div className="flex items-center justify-between gap-2">
                <span className="text-xs text-slate-500">{p.code}</span>
                <Badge className={ownEntry(projectStatusColors, p.status)}>{ownEntry(projectStatusLabels, p.status) ?? p.status}</Badge>
              </div>
              <p className="font-semibold text-slate-900">{p.name}</p>
              {p.client_name ? <p className="text-sm text-slate-600">{p.client_name}</p> : null}
              <div className="flex justify-between text-xs text-slate-600">
                <span>
                  {p.done_count}/{p.task_count} sarcini
                </span>
                <span>{p.progress}%</span>
              </div>
              <div className="h-1.5 rounded-full bg-slate-100">
                <div className="h-1.5 rounded-full bg-emerald-500" style={{ width: `${Math.max(0, Math.min(100, p.progress))}%` }} />
              </div>
              {p.manager ? <p className="text-xs text-slate-500">Responsabil: {p.manager.name}</p> : null}
            </Link>
          ))}
        </div>
      )}
      <PanelDialog
        open={open}
        onClose={() => setOpen(false)}
        title="Proiect nou"
        footer={
          <DialogActions look={formButtons} onCancel={() => setOpen(false)} onConfirm={() => void create()} disabled={sending || form.name === ""}>
            {sending ? "Se creează..." : "Creează proiect"}
          </DialogActions>
        }
      >
        <div className="grid gap-3">
          <div>
            <label htmlFor="prj-name" className={labelClass}>
              Denumire *
            </label>
            <input id="prj-name" required value={form.name} onChange={(e) => setForm({ ...form, name: e.target.value })} className={inputClass} />
          </div>
          <div>
            <label htmlFor="prj-desc" className={labelClass}>
              Descriere
            </label>
            <textarea id="prj-desc" rows={3} value={form.description} onChange={(e) => setForm({ ...form, description: e.target.value })} className={inputClass} />
          </div>
          <div className="grid gap-3 sm:grid-cols-2">
            <div>
              <label htmlFor="prj-prio" className={labelClass}>
                Prioritate
              </label>
              <select id="prj-prio" value={form.priority} onChange={(e) => setForm({ ...form, priority: e.target.value })} className={inputClass}>
                <Options labels={taskPriorityLabels} />
              </select>
            </div>
            <div>
              <label htmlFor="prj-due" className={labelClass}>
                Termen
              </label>
              <input id="prj-due" type="date" value={form.due_date ?? ""} onChange={(e) => setForm({ ...form, due_date: e.target.value || null })} className={inputClass} />
            </div>
          </div>
        </div>
      </PanelDialog>
    </div>
  );
}
