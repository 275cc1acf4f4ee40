"use client";

import { useEffect, useState, type ReactNode } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { LoaderCircle, Truck } from "lucide-react";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { useSaveAction } from "@/components/ui/use-save-action";
import { DialogActions } from "@/components/purchases/page-parts";
import { dispatchApi, tripsApi, type Trip } from "@/lib/api/trips";
import { useAuthStore } from "@/lib/auth/store";
import { remainingText, remainingTone, toneText } from "@/lib/transport/driving-time";
import { invalidateKeys } from "./parts";

const kg = new Intl.NumberFormat("ro-RO");

function rowClass(selected: boolean, eligible: boolean): string {
  if (selected) return "border-indigo-500 bg-indigo-50";
  return eligible ? "border-slate-200 bg-white hover:bg-slate-50" : "border-slate-200 bg-white opacity-50";
}

function PickList({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section>
      <h3 className="mb-1 text-sm font-semibold">{title}</h3>
      <div className="max-h-72 space-y-1 overflow-y-auto" role="listbox" aria-label={title}>
        {children}
      </div>
    </section>
  );
}

type Pickable = { has_adr: boolean; recommended: boolean; eligible: boolean; expired_docs: number; reason: string };

/** One vehicle or driver: its tags, its own facts, then the expired documents and why it is not eligible. */
function PickRow({ selected, entry, name, onPick, children }: { selected: boolean; entry: Pickable; name: string; onPick: () => void; children: ReactNode }) {
  return (
    <button
      type="button"
      role="option"
      aria-selected={selected}
      className={`block w-full rounded-md border px-3 py-2 text-left text-sm ${rowClass(selected, entry.eligible)}`}
      onClick={onPick}
    >
      <div className="font-medium">
        {name}
        {entry.has_adr ? <span className="ml-1 rounded bg-amber-100 px-1 text-xs text-amber-800">ADR</span> : null}
        {entry.recommended ? <span className="ml-1 rounded bg-emerald-100 px-1 text-xs text-emerald-800"> Recomandat</span> : null}
      </div>
      <div className="text-xs text-slate-500">
        {children}
        {entry.expired_docs > 0 ? <span className="text-red-600"> {entry.expired_docs} doc. expirate</span> : null}
        {!entry.eligible && entry.reason ? ` · ${entry.reason}` : null}
      </div>
    </button>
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
    runSave(async (done) => {
      if (vehicleId === null || driverId === null) return;
      await tripsApi.dispatch(trip.id, vehicleId, driverId, "");
      done("Cursă alocată.");
      await invalidateKeys(queryClient, ["transport-trips", "dispatch-board"]);
      onClose();
    }, "Alocare eșuată.");

  return (
    <PanelDialog
      open
      onClose={onClose}
      size="lg"
      title={`Alocă cursa ${trip.code}`}
      reads={[reco]}
      footer={
        <DialogActions onCancel={onClose} onConfirm={() => void allocate()} disabled={vehicleId === null || driverId === null || saving}>
          <Truck className="h-4 w-4" aria-hidden /> Alocă
        </DialogActions>
      }
    >
      {trip.is_dangerous ? <p className="mb-2 text-sm font-medium text-red-600">⚠ Marfă ADR — doar vehicule/șoferi cu certificat ADR.</p> : null}
      <p className="mb-3 text-sm text-slate-600"> Recomandările sistemului sunt marcate; cea mai bună opțiune e pre-selectată.</p>
      {reco.isLoading ? <LoaderCircle className="mx-auto h-5 w-5 animate-spin text-slate-400" aria-label="Se încarcă" /> : null}
      <div className="grid gap-4 md:grid-cols-2">
        <PickList title="Vehicul">
          {reco.data?.vehicles.map((v) => (
            <PickRow key={v.id} selected={vehicleId === v.id} entry={v} name={v.plate} onPick={() => setVehicleId(v.id)}>
              {v.capacity_kg !== null ? `${kg.format(v.capacity_kg)} kg` : null}
              {v.busy ? " · ocupat" : null}
            </PickRow>
          ))}
        </PickList>
        <PickList title="Șofer">
          {reco.data?.drivers.map((d) => (
            <PickRow key={d.id} selected={driverId === d.id} entry={d} name={d.name} onPick={() => setDriverId(d.id)}>
              <span className={toneText[remainingTone(d.driving_remaining_min)]}>{remainingText(d.driving_remaining_min)}</span>
              {d.busy ? ` · ocupat ${d.current_trip}` : null}
            </PickRow>
          ))}
        </PickList>
      </div>
    </PanelDialog>
  );
}
