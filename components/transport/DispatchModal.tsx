"use client";

import { useEffect, useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { LoaderCircle, Truck } from "lucide-react";
import { toast } from "sonner";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { useSaveAction } from "@/components/ui/use-save-action";
import { buttonClass } from "@/components/purchases/page-parts";
import { dispatchApi, tripsApi, type Trip } from "@/lib/api/trips";
import { useAuthStore } from "@/lib/auth/store";
import { remainingText, remainingTone, toneText } from "@/lib/transport/driving-time";
import { invalidateKeys } from "./parts";

const kg = new Intl.NumberFormat("ro-RO");

function rowClass(selected: boolean, eligible: boolean): string {
  if (selected) return "border-indigo-500 bg-indigo-50";
  return eligible ? "border-slate-200 bg-white hover:bg-slate-50" : "border-slate-200 bg-white opacity-50";
}

function Tags({ adr, recommended }: { adr: boolean; recommended: boolean }) {
  return (
    <>
      {adr ? <span className="ml-1 rounded bg-amber-100 px-1 text-xs text-amber-800">ADR</span> : null}
      {recommended ? <span className="ml-1 rounded bg-emerald-100 px-1 text-xs text-emerald-800"> Recomandat</span> : null}
    </>
  );
}

/** The allocation dialog of the trip list, with the service's recommendations. */
export function DispatchModal({ trip, onClose }: { trip: Pick<Trip, "id" | "code" | "is_dangerous">; onClose: () => void }) {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const [vehicleId, setVehicleId] = useState<number | null>(null);
  const [driverId, setDriverId] = useState<number | null>(null);
  const { saving, runSave } = useSaveAction();
  const reco = useQuery({
    queryKey: ["trip-reco", companyId, trip.id],
    queryFn: () => dispatchApi.recommendations(trip.id),
    enabled: companyId !== null,
  });

  // The best options are preselected, but never over a choice the user has made.
  useEffect(() => {
    if (!reco.data) return;
    const vehicle = reco.data.vehicles.find((v) => v.recommended);
    const driver = reco.data.drivers.find((d) => d.recommended);
    if (vehicle) setVehicleId((current) => current ?? vehicle.id);
    if (driver) setDriverId((current) => current ?? driver.id);
  }, [reco.data]);

  const allocate = () =>
    runSave(async () => {
      if (vehicleId === null || driverId === null) return;
      await tripsApi.dispatch(trip.id, vehicleId, driverId, "");
      toast.success("Cursă alocată.");
      await invalidateKeys(queryClient, ["transport-trips", "dispatch-board"]);
      onClose();
    }, "Alocare eșuată.");

  return (
    <PanelDialog
      open
      onClose={onClose}
      size="lg"
      title={`Alocă cursa ${trip.code}`}
      footer={
        <>
          <button type="button" className={buttonClass.secondary} onClick={onClose}>
            Anulează
          </button>
          <button type="button" className={buttonClass.primary} disabled={vehicleId === null || driverId === null || saving} onClick={() => void allocate()}>
            <Truck className="h-4 w-4" aria-hidden /> Alocă
          </button>
        </>
      }
    >
      {trip.is_dangerous ? <p className="mb-2 text-sm font-medium text-red-600">⚠ Marfă ADR — doar vehicule/șoferi cu certificat ADR.</p> : null}
      <p className="mb-3 text-sm text-slate-600"> Recomandările sistemului sunt marcate; cea mai bună opțiune e pre-selectată.</p>
      {reco.isLoading ? <LoaderCircle className="mx-auto h-5 w-5 animate-spin text-slate-400" aria-label="Se încarcă" /> : null}
      <div className="grid gap-4 md:grid-cols-2">
        <section>
          <h3 className="mb-1 text-sm font-semibold">Vehicul</h3>
          <div className="max-h-72 space-y-1 overflow-y-auto" role="listbox" aria-label="Vehicul">
            {reco.data?.vehicles.map((v) => (
              <button
                key={v.id}
                type="button"
                role="option"
                aria-selected={vehicleId === v.id}
                className={`block w-full rounded-md border px-3 py-2 text-left text-sm ${rowClass(vehicleId === v.id, v.eligible)}`}
                onClick={() => setVehicleId(v.id)}
              >
                <div className="font-medium">
                  {v.plate}
                  <Tags adr={v.has_adr} recommended={v.recommended} />
                </div>
                <div className="text-xs text-slate-500">
                  {v.capacity_kg !== null ? `${kg.format(v.capacity_kg)} kg` : null}
                  {v.busy ? " · ocupat" : null}
                  {v.expired_docs > 0 ? <span className="text-red-600"> {v.expired_docs} doc. expirate</span> : null}
                  {!v.eligible && v.reason ? ` · ${v.reason}` : null}
                </div>
              </button>
            ))}
          </div>
        </section>
        <section>
          <h3 className="mb-1 text-sm font-semibold">Șofer</h3>
          <div className="max-h-72 space-y-1 overflow-y-auto" role="listbox" aria-label="Șofer">
            {reco.data?.drivers.map((d) => (
              <button
                key={d.id}
                type="button"
                role="option"
                aria-selected={driverId === d.id}
                className={`block w-full rounded-md border px-3 py-2 text-left text-sm ${rowClass(driverId === d.id, d.eligible)}`}
                onClick={() => setDriverId(d.id)}
              >
                <div className="font-medium">
                  {d.name}
                  <Tags adr={d.has_adr} recommended={d.recommended} />
                </div>
                <div className="text-xs text-slate-500">
                  <span className={toneText[remainingTone(d.driving_remaining_min)]}>{remainingText(d.driving_remaining_min)}</span>
                  {d.busy ? ` · ocupat ${d.current_trip}` : null}
                  {d.expired_docs > 0 ? <span className="text-red-600"> {d.expired_docs} doc. expirate</span> : null}
                  {!d.eligible && d.reason ? ` · ${d.reason}` : null}
                </div>
              </button>
            ))}
          </div>
        </section>
      </div>
    </PanelDialog>
  );
}
