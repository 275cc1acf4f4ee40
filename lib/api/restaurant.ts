import { apiClient } from "./client";
import type { ModuleStatus } from "./pos";
import { apiPath } from "./url";

export interface RestaurantTable {
  id: number;
  name: string;
  seats: number;
  /** Set while an order is open on the table. */
  open_order_id: number | null;
}

export const restaurantApi = {
  moduleStatus: () => apiClient.get<ModuleStatus>("/restaurant/modul", { expect: { object: { enabled: "flag" } } }),
  toggleModule: (enabled: boolean) => apiClient.post<ModuleStatus>("/restaurant/modul", { enabled }, { queueOffline: true }),
  listTables: () => apiClient.get<RestaurantTable[]>("/restaurant/mese", { expect: "list" }),
  createTable: (body: { name: string; seats?: number }) => apiClient.post<RestaurantTable>("/restaurant/mese", body, { queueOffline: true }),
  openOrder: (tableId: number) => apiClient.post<{ id: number }>(apiPath`/restaurant/mese/${tableId}/comanda`, undefined, { queueOffline: false }),
  orderDetail: (id: number) => apiClient.get<unknown>(apiPath`/restaurant/comenzi/${id}`),
  addLine: (id: number, body: { name: string; quantity: number; unit_price: number; vat_rate: number }) => apiClient.post<unknown>(apiPath`/restaurant/comenzi/${id}/linii`, body, { queueOffline: true }),
  closeOrder: (id: number) => apiClient.post<unknown>(apiPath`/restaurant/comenzi/${id}/inchide`, undefined, { queueOffline: true }),
};
