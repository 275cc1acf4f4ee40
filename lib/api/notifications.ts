import { apiClient } from "./client";
import { apiPath } from "./url";

export interface Notification {
  id: number | string;
  title: string;
  message?: string | null;
  severity?: "critical" | "warning" | string | null;
  is_read: boolean;
  action_url?: string | null;
  entity_type?: string | null;
  entity_id?: number | string | null;
  created_at: string;
}

export const notificationsApi = {
  feed: (unreadOnly = false, limit = 30) =>
    apiClient.get<Notification[]>(`/notificari/feed?unread_only=${unreadOnly ? "true" : "false"}&limit=${limit}`, { expect: "list" }),
  unreadCount: () => apiClient.get<{ unread: number }>("/notificari/numar-necitite", { expect: { object: { unread: "number" } } }),
  markRead: (id: number | string) => apiClient.post(apiPath`/notificari/${id}/citit`, {}, { queueOffline: true }),
  markAllRead: () => apiClient.post("/notificari/citeste-tot", {}, { queueOffline: true }),
};
