import { exact, fromCents, minus, percentOf, sum, toCents } from "@/lib/sales/exact";
import { moneyText } from "./money";

export const CART_KEY = "lom_vignette_cart";
export const CART_EVENT = "lom-vignette-cart";

export interface VignetteCartItem {
  countryCode: string;
  countrySlug: string;
  countryName: string;
  category: string;
  durationCode: string;
  durationLabel: string;
  plate: string;
  plateCountry: string;
  vin: string;
  requiresVin?: boolean;
  start: string;
  total: string;
  currency: string;
  buyerEmail: string;
  buyerPhone: string;
  sms: boolean;
}

export function readCart(): VignetteCartItem[] {
  try {
    const parsed = JSON.parse(window.localStorage.getItem(CART_KEY) ?? "[]");
    return Array.isArray(parsed) ? parsed.filter((i) => i && typeof i === "object") : [];
  } catch {
    return [];
  }
}

export function writeCart(items: VignetteCartItem[]): void {
  try {
    window.localStorage.setItem(CART_KEY, JSON.stringify(items));
  } catch {
    // A full or blocked storage keeps the old cart; the event still redraws the bar.
  }
  window.dispatchEvent(new Event(CART_EVENT));
}

export function addToCart(items: VignetteCartItem[]): void {
  writeCart([...readCart(), ...items]);
}

export function removeFromCart(position: number): void {
  writeCart(readCart().filter((_, i) => i !== position));
}

/** A plate too short, or a VIN product (RO when the item predates the flag) without one. */
export function isIncompleteItem(item: Partial<VignetteCartItem>): boolean {
  if ((item.plate ?? "").trim().length < 3) return true;
  const needsVin = item.requiresVin ?? item.countryCode === "RO";
  return needsVin && (item.vin ?? "").trim().length < 5;
}

export interface CartTotals {
  subtotal: string;
  discountPercent: number;
  discount: string;
  total: string;
  currency: string;
}

/** 5 % off the whole cart once it holds two different products; cents rounded half up. */
export function cartTotals(items: readonly Pick<VignetteCartItem, "countryCode" | "total" | "currency">[]): CartTotals {
  const subtotal = sum(items.map((i) => exact(i.total)));
  const percent = new Set(items.map((i) => i.countryCode)).size >= 2 ? 5 : 0;
  const discount = fromCents(toCents(percentOf(exact(percent), subtotal)));
  const total = fromCents(toCents(minus(subtotal, discount)));
  return {
    subtotal: moneyText(subtotal),
    discountPercent: percent,
    discount: moneyText(discount),
    total: moneyText(total),
    currency: items[0]?.currency || "EUR",
  };
}
