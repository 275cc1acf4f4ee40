import type { ComplianceDocCreate, VehicleCreate, VehicleExpenseCreate, VehicleWrite } from "@/lib/api/vehicles";

export const vehicleTypeLabels: Record<string, string> = {
  truck: "Camion",
  tractor: "Cap tractor",
  trailer: "Remorcă",
  van: "Autoutilitară",
  other: "Altul",
};

export const fuelTypeLabels: Record<string, string> = {
  diesel: "Motorină",
  petrol: "Benzină",
  lng: "GNL",
  electric: "Electric",
  hybrid: "Hibrid",
  other: "Altul",
};

export const expenseCategoryLabels: Record<string, string> = {
  insurance: "Asigurare (RCA/CASCO)",
  itp: "ITP",
  rovinieta: "Rovinietă/taxe drum",
  tax: "Impozit/taxe",
  leasing: "Rată leasing",
  repair: "Reparație",
  tires: "Anvelope",
  fuel: "Combustibil (card)",
  fine: "Amendă",
  parking: "Parcare",
  wash: "Spălătorie",
  other: "Altele",
};

export const vehicleDocTypeLabels: Record<string, string> = {
  itp: "ITP",
  rca: "RCA",
  casco: "CASCO",
  rovinieta: "Rovinietă",
  tahograf_calib: "Calibrare tahograf",
  cmr_insurance: "Asigurare CMR",
  adr_vehicle: "ADR vehicul",
  copie_conforma: "Copie conformă",
};

export function vehicleCountText(n: number): string {
  return n === 1 ? "1 vehicul" : `${n} vehicule`;
}

export interface VehicleFormValues extends VehicleWrite {
  gps_tracking_active: boolean;
}

export const emptyVehicle: VehicleFormValues = {
  plate_number: "",
  vin: "",
  vehicle_type: "truck",
  make: "",
  model: "",
  fuel_type: "diesel",
  euro_class: "",
  has_adr: false,
  notes: "",
  gps_tracking_active: false,
};

/** A new vehicle carries its tracking choice; an edit never touches it. */
export function vehicleBody(values: VehicleFormValues, isNew: true): VehicleCreate;
export function vehicleBody(values: VehicleFormValues, isNew: false): VehicleWrite;
export function vehicleBody(values: VehicleFormValues, isNew: boolean): VehicleCreate | VehicleWrite {
  const base: VehicleWrite = {
    plate_number: values.plate_number,
    vin: values.vin,
    vehicle_type: values.vehicle_type,
    make: values.make,
    model: values.model,
    fuel_type: values.fuel_type,
    euro_class: values.euro_class,
    has_adr: values.has_adr,
    notes: values.notes,
  };
  return isNew ? { ...base, gps_tracking_active: values.gps_tracking_active } : base;
}

/** Make, model and EURO class under the plate; "—" when none is known. */
export function vehicleSubtitle(v: { make: string; model: string; euro_class: string }): string {
  return [v.make, v.model, v.euro_class].filter((part) => part && part.trim()).join(" · ") || "—";
}

export function makeModelText(v: { make: string; model: string }): string {
  return [v.make, v.model].filter(Boolean).join(" ");
}

/** Kilometres with the ro-RO thousands separator: 123456 → "123.456 km". */
export function odometerText(km: number): string {
  return `${new Intl.NumberFormat("ro-RO", { useGrouping: "always", maximumFractionDigits: 0 } as Intl.NumberFormatOptions).format(km)} km`;
}

/** A number typed in a field: empty or unreadable is 0. */
export function typedNumber(value: string): number {
  const n = Number(value.trim().replace(",", "."));
  return value.trim() !== "" && Number.isFinite(n) ? n : 0;
}

export function complianceDocBody(vehicleId: number, row: { compliance_type: string; valid_until: string; document_ref: string; cost: string }): ComplianceDocCreate {
  const body: ComplianceDocCreate = { compliance_type: row.compliance_type, vehicle_id: vehicleId, valid_until: row.valid_until, cost: typedNumber(row.cost) };
  if (row.document_ref.trim()) body.document_ref = row.document_ref;
  return body;
}

export function expenseBody(
  vehicleId: number,
  row: { category: string; amount: string; description: string; supplier_name: string; expense_date: string },
): VehicleExpenseCreate {
  const body: VehicleExpenseCreate = { vehicle_id: vehicleId, category: row.category, amount: typedNumber(row.amount), description: row.description };
  if (row.supplier_name.trim()) body.supplier_name = row.supplier_name;
  if (row.expense_date) body.expense_date = row.expense_date;
  return body;
}
