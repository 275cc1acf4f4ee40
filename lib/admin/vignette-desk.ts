import type { AdminVignetteOrder, VignetteCountrySettings, VignetteDuration } from "@/lib/api/vignette-admin";
import { normalizePlate } from "@/lib/vignette/plates";
import { ownEntry } from "@/lib/format/own-key";

export const ORDERS_PER_PAGE = 15;

export function pageCount(total: number): number {
  return Math.max(1, Math.ceil(total / ORDERS_PER_PAGE));
}

/** The shown page stays within the list when the list shrinks. */
export function clampPage(page: number, total: number): number {
  return Math.min(Math.max(0, page), pageCount(total) - 1);
}

/** "16–30 din 31" for the orders on a page. */
export function pageRangeText(page: number, total: number): string {
  const first = page * ORDERS_PER_PAGE + 1;
  const last = Math.min(total, (page + 1) * ORDERS_PER_PAGE);
  return `${first}–${last} din ${total}`;
}

const CATEGORY_LABELS: Record<string, string> = { car: "Autoturism", autorulota: "Autorulotă / remorcă", moto: "Motocicletă" };

export function vehicleCategoryLabel(category: string | null | undefined): string {
  const value = category ?? "";
  return ownEntry(CATEGORY_LABELS, value) ?? value.toUpperCase();
}

export interface ClarificationReason {
  code: "plate_country" | "plate_number" | "vin" | "start_date" | "other";
  label: string;
}

export const clarificationReasons: readonly ClarificationReason[] = [
  { code: "plate_country", label: "Țară de înmatriculare greșită" },
  { code: "plate_number", label: "Greșeală la numărul de înmatriculare" },
  { code: "vin", label: "Serie de șasiu (VIN) lipsă / greșită" },
  { code: "start_date", label: "Dată de început neclară" },
  { code: "other", label: "Alt motiv" },
];

export const CORRECT_PLATE_MAX = 12;
export const CLARIFY_NOTE_MAX = 5_000;
export const SMS_MAX = 480;

/** The corrected plate as the buyer will be told it: normalized, at most 12 characters. */
export function correctionPlate(text: string): string {
  return normalizePlate(text).slice(0, CORRECT_PLATE_MAX);
}

export interface OrderActions {
  startReminder: boolean;
  resendEmail: { label: string } | null;
  sms: boolean;
  fulfil: { label: string } | null;
  clarify: { label: string } | null;
  resolveClarification: boolean;
  takenOver: boolean;
  refund: boolean;
  cancel: boolean;
}

/** What the desk offers for an order, by its status and its marks. */
export function orderActions(order: Pick<AdminVignetteOrder, "status" | "valid_from" | "needs_clarification" | "admin_seen_at">): OrderActions {
  const { status } = order;
  const issuedOrPaid = status === "paid" || status === "emitted";
  const closed = status === "refunded" || status === "cancelled";
  return {
    startReminder: status === "pending" && !!order.valid_from,
    resendEmail: issuedOrPaid ? { label: status === "emitted" ? "Retrimite vinieta" : "Retrimite confirmarea" } : null,
    sms: issuedOrPaid,
    fulfil: issuedOrPaid ? { label: status === "paid" ? "Marchează emisă" : "Actualizează" } : null,
    clarify: closed ? null : { label: order.needs_clarification ? "Retrimite / schimbă" : "Cere clarificări" },
    resolveClarification: order.needs_clarification,
    takenOver: status === "paid" && !order.admin_seen_at,
    refund: issuedOrPaid,
    cancel: status === "pending" || status === "paid",
  };
}

export function smsHint(message: string): string {
  return message.length === 0
    ? "Se trimite mesajul standard de confirmare cu linkul către comenzi. Poți schimba numărul pentru un test."
    : `Mesaj custom (${message.length}/${SMS_MAX}). Costul e intern (contul SMS al platformei).`;
}

export function clarifySuccessText(answer: { email_sent: boolean; sms_sent: boolean }): string {
  return answer.email_sent || answer.sms_sent ? "Marcată — clientul a fost notificat." : "Marcată, dar notificarea NU a plecat (verifică email/SMS).";
}

/** A product priced per category (no plain car) is priced in the matrix, not per duration. */
export function pricedPerCategory(settings: Pick<VignetteCountrySettings, "vehicle_categories">): boolean {
  return !settings.vehicle_categories.some((c) => c.code === "car");
}

export function appendDuration(durations: VignetteDuration[]): VignetteDuration[] {
  return [...durations, { code: `d${durations.length + 1}`, label: "", days: 0, base_price: "0" }];
}

/** A matrix cell as shown and saved: an empty one is "0". */
export function matrixCell(matrix: VignetteCountrySettings["price_matrix"], category: string, duration: string): string {
  const row = ownEntry(matrix, category);
  const value = row ? ownEntry(row, duration) : undefined;
  return value === undefined || value === "" ? "0" : value;
}

export function withMatrixCell(matrix: VignetteCountrySettings["price_matrix"], category: string, duration: string, value: string): VignetteCountrySettings["price_matrix"] {
  return { ...matrix, [category]: { ...(ownEntry(matrix, category) ?? {}), [duration]: value } };
}

/** The whole matrix with every category × duration filled, as the save sends it. */
export function filledMatrix(settings: Pick<VignetteCountrySettings, "vehicle_categories" | "durations" | "price_matrix">): VignetteCountrySettings["price_matrix"] {
  // Built from entries: an assignment by a code such as "__proto__" would set no entry at all.
  return Object.fromEntries(
    settings.vehicle_categories.map((c) => [c.code, Object.fromEntries(settings.durations.map((d) => [d.code, matrixCell(settings.price_matrix, c.code, d.code)]))]),
  );
}

export type IntegrationSwitch = { kind: "needs-key" } | { kind: "confirm-production" } | { kind: "save" };

/** Switching automatic issuing on needs a stored key, and on production a confirmation. */
export function integrationSwitch(turnOn: boolean, keySet: boolean, sandbox: boolean): IntegrationSwitch {
  if (!turnOn) return { kind: "save" };
  if (!keySet) return { kind: "needs-key" };
  return sandbox ? { kind: "save" } : { kind: "confirm-production" };
}
