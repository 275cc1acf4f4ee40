import { apiClient } from "@/lib/api/client";
import type { InvoiceItem } from "@/lib/api/invoices";
import { apiPath } from "@/lib/api/url";
import type { RecurrenceInterval } from "@/lib/invoices/recurrence-date";

/** A template repeats invoice lines as they are. */
export type RecurringItem = InvoiceItem;

export interface RecurringInvoiceTemplate {
  id: number;
  name: string;
  client_id: number | null;
  client_name?: string | null;
  series_id: number | null;
  series_code?: string | null;
  currency: string;
  interval: RecurrenceInterval;
  start_date: string;
  end_date: string | null;
  next_run_date: string | null;
  last_run_at: string | null;
  total_runs: number;
  due_days: number;
  send_email: boolean;
  send_sms: boolean;
  items: RecurringItem[];
  is_active: boolean;
  source_invoice_id: number | null;
}

export interface RecurringTemplateCreate {
  name: string;
  client_id: number | string;
  series_id: number | string;
  interval: RecurrenceInterval;
  start_date: string;
  end_date: string | null;
  due_days: number;
  send_email: boolean;
  send_sms: boolean;
  currency: string;
  items: RecurringItem[];
  source_invoice_id: number | string;
}

export type RecurringTemplateUpdate = Partial<
  Pick<RecurringInvoiceTemplate, "interval" | "end_date" | "due_days" | "send_email" | "send_sms" | "items" | "is_active" | "next_run_date">
>;

/** A generated invoice; only its number is read here. */
export interface GeneratedInvoice {
  id: number;
  document_number: string;
}

export const recurringInvoicesApi = {
  list: () => apiClient.get<RecurringInvoiceTemplate[]>("/facturi-recurente", { expect: "list" }),
  get: (id: number | string) => apiClient.get<RecurringInvoiceTemplate>(apiPath`/facturi-recurente/${id}`, { expect: { object: { id: "number", name: "text", client_id: "number", series_id: "number" } } }),
  create: (body: RecurringTemplateCreate) => apiClient.post<RecurringInvoiceTemplate>("/facturi-recurente", body, { queueOffline: true }),
  update: (id: number | string, body: RecurringTemplateUpdate) =>
    apiClient.patch<RecurringInvoiceTemplate>(apiPath`/facturi-recurente/${id}`, body, { queueOffline: true }),
  remove: (id: number | string) => apiClient.delete<unknown>(apiPath`/facturi-recurente/${id}`, { queueOffline: true }),
  generateNow: (id: number | string) => apiClient.post<GeneratedInvoice>(apiPath`/facturi-recurente/${id}/genereaza-acum`, undefined, { queueOffline: false }),
};

export { recurrenceIntervalLabels } from "@/lib/sales/recurrence";
