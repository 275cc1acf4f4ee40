import type { Notification } from "@/lib/api/notifications";
import { safeInternalTarget } from "@/lib/auth/safe-next";
import { ownEntry } from "@/lib/format/own-key";

/** The list page of each kind of record a notification can point at. */
export const notificationEntityRoutes: Readonly<Record<string, string>> = {
  invoice: "/facturi",
  proforma: "/proforme",
  offer: "/oferte",
  contract: "/contracte",
};

function entityRoute(type: string | null | undefined): string | undefined {
  return ownEntry(notificationEntityRoutes, type);
}

/**
 * Where a click on a notification leads, or "" for nowhere. The service's `action_url` is used only
 * when it is a path of this client; anything else ("//host", "https:…") counts as missing, so the
 * record's list page is used instead.
 */
export function notificationTarget(
  item: Pick<Notification, "action_url" | "entity_type" | "entity_id">,
  origin?: string,
): string {
  const route = entityRoute(item.entity_type);
  const own = item.action_url ? safeInternalTarget(item.action_url, origin, "") : "";
  let target = own || route || "";
  const id = item.entity_id;
  if (target && route && id !== null && id !== undefined && id !== "" && !target.includes("?")) {
    target += "?highlight=" + encodeURIComponent(String(id));
  }
  return target;
}
