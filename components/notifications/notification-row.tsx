"use client";

import type { Notification } from "@/lib/api/notifications";
import { notificationAge } from "@/lib/notifications/age";

function severityDot(severity: Notification["severity"]): string {
  if (severity === "critical") return "bg-red-500";
  if (severity === "warning") return "bg-amber-500";
  return "bg-indigo-500";
}

export interface NotificationRowProps {
  item: Notification;
  now: number;
  onOpen(item: Notification): void;
}

/** One feed item: severity dot, title, at most two lines of message, age; unread rows are tinted. */
export function NotificationRow({ item, now, onOpen }: NotificationRowProps) {
  return (
    <li>
      <button
        type="button"
        onClick={() => onOpen(item)}
        data-unread={item.is_read ? undefined : "true"}
        className={`flex w-full items-start gap-3 px-4 py-3 text-left hover:bg-slate-50 ${item.is_read ? "" : "bg-indigo-50/60"}`}
      >
        <span className={`mt-1.5 h-2 w-2 shrink-0 rounded-full ${severityDot(item.severity)}`} aria-hidden />
        <span className="min-w-0 flex-1">
          <span className="block truncate text-sm font-medium text-slate-900">{item.title}</span>
          {item.message ? <span className="line-clamp-2 block text-xs text-slate-600">{item.message}</span> : null}
          <span className="mt-0.5 block text-[11px] text-slate-400">{notificationAge(item.created_at, now)}</span>
        </span>
      </button>
    </li>
  );
}
