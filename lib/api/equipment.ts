import { apiClient } from "./client";
import { apiPath } from "./url";

export type EquipmentStatus = "available" | "in_use" | "maintenance" | "retired";

export interface EquipmentItem {
  id: number;
  name: string;
  code: string | null;
  category: string | null;
  status: EquipmentStatus | string;
  assigned_project_id: number | null;
  assigned_project_name: string | null;
  assigned_task_id: number | null;
  assigned_task_title: string | null;
  assigned_user_id: number | null;
  assigned_user_name: string | null;
  assigned_collaborator_id: number | null;
  assigned_collaborator_name: string | null;
}

export interface Collaborator {
  id: number;
  name: string;
  firm_name: string | null;
  cui: string | null;
  email: string | null;
  phone: string | null;
  specialty: string | null;
  /** Decimal text. */
  hourly_rate: string | number;
  is_active: boolean;
}

export interface CollaboratorWrite {
  name: string;
  firm_name: string;
  cui: string;
  email: string;
  phone: string;
  specialty: string;
  hourly_rate: number;
  is_active: boolean;
}

/** A collaborator on a project. */
export interface ProjectCollaborator {
  id: number;
  collaborator_id: number;
  name: string;
  firm_name: string | null;
  role: string | null;
}

export interface EquipmentAssignment {
  project_id: number | null;
  task_id: number | null;
  collaborator_id: number | null;
}

export const equipmentStatusLabels: Record<EquipmentStatus, string> = {
  available: "Disponibil",
  in_use: "În folosință",
  maintenance: "Mentenanță",
  retired: "Scos din uz",
};

export const equipmentStatusColors: Record<EquipmentStatus, string> = {
  available: "bg-emerald-100 text-emerald-800",
  in_use: "bg-blue-100 text-blue-800",
  maintenance: "bg-amber-100 text-amber-800",
  retired: "bg-slate-100 text-slate-700",
};

/** The query text of only the parameters whose value is truthy. */
function truthyQuery(params: Record<string, string | number | boolean | null | undefined>): string {
  const parts = Object.entries(params)
    .filter(([, value]) => Boolean(value))
    .map(([name, value]) => `${encodeURIComponent(name)}=${encodeURIComponent(String(value))}`);
  return parts.length ? `?${parts.join("&")}` : "";
}

/** Where an item is: its present assignment parts joined, else "Neasignat". */
export function equipmentAssignmentLine(item: EquipmentItem): string {
  const parts = [
    item.assigned_project_name ? `Proiect: ${item.assigned_project_name}` : "",
    item.assigned_task_title ? `Sarcină: ${item.assigned_task_title}` : "",
    item.assigned_user_name ? `La: ${item.assigned_user_name}` : "",
    item.assigned_collaborator_name ? `Colaborator: ${item.assigned_collaborator_name}` : "",
  ].filter(Boolean);
  return parts.length ? parts.join(" · ") : "Neasignat";
}

export function isAssigned(item: EquipmentItem): boolean {
  return [item.assigned_project_id, item.assigned_task_id, item.assigned_user_id, item.assigned_collaborator_id].some((id) => id !== null && id !== undefined);
}

export const equipmentApi = {
  list: (params: { status?: string | null; employee_id?: number | null; [key: string]: string | number | boolean | null | undefined } = {}) =>
    apiClient.get<EquipmentItem[]>(`/echipament${truthyQuery(params)}`, { expect: "list" }),
  create: (body: { name: string; code: string; category: string }) => apiClient.post<EquipmentItem>("/echipament", body, { queueOffline: true }),
  update: (id: number, body: Partial<EquipmentItem>) => apiClient.patch<EquipmentItem>(apiPath`/echipament/${id}`, body, { queueOffline: true }),
  remove: (id: number) => apiClient.delete<unknown>(apiPath`/echipament/${id}`, { queueOffline: true }),
  assign: (id: number, body: EquipmentAssignment) => apiClient.post<unknown>(apiPath`/echipament/${id}/asigneaza`, body, { queueOffline: true }),
  release: (id: number) => apiClient.post<unknown>(apiPath`/echipament/${id}/elibereaza`, {}, { queueOffline: true }),
};

export const collaboratorsApi = {
  list: (params: { q?: string | null; active?: boolean | null } = {}) => {
    const parts: string[] = [];
    if (params.q) parts.push(`q=${encodeURIComponent(params.q)}`);
    if (params.active !== undefined && params.active !== null) parts.push(`active=${params.active ? "true" : "false"}`);
    return apiClient.get<Collaborator[]>(`/colaboratori${parts.length ? `?${parts.join("&")}` : ""}`, { expect: "list" });
  },
  create: (body: CollaboratorWrite) => apiClient.post<Collaborator>("/colaboratori", body, { queueOffline: true }),
  update: (id: number, body: CollaboratorWrite) => apiClient.patch<Collaborator>(apiPath`/colaboratori/${id}`, body, { queueOffline: true }),
  remove: (id: number) => apiClient.delete<unknown>(apiPath`/colaboratori/${id}`, { queueOffline: true }),
};

export const projectResourcesApi = {
  equipment: (projectId: number | string) => apiClient.get<EquipmentItem[]>(apiPath`/proiecte/${projectId}/echipament`, { expect: "list" }),
  collaborators: (projectId: number | string) => apiClient.get<ProjectCollaborator[]>(apiPath`/proiecte/${projectId}/colaboratori`, { expect: "list" }),
  addCollaborator: (projectId: number | string, collaboratorId: number, role = "") =>
    apiClient.post<unknown>(apiPath`/proiecte/${projectId}/colaboratori`, { collaborator_id: collaboratorId, role }, { queueOffline: true }),
  removeCollaborator: (projectId: number | string, collaboratorId: number) =>
    apiClient.delete<unknown>(apiPath`/proiecte/${projectId}/colaboratori/${collaboratorId}`, { queueOffline: true }),
};
