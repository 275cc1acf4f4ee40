import { apiClient } from "./client";
import { apiPath, buildQueryString } from "./url";
import { declareRecordReads } from "@/lib/offline/record-reads";

export interface ProjectStats {
  active_projects: number;
  my_open_tasks: number;
  overdue_tasks: number;
}

export type ProjectStatus = "planned" | "active" | "on_hold" | "done" | "cancelled";
export type TaskStatus = "todo" | "in_progress" | "review" | "done" | "cancelled";
export type TaskPriority = "low" | "medium" | "high" | "urgent";
export type BillingMode = "hourly" | "per_person" | "per_task" | "fixed";

export interface PersonRef {
  id: number;
  name: string;
}

export interface Project {
  id: number;
  code: string;
  name: string;
  description: string;
  status: ProjectStatus | string;
  priority: TaskPriority | string;
  client_name: string | null;
  manager: PersonRef | null;
  members: PersonRef[];
  start_date: string | null;
  due_date: string | null;
  /** Decimal text. */
  budget: string;
  currency: string;
  /** Whole percent, 0–100. */
  progress: number;
  task_count: number;
  done_count: number;
  total_minutes: number;
  unbilled_minutes: number;
  billing_mode: BillingMode | string;
  hourly_rate: string;
  fixed_price: string;
  fixed_billed: boolean;
}

export interface ProjectTask {
  id: number;
  title: string;
  status: TaskStatus | string;
  priority: TaskPriority | string;
  assignee: PersonRef | null;
  due_date: string | null;
  /** Computed by the service. */
  is_overdue: boolean;
  billable_amount: string;
  billed: boolean;
  project_id: number;
  project_name: string;
}

export interface ProjectCreate {
  name: string;
  description: string;
  priority: string;
  status: string;
  /** Sent only once a date was entered; null after clearing it. */
  due_date?: string | null;
}

export interface ProjectInvoice {
  number: string;
  total: string | number;
  currency: string;
  [key: string]: unknown;
}

export interface MemberRate {
  user_id: number;
  name: string;
  hourly_rate: string | number;
}

export interface Milestone {
  id: number;
  name: string;
  due_date: string | null;
  [key: string]: unknown;
}

export const projectStatusLabels: Record<ProjectStatus, string> = {
  planned: "Planificat",
  active: "În desfășurare",
  on_hold: "În așteptare",
  done: "Finalizat",
  cancelled: "Anulat",
};

export const taskStatusLabels: Record<TaskStatus, string> = {
  todo: "De făcut",
  in_progress: "În lucru",
  review: "Verificare",
  done: "Finalizat",
  cancelled: "Anulat",
};

export const taskPriorityLabels: Record<TaskPriority, string> = {
  low: "Scăzută",
  medium: "Medie",
  high: "Ridicată",
  urgent: "Urgentă",
};

export const billingModeLabels: Record<BillingMode, string> = {
  hourly: "Per oră (tarif proiect)",
  per_person: "Per persoană (tarif/membru)",
  per_task: "Per sarcină",
  fixed: "Preț fix pe proiect",
};

/** The small marker dot of a priority. */
export const taskPriorityColors: Record<TaskPriority, string> = {
  low: "bg-sky-400",
  medium: "bg-amber-400",
  high: "bg-orange-500",
  urgent: "bg-red-600",
};

export const projectStatusColors: Record<ProjectStatus, string> = {
  planned: "bg-slate-100 text-slate-700",
  active: "bg-emerald-100 text-emerald-800",
  on_hold: "bg-amber-100 text-amber-800",
  done: "bg-indigo-100 text-indigo-800",
  cancelled: "bg-rose-100 text-rose-800",
};

export const taskStatusColors: Record<TaskStatus, string> = {
  todo: "bg-slate-100 text-slate-700",
  in_progress: "bg-indigo-100 text-indigo-800",
  review: "bg-amber-100 text-amber-800",
  done: "bg-emerald-100 text-emerald-800",
  cancelled: "bg-rose-100 text-rose-800",
};

/** The check button of a task: a done task goes back to "todo", anything else becomes "done". */
export function toggledTaskStatus(status: string): TaskStatus {
  return status === "done" ? "todo" : "done";
}

export const projectsApi = {
  stats: () => apiClient.get<ProjectStats>("/proiecte/stats", { expect: { object: { active_projects: "number", my_open_tasks: "number", overdue_tasks: "number" } } }),
  list: (params: { q?: string | null; status?: string | null } = {}) => apiClient.get<Project[]>(`/proiecte${buildQueryString(params)}`, { expect: "list" }),
  get: (id: number | string) => apiClient.get<Project>(apiPath`/proiecte/${id}`, { expect: { object: { id: "number", code: "text", name: "text", description: "text" } } }),
  create: (body: ProjectCreate) => apiClient.post<Project>("/proiecte", body, { queueOffline: true }),
  update: (id: number | string, body: Record<string, unknown>) => apiClient.patch<Project>(apiPath`/proiecte/${id}`, body, { queueOffline: true }),
  remove: (id: number | string) => apiClient.delete<unknown>(apiPath`/proiecte/${id}`, { queueOffline: true }),
  invoice: (id: number | string) => apiClient.post<ProjectInvoice>(apiPath`/proiecte/${id}/factureaza`, {}, { queueOffline: false }),
  memberRates: (id: number | string) => apiClient.get<MemberRate[]>(apiPath`/proiecte/${id}/membri-tarife`, { expect: "list" }),
  setMemberRate: (id: number | string, userId: number, hourlyRate: number) =>
    apiClient.post<unknown>(apiPath`/proiecte/${id}/membri/${userId}/tarif`, { hourly_rate: hourlyRate }, { queueOffline: true }),
  tasks: (id: number | string) => apiClient.get<ProjectTask[]>(apiPath`/proiecte/${id}/sarcini`, { expect: "list" }),
  createTask: (id: number | string, body: { title: string; status: string }) => apiClient.post<ProjectTask>(apiPath`/proiecte/${id}/sarcini`, body, { queueOffline: true }),
  milestones: (id: number | string) => apiClient.get<Milestone[]>(apiPath`/proiecte/${id}/jaloane`, { expect: "list" }),
  createMilestone: (id: number | string, body: { name: string; due_date: string | null }) => apiClient.post<Milestone>(apiPath`/proiecte/${id}/jaloane`, body, { queueOffline: true }),
  addMember: (id: number | string, userId: number) => apiClient.post<unknown>(apiPath`/proiecte/${id}/membri` + buildQueryString({ user_id: userId }), {}, { queueOffline: true }),
  removeMember: (id: number | string, userId: number) => apiClient.delete<unknown>(apiPath`/proiecte/${id}/membri/${userId}`, { queueOffline: true }),
};

export const tasksApi = {
  /** `mine` false is sent too ("Toate"). */
  list: (params: { mine?: boolean | null; status?: string | null } = {}) => apiClient.get<ProjectTask[]>(`/sarcini${buildQueryString(params)}`, { expect: "list" }),
  update: (id: number | string, body: { status?: string; assignee_id?: number | null; billable_amount?: number | string }) =>
    apiClient.patch<ProjectTask>(apiPath`/sarcini/${id}`, body, { queueOffline: true }),
  remove: (id: number | string) => apiClient.delete<unknown>(apiPath`/sarcini/${id}`, { queueOffline: true }),
  logTime: (id: number | string, minutes: number, note = "") => apiClient.post<unknown>(apiPath`/sarcini/${id}/timp`, { minutes, note }, { queueOffline: true }),
};

// Tasks are written on /sarcini and listed on their project's board as well.
declareRecordReads("/sarcini", { lists: ["/proiecte/*/sarcini"] });
