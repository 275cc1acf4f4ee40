"use client";

import { useEffect, useState } from "react";
import { useRouter } from "next/navigation";
import { X } from "lucide-react";
import { isDesktopShell } from "@/lib/desktop/bridge";
import { checkForUpdate, showNativeNotification, type AvailableUpdate } from "@/lib/desktop/services";
import { UPDATE_CHECK_DELAY_MS, decideUpdatePrompt, dismissUpdate } from "@/lib/ui/update-prompt";

/** Inside the desktop program, a few seconds after start, offers a newer version once. */
export function UpdateToast() {
  const router = useRouter();
  const [update, setUpdate] = useState<AvailableUpdate | null>(null);

  useEffect(() => {
    if (!isDesktopShell()) return;
    let cancelled = false;
    const timer = window.setTimeout(() => {
      checkForUpdate()
        .then((found) => {
          if (cancelled || !found) return;
          const decision = decideUpdatePrompt(found.version);
          if (decision.notify) {
            void showNativeNotification(
              "Actualizare LOM disponibilă",
              "Versiunea " + found.version + " este gata de instalat. Deschide aplicația pentru a actualiza.",
            );
          }
          if (decision.showCard) setUpdate(found);
        })
        .catch(() => undefined);
    }, UPDATE_CHECK_DELAY_MS);
    return () => {
      cancelled = true;
      window.clearTimeout(timer);
    };
  }, []);

  if (!update) return null;
  const later = () => {
    dismissUpdate(update.version);
    setUpdate(null);
  };
  return (
    <div role="status" className="fixed bottom-4 right-4 z-[80] w-80 rounded-xl border border-slate-200 bg-white p-4 shadow-lg">
      <button type="button" aria-label="Închide" title="Închide" onClick={later} className="absolute right-2 top-2 rounded p-1 text-slate-400 hover:text-slate-700">
        <X className="h-4 w-4" />
      </button>
      <p className="pr-6 text-sm font-semibold text-slate-900">Versiune nouă disponibilă: {update.version}</p>
      <p className="mt-1 text-xs text-slate-600">
        Ai versiunea {update.currentVersion}. Actualizează-te direct din aplicație — durează câteva secunde.
      </p>
      <div className="mt-3 flex gap-2">
        <button
          type="button"
          onClick={() => {
            setUpdate(null);
            router.push("/setari/aplicatie");
          }}
          className="rounded-lg bg-slate-900 px-3 py-1.5 text-xs font-medium text-white hover:bg-slate-700"
        >
          Actualizează acum
        </button>
        <button type="button" onClick={later} className="rounded-lg border border-slate-300 px-3 py-1.5 text-xs text-slate-700 hover:bg-slate-50">
          Mai târziu
        </button>
      </div>
    </div>
  );
}
