import { apiClient } from "./client";
import { apiPath } from "./url";

export interface TransportAlert {
  id: number;
  alert_type: string;
  severity: "critical" | "warning" | "info";
  title: string;
  message: string;
  created_at: string;
  is_read: boolean;
  channels_sent: Array<"email" | "sms">;
}

export interface TransportAlertSettings {
  email_enabled: boolean;
  sms_enabled: boolean;
  email_recipients: string[];
  phone_recipients: string[];
  compliance_days: number;
}

export const transportAlertTypeLabels: Record<string, string> = {
  compliance_expiry: "Document care expiră",
  tacho_due: "Tahograf scadent",
  driving_violation: "Depășire ore conducere",
  missing_pod: "Lipsă POD",
  trip_delay: "Cursă întârziată",
  cost_overrun: "Depășire cost",
  maintenance_due: "Mentenanță scadentă",
};

const base = "/transport/notificari";

export const transportNotificationsApi = {
  list: (unreadOnly = false) => apiClient.get<TransportAlert[]>(`${base}?unread_only=${unreadOnly}`, { expect: "list" }),
  unreadCount: () => apiClient.get<{ count: number }>(`${base}/numar-necitite`, { expect: { object: { count: "number" } } }),
  scan: () => apiClient.post<{ created: number }>(`${base}/scaneaza`, undefined, { queueOffline: false }),
  markRead: (id: number) => apiClient.post<unknown>(apiPath`/transport/notificari/${id}/citit`, undefined, { queueOffline: true }),
  markAllRead: () => apiClient.post<unknown>(`${base}/citeste-tot`, undefined, { queueOffline: true }),
  getSettings: () => apiClient.get<TransportAlertSettings>(`${base}/setari`, {
      expect: {
        object: { email_enabled: "flag", sms_enabled: "flag", email_recipients: "list", phone_recipients: "list" },
        fields: { compliance_days: "integer" },
        // The form lists the recipients: none stored reads as an empty list. A channel that is not
        // a flag shows off, and is saved as it shows.
        defaults: { email_enabled: false, sms_enabled: false, email_recipients: [], phone_recipients: [] },
      },
    }),
  setSettings: (settings: TransportAlertSettings) => apiClient.post<TransportAlertSettings>(`${base}/setari`, settings, { queueOffline: true }),
};
