"use client";

import { inputClass } from "@/components/purchases/page-parts";
import type { Vehicle } from "@/lib/api/vehicles";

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
  vehicles: Vehicle[];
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
        {vehicles.map((v) => (
          <option key={v.id} value={v.id}>
            {v.plate_number}
          </option>
        ))}
      </select>
      {vehicleId ? null : <input className={inputClass} aria-label="Nr. înmatriculare" placeholder="Nr. înmatriculare (ex: B 100 XYZ)" value={plate} onChange={(e) => onPlate(e.target.value)} />}
    </div>
  );
}
