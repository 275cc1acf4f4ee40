"use client";

import { toast } from "sonner";
import { offerVariableGroups } from "@/lib/offers/editor-fields";

/** "Variabile": a click copies "{{key}}" to paste into any text, cell or list item. */
export function OfferVariablesPanel() {
  const copyVariable = async (key: string) => {
    const text = `{{${key}}}`;
    try {
      await navigator.clipboard.writeText(text);
      toast.success(`Copiat: ${text} — paste-uiește în text/celulă/listă.`);
    } catch {
      toast.info(`Copiază manual: ${text}`);
    }
  };

  return (
    <section className="rounded-xl border border-slate-200 bg-white p-3">
      <h2 className="mb-2 text-sm font-semibold text-slate-800">Variabile</h2>
      {offerVariableGroups.map((group) => (
        <div key={group.title} className="mb-2">
          <p className="text-xs font-semibold text-slate-500">{group.title}</p>
          <ul className="mt-1 space-y-0.5">
            {group.vars.map(([key, label]) => (
              <li key={key}>
                <button type="button" onClick={() => void copyVariable(key)} title={`{{${key}}}`} className="w-full rounded px-1.5 py-0.5 text-left text-xs hover:bg-slate-100">
                  <span className="font-mono text-indigo-700">{`{{${key}}}`}</span>
                  <span className="block text-slate-500">{label}</span>
                </button>
              </li>
            ))}
          </ul>
        </div>
      ))}
    </section>
  );
}
