import { apiClient } from "./client";
import { pathSegment } from "./url";

export interface PlatformAdmin {
  id: number;
  email: string;
  full_name: string;
  is_superuser: boolean;
  /** The signed-in user. */
  is_self: boolean;
  is_active: boolean;
}

export const platformAdminsApi = {
  list: () => apiClient.get<PlatformAdmin[]>("/admin/platform-admins", { expect: "list" }),
  grant: (email: string) => apiClient.post<{ email: string }>("/admin/platform-admins", { email: email.trim().toLowerCase() }, { queueOffline: true }),
  revoke: (id: number) => apiClient.delete<unknown>(`/admin/platform-admins/${pathSegment(String(id))}`, { queueOffline: true }),
  setSuperuser: (id: number, isSuperuser: boolean) =>
    apiClient.post<{ email: string; is_superuser: boolean }>(`/admin/platform-admins/${pathSegment(String(id))}/superuser`, { is_superuser: isSuperuser }, { queueOffline: true }),
};
