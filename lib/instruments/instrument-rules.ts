import { compare, exact, ZERO } from "@/lib/sales/exact";

export interface InstrumentForm {
  kind: "cec" | "bilet_ordin";
  direction: "incoming" | "outgoing";
  series_number: string;
  counterparty_name: string;
  amount: string;
  currency: string;
  issue_date: string;
  due_date: string;
  bank_name: string;
}

export const emptyInstrumentForm = (today: string): InstrumentForm => ({
  kind: "cec",
  direction: "incoming",
  series_number: "",
  counterparty_name: "",
  amount: "",
  currency: "RON",
  issue_date: today,
  due_date: "",
  bank_name: "",
});

/** The three checks of "Salvează", in order; the first that fails is the one told. */
export function instrumentError(f: InstrumentForm): string | null {
  if (f.series_number.trim() === "") return "Seria/numărul e obligatoriu.";
  if (f.due_date === "") return "Scadența e obligatorie.";
  if (compare(exact(f.amount), ZERO) <= 0) return "Suma trebuie > 0.";
  return null;
}

/** The currency as typed: capitals, at most three characters ("eurx" is "EUR"). */
export const currencyInput = (typed: string): string => typed.toUpperCase().slice(0, 3);

const amountFormat = new Intl.NumberFormat("ro-RO", { minimumFractionDigits: 2, maximumFractionDigits: 6, useGrouping: "always" } as Intl.NumberFormatOptions);

/** "1.500,00 RON": ro-RO with at least two decimals, then the currency. */
export function instrumentAmount(amount: number | string, currency: string): string {
  const n = Number(amount);
  return `${amountFormat.format(Number.isFinite(n) ? n : 0)} ${currency}`;
}

export const instrumentStatusLabels: ReadonlyArray<readonly [string, string, string]> = [
  ["registered", "Înregistrat", "bg-slate-100 text-slate-700"],
  ["endorsed", "Girat", "bg-blue-100 text-blue-800"],
  ["deposited", "Depus la bancă", "bg-amber-100 text-amber-800"],
  ["settled", "Încasat / Plătit", "bg-emerald-100 text-emerald-800"],
  ["refused", "Refuzat", "bg-rose-100 text-rose-800"],
  ["cancelled", "Anulat", "bg-slate-50 text-slate-400"],
];
