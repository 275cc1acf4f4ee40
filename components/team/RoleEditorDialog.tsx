"use client";

import { useMemo } from "react";
import { useQuery, type UseQueryResult } from "@tanstack/react-query";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { teamApi, teamQueryKeys, type TeamPermission, type TeamRole } from "@/lib/api/team";
import { canSaveRole, groupFullySelected, groupPermissions, toggleGroup } from "@/lib/settings/team";
import { useSaveAction } from "@/components/ui/use-save-action";
import { useReadForm } from "@/lib/ui/use-read-form";

const input = "mt-1 w-full rounded-md border border-slate-300 px-3 py-1.5 text-sm focus:border-indigo-500 focus:outline-none read-only:bg-slate-50";

/** Creates a role, edits an own one, or shows a system role read-only. `role` null = new. */
export function RoleEditorDialog({
  open,
  role,
  catalogue,
  onClose,
  onSaved,
}: {
  open: boolean;
  role: TeamRole | null;
  catalogue: UseQueryResult<TeamPermission[]>;
  onClose: () => void;
  onSaved: () => void;
}) {
  const readOnly = role?.is_system === true;
  const { saving, runSave: runSaving } = useSaveAction();
  const detail = useQuery({
    queryKey: teamQueryKeys.roleDetail(role?.id),
    queryFn: () => teamApi.getRole(role!.id),
    enabled: open && role !== null,
  });
  const groups = useMemo(() => groupPermissions(catalogue.data ?? []), [catalogue.data]);

  // Each opening starts from the role, its permissions once their read answers.
  const permissions = role && detail.data ? detail.data.permissions ?? [] : [];
  const [form, setForm] = useReadForm({ role, permissions }, (read) => ({ name: read.role?.name ?? "", description: read.role?.description ?? "", selected: [...read.permissions] }), open ? (role?.id ?? "new") : null);
  const { name, description, selected } = form;
  const setName = (value: string) => setForm((f) => ({ ...f, name: value }));
  const setDescription = (value: string) => setForm((f) => ({ ...f, description: value }));
  const setSelected = (next: string[] | ((now: string[]) => string[])) => setForm((f) => ({ ...f, selected: typeof next === "function" ? next(f.selected) : next }));

  const save = async () => {
    await runSaving(async (done) => {
      const body = { name: name.trim(), description: description.trim(), permissions: selected };
      if (role) await teamApi.updateRole(role.id, body);
      else await teamApi.createRole(body);
      done(role ? "Rol actualizat." : "Rol creat.");
      onClose();
      onSaved();
    }, "Eroare.");
  };

  const title = role === null ? "Rol nou" : readOnly ? `Acces — ${role.name}` : `Editează rol — ${role.name}`;
  return (
    <PanelDialog
      open={open}
      onClose={onClose}
      size="lg"
      title={title}
      description={readOnly ? "Rol de sistem (doar vizualizare)." : "Alege funcția și bifează la ce module/acțiuni are acces."}
      // The choices are the catalogue's; an existing role saves its whole permission list, so it
      // opens only on the stored one.
      reads={role ? [catalogue, detail] : [catalogue]}
      footer={
        <div className="flex items-center justify-between gap-2">
          <span className="text-sm text-slate-600">{`${selected.length} permisiuni selectate`}</span>
          <div className="flex gap-2">
            <button type="button" className="rounded-md border border-slate-300 px-3 py-1.5 text-sm" onClick={onClose}>
              {readOnly ? "Închide" : "Anulează"}
            </button>
            {readOnly ? null : (
              <button
                type="button"
                className="rounded-md bg-indigo-600 px-3 py-1.5 text-sm font-medium text-white disabled:opacity-50"
                disabled={saving || !canSaveRole(name)}
                onClick={() => void save()}
              >
                {role ? "Salvează" : "Creează rol"}
              </button>
            )}
          </div>
        </div>
      }
    >
      <div className="space-y-3">
        <div className="grid grid-cols-1 gap-3 sm:grid-cols-2">
          <label className="text-sm">
            Nume funcție *
            <input className={input} readOnly={readOnly} placeholder="ex: IT, Contabil, Dispecer" value={name} onChange={(e) => setName(e.target.value)} />
          </label>
          <label className="text-sm">
            Descriere
            <input className={input} readOnly={readOnly} value={description} onChange={(e) => setDescription(e.target.value)} />
          </label>
        </div>
        {groups.map((group) => {
          const full = groupFullySelected(selected, group);
          return (
            <fieldset key={group.module} className="rounded-lg border border-slate-200 p-3" aria-label={group.label}>
              <div className="flex items-center justify-between">
                <legend className="text-sm font-semibold text-slate-900">{group.label}</legend>
                {readOnly ? null : (
                  <button type="button" className="text-xs font-medium text-indigo-700 hover:underline" onClick={() => setSelected((s) => toggleGroup(s, group))}>
                    {full ? "Deselectează tot" : "Selectează tot"}
                  </button>
                )}
              </div>
              <div className="mt-2 grid grid-cols-1 gap-1 sm:grid-cols-2">
                {group.permissions.map((p) => (
                  <label key={p.code} className="flex items-start gap-2 text-sm">
                    <input
                      type="checkbox"
                      disabled={readOnly}
                      checked={selected.includes(p.code)}
                      onChange={(e) => setSelected((s) => (e.target.checked ? [...s, p.code] : s.filter((c) => c !== p.code)))}
                    />
                    <span>
                      {p.description || p.code} <code className="text-xs text-slate-500">{p.code}</code>
                    </span>
                  </label>
                ))}
              </div>
            </fieldset>
          );
        })}
      </div>
    </PanelDialog>
  );
}
