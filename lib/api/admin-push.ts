import { apiClient } from "./client";

export interface PushStats {
  total_active: number;
  ios: number;
  android: number;
  users: number;
}

export const adminPushApi = {
  stats: () => apiClient.get<PushStats>("/admin/push/stats", { expect: { object: { total_active: "number", ios: "number", android: "number", users: "number" } } }),
  broadcast: (title: string, message: string) =>
    apiClient.post<{ sent: number }>("/admin/push/broadcast", { title: title.trim(), message: message.trim() }, { queueOffline: false }),
};
