import { declareRecordReads } from "@/lib/offline/record-reads";
import { apiClient } from "./client";
import type { ListResponse } from "./types";
import { buildUploadForm } from "./uploads";
import { apiPath, buildQueryString } from "./url";
import type { TripStop } from "./trips";

/** A driver of the transport register. */
export interface TransportDriver {
  id: number;
  full_name: string;
  cnp: string;
  phone: string;
  license_categories: string;
  tacho_card_number: string;
  has_adr: boolean;
  is_active: boolean;
}

export type TransportDriverWrite = Omit<TransportDriver, "id" | "is_active">;

export interface TransportDriverDetail extends TransportDriver {
  driving_today_min: number;
  driving_remaining_min: number;
  open_trips: number;
  trips: Array<{ id: number; code: string; route: string; status: string }>;
  documents: Array<{ id: number; label: string; valid_until: string; days_left: number }>;
}

export interface DriverListFilters {
  q?: string;
  limit?: number;
  offset?: number;
  active_only?: boolean;
}

export const driversApi = {
  list: (filters: DriverListFilters = {}) => apiClient.get<ListResponse<TransportDriver>>(`/transport/soferi${buildQueryString(filters)}`, { expect: { object: { items: "list", count: "number" } } }),
  detail: (id: string | number) => apiClient.get<TransportDriverDetail>(apiPath`/transport/soferi/${id}/detaliu`, { expect: { object: { driving_today_min: "number", driving_remaining_min: "number", open_trips: "number", trips: "list" } } }),
  create: (body: TransportDriverWrite) => apiClient.post<TransportDriver>("/transport/soferi", body, { queueOffline: true }),
  update: (id: number, body: Partial<TransportDriverWrite> & { is_active?: boolean }) => apiClient.patch<TransportDriver>(apiPath`/transport/soferi/${id}`, body, { queueOffline: true }),
};

/** A trip as the signed-in driver sees it. */
export interface DriverTrip {
  id: number;
  code: string;
  status: string;
  driver_acceptance: "" | "accepted" | "rejected";
  is_dangerous: boolean;
  origin_address: string;
  dest_address: string;
  cargo_description: string;
  vehicle_plate: string;
  stops: TripStop[];
}

export interface DriverBreak {
  id?: number;
  started_at?: string;
  ended_at: string | null;
  note?: string;
}

export interface PodFields {
  note: string;
  signature_name: string;
}

/** The driver page's own calls, and the login the transport staff create for a driver. */
export const driverApi = {
  profile: () => apiClient.get<unknown>("/transport/driver/profil"),
  trips: (activeOnly = true) => apiClient.get<DriverTrip[]>(`/transport/driver/curse${buildQueryString({ active_only: activeOnly })}`, { expect: "list" }),
  trip: (id: number) => apiClient.get<DriverTrip>(apiPath`/transport/driver/curse/${id}`, { expect: { object: { id: "number", code: "text", status: "text", driver_acceptance: "text" } } }),
  setStatus: (id: number, status: string) => apiClient.patch<unknown>(`${apiPath`/transport/driver/curse/${id}/status`}${buildQueryString({ status })}`, undefined, { queueOffline: true }),
  arrive: (id: number, stopId: number) => apiClient.post<unknown>(apiPath`/transport/driver/curse/${id}/stops/${stopId}/sosire`, undefined, { queueOffline: true }),
  depart: (id: number, stopId: number) => apiClient.post<unknown>(apiPath`/transport/driver/curse/${id}/stops/${stopId}/plecare`, undefined, { queueOffline: true }),
  pod: (id: number, fields: PodFields) => apiClient.post<unknown>(apiPath`/transport/driver/curse/${id}/pod`, fields, { queueOffline: true }),
  /** Multipart: the photo under `file`, then the fields that are not empty. */
  podPhoto: (id: number, file: File, fields: PodFields) =>
    apiClient.post<unknown>(apiPath`/transport/driver/curse/${id}/pod-foto`, buildUploadForm(file, { note: fields.note, signature_name: fields.signature_name }), { queueOffline: false }),
  accept: (id: number) => apiClient.post<unknown>(apiPath`/transport/driver/curse/${id}/accept`, undefined, { queueOffline: true }),
  reject: (id: number, reason: string) => apiClient.post<unknown>(apiPath`/transport/driver/curse/${id}/refuz`, { reason }, { queueOffline: true }),
  breaks: () => apiClient.get<DriverBreak[]>("/transport/driver/pauze", { expect: "list" }),
  breakStart: (note = "", tripId: number | null = null) => apiClient.post<unknown>("/transport/driver/pauza/start", { note, trip_id: tripId }, { queueOffline: true }),
  breakStop: () => apiClient.post<unknown>("/transport/driver/pauza/stop", undefined, { queueOffline: true }),
  createAccount: (driverId: number, email: string, password: string) =>
    apiClient.post<{ created: boolean }>(apiPath`/transport/soferi/${driverId}/cont`, { email, password }, { carriesSecret: true }),
};

export interface TransportPersonnel {
  drivers: Array<{
    id: number;
    full_name: string;
    has_adr: boolean;
    employee_position: string;
    license_categories: string;
    has_account: boolean;
    busy: boolean;
    current_trip: string;
    current_vehicle_plate: string;
  }>;
  dispatchers: Array<{ id: number; full_name: string; employee_position: string; email: string }>;
}

export interface EligibleEmployee {
  id: number;
  full_name: string;
  position: string;
  email: string;
  phone: string;
}

export const transportStaffApi = {
  list: () => apiClient.get<TransportPersonnel>("/transport/personal", { expect: { object: { drivers: "list", dispatchers: "list" } } }),
  eligible: () => apiClient.get<EligibleEmployee[]>("/transport/personal/angajati-eligibili", { expect: "list" }),
  driverFromEmployee: (employeeId: number, licenseCategories = "", tachoCardNumber = "", hasAdr = false) =>
    apiClient.post<{ message: string }>("/transport/personal/sofer-din-angajat", {
      employee_id: employeeId,
      license_categories: licenseCategories,
      tacho_card_number: tachoCardNumber,
      has_adr: hasAdr,
    }, { queueOffline: false }),
  dispatcherFromEmployee: (employeeId: number, email: string, password: string) =>
    apiClient.post<{ message: string }>("/transport/personal/dispecer-din-angajat", { employee_id: employeeId, email, password }, { carriesSecret: true }),
  removeDispatcher: (id: number) => apiClient.delete<unknown>(apiPath`/transport/personal/dispecer/${id}`, { queueOffline: true }),
};

// The driver's page reads the driver with the day's figures on a path of its own.
declareRecordReads("/transport/soferi", { views: ["detaliu"] });
