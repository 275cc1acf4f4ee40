import { apiClient } from "./client";
import { apiPath, buildQueryString } from "./url";

export type SecurityDeviceType = "video" | "door_sensor";

export const securityDeviceTypeLabels: Record<SecurityDeviceType, string> = {
  video: "Cameră supraveghere",
  door_sensor: "Senzor deschidere ușă",
};

export const securityEventTypeLabels = {
  door_open: "Deschidere ușă",
  door_close: "Închidere ușă",
  motion: "Mișcare detectată",
  tamper: "Sabotaj/manipulare",
  offline: "Dispozitiv offline",
  other: "Alt eveniment",
} as const;

export interface SecurityDevice {
  id: number;
  device_type: SecurityDeviceType | string;
  device_type_label: string;
  vehicle_id: number | null;
  vehicle_plate: string;
  label: string;
  serial: string;
  imei: string;
  provider: string;
  installed_at: string | null;
  is_active: boolean;
  notes: string;
}

export type SecurityDeviceWrite = Omit<SecurityDevice, "id" | "device_type_label" | "vehicle_plate">;

export interface SecurityEvent {
  id: number;
  device_id: number;
  device_label: string;
  event_type: string;
  event_type_label: string;
  occurred_at: string;
  lat: number | null;
  lon: number | null;
  notes: string;
}

type Filters = Record<string, string | number | boolean | undefined>;

export const cargoSecurityApi = {
  listDevices: (filters: Filters = {}) => apiClient.get<SecurityDevice[]>(`/transport/securitate/dispozitive${buildQueryString(filters)}`, { expect: "list" }),
  createDevice: (body: SecurityDeviceWrite) => apiClient.post<SecurityDevice>("/transport/securitate/dispozitive", body, { queueOffline: true }),
  updateDevice: (id: number, body: Partial<SecurityDeviceWrite>) => apiClient.patch<SecurityDevice>(apiPath`/transport/securitate/dispozitive/${id}`, body, { queueOffline: true }),
  deleteDevice: (id: number) => apiClient.delete<unknown>(apiPath`/transport/securitate/dispozitive/${id}`, { queueOffline: true }),
  listEvents: (filters: Filters = { limit: 100 }) => apiClient.get<SecurityEvent[]>(`/transport/securitate/evenimente${buildQueryString(filters)}`, { expect: "list" }),
  createEvent: (body: { device_id: number; event_type: string; notes: string }) => apiClient.post<SecurityEvent>("/transport/securitate/evenimente", body, { queueOffline: true }),
  dossierPath: (filters: Filters = {}) => `/transport/securitate/dosar-tapa${buildQueryString(filters)}`,
};

export interface TemperatureProfile {
  id: number;
  vehicle_id: number;
  label: string;
  min_temp_c: number;
  max_temp_c: number;
  is_active: boolean;
}

export interface ExcursionRow {
  vehicle_id: number;
  plate_number: string;
  range: string;
  readings: number;
  excursion_count: number;
  min_seen: number | null;
  max_seen: number | null;
}

export const coldChainApi = {
  listProfiles: () => apiClient.get<TemperatureProfile[]>("/transport/cold-chain/profiluri", { expect: "list" }),
  createProfile: (body: { vehicle_id: number; min_temp_c: number; max_temp_c: number }) => apiClient.post<TemperatureProfile>("/transport/cold-chain/profiluri", body, { queueOffline: true }),
  deleteProfile: (id: number) => apiClient.delete<unknown>(apiPath`/transport/cold-chain/profiluri/${id}`, { queueOffline: true }),
  excursions: (from: string, to: string) => apiClient.get<{ rows: ExcursionRow[] }>(`/transport/cold-chain/abateri${buildQueryString({ date_from: from, date_to: to })}`, { expect: { object: { rows: "list" } } }),
  series: (vehicleId: number, from: string, to: string) =>
    apiClient.get<unknown>(`/transport/cold-chain/serie${buildQueryString({ vehicle_id: vehicleId, date_from: from, date_to: to })}`),
  immobilize: (deviceId: number, notes = "") => apiClient.post<unknown>("/transport/cold-chain/comenzi/imobilizare", { device_id: deviceId, notes }, { queueOffline: false }),
  mobilize: (deviceId: number, notes = "") => apiClient.post<unknown>("/transport/cold-chain/comenzi/demobilizare", { device_id: deviceId, notes }, { queueOffline: false }),
  identifyDriver: (deviceId: number, notes = "") => apiClient.post<unknown>("/transport/cold-chain/comenzi/identificare-sofer", { device_id: deviceId, notes }, { queueOffline: false }),
};
