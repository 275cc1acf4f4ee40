import { apiClient } from "./client";
import { apiPath, buildQueryString } from "./url";

export type SupplierOrderStatus = "draft" | "sent" | "confirmed" | "received" | "cancelled";

export const supplierOrderStatusLabels: Record<SupplierOrderStatus, string> = {
  draft: "Ciornă",
  sent: "Trimisă",
  confirmed: "Confirmată",
  received: "Recepționată",
  cancelled: "Anulată",
};

/** A purchase order as listed. */
export interface SupplierOrder {
  id: number;
  number: string;
  supplier_name: string;
  order_date: string;
  status: SupplierOrderStatus | string;
  total: string | number;
  currency: string;
}

export interface SupplierOrderLine {
  name: string;
  quantity: number;
  unit_price: number;
  vat_rate: number;
}

export interface SupplierOrderCreate {
  supplier_id: number;
  number: string;
  items: SupplierOrderLine[];
}

export const supplierOrdersApi = {
  list: (status?: string) => apiClient.get<SupplierOrder[]>(`/comenzi-furnizori${buildQueryString({ status })}`, { expect: "list" }),
  create: (body: SupplierOrderCreate) => apiClient.post<SupplierOrder>("/comenzi-furnizori", body, { queueOffline: true }),
  setStatus: (id: number, status: SupplierOrderStatus) =>
    apiClient.post<SupplierOrder>(apiPath`/comenzi-furnizori/${id}/status` + buildQueryString({ status }), undefined, { queueOffline: true }),
  /** The service turns the order into a received invoice. */
  receive: (id: number) => apiClient.post<unknown>(apiPath`/comenzi-furnizori/${id}/receptioneaza`, undefined, { queueOffline: true }),
};
