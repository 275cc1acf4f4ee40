import type { MovementKind } from "@/lib/api/cash-accounts";
import { compare, exact } from "@/lib/sales/exact";

export const movementTitles: Record<MovementKind, string> = {
  deposit: "Depunere",
  withdrawal: "Retragere",
  adjustment: "Ajustare sold",
};

const readNumber = (text: string): number | null => {
  const t = text.trim();
  if (!/^-?\d+(\.\d+)?$/.test(t)) return null;
  return Number(t);
};

/** A movement needs a number other than 0; only an adjustment may be negative. */
export function isValidMovementAmount(kind: MovementKind, text: string): boolean {
  const n = readNumber(text);
  if (n === null) return false;
  const sign = compare(exact(text.trim()), exact(0));
  if (sign === 0) return false;
  return kind === "adjustment" || sign > 0;
}

export type TransferCheck = "ok" | "same_account" | "bad_amount";

export function checkTransfer(fromId: number | null, toId: number | null, amount: string): TransferCheck {
  if (fromId !== null && fromId === toId) return "same_account";
  const n = readNumber(amount);
  if (fromId === null || toId === null || n === null || compare(exact(amount.trim()), exact(0)) <= 0) return "bad_amount";
  return "ok";
}
