import { declareRecordReads } from "@/lib/offline/record-reads";
import { getApiBase } from "./api-base";
import { apiClient } from "./client";
import type { ListResponse } from "./types";
import { apiPath, buildQueryString } from "./url";

export { agriModuleApi } from "./modules";

type Id = number | string;
type Filters = Record<string, string | number | boolean | null | undefined>;

export interface GeoPolygon {
  type: "Polygon";
  coordinates: number[][][];
}

export interface Farm {
  id: Id;
  name: string;
}

export interface Parcel {
  id: Id;
  name: string;
  code: string | null;
  farm_id: Id | null;
  farm_name: string | null;
  area_ha: number | null;
  soil_type: string;
  county: string | null;
  locality: string | null;
  apia_block_code: string | null;
  centroid_lat: number | null;
  centroid_lon: number | null;
  boundary: GeoPolygon | null;
  notes: string | null;
  is_active: boolean;
}

export interface Crop {
  id: Id;
  name: string;
  variety: string | null;
  category: string;
  unit: string;
  notes: string | null;
  is_active: boolean;
}

export interface CropCycle {
  id: Id;
  parcel_id: Id;
  parcel_name: string;
  crop_id: Id;
  crop_name: string;
  season_year: number;
  status: string;
  bbch_stage: number | null;
  area_ha: number | null;
  sowing_date: string | null;
  expected_harvest_date: string | null;
  harvest_date: string | null;
  expected_yield_kg: number | null;
  actual_yield_kg: number | null;
  notes: string | null;
}

export interface CropCycleDetail {
  cycle: CropCycle;
  labor_fuel_cost: number;
  inputs_cost: number;
  total_cost: number;
  cost_per_ha: number | null;
  operations_count: number;
  operations: Array<{ id: Id; operation_type: string; date: string | null; status: string; total_cost: number }>;
}

export interface FieldOperation {
  id: Id;
  parcel_id: Id;
  parcel_name: string;
  crop_cycle_id: Id | null;
  operation_type: string;
  status: string;
  planned_date: string | null;
  done_date: string | null;
  area_ha: number | null;
  equipment_id: Id | null;
  operator_name: string | null;
  labor_cost: number;
  fuel_cost: number;
  notes: string | null;
  total_cost: number;
}

export interface FieldOperationDetail extends FieldOperation {
  inputs_cost: number;
  inputs: Array<{ id: Id; agri_input_id: Id; agri_input_name: string; quantity: number; unit_cost_snapshot: number; total_cost: number }>;
}

export interface AgriInput {
  id: Id;
  name: string;
  category: string;
  unit: string;
  unit_cost: number | null;
  stock_qty: number;
  min_stock: number | null;
  low_stock: boolean;
  brand?: string | null;
  batch_lot?: string | null;
  expiry_date?: string | null;
  storage_location?: string | null;
  registration_no?: string | null;
  rating?: number | null;
  physical_form?: string | null;
  density_kg_per_l?: number | null;
  supplier_id?: Id | null;
  notes?: string | null;
  is_active: boolean;
  spec?: { micro?: Record<string, number> } & Record<string, unknown>;
  variety?: string | null;
  seed_class?: string | null;
  germination_pct?: number | null;
  purity_pct?: number | null;
  moisture_pct?: number | null;
  tgw_g?: number | null;
  seed_treatment?: string | null;
  fertilizer_type?: string | null;
  organic_matter_pct?: number | null;
  n_pct?: number | null;
  p_pct?: number | null;
  k_pct?: number | null;
  s_pct?: number | null;
  ca_pct?: number | null;
  mg_pct?: number | null;
  pesticide_type?: string | null;
  formulation_type?: string | null;
  active_substance?: string | null;
  active_concentration?: string | null;
  target_pest?: string | null;
  dose_rate?: number | null;
  max_applications?: number | null;
  buffer_zone_m?: number | null;
  phi_days?: number | null;
  rei_hours?: number | null;
  fuel_type?: string | null;
}

export interface InputMovement {
  id: Id;
  time: string;
  movement_type: string;
  delta: number;
  balance_after: number;
  unit_cost: number | null;
  total_value: number | null;
  document_ref: string | null;
  batch_lot: string | null;
  parcel_name: string | null;
  note: string | null;
}

export interface InputReceipt {
  quantity: number;
  unit_cost: number | null;
  supplier_id: Id | null;
  document_ref: string;
  batch_lot: string;
  expiry_date: string | null;
  date: string | null;
  note: string;
}

export interface AgriMachine {
  id: Id;
  name: string;
  category: string;
  registration: string | null;
  make: string | null;
  model: string | null;
  year: number | null;
  engine_hours: number | null;
  status: string;
  notes: string | null;
  is_active: boolean;
}

export interface Sensor {
  id: Id;
  name: string;
  sensor_type: string;
  parcel_id: Id | null;
  parcel_name: string | null;
  equipment_id: Id | null;
  equipment_name: string | null;
  provider: string;
  external_id: string | null;
  unit: string | null;
  notes: string | null;
  last_value: number | null;
  last_lat: number | null;
  last_lon: number | null;
  last_reading_at: string | null;
  battery_pct: number | null;
  is_active: boolean;
}

export interface SensorReading {
  value: number | null;
  lat?: number | null;
  lon?: number | null;
  battery_pct: number | null;
}

export interface AgriDashboardSummary {
  parcels_count: number;
  total_area_ha: number;
  active_cycles: number;
  operations_planned: number;
  operations_done: number;
  low_stock_inputs: number;
  total_cost: number;
  total_input_cost: number;
}

export interface CycleCostRow {
  cycle_id: Id;
  crop_name: string;
  parcel_name: string;
  season_year: number;
  area_ha: number | null;
  operations_count: number;
  total_cost: number;
  cost_per_ha: number | null;
  actual_yield_kg: number | null;
}

export interface InputsByParcelRow {
  parcel_id: Id;
  parcel_name: string;
  total_cost: number;
  lines: Array<{ input_name: string; category: string; quantity: number; unit: string; cost: number }>;
}

export interface TreatmentRecord {
  date: string | null;
  parcel_name: string | null;
  crop_name: string | null;
  product: string | null;
  active_substance: string | null;
  dose: number | null;
  unit: string | null;
  phi_days: number | null;
  harvest_safe_date: string | null;
  operator: string | null;
}

export interface NpkRow {
  parcel_name: string;
  area_ha: number | null;
  n_kg: number;
  p_kg: number;
  k_kg: number;
  n_per_ha: number | null;
  p_per_ha: number | null;
  k_per_ha: number | null;
}

export type AlertLevel = "danger" | "warning" | "info" | "good";
export interface WeatherAlert {
  level: AlertLevel;
  message: string;
}
export interface WeatherDay {
  date: string;
  t_min: number | null;
  t_max: number | null;
  precip_mm: number | null;
  wind_max: number | null;
  et0: number | null;
}
export interface WeatherForecast {
  alerts: WeatherAlert[];
  days: WeatherDay[];
}
export interface FarmAlerts {
  parcel_id: Id;
  parcel_name: string;
  alerts: WeatherAlert[];
}
export interface IndexSeries {
  parcel_name: string;
  points: Array<{ date: string; mean: number }>;
}

export interface HarvestLot {
  id: Id;
  crop_cycle_id: Id;
  code: string;
  crop_name: string;
  parcel_name: string;
  season_year: number;
  harvest_date: string | null;
  quantity_kg: number | null;
  unit: string;
  storage: string | null;
  status: string;
  notes: string | null;
  public_token: string;
  is_active: boolean;
}

export interface ProductPassport {
  crop_name: string;
  variety: string | null;
  lot_code: string;
  company_name: string;
  treatments_ok: boolean;
  parcel_name: string;
  area_ha: number | null;
  farm_name: string | null;
  locality: string | null;
  county: string | null;
  sowing_date: string | null;
  harvest_date: string | null;
  quantity_kg: number | null;
  unit: string;
  centroid_lat: number | null;
  centroid_lon: number | null;
  operations: Array<{
    date: string | null;
    operation_type: string;
    is_treatment: boolean;
    product: string | null;
    active_substance: string | null;
    phi_days: number | null;
    harvest_safe_date: string | null;
  }>;
}

export interface MapOverlay {
  id: Id;
  name: string;
  url: string;
  layer: string;
  version: string;
  opacity: number;
}

export interface ParcelImportItem {
  name: string;
  boundary: GeoPolygon;
  area_ha: number;
  centroid_lat: number | null;
  centroid_lon: number | null;
}

/** What a resource's DELETE does: the service deletes its record, or keeps it inactive. */
type Deletion = "deletes" | "deactivates";

/** The plain CRUD calls of one resource under /agricultura. */
function crud<T>(base: string, deletion: Deletion) {
  // A deactivated record stays listed, inactive, except where the list asks for active ones.
  if (deletion === "deactivates") declareRecordReads(base, { deleteLeaves: { is_active: false }, deleteUnlisted: ["active_only=true"] });
  return {
    list: (filters: Filters = {}) => apiClient.get<ListResponse<T>>(`${base}${buildQueryString(filters)}`, { expect: { object: { items: "list", count: "number" } } }),
    create: (body: object) => apiClient.post<T>(base, body, { queueOffline: true }),
    update: (id: Id, body: object) => apiClient.patch<T>(`${base}${apiPath`/${id}`}`, body, { queueOffline: true }),
    remove: (id: Id) => apiClient.delete<unknown>(`${base}${apiPath`/${id}`}`, { queueOffline: true }),
  };
}

export const farmsApi = crud<Farm>("/agricultura/ferme", "deactivates");
export const parcelsApi = crud<Parcel>("/agricultura/parcele", "deactivates");
export const cropsApi = crud<Crop>("/agricultura/culturi", "deactivates");

export const cropCampaignsApi = {
  ...crud<CropCycle>("/agricultura/campanii", "deletes"),
  detail: (id: Id) => apiClient.get<CropCycleDetail>(apiPath`/agricultura/campanii/${id}/detaliu`, { expect: { object: { cycle: "object", labor_fuel_cost: "number", inputs_cost: "number", total_cost: "number" } } }),
};

export const fieldWorksApi = {
  ...crud<FieldOperation>("/agricultura/lucrari", "deletes"),
  detail: (id: Id) => apiClient.get<FieldOperationDetail>(apiPath`/agricultura/lucrari/${id}`, { expect: { object: { inputs_cost: "number", inputs: "list", id: "number", parcel_id: "number" } } }),
  addInput: (id: Id, inputId: Id, quantity: number) =>
    apiClient.post<FieldOperationDetail>(apiPath`/agricultura/lucrari/${id}/inputuri`, { agri_input_id: inputId, quantity }, { queueOffline: true }),
  removeInput: (id: Id, lineId: Id) => apiClient.delete<FieldOperationDetail>(apiPath`/agricultura/lucrari/${id}/inputuri/${lineId}`, { queueOffline: true }),
};

export const agriInputsApi = {
  ...crud<AgriInput>("/agricultura/inputuri", "deactivates"),
  adjustStock: (id: Id, delta: number, note = "") => apiClient.post<AgriInput>(apiPath`/agricultura/inputuri/${id}/stoc`, { delta, note }, { queueOffline: true }),
  receive: (id: Id, receipt: InputReceipt) => apiClient.post<AgriInput>(apiPath`/agricultura/inputuri/${id}/receptie`, receipt, { queueOffline: true }),
  writeoff: (id: Id, quantity: number, note = "") => apiClient.post<AgriInput>(apiPath`/agricultura/inputuri/${id}/casare`, { quantity, note }, { queueOffline: true }),
  journal: (id: Id, filters: { limit?: number; offset?: number } = {}) =>
    apiClient.get<ListResponse<InputMovement>>(`${apiPath`/agricultura/inputuri/${id}/jurnal`}${buildQueryString(filters)}`, { expect: { object: { items: "list", count: "number" } } }),
};

export const agriMachineryApi = crud<AgriMachine>("/agricultura/utilaje", "deactivates");

export const sensorsApi = {
  ...crud<Sensor>("/agricultura/senzori", "deactivates"),
  options: () => apiClient.get<unknown>("/agricultura/senzori/optiuni"),
  readings: (id: Id, filters: Filters = {}) => apiClient.get<unknown>(`${apiPath`/agricultura/senzori/${id}/citiri`}${buildQueryString(filters)}`),
  addReading: (id: Id, reading: SensorReading) => apiClient.post<Sensor>(apiPath`/agricultura/senzori/${id}/citiri`, reading, { queueOffline: true }),
};

const year = (season: number | null | undefined) => buildQueryString({ season_year: season });

export const agriReportsApi = {
  dashboard: () => apiClient.get<AgriDashboardSummary>("/agricultura/rapoarte/dashboard", { expect: { object: { parcels_count: "number", total_area_ha: "number", active_cycles: "number", operations_planned: "number" } } }),
  cycleCosts: (season?: number | null) => apiClient.get<CycleCostRow[]>(`/agricultura/rapoarte/costuri-campanii${year(season)}`, { expect: "list" }),
  inputsByParcel: (season?: number | null) => apiClient.get<InputsByParcelRow[]>(`/agricultura/rapoarte/inputuri-pe-parcela${year(season)}`, { expect: "list" }),
  treatmentRegister: (season?: number | null) => apiClient.get<TreatmentRecord[]>(`/agricultura/rapoarte/registru-tratamente${year(season)}`, { expect: "list" }),
  npkByParcel: (season?: number | null) => apiClient.get<NpkRow[]>(`/agricultura/rapoarte/npk-pe-parcela${year(season)}`, { expect: "list" }),
};

export const weatherApi = {
  forecast: (parcelId: Id) => apiClient.get<WeatherForecast>(`/agricultura/meteo/prognoza${buildQueryString({ parcel_id: parcelId })}`, { expect: { object: { alerts: "list", days: "list" } } }),
  alerts: () => apiClient.get<FarmAlerts[]>("/agricultura/meteo/alerte", { expect: "list" }),
};

export const satelliteApi = {
  status: () => apiClient.get<{ configured: boolean }>("/agricultura/satelit/status", { expect: { object: { configured: "flag" } } }),
  series: (parcelId: Id, index: string, months: number) =>
    apiClient.get<IndexSeries>(`/agricultura/satelit/serie${buildQueryString({ parcel_id: parcelId, index, months })}`, { expect: { object: { parcel_name: "text", points: "list" } } }),
};

export const agriLotsApi = {
  ...crud<HarvestLot>("/agricultura/loturi", "deactivates"),
  passport: (id: Id) => apiClient.get<ProductPassport>(apiPath`/agricultura/loturi/${id}/pasaport`, { expect: { object: { crop_name: "text", variety: "text", lot_code: "text", company_name: "text" } } }),
};

/** The public passport: no session, no header at all. */
export async function fetchTraceabilityPassport(token: string): Promise<ProductPassport> {
  const response = await fetch(getApiBase() + apiPath`/agricultura/trasabilitate-public/${token}`);
  if (!response.ok) throw new Error("Pașaport indisponibil");
  return (await response.json()) as ProductPassport;
}

export const agriMapApi = {
  overlays: () => apiClient.get<{ overlays: MapOverlay[] }>("/agricultura/harta/overlay", { expect: { object: { overlays: "list" } } }),
  addOverlay: (overlay: Omit<MapOverlay, "id">) => apiClient.post<MapOverlay>("/agricultura/harta/overlay", overlay, { queueOffline: true }),
  removeOverlay: (id: Id) => apiClient.delete<unknown>(apiPath`/agricultura/harta/overlay/${id}`, { queueOffline: true }),
};

export const parcelImportApi = {
  bulk: (items: ParcelImportItem[]) => apiClient.post<{ created: number; skipped: number }>("/agricultura/harta/import-parcele", { items }, { queueOffline: false }),
};

/** The official-layer tiles' prefix; only these tile requests carry the bearer. */
export function officialTilePrefix(): string {
  return `${getApiBase()}/agricultura/harta/tile/`;
}
