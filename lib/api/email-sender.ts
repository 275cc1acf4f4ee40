import { apiClient } from "./client";

/** The name shown as sender on e-mails and SMS; empty means the company's name. */
export interface EmailSender {
  from_name: string;
  company_name?: string;
}

export const emailSenderQueryKey = ["email-sender"] as const;

export const emailSenderApi = {
  get: () => apiClient.get<EmailSender>("/notificari/email-sender", { expect: { object: { from_name: "text" }, fields: { company_name: "text" } } }),
  save: (name: string) => apiClient.post<EmailSender>("/notificari/email-sender", { from_name: name }, { queueOffline: true, showsOnRead: true }),
};
