// The customers' portal has its own small client: its own token, no refresh, no offline
// mode. Staff sessions and their bearer never go through here.
import { builtFileName } from "@/lib/documents/file-name";
import { isDesktopShell } from "@/lib/desktop/bridge";
import { checkedAnswer, type AnswerShape, type RecordShape } from "./answer-shape";
import { serviceOrigin } from "./api-base";
import { saveFile } from "./downloads";
import { apiPath } from "./url";
import { PortalApiError } from "./api-error";

// Defined with the other error kinds: the texts every screen shows then need none of the portal.
export { PortalApiError } from "./api-error";

export const PORTAL_TOKEN_KEY = "portal_client_token";

export function getPortalToken(): string | null {
  try {
    return typeof localStorage === "undefined" ? null : localStorage.getItem(PORTAL_TOKEN_KEY);
  } catch {
    return null;
  }
}

/** Stores the token; called with nothing, removes it. */
export function setPortalToken(token?: string | null): void {
  try {
    if (token) localStorage.setItem(PORTAL_TOKEN_KEY, token);
    else localStorage.removeItem(PORTAL_TOKEN_KEY);
  } catch {
    // Storage refused (private mode): the portal session then lasts for this page only.
  }
}

export interface PortalClient {
  name: string;
  cui?: string | null;
  email?: string | null;
  phone?: string | null;
  address?: string | null;
  city?: string | null;
  county?: string | null;
  /** The company whose portal it is. */
  company: { name: string; cui?: string | null };
  portal_last_login_at?: string | null;
}

/**
 * The service's API base inside the desktop program; "http://localhost:8000/api" on a page
 * served from "localhost"; else the service's. (No private-address rule, unlike the staff client.)
 */
export function portalApiBase(desktop = isDesktopShell(), hostname = typeof window === "undefined" ? "" : window.location.hostname): string {
  if (!desktop && hostname === "localhost") return "http://localhost:8000/api";
  return `${serviceOrigin()}/api`;
}

export interface PortalRequestOptions {
  method?: string;
  body?: unknown;
  /** Sent without the portal token (sign-in, password setup). */
  skipAuth?: boolean;
  /** The shape the read promises; another one fails the read (see `apiRequest`). */
  expect?: AnswerShape;
}

/** The portal's counters; a missing one counts as 0. */
export interface PortalDashboard {
  invoices_count: number;
  invoices_unpaid_count: number;
  /** Decimal text. */
  invoices_unpaid_total: string | number;
  /** Decimal text. */
  payments_total: string | number;
  contracts_active_count: number;
  offers_open_count: number;
}

const PORTAL_COUNTERS = {
  invoices_count: "number",
  invoices_unpaid_count: "number",
  invoices_unpaid_total: "number",
  payments_total: "number",
  contracts_active_count: "number",
  offers_open_count: "number",
} as const;

const portalDashboardShape: AnswerShape = {
  object: PORTAL_COUNTERS,
  optional: true,
  defaults: Object.fromEntries(Object.keys(PORTAL_COUNTERS).map((key) => [key, 0])),
};

// The supplier as the portal shows it; a field of another kind reads as missing, the rest stays.
const portalCompanyShape: RecordShape = {
  object: { name: "text", address: "text", city: "text", county: "text", cui: "text", registration_number: "text", is_vat_payer: "flag" },
  optional: true,
};

const portalInvoiceShape: AnswerShape = {
  object: { id: "number", document_number: "text" },
  fields: {
    document_type: "text",
    issue_date: "text",
    due_date: "text",
    status: "text",
    client_name: "text",
    client_cui: "text",
    client_address: "text",
    currency: "text",
    subtotal: "number",
    vat_total: "number",
    total: "number",
    paid_amount: "number",
    notes: "text",
    items: {
      rows: {
        object: { name: "text", quantity: "number", unit_price: "number", total: "number" },
        fields: { description: "text", unit: "text", vat_rate: "number" },
      },
    },
    company: portalCompanyShape,
    bank_accounts: { rows: { object: { id: "number", iban: "text" }, fields: { bank_name: "text", currency: "text", is_default: "flag" } } },
  },
  defaults: { items: [], bank_accounts: [] },
};

// The rows of the portal's lists, as their pages show them.
const portalInvoiceRow: RecordShape = {
  object: { id: "number", document_number: "text" },
  fields: { issue_date: "text", due_date: "text", total: "number", paid_amount: "number", remaining: "number", currency: "text", status: "text" },
};
const portalContractRow: RecordShape = {
  object: { id: "number", number: "text" },
  fields: { kind: "text", parent_number: "text", name: "text", issue_date: "text", valid_until: "text", total_value: "number", currency: "text", status: "text", client_portal_token: "text" },
};
const portalOfferRow: RecordShape = {
  object: { id: "number", number: "text" },
  fields: { issue_date: "text", valid_until: "text", total: "number", currency: "text", status: "text" },
};
const portalPaymentRow: RecordShape = {
  object: { id: "number", amount: "number" },
  fields: {
    payment_date: "text",
    method: "text",
    reference: "text",
    allocations: { rows: { object: { invoice_number: "text" } } },
    currency: "text",
    status: "text",
  },
};

/** The full page load to the sign-in page (replaced in tests). */
export const portalNavigation = { load: (url: string) => window.location.assign(url) };

const SIGN_IN_PATHS = ["/portal/login", "/portal/setup-password"];
export const PORTAL_SESSION_EXPIRED = "Sesiune expirată. Te rugăm să te autentifici din nou.";

function endSession(): never {
  setPortalToken();
  const path = typeof window === "undefined" ? "" : window.location.pathname;
  if (typeof window !== "undefined" && !SIGN_IN_PATHS.some((p) => path.startsWith(p))) portalNavigation.load("/portal/login");
  throw new PortalApiError(401, PORTAL_SESSION_EXPIRED);
}

function authHeaders(skipAuth: boolean | undefined): Record<string, string> {
  const token = skipAuth ? null : getPortalToken();
  return token ? { Authorization: `Bearer ${token}` } : {};
}

export async function portalRequest<T = unknown>(path: string, options: PortalRequestOptions = {}): Promise<T> {
  const headers: Record<string, string> = { Accept: "application/json", ...authHeaders(options.skipAuth) };
  let body: string | undefined;
  if (options.body !== undefined) {
    headers["Content-Type"] = "application/json";
    body = JSON.stringify(options.body);
  }
  const response = await fetch(portalApiBase() + path, { method: options.method ?? "GET", headers, body, credentials: "include" });
  if (response.status === 401) endSession();
  if (!response.ok) {
    let detail: string | null = null;
    try {
      const answer = (await response.json()) as { detail?: unknown };
      if (answer && answer.detail !== undefined && answer.detail !== null && answer.detail !== "") {
        detail = typeof answer.detail === "string" ? answer.detail : JSON.stringify(answer.detail);
      }
    } catch {
      // not JSON: the status says it
    }
    throw new PortalApiError(response.status, detail ?? `HTTP ${response.status}`, detail !== null);
  }
  const text = await response.text();
  const answer: unknown = text ? JSON.parse(text) : undefined;
  return (options.expect ? checkedAnswer(answer, options.expect, path.replace(/[?#].*$/, "")) : answer) as T;
}

/** Saves a portal file under `fileName` and answers once it is saved; the temporary object URL lives 60 s. */
export async function downloadPortalFile(path: string, fileName: string): Promise<void> {
  const response = await fetch(portalApiBase() + path, { headers: authHeaders(false), credentials: "include" });
  if (!response.ok) throw new PortalApiError(response.status, `HTTP ${response.status}`, false);
  await saveFile(await response.blob(), fileName);
}

export const portalApi = {
  login: (email: string, password: string) =>
    portalRequest<{ access_token: string; client: PortalClient }>("/portal-client/auth/login", { method: "POST", body: { email, password }, skipAuth: true }),
  setupPassword: (token: string, password: string) =>
    portalRequest<unknown>("/portal-client/auth/setup-password", { method: "POST", body: { token, password }, skipAuth: true }),
  logout: () => portalRequest<unknown>("/portal-client/auth/logout", { method: "POST" }),
  me: () =>
    portalRequest<PortalClient>("/portal-client/me", {
      expect: {
        object: { name: "text", company: portalCompanyShape },
        fields: { cui: "text", email: "text", phone: "text", address: "text", city: "text", county: "text", portal_last_login_at: "text" },
      },
    }),
  dashboard: () => portalRequest<PortalDashboard>("/portal-client/dashboard", { expect: portalDashboardShape }),
  listInvoices: (status?: string) =>
    portalRequest<unknown>(`/portal-client/facturi${status ? `?status=${encodeURIComponent(status)}` : ""}`, { expect: { rows: portalInvoiceRow } }),
  getInvoiceDetail: (id: number | string) => portalRequest<unknown>(apiPath`/portal-client/facturi/${id}`, { expect: portalInvoiceShape }),
  createInvoicePayIntent: (id: number | string) =>
    portalRequest<{ client_secret: string; publishable_key: string }>(apiPath`/portal-client/facturi/${id}/pay-intent`, { method: "POST" }),
  createInvoiceCheckout: (id: number | string) => portalRequest<unknown>(apiPath`/portal-client/facturi/${id}/checkout`, { method: "POST" }),
  downloadInvoicePdf: (id: number | string, number: string) => downloadPortalFile(apiPath`/portal-client/facturi/${id}/pdf`, builtFileName`Factura_${number}.pdf`),
  listContracts: () => portalRequest<unknown>("/portal-client/contracte", { expect: { rows: portalContractRow } }),
  listOffers: () => portalRequest<unknown>("/portal-client/oferte", { expect: { rows: portalOfferRow } }),
  listPayments: () => portalRequest<unknown>("/portal-client/plati", { expect: { rows: portalPaymentRow } }),
};
