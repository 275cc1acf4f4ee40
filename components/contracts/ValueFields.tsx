import { inputClass, labelClass } from "@/components/documents/form-classes";

export const CONTRACT_CURRENCIES = ["RON", "EUR", "USD"] as const;

/** "Valoare" with its currency, as both contract forms ask for it. */
export function ValueFields({
  value,
  currency,
  onValue,
  onCurrency,
}: {
  value: string;
  currency: string;
  onValue: (value: string) => void;
  onCurrency: (currency: string) => void;
}) {
  return (
    <div className="flex gap-2">
      <label className="flex-1">
        <span className={labelClass}>Valoare</span>
        <input type="number" step="0.01" className={inputClass} value={value} onChange={(e) => onValue(e.target.value)} />
      </label>
      <label>
        <span className={labelClass}>Monedă</span>
        <select className={inputClass} value={currency} onChange={(e) => onCurrency(e.target.value)}>
          {CONTRACT_CURRENCIES.map((c) => (
            <option key={c}>{c}</option>
          ))}
        </select>
      </label>
    </div>
  );
}
