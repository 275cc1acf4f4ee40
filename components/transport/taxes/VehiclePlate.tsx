"use client";

import { inputClass } from "@/components/purchases/page-parts";
import { LaterReadFailure, type GatedRead } from "@/components/ui/read-gate";
import type { ListResponse } from "@/lib/api/types";
import type { Vehicle } from "@/lib/api/vehicles";

/** The fleet the plate is chosen from: a buy waits for it, as a plate typed by hand would be a guess meanwhile. */
export type FleetRead = GatedRead & { data: ListResponse<Vehicle> | undefined; fetchStatus: "fetching" | "paused" | "idle" };

/** "— număr manual —" or a fleet vehicle; without a vehicle the plate is typed. */
export function VehiclePlate({
  label,
  vehicles,
  vehicleId,
  plate,
  onVehicle,
  onPlate,
}: {
  label: string;
  vehicles: FleetRead;
  vehicleId: string;
  plate: string;
  onVehicle: (id: string) => void;
  onPlate: (plate: string) => void;
}) {
  return (
    <div className="space-y-2">
      <span className="block text-xs font-medium text-slate-600">{label}</span>
      <select className={inputClass} aria-label={label} value={vehicleId} onChange={(e) => onVehicle(e.target.value)}>
        <option value="">— număr manual —</option>
        {(vehicles.data?.items ?? []).map((v) => (
          <option key={v.id} value={v.id}>
            {v.plate_number}
          </option>
        ))}
      </select>
      <LaterReadFailure read={vehicles} className="" />
      {vehicleId ? null : <input className={inputClass} aria-label="Nr. înmatriculare" placeholder="Nr. înmatriculare (ex: B 100 XYZ)" value={plate} onChange={(e) => onPlate(e.target.value)} />}
    </div>
  );
}
