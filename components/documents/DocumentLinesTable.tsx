"use client";

import { Trash2 } from "lucide-react";
import { formatMoney } from "@/lib/format/money";
import { isDiscountRow, issuedQuantity, ownDiscountRow, vatChoices, type DocumentLine } from "@/lib/sales/document-lines";
import { lineTotal, lineValue } from "@/lib/sales/document-totals";
import type { LineSuggestion } from "@/lib/sales/line-suggestions";
import { applySuggestion } from "@/lib/sales/line-suggestions";
import { inputClass } from "./form-classes";
import { LineNameField } from "./LineNameField";
import { NumberInput } from "./NumberInput";

const UNIT_CHOICES = [
  { value: "buc", label: "Buc" },
  { value: "set", label: "Set" },
];

export function DocumentLinesTable({
  lines,
  vatRates,
  onChange,
  onRemove,
  suggest,
}: {
  lines: DocumentLine[];
  vatRates: number[];
  onChange: (index: number, line: DocumentLine) => void;
  onRemove: (index: number) => void;
  suggest: (typed: string) => LineSuggestion[];
}) {
  const set = (index: number, fields: Partial<DocumentLine>) => onChange(index, { ...lines[index], ...fields });
  return (
    <table className="w-full text-sm">
      <thead className="text-left text-xs text-slate-500">
        <tr>
          <th className="w-6 py-1.5 font-medium">#</th>
          <th className="py-1.5 font-medium">Articol</th>
          <th className="py-1.5 font-medium">Descriere</th>
          <th className="w-20 py-1.5 font-medium">UM</th>
          <th className="w-20 py-1.5 font-medium">Cantitate</th>
          <th className="w-24 py-1.5 font-medium">Preț</th>
          <th className="w-20 py-1.5 font-medium">TVA</th>
          <th className="w-24 py-1.5 text-right font-medium">Valoare</th>
          <th className="w-28 py-1.5 text-right font-medium">Total</th>
          <th className="w-8" />
        </tr>
      </thead>
      <tbody>
        {lines.map((line, index) => {
          const n = index + 1;
          if (isDiscountRow(line)) {
            return (
              <tr key={index} className="border-t border-slate-100 bg-amber-50/50 text-slate-700" data-row="discount">
                <td className="py-1.5 text-xs text-slate-400">{n}</td>
                <td className="py-1.5">{line.articol}</td>
                <td className="py-1.5 text-slate-500" colSpan={5}>
                  {line.descriere}
                </td>
                <td className="py-1.5 text-right text-xs text-slate-500">{line.procent ? `${line.procent}%` : ""}</td>
                <td className="py-1.5 text-right font-medium">{formatMoney(lineTotal(lines, index))}</td>
                <td className="py-1.5 text-right">
                  <button type="button" aria-label={`Șterge rândul ${n}`} onClick={() => onRemove(index)} className="rounded p-1 text-slate-400 hover:bg-red-50 hover:text-red-600">
                    <Trash2 className="h-4 w-4" aria-hidden />
                  </button>
                </td>
              </tr>
            );
          }
          const discountRow = ownDiscountRow(lines, index);
          const units = UNIT_CHOICES.some((u) => u.value === line.um.toLowerCase()) || !line.um ? UNIT_CHOICES : [...UNIT_CHOICES, { value: line.um, label: line.um }];
          return (
            <tr key={index} className="border-t border-slate-100 align-top" data-row="item">
              <td className="py-1.5 pt-3 text-xs text-slate-400">{n}</td>
              <td className="py-1 pr-1.5">
                <LineNameField
                  label={`Articol rândul ${n}`}
                  value={line.articol}
                  onChange={(text) => set(index, { articol: text })}
                  onChoose={(s) => onChange(index, applySuggestion(line, s))}
                  suggest={suggest}
                />
              </td>
              <td className="py-1 pr-1.5">
                <input aria-label={`Descriere rândul ${n}`} value={line.descriere} onChange={(e) => set(index, { descriere: e.target.value })} className={inputClass} />
              </td>
              <td className="py-1 pr-1.5">
                <select aria-label={`UM rândul ${n}`} value={line.um.toLowerCase() === "buc" || line.um.toLowerCase() === "set" ? line.um.toLowerCase() : line.um} onChange={(e) => set(index, { um: e.target.value })} className={inputClass}>
                  {units.map((u) => (
                    <option key={u.value} value={u.value}>
                      {u.label}
                    </option>
                  ))}
                </select>
              </td>
              <td className="py-1 pr-1.5">
                <NumberInput
                  aria-label={`Cantitate rândul ${n}`}
                  value={line.cantitate}
                  onValue={(v) => set(index, { cantitate: v })}
                  onCommit={(v) => issuedQuantity(v)}
                  className={inputClass}
                />
              </td>
              <td className="py-1 pr-1.5">
                <NumberInput aria-label={`Preț rândul ${n}`} value={line.pret} onValue={(v) => set(index, { pret: v })} className={inputClass} />
              </td>
              <td className="py-1 pr-1.5">
                <select aria-label={`TVA rândul ${n}`} value={String(line.tva)} onChange={(e) => set(index, { tva: Number(e.target.value) })} className={inputClass}>
                  {vatChoices(vatRates, line.tva).map((r) => (
                    <option key={r} value={String(r)}>
                      {r}%
                    </option>
                  ))}
                </select>
              </td>
              <td className="py-1.5 pt-3 text-right tabular-nums">{formatMoney(lineValue(line))}</td>
              <td className="py-1.5 pt-3 text-right tabular-nums">
                <span className="font-medium" data-testid={`line-total-${n}`}>
                  {formatMoney(lineTotal(lines, index))}
                </span>
                {discountRow ? (
                  <span className="block text-xs text-amber-700">
                    {discountRow.procent}% {formatMoney(discountRow.pret)}
                  </span>
                ) : null}
              </td>
              <td className="py-1 text-right">
                <button type="button" aria-label={`Șterge rândul ${n}`} onClick={() => onRemove(index)} className="mt-1 rounded p-1 text-slate-400 hover:bg-red-50 hover:text-red-600">
                  <Trash2 className="h-4 w-4" aria-hidden />
                </button>
              </td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}
