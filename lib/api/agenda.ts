import { apiClient } from "./client";
import { buildQueryString } from "./url";

export type AgendaPriority = "" | "low" | "medium" | "high" | "urgent";

/** A card of the user's agenda as the cross-board lists show it. */
export interface AgendaMyCard {
  id: number;
  title: string;
  priority: AgendaPriority | null;
  is_pinned: boolean;
  due_date: string | null;
  board_id: number | null;
}

export const agendaApi = {
  myCards: (scope = "open") => apiClient.get<AgendaMyCard[]>(`/agenda/my-cards${buildQueryString({ scope })}`),
};
