import { PAYMENT_METHODS, type PaymentMethod } from "@/lib/api/settings";

/**
 * The VAT rates typed as text: split at ",", each part trimmed and read as a decimal
 * number; parts that are not numbers are dropped.
 */
export function parseVatRates(text: string): number[] {
  return text
    .split(",")
    .map((part) => part.trim())
    .filter((part) => part !== "" && /^-?\d+(\.\d+)?$/.test(part))
    .map(Number);
}

export const formatVatRates = (rates: readonly number[]): string => rates.join(", ");

/** The methods offered: the enabled ones in selector order, or all when none is enabled. */
export function offeredPaymentMethods(enabled: readonly string[] | null | undefined): PaymentMethod[] {
  const list = PAYMENT_METHODS.filter((m) => (enabled ?? []).includes(m));
  return list.length ? list : [...PAYMENT_METHODS];
}

/** The method shown as default: the stored one when offered, else the first offered one. */
export function shownDefaultPaymentMethod(stored: string | null | undefined, enabled: readonly string[] | null | undefined): PaymentMethod {
  const offered = offeredPaymentMethods(enabled);
  return offered.find((m) => m === stored) ?? offered[0];
}

/**
 * Ticking or unticking one method. An empty stored list means all are ticked; a change that
 * would leave none ticked is ignored; all ticked is stored as [].
 */
export function togglePaymentMethod(enabled: readonly string[] | null | undefined, method: PaymentMethod): string[] {
  const ticked = offeredPaymentMethods(enabled);
  const next = ticked.includes(method) ? ticked.filter((m) => m !== method) : PAYMENT_METHODS.filter((m) => m === method || ticked.includes(m));
  if (next.length === 0) return [...(enabled ?? [])];
  return next.length === PAYMENT_METHODS.length ? [] : next;
}

/** The largest accepted logo, 2 MiB. */
export const MAX_LOGO_BYTES = 2_097_152;
