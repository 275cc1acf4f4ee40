"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { ReadFailure } from "@/components/ui/read-gate";
import { Check, Trash2, X } from "lucide-react";
import { toast } from "sonner";
import { ListTable } from "@/components/ui/list-table";
import { teamApi, teamQueryKeys, type TeamMember } from "@/lib/api/team";
import { useAuthStore } from "@/lib/auth/store";
import { roleFromPrompt, rolePromptText } from "@/lib/settings/team";
import { confirmDialog, promptDialog } from "@/lib/ui/dialog-queue";
import { InviteUserDialog } from "./InviteUserDialog";
import { saveAndTell } from "@/components/ui/use-save-action";
import { SettingsPageHeader } from "@/components/settings/SettingsPageHeader";

const button = "rounded-md border border-slate-300 bg-white px-2.5 py-1 text-sm text-slate-700 hover:bg-slate-50";

function formatDate(value: string | undefined): string {
  if (!value) return "—";
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? "—" : date.toLocaleDateString("ro-RO");
}

/** "/utilizatori": the company's members, their roles and invitations. */
export function TeamMembersPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId);
  const company = useAuthStore((s) => s.companies.find((c) => String(c.id) === String(s.selectedCompanyId)));
  const queryClient = useQueryClient();
  const selected = companyId !== null && companyId !== undefined;
  const members = useQuery({ queryKey: teamQueryKeys.members(companyId), queryFn: () => teamApi.listMembers(), enabled: selected });
  const roles = useQuery({ queryKey: teamQueryKeys.roles(companyId), queryFn: () => teamApi.listRoles(), enabled: selected });
  const [inviting, setInviting] = useState(false);

  if (!selected) return <p className="text-sm text-slate-600">Se încarcă firma…</p>;
  const reload = () => queryClient.invalidateQueries({ queryKey: teamQueryKeys.members(companyId) });

  const changeRole = async (member: TeamMember) => {
    const list = roles.data;
    if (!list || list.length === 0) {
      toast.error("Lista de roluri nu s-a încărcat.");
      return;
    }
    const current = member.role_slug ?? "";
    const slug = roleFromPrompt(await promptDialog(rolePromptText(member.email, list, current), current), current);
    if (!slug) return;
    await saveAndTell(async (done) => {
      await teamApi.changeRole(member.user_id, { role_slug: slug });
      done("Rol actualizat.");
      await reload();
    }, "Eroare la schimbare rol.");
  };

  const remove = async (member: TeamMember, ask: boolean) => {
    if (ask && !(await confirmDialog(`Elimini ${member.email} din firmă? (link inactivat — userul nu se șterge global)`))) return;
    await saveAndTell(async (done) => {
      await teamApi.removeMember(member.user_id);
      done("User eliminat din firmă.");
      await reload();
    }, "Eroare la eliminare.");
  };

  const list = members.data ?? [];
  return (
    <div className="space-y-4">
      <SettingsPageHeader
        title="Utilizatori"
        description={
          <>
            Echipa firmei <strong>{company?.name ?? ""}</strong> — angajați, contabili, vânzări etc.
          </>
        }
        action={
          <button type="button" className="rounded-md bg-indigo-600 px-3 py-1.5 text-sm font-medium text-white hover:bg-indigo-700" onClick={() => setInviting(true)}>
            Invită utilizator
          </button>
        }
      />
      {members.isLoading ? (
        <p className="text-sm text-slate-600">Se încarcă utilizatorii…</p>
      ) : members.isError ? (
        <ReadFailure lead="Eroare la încărcarea utilizatorilor: " error={members.error} fallback="Necunoscută" onRetry={() => members.refetch()} />
      ) : list.length === 0 ? (
        <p className="text-sm text-slate-600">Doar tu ești în această firmă deocamdată. Invită colegi cu butonul de mai sus.</p>
      ) : (
        <>
          <div className="hidden md:block" data-testid="members-table">
            <ListTable headers={["Email", "Nume", "Rol", "Status", "Activ", "Invitat", "Acțiuni"]}>
              {list.map((m) => (
                <tr key={m.user_id}>
                  <td className="px-3 py-2">{m.email}</td>
                  <td className="px-3 py-2">{m.full_name || "—"}</td>
                  <td className="px-3 py-2">
                    <button type="button" className={button} title="Schimbă rol" onClick={() => void changeRole(m)}>
                      {m.role_name || m.role_slug}
                    </button>
                  </td>
                  <td className="px-3 py-2">{m.is_email_verified ? "Verificat" : "Așteaptă"}</td>
                  <td className="px-3 py-2">
                    {m.is_active ? <Check className="h-4 w-4 text-emerald-600" aria-label="Activ" /> : <X className="h-4 w-4 text-slate-400" aria-label="Inactiv" />}
                  </td>
                  <td className="px-3 py-2">{formatDate(m.invited_at)}</td>
                  <td className="px-3 py-2">
                    <button type="button" className={button} aria-label={`Elimină ${m.email}`} onClick={() => void remove(m, true)}>
                      <Trash2 className="h-4 w-4" aria-hidden />
                    </button>
                  </td>
                </tr>
              ))}
            </ListTable>
          </div>
          <div className="space-y-2 md:hidden" data-testid="members-cards">
            {list.map((m) => (
              <div key={m.user_id} className="rounded-xl border border-slate-200 bg-white p-3">
                <p className="text-sm font-medium text-slate-900">{m.email}</p>
                <p className="text-sm text-slate-600">{m.full_name || "—"}</p>
                <p className="text-sm text-slate-600">{m.role_name || m.role_slug}</p>
                <div className="mt-2 flex gap-2">
                  <button type="button" className={button} onClick={() => void changeRole(m)}>
                    Schimbă rol
                  </button>
                  <button type="button" className={button} onClick={() => void remove(m, false)}>
                    Elimină
                  </button>
                </div>
              </div>
            ))}
          </div>
        </>
      )}
      <InviteUserDialog open={inviting} roles={roles} onClose={() => setInviting(false)} onInvited={() => void reload()} />
    </div>
  );
}
