export interface FormatMoneyOptions {
  decimals?: number;
}

// Building a number format is far dearer than using one (in WebKit above all), and a
// screen formats many amounts per render: one per number of decimals, kept.
const formats = new Map<number, Intl.NumberFormat>();
function moneyFormat(decimals: number): Intl.NumberFormat {
  let format = formats.get(decimals);
  if (!format) {
    format = new Intl.NumberFormat("ro-RO", {
      minimumFractionDigits: decimals,
      maximumFractionDigits: decimals,
      useGrouping: "always",
    } as Intl.NumberFormatOptions);
    formats.set(decimals, format);
  }
  return format;
}

/** Amounts arrive as decimal strings or numbers; anything unreadable shows as zero. */
export function formatMoney(value: number | string | null | undefined, currency?: string, options: FormatMoneyOptions = {}): string {
  const decimals = options.decimals ?? 2;
  const parsed = typeof value === "number" ? value : typeof value === "string" && value.trim() !== "" ? Number(value.trim()) : NaN;
  const amount = Number.isFinite(parsed) ? parsed : 0;
  const text = moneyFormat(decimals).format(amount);
  return currency ? `${text} ${currency}` : text;
}
