"use client";

import { useEffect, useRef, useState } from "react";
import { useRouter } from "next/navigation";
import * as Popover from "@radix-ui/react-popover";
import { Bell, LoaderCircle } from "lucide-react";
import type { Notification } from "@/lib/api/notifications";
import { showNativeNotification } from "@/lib/desktop/services";
import { unreadBadgeText } from "@/lib/notifications/badge";
import { createNewNotificationDetector } from "@/lib/notifications/new-item";
import { useMarkNotifications, useNotificationFeed, useUnreadCount } from "@/lib/notifications/queries";
import { notificationTarget } from "@/lib/notifications/target";
import { NotificationRow } from "./notification-row";

/** The top bar's bell: unread badge, the feed panel, and a system notification for each new item. */
export function NotificationBell() {
  const router = useRouter();
  const [open, setOpen] = useState(false);
  const unread = useUnreadCount();
  const feed = useNotificationFeed();
  const { markRead, markAllRead } = useMarkNotifications();
  const detect = useRef(createNewNotificationDetector());

  useEffect(() => {
    if (!feed.data) return;
    const fresh = detect.current(feed.data);
    if (fresh) void showNativeNotification(fresh.title, fresh.message ?? "");
  }, [feed.data]);

  const unreadCount = unread.data?.unread ?? 0;
  const badge = unreadBadgeText(unreadCount);
  const items = feed.data ?? [];
  const now = Date.now();

  const openItem = (item: Notification) => {
    if (!item.is_read) markRead.mutate(item.id);
    const target = notificationTarget(item);
    if (!target) return;
    setOpen(false);
    router.push(target);
  };

  return (
    <Popover.Root open={open} onOpenChange={setOpen}>
      <Popover.Trigger asChild>
        <button
          type="button"
          aria-label="Notificări"
          title="Notificări"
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
      </Popover.Trigger>
      <Popover.Portal>
        <Popover.Content
          align="end"
          sideOffset={6}
          className="z-[70] flex max-h-[70vh] w-[22rem] max-w-[calc(100vw-1rem)] flex-col overflow-hidden rounded-xl border border-slate-200 bg-white shadow-lg"
        >
          <div className="flex items-center justify-between border-b border-slate-100 px-4 py-3">
            <h2 className="text-sm font-semibold text-slate-900">Notificări</h2>
            {unreadCount > 0 ? (
              <button
                type="button"
                onClick={() => markAllRead.mutate()}
                className="text-xs font-medium text-indigo-600 hover:text-indigo-700"
              >
                Marchează tot citit
              </button>
            ) : null}
          </div>
          <div className="min-h-0 flex-1 overflow-y-auto">
            {feed.isPending && feed.isFetching ? (
              <div role="status" aria-label="Se încarcă" className="flex justify-center py-8 text-slate-400">
                <LoaderCircle className="h-5 w-5 animate-spin" aria-hidden />
              </div>
            ) : items.length === 0 ? (
              <p className="px-4 py-8 text-center text-sm text-slate-500">Nicio notificare.</p>
            ) : (
              <ul className="divide-y divide-slate-100">
                {items.map((item) => (
                  <NotificationRow key={String(item.id)} item={item} now={now} onOpen={openItem} />
                ))}
              </ul>
            )}
          </div>
        </Popover.Content>
      </Popover.Portal>
    </Popover.Root>
  );
}
