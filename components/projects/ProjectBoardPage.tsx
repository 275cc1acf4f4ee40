"use client";

import { useState } from "react";
import dynamic from "next/dynamic";
import Link from "next/link";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { ArrowLeft, Pencil, Plus, Trash2, X } from "lucide-react";
import { toast } from "sonner";
import { inputClass, labelClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { Badge, smallButton, useCompanyId } from "@/components/hr/hr-ui";
import { LoadingSpinner } from "@/components/layout/spinner";
import { onDemand, useOnDemand } from "@/components/ui/on-demand";
import { gateReads } from "@/components/ui/read-gate";
import { errorText } from "@/lib/api/error-text";
import {
  billingModeLabels,
  projectStatusColors,
  projectStatusLabels,
  projectsApi,
  taskPriorityColors,
  taskPriorityLabels,
  taskStatusLabels,
  tasksApi,
  type Project,
  type ProjectStatus,
  type ProjectTask,
  type TaskPriority,
} from "@/lib/api/projects";
import { teamApi, teamMembersQueryKey, type TeamMember } from "@/lib/api/team";
import { formatRoDate } from "@/lib/invoices/display-dates";
import { initials } from "@/lib/opportunities/pipeline";
import { amountOf, changedTaskPrice, hoursText, nonMembers, rateFieldText } from "@/lib/projects/board";
import { usePathSegment } from "@/lib/ui/use-path-segment";
import { useReadForm } from "@/lib/ui/use-read-form";
import { Options } from "@/components/purchases/page-parts";
import { ownEntry } from "@/lib/format/own-key";
import { saveAndTell, startSave } from "@/components/ui/use-save-action";

// Opened only from its button: fetched on first use.
const ProjectEditDialog = dynamic(() => import("./ProjectEditDialog").then((m) => m.ProjectEditDialog), { ssr: false });
// The panels below the board arrive after the page's own code: they are not its first paint.
const sidePanels = onDemand(() => import("./ProjectSidePanels"));

const COLUMNS = ["todo", "in_progress", "review", "done"] as const;

const fail = (error: unknown) => toast.error(errorText(error, "Eroare."));

function Initials({ name }: { name: string }) {
  return (
    <span aria-hidden className="inline-flex h-6 w-6 items-center justify-center rounded-full bg-indigo-100 text-[10px] font-semibold text-indigo-800">
      {initials(name)}
    </span>
  );
}

/** "/proiecte/{id}": one project's team, billing and task board. */
export function ProjectBoardPage() {
  const id = usePathSegment(1);
  const companyId = useCompanyId();
  const queryClient = useQueryClient();
  const valid = /^\d+$/.test(id);
  const withCompany = valid && companyId !== null;
  const users = useQuery({ queryKey: teamMembersQueryKey, queryFn: () => teamApi.listMembers() });
  const project = useQuery({ queryKey: ["project", companyId, id], queryFn: () => projectsApi.get(id), enabled: withCompany, retry: false });
  const tasks = useQuery({ queryKey: ["project-tasks", companyId, id], queryFn: () => projectsApi.tasks(id), enabled: withCompany });
  const perPerson = project.data?.billing_mode === "per_person";
  const rates = useQuery({ queryKey: ["project-member-rates", companyId, id], queryFn: () => projectsApi.memberRates(id), enabled: withCompany && perPerson });
  const [editing, setEditing] = useState(false);
  const SidePanels = useOnDemand(sidePanels, true)?.ProjectSidePanels;

  const refresh = () =>
    Promise.all([queryClient.invalidateQueries({ queryKey: ["project", companyId, id] }), queryClient.invalidateQueries({ queryKey: ["project-tasks", companyId, id] })]);
  /** Runs a change; on success refreshes the project and its tasks. */
  const change = async (write: () => Promise<unknown>, onError: (error: unknown) => void = fail): Promise<boolean> => {
    try {
      await write();
      await refresh();
      return true;
    } catch (error) {
      onError(error);
      return false;
    }
  };

  const notFound = (
    <div className="space-y-2">
      <p role="alert" className="text-sm text-slate-700">
        Proiectul nu a fost găsit.
      </p>
      <Link href="/proiecte" className="text-sm font-medium text-indigo-700 hover:underline">
        Proiecte
      </Link>
    </div>
  );
  if (!valid) return notFound;
  const blocked = gateReads([project], { loading: <LoadingSpinner />, notFound });
  if (blocked !== null || !project.data) return blocked;
  const p = project.data;
  const team = users.data ?? [];

  return (
    <div className="space-y-4">
      <header className="flex flex-wrap items-start justify-between gap-3">
        <div className="min-w-0 space-y-1">
          <Link href="/proiecte" className="inline-flex items-center gap-1 text-xs font-medium text-slate-600 hover:underline">
            <ArrowLeft className="h-3.5 w-3.5" aria-hidden /> Proiecte
          </Link>
          <p className="text-xs text-slate-500">{p.code}</p>
          <h1 className="text-2xl font-semibold text-slate-900">{p.name}</h1>
          {p.client_name ? <p className="text-sm text-slate-600">{p.client_name}</p> : null}
          <div className="flex items-center gap-2 text-sm">
            <Badge className={ownEntry(projectStatusColors, p.status)}>{ownEntry(projectStatusLabels, p.status) ?? p.status}</Badge>
            <span className="text-slate-600" data-testid="project-hours">
              {hoursText(p.total_minutes)}
            </span>
          </div>
        </div>
        <button type="button" className={secondaryButton} onClick={() => setEditing(true)}>
          <Pencil className="h-4 w-4" aria-hidden /> Editează
        </button>
      </header>

      {users.data ? <TeamRow project={p} users={team} change={change} /> : null}

      <section aria-label="Progres" className="space-y-1 rounded-xl border border-slate-200 bg-white p-4 text-sm">
        <div className="flex justify-between text-slate-700">
          <span>
            {p.done_count}/{p.task_count} sarcini finalizate
          </span>
          <span>{p.progress}%</span>
        </div>
        <div className="h-2 rounded-full bg-slate-100">
          <div className="h-2 rounded-full bg-emerald-500" style={{ width: `${Math.max(0, Math.min(100, p.progress))}%` }} />
        </div>
      </section>

      <BillingBox project={p} rates={rates.data ?? []} refresh={refresh} onRatesChanged={() => void queryClient.invalidateQueries({ queryKey: ["project-member-rates", companyId, id] })} />

      {gateReads([tasks, users]) ?? <TaskBoard project={p} tasks={tasks.data ?? []} users={team} change={change} />}

      {SidePanels ? <SidePanels projectId={p.id} /> : null}

      {editing ? <ProjectEditDialog project={p} users={team} usersRead={users} onClose={() => setEditing(false)} onSaved={() => void refresh()} /> : null}
    </div>
  );
}

type Change = (write: () => Promise<unknown>, onError?: (error: unknown) => void) => Promise<boolean>;

function TeamRow({ project, users, change }: { project: Project; users: TeamMember[]; change: Change }) {
  const [adding, setAdding] = useState(false);
  const free = nonMembers(users, project.members);
  return (
    <section aria-label="Echipă" className="flex flex-wrap items-center gap-2 rounded-xl border border-slate-200 bg-white p-3 text-sm">
      <span className="font-medium text-slate-700">Echipă:</span>
      {project.members.length === 0 ? <span className="text-slate-500">niciun membru</span> : null}
      {project.members.map((m) => (
        <span key={m.id} className="inline-flex items-center gap-1 rounded-full bg-slate-100 py-0.5 pl-0.5 pr-2">
          <Initials name={m.name} /> {m.name}
          <button type="button" aria-label={`Scoate ${m.name}`} className="text-slate-400 hover:text-red-700" onClick={() => void change(() => projectsApi.removeMember(project.id, m.id))}>
            <X className="h-3.5 w-3.5" aria-hidden />
          </button>
        </span>
      ))}
      <div className="relative">
        <button type="button" aria-expanded={adding} className={smallButton} onClick={() => setAdding((v) => !v)}>
          <Plus className="h-3.5 w-3.5" aria-hidden /> Adaugă
        </button>
        {adding ? (
          <div role="menu" className="absolute z-30 mt-1 w-64 rounded-lg border border-slate-200 bg-white p-1 shadow-lg">
            {free.length === 0 ? (
              <p className="px-2 py-1 text-xs text-slate-500">Toți membrii sunt deja în echipă.</p>
            ) : (
              free.map((u) => (
                <button
                  key={u.user_id}
                  type="button"
                  role="menuitem"
                  className="flex w-full items-center gap-2 rounded px-2 py-1 text-left hover:bg-slate-100"
                  onClick={() => {
                    setAdding(false);
                    void change(() => projectsApi.addMember(project.id, u.user_id));
                  }}
                >
                  <Initials name={u.full_name || u.email} /> {u.full_name || u.email}
                </button>
              ))
            )}
          </div>
        ) : null}
      </div>
    </section>
  );
}

function BillingBox({
  project,
  rates,
  refresh,
  onRatesChanged,
}: {
  project: Project;
  rates: Array<{ user_id: number; name: string; hourly_rate: string | number }>;
  refresh: () => Promise<unknown>;
  onRatesChanged: () => void;
}) {
  const [busy, setBusy] = useState(false);
  const [hourly, setHourly] = useReadForm(project.hourly_rate, rateFieldText);
  const [fixed, setFixed] = useReadForm(project.fixed_price, rateFieldText);
  const [memberRates, setMemberRates] = useState<Record<number, string>>({});
  const unbilled = hoursText(project.unbilled_minutes);

  const saveSetting = async (body: Record<string, unknown>) => {
    setBusy(true);
    const outcome = startSave();
    try {
      await projectsApi.update(project.id, body);
      outcome.done("Setări facturare salvate.");
      await refresh();
    } catch (error) {
      fail(error);
    } finally {
      setBusy(false);
    }
  };
  const saveMemberRate = async (userId: number, text: string) => {
    const outcome = startSave();
    try {
      await projectsApi.setMemberRate(project.id, userId, amountOf(text));
      outcome.done("Tarif membru salvat.");
      onRatesChanged();
      await refresh();
    } catch (error) {
      fail(error);
    }
  };
  const invoice = async () => {
    setBusy(true);
    await saveAndTell(async (done) => {
      const answer = await projectsApi.invoice(project.id);
      const total = Number(answer.total).toLocaleString("ro-RO", { minimumFractionDigits: 2, maximumFractionDigits: 2 });
      done(`Factură ${answer.number} emisă: ${total} ${answer.currency}.`);
      await refresh();
    }, "Facturare eșuată.");
    setBusy(false);
  };

  const noClient = !project.client_name;
  const invoiceDisabled = busy || noClient || (project.billing_mode === "fixed" && project.fixed_billed);
  return (
    <section aria-label="Facturare" className="space-y-3 rounded-xl border border-slate-200 bg-white p-4 text-sm">
      <div className="flex flex-wrap items-end gap-3">
        <div>
          <label htmlFor="pb-mode" className={labelClass}>
            Mod de facturare
          </label>
          <select id="pb-mode" value={project.billing_mode} disabled={busy} onChange={(e) => void saveSetting({ billing_mode: e.target.value })} className={inputClass}>
            <Options labels={billingModeLabels} />
          </select>
        </div>
        {project.billing_mode === "hourly" ? (
          <>
            <div>
              <label htmlFor="pb-hourly" className={labelClass}>
                Tarif orar ({project.currency})
              </label>
              <input id="pb-hourly" type="number" min={0} step={1} placeholder="0" value={hourly} onChange={(e) => setHourly(e.target.value)} className={`${inputClass} w-32`} />
            </div>
            <button type="button" className={secondaryButton} disabled={busy} onClick={() => void saveSetting({ hourly_rate: amountOf(hourly) })}>
              Salvează
            </button>
          </>
        ) : null}
        {project.billing_mode === "fixed" ? (
          <>
            <div>
              <label htmlFor="pb-fixed" className={labelClass}>
                Preț fix ({project.currency})
              </label>
              <input id="pb-fixed" type="number" min={0} step={1} placeholder="0" value={fixed} onChange={(e) => setFixed(e.target.value)} className={`${inputClass} w-32`} />
            </div>
            <button type="button" className={secondaryButton} disabled={busy} onClick={() => void saveSetting({ fixed_price: amountOf(fixed) })}>
              Salvează
            </button>
          </>
        ) : null}
        <button type="button" className={`${primaryButton} ml-auto`} disabled={invoiceDisabled} title={noClient ? "Proiectul nu are client" : undefined} onClick={() => void invoice()}>
          Facturează
        </button>
      </div>
      {project.billing_mode === "hourly" ? <p className="text-slate-600">{project.unbilled_minutes === 0 ? "fără ore nefacturate" : `${unbilled} nefacturate`}</p> : null}
      {project.billing_mode === "fixed" ? <p className="text-slate-600">{project.fixed_billed ? "✓ deja facturat" : "nefacturat"}</p> : null}
      {project.billing_mode === "per_task" ? <p className="text-slate-600">Setează suma pe fiecare sarcină din board (apare în mod „per sarcină&quot;)</p> : null}
      {project.billing_mode === "per_person" ? (
        <div className="space-y-2">
          <p className="text-slate-600">{unbilled} nefacturate — setează tarif per membru mai jos</p>
          <h3 className="font-medium text-slate-800">Tarif orar per membru</h3>
          {rates.length === 0 ? (
            <p className="text-slate-500">Adaugă membri pe proiect ca să le setezi tarifele.</p>
          ) : (
            <ul className="space-y-1">
              {rates.map((r) => {
                const value = ownEntry(memberRates, r.user_id) ?? rateFieldText(r.hourly_rate);
                return (
                  <li key={r.user_id} className="flex items-center gap-2">
                    <span className="w-48 truncate">{r.name}</span>
                    <input
                      type="number"
                      min={0}
                      step={1}
                      placeholder="0"
                      aria-label={`Tarif ${r.name}`}
                      value={value}
                      onChange={(e) => setMemberRates((m) => ({ ...m, [r.user_id]: e.target.value }))}
                      className={`${inputClass} w-28`}
                    />
                    <span className="text-slate-500">{project.currency}/h</span>
                    <button type="button" className={smallButton} onClick={() => void saveMemberRate(r.user_id, value)}>
                      OK
                    </button>
                  </li>
                );
              })}
            </ul>
          )}
        </div>
      ) : null}
    </section>
  );
}

function TaskBoard({ project, tasks, users, change }: { project: Project; tasks: ProjectTask[]; users: TeamMember[]; change: Change }) {
  return (
    <section aria-label="Board sarcini" className="grid gap-3 md:grid-cols-2 xl:grid-cols-4">
      {COLUMNS.map((status) => {
        const column = tasks.filter((t) => t.status === status);
        return (
          <div key={status} data-testid={`column-${status}`} className="flex flex-col gap-2 rounded-xl bg-slate-100 p-3">
            <h2 className="flex items-center justify-between text-sm font-semibold text-slate-800">
              {taskStatusLabels[status]} <span className="rounded-full bg-white px-2 text-xs text-slate-600">{column.length}</span>
            </h2>
            {column.map((t) => (
              <TaskCard key={t.id} project={project} task={t} users={users} change={change} />
            ))}
            <NewTaskField status={status} projectId={project.id} change={change} />
          </div>
        );
      })}
    </section>
  );
}

function NewTaskField({ status, projectId, change }: { status: string; projectId: number; change: Change }) {
  const [title, setTitle] = useState("");
  return (
    <input
      aria-label={`Sarcină nouă ${taskStatusLabels[status as keyof typeof taskStatusLabels]}`}
      placeholder="+ Sarcină (Enter)"
      value={title}
      onChange={(e) => setTitle(e.target.value)}
      onKeyDown={(e) => {
        if (e.key !== "Enter") return;
        const text = title.trim();
        if (!text) return;
        e.preventDefault();
        setTitle("");
        void change(
          () => projectsApi.createTask(projectId, { title: text, status }),
          () => toast.error("Eroare la adăugare sarcină"),
        );
      }}
      className={`${inputClass} bg-white`}
    />
  );
}

function TaskCard({ project, task, users, change }: { project: Project; task: ProjectTask; users: TeamMember[]; change: Change }) {
  const [price, setPrice] = useReadForm(task.billable_amount, rateFieldText);
  return (
    <article data-testid="task-card" className="space-y-2 rounded-lg border border-slate-200 bg-white p-2.5 text-sm shadow-sm">
      <div className="flex items-start gap-2">
        <span
          aria-hidden
          title={ownEntry(taskPriorityLabels, task.priority) ?? task.priority}
          className={`mt-1.5 h-2 w-2 shrink-0 rounded-full ${ownEntry(taskPriorityColors, task.priority) ?? "bg-slate-300"}`}
        />
        <span className="min-w-0 flex-1 font-medium text-slate-900">{task.title}</span>
        <button type="button" aria-label={`Șterge ${task.title}`} className="text-slate-400 hover:text-red-700" onClick={() => void change(() => tasksApi.remove(task.id))}>
          <Trash2 className="h-3.5 w-3.5" aria-hidden />
        </button>
      </div>
      {project.billing_mode === "per_task" ? (
        <div className="flex items-center gap-1 text-xs text-slate-600">
          <input
            type="number"
            min={0}
            placeholder="Preț"
            aria-label={`Preț ${task.title}`}
            value={price}
            onChange={(e) => setPrice(e.target.value)}
            onBlur={() => {
              const next = changedTaskPrice(price, task.billable_amount);
              if (next !== null) void change(() => tasksApi.update(task.id, { billable_amount: next }));
            }}
            className={`${inputClass} w-24 py-1 text-xs`}
          />
          {project.currency}
          {task.billed ? " · facturat" : ""}
        </div>
      ) : null}
      <div className="flex flex-wrap items-center gap-2 text-xs">
        <select
          aria-label={`Asignat ${task.title}`}
          title={task.assignee?.name ?? "Neasignat"}
          value={task.assignee ? String(task.assignee.id) : ""}
          onChange={(e) => void change(() => tasksApi.update(task.id, { assignee_id: e.target.value ? Number(e.target.value) : null }))}
          className="max-w-[9rem] rounded border border-slate-200 bg-white px-1 py-0.5"
        >
          <option value="">＋ Asignează</option>
          {users.map((u) => (
            <option key={u.user_id} value={String(u.user_id)}>
              {u.full_name || u.email}
            </option>
          ))}
        </select>
        {task.due_date ? <span className={task.is_overdue ? "font-semibold text-red-600" : "text-slate-500"}>{formatRoDate(task.due_date)}</span> : null}
        <select
          aria-label={`Status ${task.title}`}
          value={task.status}
          onChange={(e) =>
            void change(
              () => tasksApi.update(task.id, { status: e.target.value }),
              () => toast.error("Eroare la mutare"),
            )
          }
          className="ml-auto rounded border border-slate-200 bg-white px-1 py-0.5"
        >
          <Options labels={taskStatusLabels} />
        </select>
      </div>
    </article>
  );
}
