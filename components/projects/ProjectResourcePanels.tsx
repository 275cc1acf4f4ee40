"use client";

import { useState } from "react";
import Link from "next/link";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { gateReads } from "@/components/ui/read-gate";
import { Handshake, Plus, Unlink, Wrench, X } from "lucide-react";
import { inputClass, primaryButton } from "@/components/documents/form-classes";
import { smallButton } from "@/components/hr/hr-ui";
import { collaboratorsApi, equipmentApi, equipmentStatusLabels, projectResourcesApi } from "@/lib/api/equipment";
import { labelOf } from "@/lib/format/own-key";
import { useSaveAction, saveAndTell } from "@/components/ui/use-save-action";

/** The equipment assigned to one project. */
export function ProjectEquipmentPanel({ projectId }: { projectId: number | string }) {
  const queryClient = useQueryClient();
  const items = useQuery({ queryKey: ["project-equipment", projectId], queryFn: () => projectResourcesApi.equipment(projectId) });
  const release = async (id: number) => {
    await saveAndTell(async (done) => {
      await equipmentApi.release(id);
      done("Eliberat.");
      await queryClient.invalidateQueries({ queryKey: ["project-equipment", projectId] });
      await queryClient.invalidateQueries({ queryKey: ["equipment"] });
    }, "Eroare.");
  };
  const rows = items.data ?? [];
  return (
    <section aria-label="Echipament" className="space-y-2 rounded-xl border border-slate-200 bg-white p-4">
      <div className="flex items-center justify-between">
        <h2 className="inline-flex items-center gap-2 font-semibold text-slate-900">
          <Wrench className="h-4 w-4" aria-hidden /> {items.data ? `Echipament (${rows.length})` : "Echipament"}
        </h2>
        <Link href="/echipament" className="text-xs text-indigo-600 hover:underline">
          Gestionează
        </Link>
      </div>
      {gateReads([items]) ??
        (rows.length === 0 ? (
        <p className="text-sm text-slate-500">
          Niciun echipament asignat. Asignează din{" "}
          <Link href="/echipament" className="text-indigo-600 hover:underline">
            Echipament
          </Link>
          .
        </p>
      ) : (
        <ul className="divide-y divide-slate-100 text-sm">
          {rows.map((e) => (
            <li key={e.id} className="flex items-center justify-between gap-2 py-1.5">
              <span>
                <span className="font-medium">{e.name}</span>
                {e.assigned_task_title ? ` · ${e.assigned_task_title}` : ""}
                {e.assigned_collaborator_name ? ` · ${e.assigned_collaborator_name}` : ""}
                <span className="ml-2 text-xs text-slate-500">{labelOf(equipmentStatusLabels, e.status)}</span>
              </span>
              <button type="button" title="Eliberează" aria-label={`Eliberează ${e.name}`} className="text-slate-400 hover:text-slate-700" onClick={() => void release(e.id)}>
                <Unlink className="h-4 w-4" aria-hidden />
              </button>
            </li>
          ))}
        </ul>
      ))}
    </section>
  );
}

/** The outside collaborators on one project. */
export function ProjectCollaboratorsPanel({ projectId }: { projectId: number | string }) {
  const queryClient = useQueryClient();
  const [open, setOpen] = useState(false);
  const [chosen, setChosen] = useState("");
  const [role, setRole] = useState("");
  const { saving: busy, runSave } = useSaveAction();
  const entries = useQuery({ queryKey: ["project-collaborators", projectId], queryFn: () => projectResourcesApi.collaborators(projectId) });
  const all = useQuery({ queryKey: ["collaborators-all"], queryFn: () => collaboratorsApi.list({ active: true }), enabled: open });
  const reload = () => queryClient.invalidateQueries({ queryKey: ["project-collaborators", projectId] });

  const add = async () => {
    await runSave(async (done) => {
      await projectResourcesApi.addCollaborator(projectId, Number(chosen), role.trim());
      done("Colaborator adăugat.");
      setOpen(false);
      setChosen("");
      setRole("");
      await reload();
    }, "Eroare.");
  };
  const remove = async (collaboratorId: number) => {
    await saveAndTell(async () => {
      await projectResourcesApi.removeCollaborator(projectId, collaboratorId);
      await reload();
    }, "Eroare.");
  };

  const rows = entries.data ?? [];
  return (
    <section aria-label="Colaboratori" className="space-y-2 rounded-xl border border-slate-200 bg-white p-4">
      <div className="flex items-center justify-between">
        <h2 className="inline-flex items-center gap-2 font-semibold text-slate-900">
          <Handshake className="h-4 w-4" aria-hidden /> {entries.data ? `Colaboratori (${rows.length})` : "Colaboratori"}
        </h2>
        <button type="button" className={smallButton} onClick={() => setOpen(!open)}>
          <Plus className="h-3.5 w-3.5" aria-hidden /> Adaugă
        </button>
      </div>
      {open ? (
        <div role="group" aria-label="Colaborator nou">
          {gateReads([all]) ?? (
            <div className="flex flex-wrap gap-2">
              <select aria-label="Colaborator" value={chosen} onChange={(e) => setChosen(e.target.value)} className={`${inputClass} w-56`}>
                <option value="">Alege colaborator…</option>
                {/* One already on the project is not offered: the service refuses a second entry. */}
                {(all.data ?? [])
                  .filter((c) => !rows.some((r) => String(r.collaborator_id) === String(c.id)))
                  .map((c) => (
                    <option key={c.id} value={c.id}>
                      {c.name}
                      {c.firm_name ? ` · ${c.firm_name}` : ""}
                    </option>
                  ))}
              </select>
              <input aria-label="Rol (opțional)" placeholder="Rol (opțional)" value={role} onChange={(e) => setRole(e.target.value)} className={`${inputClass} w-40`} />
              <button type="button" className={primaryButton} disabled={!chosen || busy} onClick={() => void add()}>
                Adaugă
              </button>
            </div>
          )}
        </div>
      ) : null}
      {gateReads([entries]) ??
        (rows.length === 0 && !open ? (
        <p className="text-sm text-slate-500">Niciun colaborator extern pe proiect.</p>
      ) : (
        <ul className="divide-y divide-slate-100 text-sm">
          {rows.map((c) => (
            <li key={c.id} className="flex items-center gap-2 py-1.5">
              <span className="flex h-7 w-7 items-center justify-center rounded-full bg-slate-100 text-xs font-semibold text-slate-700">{c.name.slice(0, 2).toUpperCase()}</span>
              <span className="flex-1">
                <span className="font-medium">{c.name}</span>
                {c.firm_name ? ` · ${c.firm_name}` : ""}
                {c.role ? <span className="ml-2 text-xs text-slate-500">{c.role}</span> : null}
              </span>
              <button type="button" aria-label={`Scoate ${c.name}`} className="text-slate-400 hover:text-red-600" onClick={() => void remove(c.collaborator_id)}>
                <X className="h-4 w-4" aria-hidden />
              </button>
            </li>
          ))}
        </ul>
      ))}
    </section>
  );
}
