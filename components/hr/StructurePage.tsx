"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Plus, Trash2 } from "lucide-react";
import { inputClass, primaryButton } from "@/components/documents/form-classes";
import { hrApi } from "@/lib/api/hr";
import { gateReads } from "@/components/ui/read-gate";
import { PageTitle, useCompanyId } from "./hr-ui";
import { saveAndTell, useSaveAction } from "@/components/ui/use-save-action";

/** "/hr/structura": departments with their managers, and positions. */
export function StructurePage() {
  const companyId = useCompanyId();
  const enabled = companyId !== null;
  const queryClient = useQueryClient();
  const departments = useQuery({ queryKey: ["hr-departments"], queryFn: hrApi.departments.list, enabled });
  const positions = useQuery({ queryKey: ["hr-positions"], queryFn: hrApi.positions.list, enabled });
  const employees = useQuery({ queryKey: ["hr-emp-picker"], queryFn: () => hrApi.employees.list({ active_only: true }), enabled });
  const [dept, setDept] = useState({ name: "", code: "" });
  const [post, setPost] = useState({ name: "", cor_code: "" });
  const adding = useSaveAction<"dept" | "post">();

  // A write with no text of its own: the save path still says when it waits in the outbox.
  const run = (write: () => Promise<unknown>, key: string, after?: () => void, queued?: string) =>
    saveAndTell(
      async () => {
        await write();
        after?.();
        await queryClient.invalidateQueries({ queryKey: [key] });
      },
      "Eroare.",
      queued,
    );

  const addDepartment = () =>
    adding.runBusy(() => run(() => hrApi.departments.create({ name: dept.name.trim(), code: dept.code.trim() }), "hr-departments", () => setDept({ name: "", code: "" }), "departamentul"), "dept");
  const addPosition = () =>
    adding.runBusy(() => run(() => hrApi.positions.create({ name: post.name.trim(), cor_code: post.cor_code.trim() }), "hr-positions", () => setPost({ name: "", cor_code: "" }), "postul"), "post");

  return (
    <div className="space-y-4">
      <PageTitle title="Structură organizatorică" subtitle="Departamente, posturi și manageri — pentru organigramă." />
      <div className="grid gap-4 lg:grid-cols-2">
        <section aria-label="Departamente" className="space-y-3 rounded-xl border border-slate-200 bg-white p-4">
          <h2 className="font-semibold text-slate-900">Departamente</h2>
          <div className="flex gap-2">
            <input aria-label="Nume departament" placeholder="Nume departament" value={dept.name} onChange={(e) => setDept({ ...dept, name: e.target.value })} className={inputClass} />
            <input aria-label="Cod" placeholder="Cod" value={dept.code} onChange={(e) => setDept({ ...dept, code: e.target.value })} className={`${inputClass} w-24`} />
            <button type="button" aria-label="Adaugă departament" disabled={!dept.name.trim() || adding.isSaving("dept")} onClick={() => void addDepartment()} className={primaryButton}>
              <Plus className="h-4 w-4" aria-hidden />
            </button>
          </div>
          {gateReads([departments, employees]) ?? ((departments.data ?? []).length === 0 ? (
            <p className="text-sm text-slate-500">Niciun departament.</p>
          ) : (
            <ul className="divide-y divide-slate-100">
              {(departments.data ?? []).map((d) => (
                <li key={d.id} className="group flex items-center justify-between gap-2 py-2 text-sm" data-testid="department-row">
                  <div>
                    <span className="font-medium">{d.name}</span>
                    {d.code ? <span className="text-slate-500"> · {d.code}</span> : null}
                    <span className="ml-2 text-xs text-slate-500">{d.employee_count} angajați</span>
                  </div>
                  <div className="flex items-center gap-2">
                    <select
                      aria-label={`Manager ${d.name}`}
                      value={d.manager_id ?? ""}
                      onChange={(e) => void run(() => hrApi.departments.update(d.id, { name: d.name, manager_id: e.target.value ? Number(e.target.value) : null }), "hr-departments")}
                      className="rounded-md border border-slate-300 px-2 py-1 text-xs"
                    >
                      <option value="">— manager —</option>
                      {(employees.data ?? []).map((e) => (
                        <option key={e.id} value={e.id}>
                          {e.full_name}
                        </option>
                      ))}
                    </select>
                    <button type="button" aria-label={`Șterge ${d.name}`} onClick={() => void run(() => hrApi.departments.remove(d.id), "hr-departments")} className="text-slate-400 opacity-0 hover:text-red-600 group-hover:opacity-100 focus:opacity-100">
                      <Trash2 className="h-4 w-4" aria-hidden />
                    </button>
                  </div>
                </li>
              ))}
            </ul>
          ))}
        </section>
        <section aria-label="Posturi" className="space-y-3 rounded-xl border border-slate-200 bg-white p-4">
          <h2 className="font-semibold text-slate-900">Posturi (funcții)</h2>
          <div className="flex gap-2">
            <input aria-label="Denumire post" placeholder="Denumire post" value={post.name} onChange={(e) => setPost({ ...post, name: e.target.value })} className={inputClass} />
            <input aria-label="Cod COR" placeholder="Cod COR" value={post.cor_code} onChange={(e) => setPost({ ...post, cor_code: e.target.value })} className={`${inputClass} w-28`} />
            <button type="button" aria-label="Adaugă post" disabled={!post.name.trim() || adding.isSaving("post")} onClick={() => void addPosition()} className={primaryButton}>
              <Plus className="h-4 w-4" aria-hidden />
            </button>
          </div>
          {gateReads([positions]) ?? ((positions.data ?? []).length === 0 ? (
            <p className="text-sm text-slate-500">Niciun post.</p>
          ) : (
            <ul className="divide-y divide-slate-100">
              {(positions.data ?? []).map((p) => (
                <li key={p.id} className="flex items-center justify-between gap-2 py-2 text-sm">
                  <div>
                    <span className="font-medium">{p.name}</span>
                    {p.cor_code ? <span className="ml-2 text-xs text-slate-500">COR {p.cor_code}</span> : null}
                  </div>
                  <button type="button" aria-label={`Șterge ${p.name}`} onClick={() => void run(() => hrApi.positions.remove(p.id), "hr-positions")} className="text-slate-400 hover:text-red-600">
                    <Trash2 className="h-4 w-4" aria-hidden />
                  </button>
                </li>
              ))}
            </ul>
          ))}
        </section>
      </div>
    </div>
  );
}
