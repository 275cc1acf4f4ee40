import type { PosLine } from "@/lib/api/pos";
import { exact, round2, sum, times } from "@/lib/sales/exact";
import { amountText } from "@/lib/payments/collection";

/** quantity × price rounded half up to cents, exactly: 0.5 × 2.01 is 1.01 (binary floating point gives 1.00). */
export function lineAmount(line: Pick<PosLine, "quantity" | "unit_price">): number {
  return round2(times(exact(line.quantity), exact(line.unit_price)));
}

/** The receipt's total: the lines' amounts, each already in cents. */
export function receiptTotal(lines: readonly Pick<PosLine, "quantity" | "unit_price">[]): string {
  return amountText(round2(sum(lines.map((l) => exact(lineAmount(l))))));
}

/** A price or rate field shows a 0 as empty. */
export const zeroAsEmpty = (value: number): string => (value === 0 ? "" : String(value));

export type OperationsModule = "pos" | "restaurant" | "service-auto";

export const moduleTexts: Record<OperationsModule, { title: string; description: string; button: string; success: string }> = {
  pos: { title: "Modulul POS", description: "Casă de marcat, sesiuni Z și bonuri fiscale. Activează-l ca să începi.", button: "Activează POS", success: "Modul POS activat." },
  restaurant: { title: "Modulul Restaurant", description: "Mese, comenzi pe masă și stații de servire (bucătărie/bar).", button: "Activează Restaurant", success: "Modul Restaurant activat." },
  "service-auto": {
    title: "Modulul Service Auto",
    description: "Comenzi de reparație, devize cu manoperă + piese, profit pe comandă.",
    button: "Activează Service Auto",
    success: "Modul Service Auto activat.",
  },
};
