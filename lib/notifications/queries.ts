import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { notificationsApi } from "@/lib/api/notifications";
import { useAuthStore } from "@/lib/auth/store";

/** The feed is polled: the service has no push channel. Polling rests while the page is hidden. */
export const NOTIFICATIONS_POLL_MS = 45_000;

export const unreadCountKey = (companyId: string | number | null) => ["notifications-unread", companyId] as const;
export const feedKey = (companyId: string | number | null) => ["notifications-feed", companyId] as const;

function useSelectedCompanyId(): string | number | null {
  return useAuthStore((s) => s.selectedCompanyId);
}

export function useUnreadCount() {
  const companyId = useSelectedCompanyId();
  return useQuery({
    queryKey: unreadCountKey(companyId),
    queryFn: notificationsApi.unreadCount,
    enabled: companyId !== null,
    refetchInterval: NOTIFICATIONS_POLL_MS,
  });
}

export function useNotificationFeed() {
  const companyId = useSelectedCompanyId();
  return useQuery({
    queryKey: feedKey(companyId),
    queryFn: () => notificationsApi.feed(),
    enabled: companyId !== null,
    refetchInterval: NOTIFICATIONS_POLL_MS,
  });
}

/** Mark one or all read; either way both the count and the feed are fetched again. */
export function useMarkNotifications() {
  const client = useQueryClient();
  const companyId = useSelectedCompanyId();
  // A refetch already under way (a successful write reloads every query) is joined, not restarted.
  const refetchBoth = () => {
    void client.invalidateQueries({ queryKey: unreadCountKey(companyId) }, { cancelRefetch: false });
    void client.invalidateQueries({ queryKey: feedKey(companyId) }, { cancelRefetch: false });
  };
  const markRead = useMutation({ mutationFn: (id: number | string) => notificationsApi.markRead(id), onSettled: refetchBoth });
  const markAllRead = useMutation({ mutationFn: () => notificationsApi.markAllRead(), onSettled: refetchBoth });
  return { markRead, markAllRead };
}
