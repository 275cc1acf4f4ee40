import type { Notification } from "@/lib/api/notifications";

/**
 * Spots a newly arrived notification across feed answers: the first answer only sets the mark;
 * later, a top item with another id that is still unread is the new one (answered once), and
 * becomes the mark.
 */
export function createNewNotificationDetector(): (items: readonly Notification[]) => Notification | null {
  let seeded = false;
  let topId: string | undefined;
  return (items) => {
    const top = items[0];
    if (!seeded) {
      seeded = true;
      topId = top ? String(top.id) : undefined;
      return null;
    }
    if (!top || String(top.id) === topId || top.is_read) return null;
    topId = String(top.id);
    return top;
  };
}
