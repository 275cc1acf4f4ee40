import { apiClient } from "./client";
import { apiPath, buildQueryString } from "./url";

export interface DrivingHoursStatus {
  driver_id: number;
  driver_name: string;
  day: string;
  status: "ok" | "warning" | "violation";
  daily_minutes: number;
  daily_limit: number;
  daily_remaining: number;
  weekly_minutes: number;
  weekly_limit: number;
  biweekly_minutes: number;
  messages: string[];
}

export interface DrivingHoursEntry {
  driver_id: number;
  day: string;
  driving_minutes: number;
}

export type TachoStatus = "ok" | "due_soon" | "overdue" | "never";
export type TachoFileType = "driver_card" | "vehicle_unit";

export interface TachographStatus {
  scope: "driver" | "vehicle";
  entity_id: number;
  label: string;
  file_type: TachoFileType;
  last_download: string | null;
  days_remaining: number | null;
  status: TachoStatus;
}

export interface TachographConfig {
  instructions: string;
  ingest_path: string;
  tenant_id: string;
  secret_configured: boolean;
  driver_card_limit_days: number;
  vehicle_unit_limit_days: number;
}

export const drivingHoursApi = {
  status: (onlyIssues = false, day?: string) => apiClient.get<DrivingHoursStatus[]>(`/transport/ore-conducere/status${buildQueryString({ only_issues: onlyIssues, day })}`, { expect: "list" }),
  recompute: (day?: string) => apiClient.post<unknown>(`/transport/ore-conducere/recalcul${buildQueryString({ day })}`, undefined, { queueOffline: false }),
  manual: (entry: DrivingHoursEntry) => apiClient.post<unknown>("/transport/ore-conducere/manual", entry, { queueOffline: true }),
};

export const tachographApi = {
  status: (onlyDue = false) => apiClient.get<TachographStatus[]>(`/transport/tahograf/status${buildQueryString({ only_due: onlyDue })}`, { expect: "list" }),
  files: (filters: Record<string, string | number | undefined> = {}) => apiClient.get<unknown[]>(`/transport/tahograf/fisiere${buildQueryString(filters)}`, { expect: "list" }),
  config: () => apiClient.get<TachographConfig>("/transport/tahograf/config", { expect: { object: { instructions: "text", ingest_path: "text", tenant_id: "text", secret_configured: "flag" } } }),
  uploadManual: (form: FormData) => apiClient.post<unknown>("/transport/tahograf/upload-manual", form, { queueOffline: false }),
  trigger: (entityId: number, fileType: TachoFileType = "driver_card") =>
    apiClient.post<unknown>(`${apiPath`/transport/tahograf/trigger/${entityId}`}${buildQueryString({ file_type: fileType })}`, undefined, { queueOffline: false }),
};
