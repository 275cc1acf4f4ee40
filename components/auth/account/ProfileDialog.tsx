"use client";

import { useQueryClient } from "@tanstack/react-query";
import { PhoneField } from "@/components/ui/phone-field";
import { authApi } from "@/lib/api/auth";
import { useAuthStore } from "@/lib/auth/store";
import type { User } from "@/lib/auth/types";
import { useSaveAction } from "@/components/ui/use-save-action";
import { TextField, primaryButtonClass } from "../fields";
import { AccountDialog } from "./AccountDialog";
import { profileQueryKey } from "./account-queries";
import { EmailChange } from "./EmailChange";
import { joinFullName, splitFullName } from "./full-name";
import { PasswordChange } from "./PasswordChange";
import { PhoneVerification } from "./PhoneVerification";
import type { GatedRead } from "@/components/ui/read-gate";
import { useReadForm } from "@/lib/ui/use-read-form";

export function ProfileDialog({ open, onClose, user, reads }: { open: boolean; onClose: () => void; user: User | null; reads?: readonly GatedRead[] }) {
  const queryClient = useQueryClient();
  const [form, setForm] = useReadForm(user, () => ({ ...splitFullName(user?.full_name), phone: user?.phone ?? "", address: user?.address ?? "" }), open);
  const { nume, prenume, phone, address } = form;
  const setField = (key: keyof typeof form) => (value: string) => setForm((f) => ({ ...f, [key]: value }));
  const [setNume, setPrenume, setPhone, setAddress] = [setField("nume"), setField("prenume"), setField("phone"), setField("address")];
  const { saving, runSave } = useSaveAction();

  const refetchProfile = () => queryClient.invalidateQueries({ queryKey: profileQueryKey });

  const save = () =>
    runSave(async (done) => {
      const updated = await authApi.updateMe({
        full_name: joinFullName(nume, prenume),
        phone: phone || null,
        address: address.trim() || null,
      });
      done("Profilul a fost actualizat.");
      void refetchProfile();
      const store = useAuthStore.getState();
      if (store.accessToken && updated) store.updateUser(updated);
    }, "Salvare eșuată.");

  const phoneVerified = Boolean(user?.is_phone_verified) && phone === (user?.phone ?? "");

  return (
    <AccountDialog open={open} onClose={onClose} title="Date utilizator" reads={reads}>
      <div className="space-y-4">
        <div className="grid gap-3 sm:grid-cols-2">
          <TextField label="Nume" value={nume} onChange={(e) => setNume(e.target.value)} />
          <TextField label="Prenume" value={prenume} onChange={(e) => setPrenume(e.target.value)} />
        </div>
        <TextField label="Email" value={user?.email ?? ""} readOnly disabled />
        <EmailChange phoneVerified={Boolean(user?.is_phone_verified)} onChanged={() => void refetchProfile()} />
        <div>
          <span className="mb-1 block text-sm font-medium text-slate-700">Telefon</span>
          <PhoneField value={phone} onChange={setPhone} />
          <PhoneVerification verified={phoneVerified} phone={phone} onVerified={() => void refetchProfile()} />
        </div>
        <TextField label="Adresă" value={address} onChange={(e) => setAddress(e.target.value)} />
        <button type="button" onClick={() => void save()} disabled={saving} className={primaryButtonClass}>
          Salvează
        </button>
        <PasswordChange />
      </div>
    </AccountDialog>
  );
}
