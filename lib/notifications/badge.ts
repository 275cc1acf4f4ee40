/** The bell's badge: nothing at 0, the count up to 99, then "99+". */
export function unreadBadgeText(unread: number | null | undefined): string {
  if (typeof unread !== "number" || !Number.isFinite(unread) || unread <= 0) return "";
  return unread > 99 ? "99+" : String(Math.floor(unread));
}
