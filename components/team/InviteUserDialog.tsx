"use client";

import { useEffect, useState } from "react";
import { PanelDialog } from "@/components/ui/panel-dialog";
import type { GatedRead } from "@/components/ui/read-gate";
import { teamApi, type TeamRole } from "@/lib/api/team";
import { canInvite, defaultInviteRole, invitationBody } from "@/lib/settings/team";
import { useSaveAction } from "@/components/ui/use-save-action";
import { useReadForm } from "@/lib/ui/use-read-form";

const input = "mt-1 w-full rounded-md border border-slate-300 px-3 py-1.5 text-sm focus:border-indigo-500 focus:outline-none";

/** The roles to choose from: until they answered, the failure or the loading line stands in for the form. */
type RolesRead = GatedRead & { data: TeamRole[] | undefined };

export function InviteUserDialog({ open, roles: rolesRead, onClose, onInvited }: { open: boolean; roles: RolesRead; onClose: () => void; onInvited: () => void }) {
  const answered = rolesRead.data;
  const [email, setEmail] = useState("");
  const [fullName, setFullName] = useState("");
  const [role, setRole] = useReadForm(answered, (read) => defaultInviteRole(read ?? []), open);
  const { saving: sending, runSave: runSending } = useSaveAction();

  useEffect(() => {
    if (open) {
      setEmail("");
      setFullName("");
    }
  }, [open]);
  const roles = answered ?? [];

  const send = async () => {
    await runSending(async (done) => {
      await teamApi.invite(invitationBody(email, fullName, role));
      done(`Invitație trimisă către ${email}. Email cu link de setare parolă.`);
      onClose();
      onInvited();
    }, "Eroare la invitare.");
  };

  const chosen = roles.find((r) => r.slug === role);
  return (
    <PanelDialog
      open={open}
      onClose={onClose}
      title="Invită utilizator"
      reads={[rolesRead]}
      footer={
        <div className="flex justify-end gap-2">
          <button type="button" className="rounded-md border border-slate-300 px-3 py-1.5 text-sm" onClick={onClose}>
            Anulează
          </button>
          <button
            type="button"
            className="rounded-md bg-indigo-600 px-3 py-1.5 text-sm font-medium text-white disabled:opacity-50"
            disabled={sending || !canInvite(email, role)}
            onClick={() => void send()}
          >
            Trimite invitație
          </button>
        </div>
      }
    >
      <div className="space-y-3">
        <p className="text-sm text-slate-600">Userul primește un email cu link de setare parolă (valabil 1h). După setare se poate loga și va avea acces conform rolului ales.</p>
        <label className="block text-sm">
          Email *
          <input className={input} type="email" autoFocus value={email} onChange={(e) => setEmail(e.target.value)} />
        </label>
        <label className="block text-sm">
          Nume complet
          <input className={input} value={fullName} onChange={(e) => setFullName(e.target.value)} />
        </label>
        <label className="block text-sm">
          Rol
          <select className={input} value={role} onChange={(e) => setRole(e.target.value)}>
            {roles.map((r) => (
              <option key={r.slug} value={r.slug}>{`${r.name} (${r.slug})`}</option>
            ))}
          </select>
        </label>
        {chosen?.description ? <p className="text-xs text-slate-500">{chosen.description}</p> : null}
      </div>
    </PanelDialog>
  );
}
