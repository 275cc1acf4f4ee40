"use client";

import { useState } from "react";
import Link from "next/link";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Check } from "lucide-react";
import { inputClass } from "@/components/documents/form-classes";
import { Badge, PageTitle, useCompanyId } from "@/components/hr/hr-ui";
import { LoadingSpinner } from "@/components/layout/spinner";
import { formatRoDate } from "@/lib/invoices/display-dates";
import { taskPriorityColors, taskPriorityLabels, taskStatusColors, taskStatusLabels, tasksApi, toggledTaskStatus, type ProjectTask, type TaskPriority, type TaskStatus } from "@/lib/api/projects";
import { Options } from "@/components/purchases/page-parts";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";
import { saveAndTell } from "@/components/ui/use-save-action";

/** "/sarcini": the user's tasks, or everyone's, across all projects. */
export function TasksPage() {
  const companyId = useCompanyId();
  const queryClient = useQueryClient();
  const [mine, setMine] = useState(true);
  const [status, setStatus] = useState("");
  const tasks = useQuery({ queryKey: ["my-tasks", companyId, mine, status], queryFn: () => tasksApi.list({ mine, status }), enabled: companyId !== null });

  const toggle = async (task: ProjectTask) => {
    await saveAndTell(async (done) => {
      await tasksApi.update(task.id, { status: toggledTaskStatus(task.status) });
      await queryClient.invalidateQueries({ queryKey: ["my-tasks"] });
      done("Sarcină actualizată");
    }, "Eroare.");
  };

  const rows = tasks.data ?? [];
  const switchClass = (on: boolean) => `px-3 py-1.5 text-sm ${on ? "bg-slate-900 text-white" : "bg-white text-slate-700 hover:bg-slate-50"}`;
  return (
    <div className="space-y-4">
      <PageTitle title="Sarcini" subtitle="Sarcinile tale din toate proiectele." />
      <div className="flex flex-wrap items-center gap-3">
        <div role="group" aria-label="Ale cui" className="inline-flex overflow-hidden rounded-md border border-slate-300">
          <button type="button" aria-pressed={mine} className={switchClass(mine)} onClick={() => setMine(true)}>
            Ale mele
          </button>
          <button type="button" aria-pressed={!mine} className={switchClass(!mine)} onClick={() => setMine(false)}>
            Toate
          </button>
        </div>
        <select aria-label="Status" value={status} onChange={(e) => setStatus(e.target.value)} className={`${inputClass} w-52`}>
          <option value="">Toate statusurile</option>
          <Options labels={taskStatusLabels} />
        </select>
      </div>
      {failedRead(tasks) ? (
        <ReadFailure error={tasks.error} onRetry={() => tasks.refetch()} />
      ) : tasks.isLoading ? (
        <LoadingSpinner />
      ) : rows.length === 0 ? (
        <p className="text-sm text-slate-500">Nicio sarcină. 🎉</p>
      ) : (
        <ul className="divide-y divide-slate-100 rounded-xl border border-slate-200 bg-white">
          {rows.map((t) => {
            const done = t.status === "done";
            return (
              <li key={t.id} className="flex items-center gap-3 px-4 py-2.5 text-sm" data-testid="task-row">
                <button
                  type="button"
                  title="Marchează finalizat"
                  aria-label={`Marchează finalizat: ${t.title}`}
                  aria-pressed={done}
                  onClick={() => void toggle(t)}
                  className={`flex h-5 w-5 shrink-0 items-center justify-center rounded-full border ${done ? "border-emerald-600 bg-emerald-600 text-white" : "border-slate-400 text-transparent hover:border-emerald-600"}`}
                >
                  <Check className="h-3 w-3" aria-hidden />
                </button>
                <span title={ownEntry(taskPriorityLabels, t.priority) ?? t.priority} className={`h-2 w-2 shrink-0 rounded-full ${ownEntry(taskPriorityColors, t.priority) ?? "bg-slate-300"}`} />
                <span className={`flex-1 ${done ? "text-slate-400 line-through" : "text-slate-900"}`}>{t.title}</span>
                <Link href={`/proiecte/${t.project_id}`} className="text-xs text-indigo-600 hover:underline">
                  {t.project_name}
                </Link>
                {t.due_date ? <span className={`text-xs tabular-nums ${t.is_overdue ? "font-bold text-red-700" : "text-slate-500"}`}>{formatRoDate(t.due_date)}</span> : null}
                <Badge className={ownEntry(taskStatusColors, t.status)}>{ownEntry(taskStatusLabels, t.status) ?? t.status}</Badge>
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}
