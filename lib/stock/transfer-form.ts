import { formNumber } from "@/lib/purchases/product-form";

export interface TransferLine {
  product_id: number | null;
  quantity: string;
}

export interface TransferFormState {
  from: number | null;
  to: number | null;
  lines: TransferLine[];
}

/** Choosing as source the current destination clears the destination, so what shows is what is sent. */
export function chooseSource(state: TransferFormState, from: number | null): TransferFormState {
  return { ...state, from, to: from !== null && state.to === from ? null : state.to };
}

export function destinationChoices<T extends { id: number }>(warehouses: readonly T[], from: number | null): T[] {
  return warehouses.filter((w) => w.id !== from);
}

/** The checks of "Execută transfer", in order. */
export function transferProblem(state: TransferFormState): string | null {
  if (state.from === null || state.to === null) return "Selectează ambele gestiuni.";
  if (state.lines.some((l) => l.product_id === null || !(formNumber(l.quantity) > 0))) return "Toate liniile trebuie să aibă produs și cantitate.";
  return null;
}

export function transferItems(lines: TransferLine[]): { product_id: number; quantity: number }[] {
  return lines.map((l) => ({ product_id: l.product_id as number, quantity: formNumber(l.quantity) }));
}
