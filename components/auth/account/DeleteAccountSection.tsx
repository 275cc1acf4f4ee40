"use client";

import { useState } from "react";
import { useRouter } from "next/navigation";
import { toast } from "sonner";
import { ModalShell } from "@/components/ui/modal-shell";
import { authApi } from "@/lib/api/auth";
import { setNativeRefreshToken } from "@/lib/api/native-refresh-token";
import { unregisterPushToken } from "@/lib/auth/push-token";
import { clearSessionSnapshot } from "@/lib/auth/snapshot";
import { useAuthStore } from "@/lib/auth/store";
import { errorText } from "@/lib/api/error-text";
import { PasswordField, secondaryButtonClass } from "../fields";

/** A deleted account leaves nothing of its session on the device, exactly as a sign-out. */
export async function endSessionAfterDeletion(accessToken: string | null): Promise<void> {
  await unregisterPushToken(accessToken);
  setNativeRefreshToken(null);
  clearSessionSnapshot();
  useAuthStore.getState().clearAuth();
}

export function DeleteAccountSection() {
  const router = useRouter();
  const [open, setOpen] = useState(false);
  const [password, setPassword] = useState("");
  const [busy, setBusy] = useState(false);

  const close = () => {
    setOpen(false);
    setPassword("");
  };

  const remove = async () => {
    setBusy(true);
    const accessToken = useAuthStore.getState().accessToken;
    try {
      await authApi.deleteAccount(password);
    } catch (error) {
      toast.error(errorText(error, "Ștergere eșuată."));
      setBusy(false);
      return;
    }
    setPassword("");
    toast.success("Contul a fost șters.");
    await endSessionAfterDeletion(accessToken);
    router.replace("/login");
  };

  return (
    <section aria-labelledby="danger-heading" className="rounded-xl border border-red-200 bg-white p-4">
      <h2 id="danger-heading" className="text-base font-semibold text-red-700">
        Zonă periculoasă
      </h2>
      <div className="mt-2 flex flex-wrap items-center justify-between gap-3">
        <p className="text-sm text-slate-600">Îți șterge definitiv contul și datele personale. Acțiune ireversibilă.</p>
        <button type="button" onClick={() => setOpen(true)} className="rounded-lg bg-red-600 px-4 py-2 text-sm font-medium text-white hover:bg-red-700">
          Șterge contul
        </button>
      </div>
      <ModalShell open={open} onDismiss={close} title="Ștergi definitiv contul?">
        <div className="mt-3 space-y-4">
          <p className="text-sm text-slate-600">
            Această acțiune este <strong>ireversibilă</strong>. Contul și datele tale personale vor fi șterse. Confirmă cu parola.
          </p>
          <PasswordField label="Parola ta" autoComplete="current-password" value={password} onChange={(e) => setPassword(e.target.value)} />
          <div className="flex justify-end gap-2">
            <button type="button" onClick={close} className={secondaryButtonClass}>
              Anulează
            </button>
            <button
              type="button"
              onClick={() => void remove()}
              disabled={busy || password === ""}
              className="rounded-lg bg-red-600 px-4 py-2 text-sm font-medium text-white hover:bg-red-700 disabled:opacity-60"
            >
              Șterge definitiv
            </button>
          </div>
        </div>
      </ModalShell>
    </section>
  );
}
