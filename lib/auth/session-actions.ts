import { authApi } from "@/lib/api/auth";
import type { Id } from "./types";
import { unregisterPushToken } from "./push-token";
import { useAuthStore } from "./store";

/**
 * Switches the selected company: the service issues a token for it, then the
 * store selects it (which remounts the query cache). Toasts are the caller's.
 */
export async function switchCompany(companyId: Id): Promise<void> {
  const answer = await authApi.selectCompany(companyId);
  const store = useAuthStore.getState();
  store.setAccessToken(answer.access_token);
  store.setSelectedCompany(companyId);
}

/**
 * Signs out: the push token is unregistered with the current access token, the
 * service is told while the token is still held, then the store is cleared.
 * The caller then replaces the route with "/login".
 */
export async function signOut(): Promise<void> {
  await unregisterPushToken(useAuthStore.getState().accessToken);
  await authApi.logout();
  useAuthStore.getState().clearAuth();
}
