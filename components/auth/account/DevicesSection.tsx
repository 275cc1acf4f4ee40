"use client";

import { useQueryClient } from "@tanstack/react-query";
import { toast } from "sonner";
import { authApi, type SessionDevice } from "@/lib/api/auth";
import { errorText } from "@/lib/api/error-text";
import { secondaryButtonClass } from "../fields";
import { devicesQueryKey, useDevices } from "./account-queries";
import { lastSeenText } from "./summaries";
import { gateReads } from "@/components/ui/read-gate";

/** The device list arrives as a plain list or as the list envelope. */
function devicesOf(answer: unknown): SessionDevice[] {
  if (Array.isArray(answer)) return answer as SessionDevice[];
  const items = (answer as { items?: unknown } | null)?.items;
  return Array.isArray(items) ? (items as SessionDevice[]) : [];
}

export function DevicesSection() {
  const queryClient = useQueryClient();
  const read = useDevices();
  const devices = devicesOf(read.data);

  const act = async (call: () => Promise<unknown>, success?: string) => {
    try {
      await call();
      if (success) toast.success(success);
    } catch (error) {
      toast.error(errorText(error, "Eroare."));
    } finally {
      void queryClient.invalidateQueries({ queryKey: devicesQueryKey });
    }
  };

  return (
    <section aria-labelledby="devices-heading" className="rounded-xl border border-slate-200 bg-white p-4">
      <h2 id="devices-heading" className="text-base font-semibold text-slate-900">
        Dispozitive conectate
      </h2>
      <p className="mt-1 text-sm text-slate-600">
        Dispozitivele pe care ești autentificat. Deconectează-le pe cele pe care nu le recunoști. Un dispozitiv deconectat poate fi
        reactivat dacă te răzgândești.
      </p>
      {gateReads([read], { loading: <p className="mt-3 text-sm text-slate-500">Se încarcă…</p> }) ??
        (devices.length === 0 ? (
        <p className="mt-3 text-sm text-slate-500">Niciun dispozitiv activ.</p>
      ) : (
        <ul className="mt-3 divide-y divide-slate-100">
          {devices.map((device) => (
            <li key={String(device.id)} data-testid="device-row" className="flex flex-wrap items-center justify-between gap-3 py-3">
              <div className="min-w-0">
                <p className="flex flex-wrap items-center gap-2 text-sm font-medium text-slate-900">
                  {device.label}
                  {device.is_current ? (
                    <span className="rounded-full bg-emerald-100 px-2 py-0.5 text-xs text-emerald-800">acest dispozitiv</span>
                  ) : null}
                  {device.revoked ? <span className="rounded-full bg-slate-200 px-2 py-0.5 text-xs text-slate-700">deconectat</span> : null}
                </p>
                <p className="text-xs text-slate-500">{(device.ip || "IP necunoscut") + " · activ " + lastSeenText(device.last_seen_at)}</p>
              </div>
              <div className="flex items-center gap-3">
                <label className="inline-flex items-center gap-1 text-xs text-slate-700">
                  <input
                    type="checkbox"
                    checked={device.remember}
                    disabled={device.revoked}
                    onChange={(e) => void act(() => authApi.updateSession(device.id, e.target.checked))}
                  />
                  Rămâi logat
                </label>
                {device.revoked ? (
                  <button type="button" className={secondaryButtonClass} onClick={() => void act(() => authApi.restoreSession(device.id), "Dispozitiv reactivat.")}>
                    Reactivează
                  </button>
                ) : (
                  <button type="button" className={secondaryButtonClass} onClick={() => void act(() => authApi.revokeSession(device.id), "Dispozitiv deconectat.")}>
                    {device.is_current ? "Ieși" : "Deconectează"}
                  </button>
                )}
              </div>
            </li>
          ))}
        </ul>
      ))}
    </section>
  );
}
