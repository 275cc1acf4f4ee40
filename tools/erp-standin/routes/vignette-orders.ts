import { randomBytes } from "node:crypto";
import { defineSlice } from "../state";

/** One toll-shop order as the service keeps it; the public shop and the operators' desk read the same rows. */
export type VignetteOrderRecord = {
  id: number;
  token: string;
  status: "pending" | "paid" | "emitted" | "failed" | "refunded" | "cancelled";
  country_code: "BG" | "RO" | "POD";
  plate_number: string;
  plate_country: string;
  vehicle_category: string;
  duration_label: string;
  valid_from: string | null;
  valid_until: string | null;
  base_price: string;
  service_fee: string;
  stripe_fee: string;
  total_price: string;
  currency: string;
  buyer_name: string | null;
  buyer_email: string;
  buyer_phone: string | null;
  sms_confirmation: boolean;
  sms_confirmation_fee: string | null;
  provider: string;
  provider_ref: string | null;
  document_url: string | null;
  email_sent_at: string | null;
  email_error: string | null;
  email_failed_at: string | null;
  start_reminder_enabled: boolean;
  start_reminder_sent_at: string | null;
  needs_clarification: boolean;
  clarification_reason_label: string | null;
  clarification_correct_value: string | null;
  clarification_sent_at: string | null;
  locale: string | null;
  admin_seen_at: string | null;
  paid_at: string | null;
  created_at: string;
  /** The company that bought it through the transport module; absent for public shop orders. */
  company_id?: number;
};

export type VignetteEmailRecord = {
  id: number;
  created_at: string;
  kind: "received" | "emitted" | "reminder";
  recipient: string;
  plate_number: string | null;
  status: string;
  error: string | null;
};

const hoursAgo = (h: number) => new Date(Date.now() - h * 3_600_000).toISOString();
const dayFromToday = (d: number) => new Date(Date.now() + d * 86_400_000).toISOString().slice(0, 10);

export function newOrder(id: number, fields: Partial<VignetteOrderRecord>): VignetteOrderRecord {
  return {
    id,
    token: randomBytes(12).toString("base64url"),
    status: "pending",
    country_code: "BG",
    plate_number: "B123ABC",
    plate_country: "RO",
    vehicle_category: "car",
    duration_label: "7 zile",
    valid_from: null,
    valid_until: null,
    base_price: "32.00",
    service_fee: "6.40",
    stripe_fee: "1.50",
    total_price: "39.90",
    currency: "RON",
    buyer_name: "Andrei Pop",
    buyer_email: "andrei.pop@example.com",
    buyer_phone: "+40722111222",
    sms_confirmation: false,
    sms_confirmation_fee: null,
    provider: "manual",
    provider_ref: null,
    document_url: null,
    email_sent_at: hoursAgo(30),
    email_error: null,
    email_failed_at: null,
    start_reminder_enabled: true,
    start_reminder_sent_at: null,
    needs_clarification: false,
    clarification_reason_label: null,
    clarification_correct_value: null,
    clarification_sent_at: null,
    locale: "ro",
    admin_seen_at: null,
    paid_at: null,
    created_at: hoursAgo(30),
    ...fields,
  };
}

/** Every status, a document, a failed e-mail, an active clarification, a paid SMS and an order without a locale. */
function seedOrders(): VignetteOrderRecord[] {
  const orders = [
    newOrder(1, { status: "paid", plate_number: "B123ABC", paid_at: hoursAgo(2), created_at: hoursAgo(2), sms_confirmation: true, sms_confirmation_fee: "2.50", total_price: "42.40" }),
    newOrder(2, {
      status: "emitted",
      country_code: "RO",
      plate_number: "CJ45XYZ",
      duration_label: "30 zile",
      valid_from: dayFromToday(-3),
      valid_until: dayFromToday(27),
      provider: "vignette_id",
      provider_ref: "RO-2026-778812",
      total_price: "58.00",
      paid_at: hoursAgo(80),
      admin_seen_at: hoursAgo(79),
      created_at: hoursAgo(80),
    }),
    newOrder(3, { status: "pending", plate_number: "IS07MAR", valid_from: dayFromToday(2), valid_until: dayFromToday(9), buyer_phone: null, created_at: hoursAgo(5) }),
    newOrder(4, { status: "failed", plate_number: "TM11AAA", locale: "", email_sent_at: null, email_error: "550 Mailbox unavailable", email_failed_at: hoursAgo(20), created_at: hoursAgo(20) }),
    newOrder(5, { status: "refunded", plate_number: "BV22BBB", country_code: "POD", duration_label: "1 trecere", total_price: "15.00", created_at: hoursAgo(100) }),
    newOrder(6, { status: "cancelled", plate_number: "AG33CCC", created_at: hoursAgo(120) }),
    newOrder(7, {
      status: "paid",
      plate_number: "PH4DDD",
      plate_country: "HU",
      vehicle_category: "moto",
      locale: "hu",
      needs_clarification: true,
      clarification_reason_label: "Greșeală la numărul de înmatriculare",
      clarification_correct_value: "PHD444",
      clarification_sent_at: hoursAgo(6),
      paid_at: hoursAgo(7),
      admin_seen_at: hoursAgo(6.5),
      created_at: hoursAgo(7),
    }),
  ];
  const issued = orders[1];
  issued.document_url = documentPath(issued.token);
  return orders;
}

/** Where an issued document is downloaded, on the service's own origin. */
export function documentPath(token: string): string {
  return `/api/public/vignette/documents/${token}.pdf`;
}

function seedEmails(): VignetteEmailRecord[] {
  return [
    { id: 1, created_at: hoursAgo(2), kind: "received", recipient: "andrei.pop@example.com", plate_number: "B123ABC", status: "sent", error: null },
    { id: 2, created_at: hoursAgo(79), kind: "emitted", recipient: "andrei.pop@example.com", plate_number: "CJ45XYZ", status: "sent", error: null },
    { id: 3, created_at: hoursAgo(20), kind: "received", recipient: "andrei.pop@example.com", plate_number: "TM11AAA", status: "failed", error: "550 Mailbox unavailable" },
    { id: 4, created_at: hoursAgo(24 * 40), kind: "reminder", recipient: "ion@example.com", plate_number: null, status: "sent", error: null },
  ];
}

export const vignetteOrders = defineSlice("vignette-orders", () => ({ nextId: 100, orders: seedOrders(), emails: seedEmails(), nextEmailId: 100, documents: new Map<number, Buffer>() }));
