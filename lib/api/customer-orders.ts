import { apiClient } from "./client";
import { apiPath, buildQueryString } from "./url";

export interface CustomerOrderItem {
  name: string;
  quantity: number;
  unit_price: number;
  vat_rate: number;
}

export interface CustomerOrder {
  id: number;
  number: string;
  client_id: number;
  client_name?: string | null;
  order_date: string;
  status: string;
  /** As the service formats it. */
  total: string;
  currency: string;
  invoice_id?: number | null;
  items: CustomerOrderItem[];
}

export interface CustomerOrderCreate {
  client_id: number;
  number: string;
  items: CustomerOrderItem[];
}

/** A stock reservation held by a confirmed order. */
export interface StockReservation {
  order_id: number;
  order_number: string;
  product: string;
  quantity: number;
}

export const customerOrdersApi = {
  list: (status?: string) => apiClient.get<CustomerOrder[]>(`/comenzi-clienti${buildQueryString({ status })}`, { expect: "list" }),
  create: (body: CustomerOrderCreate) => apiClient.post<CustomerOrder>("/comenzi-clienti", body, { queueOffline: true }),
  setStatus: (id: number | string, status: string) =>
    apiClient.post<CustomerOrder>(apiPath`/comenzi-clienti/${id}/status` + buildQueryString({ status }), undefined, { queueOffline: true }),
  toInvoice: (id: number | string) => apiClient.post<{ invoice_id: number; invoice_number?: string }>(apiPath`/comenzi-clienti/${id}/factureaza`, undefined, { queueOffline: false }),
  reservations: () => apiClient.get<StockReservation[]>("/comenzi-clienti/rezervari", { expect: "list" }),
};
