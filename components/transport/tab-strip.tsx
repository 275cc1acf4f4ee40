"use client";

/** A row of tabs over one panel; the caller keeps which one is open. */
export function TabStrip<K extends string>({ tabs, value, onChange }: { tabs: ReadonlyArray<readonly [K, string]>; value: K; onChange: (key: K) => void }) {
  return (
    <div role="tablist" className="flex flex-wrap gap-1 border-b border-slate-200">
      {tabs.map(([key, label]) => (
        <button key={key} type="button" role="tab" aria-selected={value === key} className={`px-3 py-1.5 text-sm ${value === key ? "border-b-2 border-indigo-600 font-medium" : "text-slate-600"}`} onClick={() => onChange(key)}>
          {label}
        </button>
      ))}
    </div>
  );
}
