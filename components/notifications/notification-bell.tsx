"use client";

import { useEffect, useRef, useState } from "react";
import { useRouter } from "next/navigation";
import { Bell } from "lucide-react";
import { onDemand, useOnDemand } from "@/components/ui/on-demand";
import type { Notification } from "@/lib/api/notifications";
import { showNativeNotification } from "@/lib/desktop/services";
import { unreadBadgeText } from "@/lib/notifications/badge";
import { createNewNotificationDetector } from "@/lib/notifications/new-item";
import { useMarkNotifications, useNotificationFeed, useUnreadCount } from "@/lib/notifications/queries";
import { notificationTarget } from "@/lib/notifications/target";

export const notificationPanel = onDemand(() => import("./notification-panel"));

/** The top bar's bell: unread badge, the feed panel (fetched on first opening), and a system notification for each new item. */
export function NotificationBell() {
  const router = useRouter();
  const [open, setOpen] = useState(false);
  const bellRef = useRef<HTMLButtonElement>(null);
  const unread = useUnreadCount();
  const feed = useNotificationFeed();
  const { markRead } = useMarkNotifications();
  const detect = useRef(createNewNotificationDetector());
  const panel = useOnDemand(notificationPanel, open);

  useEffect(() => {
    if (!feed.data) return;
    const fresh = detect.current(feed.data);
    if (fresh) void showNativeNotification(fresh.title, fresh.message ?? "");
  }, [feed.data]);

  const unreadCount = unread.data?.unread ?? 0;
  const badge = unreadBadgeText(unreadCount);

  const openItem = (item: Notification) => {
    if (!item.is_read) markRead.mutate(item.id);
    const target = notificationTarget(item);
    if (!target) return;
    setOpen(false);
    router.push(target);
  };

  return (
    <>
      <button
        ref={bellRef}
        type="button"
        aria-label="Notificări"
        title="Notificări"
        aria-haspopup="dialog"
        aria-expanded={open}
        onClick={() => setOpen((o) => !o)}
        className="relative flex h-9 w-9 items-center justify-center rounded-lg text-slate-600 hover:bg-slate-100"
      >
        <Bell className="h-5 w-5" aria-hidden />
        {badge ? (
          <span
            data-testid="notifications-badge"
            className="absolute -right-0.5 -top-0.5 min-w-[1.125rem] rounded-full bg-red-600 px-1 text-center text-[10px] font-semibold leading-[1.125rem] text-white"
          >
            {badge}
          </span>
        ) : null}
      </button>
      {panel ? (
        <panel.NotificationPanel open={open} onOpenChange={setOpen} anchorRef={bellRef} unreadCount={unreadCount} feed={feed} onOpenItem={openItem} />
      ) : null}
    </>
  );
}
