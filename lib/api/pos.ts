import { apiClient } from "./client";
import { apiPath, buildQueryString } from "./url";

export interface ModuleStatus {
  enabled: boolean;
}

export interface PosRegister {
  id: number;
  name: string;
}

export interface PosSession {
  id: number;
  status: string;
  register_id?: number;
}

export interface PosLine {
  name: string;
  quantity: number;
  unit_price: number;
  vat_rate: number;
}

/** Where a session is closed (the day's Z report); a closing waiting offline is found by it. */
export const posSessionClosePath = (id: number) => apiPath`/pos/sesiuni/${id}/inchide`;

export const posApi = {
  moduleStatus: () => apiClient.get<ModuleStatus>("/pos/modul", { expect: { object: { enabled: "flag" } } }),
  toggleModule: (enabled: boolean, features?: Record<string, unknown>) =>
    apiClient.post<ModuleStatus>("/pos/modul", features === undefined ? { enabled } : { enabled, features }, { queueOffline: true }),
  listRegisters: () => apiClient.get<PosRegister[]>("/pos/case", { expect: "list" }),
  createRegister: (body: { name: string }) => apiClient.post<PosRegister>("/pos/case", body, { queueOffline: true }),
  listSessions: (status?: string) => apiClient.get<PosSession[]>(`/pos/sesiuni${buildQueryString({ status })}`, { expect: "list" }),
  openSession: (registerId: number, openingCash = 0) => apiClient.post<PosSession>("/pos/sesiuni/deschide", { register_id: registerId, opening_cash: openingCash }, { queueOffline: false }),
  closeSession: (id: number) => apiClient.post<{ z_number: number; total_sales: string | number }>(posSessionClosePath(id), undefined, { queueOffline: true }),
  zReport: (id: number) => apiClient.get<unknown>(apiPath`/pos/sesiuni/${id}/raport-z`),
  createSale: (sessionId: number, lines: PosLine[], method: "cash" | "card" = "cash") =>
    apiClient.post<{ receipt_number: number | string; total: string | number }>("/pos/bonuri", { session_id: sessionId, payment_method: method, lines }, { queueOffline: true }),
};
