import { apiClient } from "./client";

export interface TicketStats {
  open_tickets: number;
  sla_breached: number;
}

export const ticketsApi = {
  stats: () => apiClient.get<TicketStats>("/tichete/stats"),
};
