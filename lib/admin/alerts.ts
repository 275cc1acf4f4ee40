import type { AlertsConfigInput, PlatformAlert } from "@/lib/api/admin-alerts";

export function alertCountText(count: number | null | undefined): string {
  return (count ?? 0) > 1 ? `×${count}` : "";
}

/** "Detalii" is offered when there is more to show than the two lines of message. */
export function alertHasDetails(alert: Pick<PlatformAlert, "context" | "message">): boolean {
  return Object.keys(alert.context ?? {}).length > 0 || (alert.message ?? "").length > 120;
}

export interface AlertsConfigForm {
  enabled: boolean;
  recipients: string;
  sms_balance_threshold: string;
  cooldown_minutes: string;
  min_severity: string;
}

/** What the config form saves: empty threshold 0, empty cooldown 30. */
export function alertsConfigPayload(form: AlertsConfigForm): AlertsConfigInput {
  const threshold = Number(form.sms_balance_threshold.trim().replace(",", ".") || 0);
  const cooldownText = form.cooldown_minutes.trim();
  const cooldown = cooldownText ? Math.round(Number(cooldownText)) : 30;
  return {
    enabled: form.enabled,
    recipients: form.recipients.trim(),
    sms_balance_threshold: Number.isFinite(threshold) ? threshold : 0,
    cooldown_minutes: Number.isFinite(cooldown) ? cooldown : 30,
    min_severity: form.min_severity,
  };
}
