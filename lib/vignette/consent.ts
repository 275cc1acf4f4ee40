import type { TollMarketing, TollTracking } from "@/lib/api/vignette-public";

export const CONSENT_KEY = "lom_toll_consent";
export const CONSENT_EVENT = "lom-toll-consent";
const PIXEL_PURCHASE = "lom_pixel_purchase:";
const CONV_PURCHASE = "lom_conv_purchase:";
const CHECKOUT_EVENT = "ads_conversion__ncepe_i_finalizarea_ac_1";
export const META_PIXEL_SCRIPT = "https://connect.facebook.net/en_US/fbevents.js";
export const TIKTOK_PIXEL_SCRIPT = "https://analytics.tiktok.com/i18n/pixel/events.js";

export type TollConsent = "granted" | "denied";

type Fn = (...args: unknown[]) => void;
interface PixelWindow {
  fbq?: Fn & { queue?: unknown[]; loaded?: boolean; version?: string; push?: Fn; callMethod?: Fn };
  _fbq?: unknown;
  ttq?: Record<string, unknown> & unknown[];
  TiktokAnalyticsObject?: string;
  gtag?: Fn;
}

const win = () => window as unknown as PixelWindow;

function stored(key: string): string | null {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

function store(key: string, value: string): void {
  try {
    window.localStorage.setItem(key, value);
  } catch {
    // The event still goes out; only the mark is lost.
  }
}

export function getTollConsent(): TollConsent | null {
  const value = stored(CONSENT_KEY);
  return value === "granted" || value === "denied" ? value : null;
}

export const hasTollConsent = (): boolean => getTollConsent() === "granted";

export function setTollConsent(value: TollConsent): void {
  store(CONSENT_KEY, value);
  const gtag = win().gtag;
  if (typeof gtag === "function") {
    const v = value === "granted" ? "granted" : "denied";
    gtag("consent", "update", { ad_storage: v, ad_user_data: v, ad_personalization: v, analytics_storage: v });
  }
  window.dispatchEvent(new CustomEvent(CONSENT_EVENT, { detail: value }));
}

let pixelsLoaded = false;
let metaOn = false;
let tiktokOn = false;

/** For tests: a new page. */
export function resetAdPixelsForTests(): void {
  pixelsLoaded = false;
  metaOn = false;
  tiktokOn = false;
}

function addScript(src: string): void {
  const script = document.createElement("script");
  script.async = true;
  script.src = src;
  document.head.appendChild(script);
}

function installMeta(pixelId: string): void {
  const w = win();
  if (w.fbq) return;
  // The vendor's queueing stub: calls wait in a queue until the script arrives.
  const fbq = function (...args: unknown[]) {
    if (fbq.callMethod) fbq.callMethod(...args);
    else fbq.queue.push(args);
  } as Fn & { queue: unknown[]; loaded: boolean; version: string; push: Fn; callMethod?: Fn };
  fbq.push = fbq;
  fbq.loaded = true;
  fbq.version = "2.0";
  fbq.queue = [];
  w.fbq = fbq;
  if (!w._fbq) w._fbq = fbq;
  addScript(META_PIXEL_SCRIPT);
  fbq("init", pixelId);
  fbq("track", "PageView");
  metaOn = true;
}

const TIKTOK_METHODS = ["page", "track", "identify", "instances", "debug", "on", "off", "once", "ready", "alias", "group", "enableCookie", "disableCookie", "holdConsent", "revokeConsent", "grantConsent"];

function installTiktok(pixelId: string): void {
  const w = win();
  if (w.ttq) return;
  w.TiktokAnalyticsObject = "ttq";
  const ttq = [] as unknown as Record<string, unknown> & unknown[];
  ttq.methods = TIKTOK_METHODS;
  ttq.setAndDefer = (target: Record<string, unknown>, method: string) => {
    target[method] = (...args: unknown[]) => (target as unknown as unknown[]).push([method, ...args]);
  };
  for (const method of TIKTOK_METHODS) (ttq.setAndDefer as (t: unknown, m: string) => void)(ttq, method);
  ttq._i = { [pixelId]: [] };
  ttq._t = { [pixelId]: Date.now() };
  w.ttq = ttq;
  addScript(`${TIKTOK_PIXEL_SCRIPT}?sdkid=${encodeURIComponent(pixelId)}&lib=ttq`);
  (ttq.page as Fn)();
  tiktokOn = true;
}

/** Starts the pixels the operators switched on, once per page. */
export function loadAdPixels(settings: TollMarketing): void {
  if (pixelsLoaded) return;
  pixelsLoaded = true;
  if (settings.fb_enabled && settings.fb_pixel_id) installMeta(settings.fb_pixel_id);
  if (settings.tiktok_enabled && settings.tiktok_pixel_id) installTiktok(settings.tiktok_pixel_id);
}

const meta = (...args: unknown[]) => metaOn && win().fbq?.(...args);
const tiktok = (event: string, fields: Record<string, unknown>) => tiktokOn && (win().ttq?.track as Fn | undefined)?.(event, fields);

export function trackViewContent(value: number, currency: string, contentId: string): void {
  meta("track", "ViewContent", { value, currency, content_type: "product", content_ids: [contentId] });
  tiktok("ViewContent", { value, currency, content_type: "product", content_id: contentId });
}

export function trackAddToCart(value: number, currency: string, contentId: string): void {
  meta("track", "AddToCart", { value, currency, content_type: "product", content_ids: [contentId] });
  tiktok("AddToCart", { value, currency, content_type: "product", content_id: contentId });
}

export function trackInitiateCheckout(value: number, currency: string): void {
  meta("track", "InitiateCheckout", { value, currency });
  tiktok("InitiateCheckout", { value, currency });
}

/** Once per order: the mark is stored before sending, so a reload sends nothing again. */
export function trackPurchase(eventId: string, value: number, currency: string): void {
  if (!eventId || stored(PIXEL_PURCHASE + eventId)) return;
  store(PIXEL_PURCHASE + eventId, "1");
  meta("track", "Purchase", { value, currency, content_type: "product" }, { eventID: eventId });
  tiktok("CompletePayment", { value, currency, content_type: "product", event_id: eventId });
}

export function reportBeginCheckout(value: number, currency: string): void {
  trackInitiateCheckout(value, currency);
  const gtag = win().gtag;
  if (typeof gtag === "function") gtag("event", CHECKOUT_EVENT, { value, currency });
}

const PURCHASE_SEND_TO = process.env.NEXT_PUBLIC_GOOGLE_ADS_PURCHASE_SEND_TO ?? "";

export function reportPurchaseConversion(transactionId: string, value: number, currency: string, sendTo = PURCHASE_SEND_TO): void {
  trackPurchase(transactionId, value, currency);
  const gtag = win().gtag;
  if (typeof gtag !== "function" || !sendTo || !transactionId || stored(CONV_PURCHASE + transactionId)) return;
  store(CONV_PURCHASE + transactionId, "1");
  gtag("event", "conversion", { send_to: sendTo, value, currency, transaction_id: transactionId });
}

function cookie(name: string): string {
  for (const part of document.cookie.split(";")) {
    const [key, ...rest] = part.trim().split("=");
    if (key === name) return decodeURIComponent(rest.join("="));
  }
  return "";
}

/** Sent with every order, with or without consent; the service decides what to do with it. */
export function collectAdTracking(): TollTracking {
  return { fbp: cookie("_fbp"), fbc: cookie("_fbc"), ttp: cookie("_ttp"), ttclid: new URLSearchParams(window.location.search).get("ttclid") ?? "" };
}
