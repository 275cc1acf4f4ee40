import type { RecordShape } from "./answer-shape";
import { apiClient } from "./client";
import { buildUploadForm, type UploadFile } from "./uploads";

/** The payment-method keys with their labels, in the order of every payment selector. */
export const paymentMethodLabels = {
  bank_transfer: "Transfer bancar (OP)",
  cash: "Numerar",
  card: "Card (POS / online)",
  treasury: "Trezorerie",
  compensation: "Compensare",
  check: "CEC",
  promissory_note: "Bilet la ordin",
  cod: "Ramburs (COD)",
  postal_order: "Mandat poștal",
  other: "Altă metodă",
} as const;

export type PaymentMethod = keyof typeof paymentMethodLabels;

export const PAYMENT_METHODS = Object.keys(paymentMethodLabels) as PaymentMethod[];

export type Currency = "RON" | "EUR" | "USD";

export interface InvoicingSettings {
  /** Due-date offset when the customer has no payment term of its own. */
  default_due_days?: number | null;
  default_currency?: Currency | string;
  /** A key of `paymentMethodLabels` (older records may hold a label). */
  default_payment_method?: string;
  default_vat_rate?: number | null;
  vat_rates?: number[];
  /** Methods offered when collecting a payment; empty means all. */
  enabled_payment_methods?: string[];
  /** RON; 0 = no target. */
  monthly_revenue_target?: number | null;
  invoice_series_prefix?: string;
  invoice_footer?: string;
}

export interface BrandingSettings {
  /** Non-empty when a logo is stored. */
  logo_path?: string;
  brand_color?: string;
  show_logo_on_invoice?: boolean;
  invoice_template?: string;
}

export interface PortalSettings {
  enabled?: boolean;
  portal_slug?: string;
  display_name?: string;
  welcome_message?: string;
}

export interface NotificationSettings {
  invoice_send_channel?: "email" | "sms" | "both";
}

/** The selected company's settings, read whole and written one section at a time. */
export interface CompanySettings {
  invoicing: InvoicingSettings;
  branding: BrandingSettings;
  portal: PortalSettings;
  notifications: NotificationSettings;
}

export type CompanySettingsPatch = Partial<{ [K in keyof CompanySettings]: CompanySettings[K] }>;

/** Shown until the record has loaded; a loaded section replaces its default whole. */
export const defaultInvoicingSettings: Required<InvoicingSettings> = {
  default_due_days: 30,
  default_currency: "RON",
  default_payment_method: "Transfer bancar",
  default_vat_rate: 21,
  vat_rates: [0, 5, 9, 11, 21],
  enabled_payment_methods: [],
  monthly_revenue_target: 0,
  invoice_series_prefix: "",
  invoice_footer: "",
};

export const defaultBrandingSettings: Required<BrandingSettings> = {
  logo_path: "",
  brand_color: "#4f46e5",
  show_logo_on_invoice: true,
  invoice_template: "coral_pro",
};

export const companySettingsQueryKey = ["settings", "company-settings"] as const;
export const COMPANY_SETTINGS_STALE_MS = 300_000;

// Each section is read by its fields' kinds; a section of another kind is read as missing.
const settingsShape: RecordShape = {
  object: {
    invoicing: {
      optional: true,
      object: {
        default_due_days: "number",
        default_currency: "text",
        default_payment_method: "text",
        default_vat_rate: "number",
        vat_rates: "list",
        enabled_payment_methods: "list",
        monthly_revenue_target: "number",
        invoice_series_prefix: "text",
        invoice_footer: "text",
      },
    },
    branding: { optional: true, object: { logo_path: "text", brand_color: "text", show_logo_on_invoice: "flag", invoice_template: "text" } },
    portal: { optional: true, object: { enabled: "flag", portal_slug: "text", display_name: "text", welcome_message: "text" } },
    // "email" when absent.
    notifications: { optional: true, object: { invoice_send_channel: "text" }, defaults: { invoice_send_channel: "email" } },
  },
};

/** The settings calls of `companiesApi`. */
export const companySettingsCalls = {
  getSettings: () => apiClient.get<CompanySettings>("/companies/current/settings", { expect: settingsShape }),
  /** One section per call (the client-portal page sends two). */
  updateSettings: (sections: CompanySettingsPatch) => apiClient.patch<CompanySettings>("/companies/current/settings", sections, { queueOffline: true, showsOnRead: true }),
  uploadLogo: (file: UploadFile) => apiClient.post<{ logo_path?: string }>("/companies/current/logo", buildUploadForm(file), { queueOffline: false }),
  checkPortalSlug: (slug: string) => apiClient.get<unknown>(`/companies/portal-slug-check?slug=${encodeURIComponent(slug)}`),
};
