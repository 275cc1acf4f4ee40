import { parseVignetteCatalog, type VignetteCatalog } from "@/lib/vignette/catalog";
import { parseVignetteOrder, type VignetteOrder } from "@/lib/vignette/records";
import { flag, list, malformedAnswer, record, text, type Row } from "@/lib/vignette/shape";
import { apiClient } from "./client";
import { buildQueryString, pathSegment } from "./url";

const PUBLIC = { skipAuth: true } as const;
const BASE = "/public/vignette";

function order(value: unknown): VignetteOrder {
  try {
    return parseVignetteOrder(value);
  } catch (error) {
    throw malformedAnswer(error instanceof Error ? error.message : "comandă");
  }
}

const product = (code?: string | null) => pathSegment((code || "bg").toLowerCase());

export interface TollTracking {
  fbp: string;
  fbc: string;
  ttp: string;
  ttclid: string;
}

export interface VignetteOrderRequest {
  duration_code: string;
  plate_number: string;
  plate_country: string;
  vehicle_category: string;
  vin: string;
  buyer_email: string;
  buyer_phone: string;
  sms_confirmation: boolean;
  start: string;
  locale: string;
  tracking: TollTracking;
}

export interface VignetteBundleItem {
  country_code: string;
  duration_code: string;
  plate_number: string;
  plate_country: string;
  vehicle_category: string;
  vin?: string;
  start: string | null;
}

export interface VignetteBundleRequest {
  items: VignetteBundleItem[];
  buyer_email: string;
  buyer_phone: string;
  locale: string;
  sms_confirmation?: boolean;
  tracking?: TollTracking;
}

export interface TollProductEntry {
  country_code: string;
  name: string;
  flag: string;
  slug: string;
  kind: string;
}

export interface TollMarketing {
  fb_enabled: boolean;
  fb_pixel_id: string;
  tiktok_enabled: boolean;
  tiktok_pixel_id: string;
}

export interface VignetteOrderCreated {
  token: string;
  client_secret: string;
  publishable_key: string;
}

export interface VignetteBundleCreated {
  bundle_id: string;
  client_secret: string;
  publishable_key: string;
}

export interface VignetteRepay {
  token: string;
  checkout_url: string;
}

export interface PlateStatus {
  found: boolean;
  active: boolean;
  status: string;
  valid_from: string;
  valid_until: string;
  country_code: string;
  duration_label: string;
  document_url: string;
  other_countries: { country_code: string; country_name: string; slug: string; active: boolean; valid_until: string }[];
}

export interface TollAccount {
  email: string;
  phone: string;
}

const fields = <K extends string>(row: Row, keys: readonly K[]) => Object.fromEntries(keys.map((k) => [k, text(row, k)])) as Record<K, string>;

function productEntry(value: unknown): TollProductEntry {
  return fields(record(value, "produs"), ["country_code", "name", "flag", "slug", "kind"]);
}

function marketing(value: unknown): TollMarketing {
  const row = record(value, "setări");
  return { fb_enabled: flag(row, "fb_enabled"), fb_pixel_id: text(row, "fb_pixel_id"), tiktok_enabled: flag(row, "tiktok_enabled"), tiktok_pixel_id: text(row, "tiktok_pixel_id") };
}

function plateStatus(value: unknown): PlateStatus {
  const row = record(value, "stare număr");
  const t = (key: string) => text(row, key, "");
  return {
    found: flag(row, "found", false),
    active: flag(row, "active", false),
    status: t("status"),
    valid_from: t("valid_from"),
    valid_until: t("valid_until"),
    country_code: t("country_code"),
    duration_label: t("duration_label"),
    document_url: t("document_url"),
    other_countries: (row.other_countries === undefined ? [] : list(row.other_countries, "other_countries")).map((v) => {
      const o = record(v, "țară");
      return { country_code: text(o, "country_code", ""), country_name: text(o, "country_name", ""), slug: text(o, "slug", ""), active: flag(o, "active", false), valid_until: text(o, "valid_until", "") };
    }),
  };
}

export interface AccountVignetteOrder extends VignetteOrder {
  document_url: string;
  created_at: string;
}

function accountOrder(value: unknown): AccountVignetteOrder {
  const base = order(value);
  const row = value as Record<string, unknown>;
  if (typeof row.document_url !== "string" || typeof row.created_at !== "string") throw malformedAnswer("comandă");
  return { ...base, document_url: row.document_url, created_at: row.created_at };
}

export const vignettePublicApi = {
  marketing: async (): Promise<TollMarketing> => marketing(await apiClient.get(`${BASE}/marketing`, PUBLIC)),
  products: async (): Promise<TollProductEntry[]> => list(await apiClient.get(`${BASE}/products`, PUBLIC), "produse").map(productEntry),
  catalog: async (code?: string): Promise<VignetteCatalog> => parseVignetteCatalog(await apiClient.get(`${BASE}/${product(code)}/catalog`, PUBLIC)),
  createOrder: async (body: VignetteOrderRequest, code?: string): Promise<VignetteOrderCreated> =>
    fields(record(await apiClient.post(`${BASE}/${product(code)}/order`, body, { ...PUBLIC, queueOffline: false }), "comandă"), ["token", "client_secret", "publishable_key"]),
  confirmPayment: (token: string, paymentIntentId: string, code?: string) =>
    apiClient.post(`${BASE}/${product(code)}/order/${pathSegment(token)}/confirm`, { payment_intent_id: paymentIntentId }, { ...PUBLIC, queueOffline: false }),
  orderStatus: async (token: string, code?: string): Promise<VignetteOrder> =>
    order(await apiClient.get(`${BASE}/${product(code)}/order/${pathSegment(token)}`, PUBLIC)),
  createBundle: async (body: VignetteBundleRequest): Promise<VignetteBundleCreated> => {
    const row = record(await apiClient.post(`${BASE}/bundle`, body, { ...PUBLIC, queueOffline: false }), "pachet");
    const id = typeof row.bundle_id === "number" ? String(row.bundle_id) : text(row, "bundle_id");
    return { bundle_id: id, client_secret: text(row, "client_secret"), publishable_key: text(row, "publishable_key") };
  },
  confirmBundle: (bundleId: string, paymentIntentId: string) =>
    apiClient.post(`${BASE}/bundle/${pathSegment(bundleId)}/confirm`, { payment_intent_id: paymentIntentId }, { ...PUBLIC, queueOffline: false }),
  vinLookup: async (plate: string, plateCountry: string, code = "ro"): Promise<string> => {
    const answer = await apiClient.get<{ vin?: unknown }>(`${BASE}/${product(code)}/vin${buildQueryString({ plate, plate_country: plateCountry })}`, PUBLIC);
    return typeof answer?.vin === "string" ? answer.vin : "";
  },
  repay: async (token: string, code?: string): Promise<VignetteRepay> =>
    fields(record(await apiClient.post(`${BASE}/${product(code)}/order/${pathSegment(token)}/repay`, {}, { ...PUBLIC, queueOffline: false }), "plată"), ["token", "checkout_url"]),
  support: (body: { message: string; contact: string; plate: string; topic: string }, code?: string) =>
    apiClient.post(`${BASE}/${product(code)}/support`, body, { ...PUBLIC, queueOffline: false }),
  plateStatus: async (plate: string, code?: string, plateCountry?: string): Promise<PlateStatus> =>
    plateStatus(await apiClient.get(`${BASE}/${product(code)}/plate-status${buildQueryString({ plate, plate_country: plateCountry })}`, PUBLIC)),
};

export const vignetteAccountApi = {
  requestCode: async (contact: string): Promise<{ channel: string }> => {
    const answer = await apiClient.post<{ channel?: unknown }>(`${BASE}/account/request-code`, { contact }, { ...PUBLIC, queueOffline: false });
    return { channel: typeof answer?.channel === "string" ? answer.channel : "" };
  },
  verifyCode: (contact: string, code: string) => apiClient.post(`${BASE}/account/verify-code`, { contact, code }, { ...PUBLIC, queueOffline: false }),
  me: async (): Promise<TollAccount> => {
    const row = record(await apiClient.get(`${BASE}/account/me`, PUBLIC), "cont");
    return { email: text(row, "email", ""), phone: text(row, "phone", "") };
  },
  logout: () => apiClient.post(`${BASE}/account/logout`, {}, { ...PUBLIC, queueOffline: false }),
  claim: (token: string) => apiClient.post(`${BASE}/account/claim`, { token }, { ...PUBLIC, carriesSecret: true }),
  orders: async (): Promise<AccountVignetteOrder[]> => {
    const answer = await apiClient.get(`${BASE}/account/orders`, PUBLIC);
    return list(answer, "comenzi").map(accountOrder);
  },
};
