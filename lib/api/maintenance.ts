import { declareRecordReads } from "@/lib/offline/record-reads";
import { apiClient } from "./client";
import { apiPath, buildQueryString } from "./url";

export type MaintenanceType = "service" | "oil" | "tires" | "brakes" | "itp_prep" | "tacho" | "repair" | "other";

export interface MaintenancePlan {
  id: number;
  vehicle_id: number;
  vehicle_plate: string;
  name: string;
  maintenance_type: MaintenanceType | string;
  interval_km: number | null;
  interval_days: number | null;
  next_due_km: number | null;
  next_due_at: string | null;
  km_remaining: number | null;
  days_remaining: number | null;
  current_odometer_km: number | null;
  status: "ok" | "due_soon" | "overdue";
}

export interface MaintenanceRecord {
  id: number;
  vehicle_id: number;
  vehicle_plate: string;
  maintenance_type: string;
  performed_at: string;
  odometer_km: number | null;
  labor_cost: string;
  parts_cost: string;
  total_cost: string;
  currency: string;
  parts: Array<{ id: number; description: string; quantity: number; from_stock: boolean }>;
  parts_description: string;
  supplier_name: string;
}

export interface SparePart {
  id: number;
  name: string;
  available: number;
  unit: string;
  unit_cost: number;
}

/** A parts line as sent: stock lines carry the product and the service warehouse. */
export interface PartLineBody {
  product_id: number | null;
  warehouse_id: number | null;
  description: string;
  quantity: number;
  unit_cost: number;
}

export interface PlanCreate {
  vehicle_id: number;
  name: string;
  maintenance_type: string;
  interval_km: number | null;
  interval_days: number | null;
}

export interface CompletionBody {
  odometer_km: number | null;
  labor_cost: number;
  parts_cost: number;
  parts_description: string;
  supplier_name: string;
  parts: PartLineBody[];
}

export interface RecordCreate {
  vehicle_id: number;
  maintenance_type: string;
  labor_cost: number;
  parts_description: string;
  supplier_name: string;
  performed_at?: string;
  parts: PartLineBody[];
}

export const maintenanceApi = {
  plans: (activeOnly = true) => apiClient.get<MaintenancePlan[]>(`/transport/mentenanta/planuri${buildQueryString({ active_only: activeOnly })}`, { expect: "list" }),
  due: () => apiClient.get<MaintenancePlan[]>("/transport/mentenanta/scadente", { expect: "list" }),
  updatePlan: (id: number, fields: Partial<PlanCreate>) => apiClient.patch<MaintenancePlan>(apiPath`/transport/mentenanta/planuri/${id}`, fields, { queueOffline: true }),
  createPlan: (body: PlanCreate) => apiClient.post<MaintenancePlan>("/transport/mentenanta/planuri", body, { queueOffline: true }),
  deletePlan: (id: number) => apiClient.delete<unknown>(apiPath`/transport/mentenanta/planuri/${id}`, { queueOffline: true }),
  complete: (id: number, body: CompletionBody) => apiClient.post<MaintenanceRecord>(apiPath`/transport/mentenanta/planuri/${id}/efectuat`, body, { queueOffline: true }),
  history: (vehicleId?: number) => apiClient.get<MaintenanceRecord[]>(`/transport/mentenanta/istoric${buildQueryString({ vehicle_id: vehicleId })}`, { expect: "list" }),
  addRecord: (body: RecordCreate) => apiClient.post<MaintenanceRecord>("/transport/mentenanta/istoric", body, { queueOffline: true }),
  spareParts: (warehouseId?: number, q?: string) => apiClient.get<SparePart[]>(`/transport/mentenanta/piese${buildQueryString({ warehouse_id: warehouseId, q })}`, { expect: "list" }),
};

// A deleted plan is only deactivated: listed inactive, but not among the active ones.
declareRecordReads("/transport/mentenanta/planuri", { deleteLeaves: { is_active: false }, deleteUnlisted: ["active_only=true"] });
