import type { TransportAlert } from "@/lib/api/transport-notifications";

/** A recipients field as typed: split at commas, trimmed, the empty pieces dropped. */
export function splitRecipients(text: string): string[] {
  return text
    .split(",")
    .map((piece) => piece.trim())
    .filter(Boolean);
}

/** Read alerts are faded; an unread critical one is red, any other unread one amber. */
export function alertTone(a: Pick<TransportAlert, "is_read" | "severity">): "faded" | "red" | "amber" {
  if (a.is_read) return "faded";
  return a.severity === "critical" ? "red" : "amber";
}

export function channelMarks(channels: string[]): string {
  return `${channels.includes("email") ? " · 📧 email" : ""}${channels.includes("sms") ? " · 📱 SMS" : ""}`;
}
