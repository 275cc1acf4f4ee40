export interface FormatMoneyOptions {
  decimals?: number;
}

/** Amounts arrive as decimal strings or numbers; anything unreadable shows as zero. */
export function formatMoney(value: number | string | null | undefined, currency?: string, options: FormatMoneyOptions = {}): string {
  const decimals = options.decimals ?? 2;
  const parsed = typeof value === "number" ? value : typeof value === "string" && value.trim() !== "" ? Number(value.trim()) : NaN;
  const amount = Number.isFinite(parsed) ? parsed : 0;
  const text = new Intl.NumberFormat("ro-RO", {
    minimumFractionDigits: decimals,
    maximumFractionDigits: decimals,
    useGrouping: "always",
  } as Intl.NumberFormatOptions).format(amount);
  return currency ? `${text} ${currency}` : text;
}
