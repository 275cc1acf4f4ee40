import type { ReactNode } from "react";

/**
 * One row of a field's suggestion list. It chooses on mouse-down, before the field's
 * blur would close the list and lose the click.
 */
export function SuggestionOption({ title, detail, onChoose }: { title: ReactNode; detail?: ReactNode; onChoose: () => void }) {
  return (
    <button
      type="button"
      role="option"
      aria-selected={false}
      onMouseDown={(e) => {
        e.preventDefault();
        onChoose();
      }}
      className="block w-full px-3 py-1.5 text-left text-sm hover:bg-indigo-50"
    >
      <span className="block text-slate-900">{title}</span>
      {detail ? <span className="block text-xs text-slate-500">{detail}</span> : null}
    </button>
  );
}
