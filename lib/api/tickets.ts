import { apiClient } from "./client";
import { apiPath } from "./url";

export interface TicketStats {
  open_tickets: number;
  sla_breached: number;
}

export type TicketStatus = "open" | "pending" | "on_hold" | "resolved" | "closed";
export type TicketPriority = "low" | "medium" | "high" | "urgent";

export interface TicketMessage {
  id: number;
  /** Null for a message of the system. */
  author: { name: string } | null;
  is_internal: boolean;
  created_at: string;
  body: string;
}

export interface Ticket {
  id: number;
  number: string;
  subject: string;
  description: string;
  status: TicketStatus | string;
  priority: TicketPriority | string;
  channel: string;
  requester_email: string;
  client_name: string | null;
  sla_breached: boolean;
  resolution_due: string | null;
  messages?: TicketMessage[];
}

export interface TicketCreate {
  subject: string;
  description: string;
  priority: string;
  channel: string;
  requester_email: string;
}

export const ticketStatusLabels: Record<TicketStatus, string> = {
  open: "Deschis",
  pending: "În așteptare",
  on_hold: "Suspendat",
  resolved: "Rezolvat",
  closed: "Închis",
};

export const ticketStatusColors: Record<TicketStatus, string> = {
  open: "bg-emerald-100 text-emerald-800",
  pending: "bg-amber-100 text-amber-800",
  on_hold: "bg-slate-100 text-slate-700",
  resolved: "bg-indigo-100 text-indigo-800",
  closed: "bg-slate-100 text-slate-700",
};

/** The list's query: undefined, empty and false values are left out, so `mine` goes only as mine=true. */
export function ticketListQuery(params: { status?: string; mine?: boolean }): string {
  const parts: string[] = [];
  for (const [name, value] of Object.entries(params)) {
    if (value === undefined || value === null || value === "" || value === false) continue;
    parts.push(`${encodeURIComponent(name)}=${encodeURIComponent(String(value))}`);
  }
  return parts.length ? `?${parts.join("&")}` : "";
}

export const ticketsApi = {
  stats: () => apiClient.get<TicketStats>("/tichete/stats", { expect: { object: { open_tickets: "number", sla_breached: "number" } } }),
  list: (params: { status?: string; mine?: boolean } = {}) => apiClient.get<Ticket[]>(`/tichete${ticketListQuery(params)}`, { expect: "list" }),
  get: (id: number | string) => apiClient.get<Ticket>(apiPath`/tichete/${id}`, { expect: { object: { id: "number", number: "text", subject: "text", description: "text" } } }),
  create: (body: TicketCreate) => apiClient.post<Ticket>("/tichete", body, { queueOffline: true }),
  update: (id: number | string, body: { status: string } | { priority: string }) => apiClient.patch<Ticket>(apiPath`/tichete/${id}`, body, { queueOffline: true }),
  remove: (id: number | string) => apiClient.delete<unknown>(apiPath`/tichete/${id}`, { queueOffline: true }),
  addMessage: (id: number | string, body: string, isInternal = false) => apiClient.post<unknown>(apiPath`/tichete/${id}/mesaje`, { body, is_internal: isInternal }, { queueOffline: true }),
};

/** A ticket timestamp: two-digit day, short month, two-digit hour and minute. */
export function ticketTime(value: string | null | undefined): string {
  if (!value) return "";
  const d = new Date(value);
  return Number.isNaN(d.getTime()) ? "" : d.toLocaleString("ro-RO", { day: "2-digit", month: "short", hour: "2-digit", minute: "2-digit" });
}
