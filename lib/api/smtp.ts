import { apiClient } from "./client";

export interface SmtpStatus {
  configured: boolean;
  from_email?: string;
}

/** Sent whole on each save; the password is never read back. */
export interface SmtpConfig {
  host: string;
  port: number;
  username: string;
  password: string;
  use_tls: boolean;
  use_ssl: boolean;
  from_email: string;
  from_name: string;
}

export const defaultSmtpConfig: SmtpConfig = {
  host: "",
  port: 587,
  username: "",
  password: "",
  use_tls: true,
  use_ssl: false,
  from_email: "",
  from_name: "",
};

export const smtpStatusQueryKey = ["smtp-status"] as const;

export const smtpApi = {
  getStatus: () => apiClient.get<SmtpStatus>("/integrations/smtp/status", { expect: { object: { configured: "flag" } } }),
  saveConfig: (config: SmtpConfig) => apiClient.post<SmtpStatus>("/integrations/smtp/config", config, { carriesSecret: true }),
  test: () => apiClient.post<{ message?: string }>("/integrations/smtp/test", {}, { queueOffline: false }),
  deleteConfig: () => apiClient.delete<unknown>("/integrations/smtp/config", { queueOffline: true }),
};
