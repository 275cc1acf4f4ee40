import { toCents, type Exact } from "@/lib/sales/exact";

/** Two-decimal text of an exact amount, halves up. */
export function moneyText(amount: Exact): string {
  const cents = toCents(amount);
  const negative = cents < BigInt(0);
  const abs = negative ? -cents : cents;
  const whole = abs / BigInt(100);
  const rest = String(abs % BigInt(100)).padStart(2, "0");
  return `${negative ? "-" : ""}${whole}.${rest}`;
}
