"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Lock, Trash2 } from "lucide-react";
import { teamApi, teamQueryKeys, type TeamRole } from "@/lib/api/team";
import { useAuthStore } from "@/lib/auth/store";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { RoleEditorDialog } from "./RoleEditorDialog";
import { saveAndTell } from "@/components/ui/use-save-action";
import { SettingsPageHeader } from "@/components/settings/SettingsPageHeader";
import { ReadGate } from "@/components/ui/read-gate";

const button = "rounded-md border border-slate-300 bg-white px-2.5 py-1 text-sm text-slate-700 hover:bg-slate-50";

/** "/utilizatori/roluri": the company's roles and what each may do. */
export function RolesPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId);
  const selected = companyId !== null && companyId !== undefined;
  const queryClient = useQueryClient();
  const roles = useQuery({ queryKey: teamQueryKeys.rolesList(companyId), queryFn: () => teamApi.listRoles(), enabled: selected });
  const catalogue = useQuery({ queryKey: teamQueryKeys.permissions(companyId), queryFn: () => teamApi.listPermissions(), enabled: selected });
  // undefined = closed, null = a new role.
  const [editing, setEditing] = useState<TeamRole | null | undefined>(undefined);
  const reload = () =>
    Promise.all([
      queryClient.invalidateQueries({ queryKey: teamQueryKeys.rolesList(companyId) }),
      queryClient.invalidateQueries({ queryKey: teamQueryKeys.roles(companyId) }),
      queryClient.invalidateQueries({ queryKey: ["team-role-detail"] }),
    ]);

  const remove = async (role: TeamRole) => {
    if (!(await confirmDialog(`Ștergi rolul „${role.name}"?`))) return;
    await saveAndTell(async (done) => {
      await teamApi.deleteRole(role.id);
      done("Rol șters.");
      await reload();
    }, "Eroare.");
  };

  const all = roles.data ?? [];
  const own = all.filter((r) => !r.is_system);
  const system = all.filter((r) => r.is_system);
  const card = (role: TeamRole) => (
    <div key={role.id} className="flex items-start justify-between gap-3 rounded-xl border border-slate-200 bg-white p-3" data-role={role.slug}>
      <div className="min-w-0">
        <p className="flex items-center gap-1 text-sm font-medium text-slate-900">
          {role.name}
          {role.is_system ? <Lock className="h-3.5 w-3.5 text-slate-400" aria-label="Rol de sistem" /> : null}
        </p>
        {role.description ? <p className="text-sm text-slate-600">{role.description}</p> : null}
      </div>
      <div className="flex shrink-0 gap-2">
        <button type="button" className={button} onClick={() => setEditing(role)}>
          {role.is_system ? "Vezi accesul" : "Editează acces"}
        </button>
        {role.is_system ? null : (
          <button type="button" className={button} aria-label={`Șterge ${role.name}`} onClick={() => void remove(role)}>
            <Trash2 className="h-4 w-4" aria-hidden />
          </button>
        )}
      </div>
    </div>
  );

  return (
    <div className="space-y-4">
      <SettingsPageHeader
        title="Roluri & permisiuni"
        description="Creează funcții (IT, Contabil, Dispecer…) și alege exact la ce are acces fiecare."
        action={
          <button type="button" className="rounded-md bg-indigo-600 px-3 py-1.5 text-sm font-medium text-white hover:bg-indigo-700" onClick={() => setEditing(null)}>
            Rol nou
          </button>
        }
      />
      <ReadGate reads={[roles]}>
        {own.length > 0 ? (
          <section className="space-y-2">
            <h2 className="text-base font-semibold text-slate-900">Roluri proprii</h2>
            {own.map(card)}
          </section>
        ) : null}
        <section className="space-y-2">
          <h2 className="text-base font-semibold text-slate-900">Roluri de sistem (predefinite)</h2>
          {system.map(card)}
        </section>
      </ReadGate>
      <RoleEditorDialog
        open={editing !== undefined}
        role={editing ?? null}
        catalogue={catalogue}
        onClose={() => setEditing(undefined)}
        onSaved={() => void reload()}
      />
    </div>
  );
}
