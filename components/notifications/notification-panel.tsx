"use client";

import type { RefObject } from "react";
import * as Popover from "@radix-ui/react-popover";
import type { UseQueryResult } from "@tanstack/react-query";
import { LoaderCircle } from "lucide-react";
import { failedRead, ReadFailure } from "@/components/ui/read-gate";
import type { Notification } from "@/lib/api/notifications";
import { useMarkNotifications } from "@/lib/notifications/queries";
import { NotificationRow } from "./notification-row";

export interface NotificationPanelProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** The bell: the panel hangs below it and a press on it is the bell's own. */
  anchorRef: RefObject<HTMLButtonElement | null>;
  unreadCount: number;
  /**
   * The bell's own read of the feed. Not read again here: the panel is drawn, closed, as soon as
   * its code arrives, and a read of its own would then ask a failed feed again at once.
   */
  feed: UseQueryResult<Notification[]>;
  onOpenItem: (item: Notification) => void;
}

/** The bell's feed panel. */
export function NotificationPanel({ open, onOpenChange, anchorRef, unreadCount, feed, onOpenItem }: NotificationPanelProps) {
  const { markAllRead } = useMarkNotifications();
  const items = feed.data ?? [];
  const now = Date.now();
  const fromBell = (target: EventTarget | null) => target instanceof Node && anchorRef.current?.contains(target) === true;

  return (
    <Popover.Root open={open} onOpenChange={onOpenChange}>
      <Popover.Anchor virtualRef={anchorRef as RefObject<HTMLButtonElement>} />
      <Popover.Portal>
        <Popover.Content
          align="end"
          sideOffset={6}
          onInteractOutside={(e) => {
            if (fromBell(e.target)) e.preventDefault();
          }}
          onCloseAutoFocus={(e) => {
            e.preventDefault();
            anchorRef.current?.focus();
          }}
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
            ) : failedRead(feed) ? (
              <ReadFailure error={feed.error} className="m-3" onRetry={() => feed.refetch()} />
            ) : items.length === 0 ? (
              <p className="px-4 py-8 text-center text-sm text-slate-500">Nicio notificare.</p>
            ) : (
              <ul className="divide-y divide-slate-100">
                {items.map((item) => (
                  <NotificationRow key={String(item.id)} item={item} now={now} onOpen={onOpenItem} />
                ))}
              </ul>
            )}
          </div>
        </Popover.Content>
      </Popover.Portal>
    </Popover.Root>
  );
}
