import { apiClient } from "./client";
import type { ModuleStatus } from "./pos";
import { apiPath, buildQueryString } from "./url";

/** A repair job; the totals are the service's. */
export interface CarServiceJob {
  id: number;
  number: string;
  vehicle_plate: string;
  customer_name: string;
  status: string;
  labor_total: string | number;
  parts_total: string | number;
  total: string | number;
  profit: string | number;
}

export interface CarServiceJobCreate {
  number: string;
  vehicle_plate: string;
  customer_name: string;
  labor_rate_per_hour: number;
}

export const carServiceApi = {
  moduleStatus: () => apiClient.get<ModuleStatus>("/service-auto/modul", { expect: { object: { enabled: "flag" } } }),
  toggleModule: (enabled: boolean) => apiClient.post<ModuleStatus>("/service-auto/modul", { enabled }, { queueOffline: true }),
  listJobs: (status?: string) => apiClient.get<CarServiceJob[]>(`/service-auto/comenzi${buildQueryString({ status })}`, { expect: "list" }),
  createJob: (body: CarServiceJobCreate) => apiClient.post<CarServiceJob>("/service-auto/comenzi", body, { queueOffline: true }),
  addLine: (id: number, body: Record<string, unknown>) => apiClient.post<CarServiceJob>(apiPath`/service-auto/comenzi/${id}/linii`, body, { queueOffline: true }),
  setStatus: (id: number, status: string) => apiClient.post<CarServiceJob>(apiPath`/service-auto/comenzi/${id}/status` + buildQueryString({ status }), undefined, { queueOffline: true }),
};
