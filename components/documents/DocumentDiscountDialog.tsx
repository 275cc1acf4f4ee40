"use client";

import { useEffect, useMemo, useState } from "react";
import { addDocumentDiscount, addItemDiscount, amountFromPercent, clampAmount, clampPercent, discountBase, percentFromAmount } from "@/lib/sales/discounts";
import { isDiscountRow, type DiscountMode, type DocumentLine } from "@/lib/sales/document-lines";
import { formatMoney } from "@/lib/format/money";
import { inputClass, labelClass, primaryButton, secondaryButton } from "./form-classes";
import { NumberInput } from "./NumberInput";
import { PanelDialog } from "@/components/ui/panel-dialog";

/** "Discount": a percentage or an amount of the whole document or of one line. */
export function DocumentDiscountDialog({
  open,
  lines,
  onClose,
  onApply,
}: {
  open: boolean;
  lines: DocumentLine[];
  onClose: () => void;
  onApply: (lines: DocumentLine[]) => void;
}) {
  const [mode, setMode] = useState<DiscountMode | null>(null);
  const [itemName, setItemName] = useState("");
  const [percent, setPercent] = useState<number | null>(null);
  const [amount, setAmount] = useState<number | null>(null);

  useEffect(() => {
    if (open) {
      setMode(null);
      setItemName("");
      setPercent(null);
      setAmount(null);
    }
  }, [open]);

  const names = useMemo(() => [...new Set(lines.filter((l) => !isDiscountRow(l) && l.articol.trim()).map((l) => l.articol))], [lines]);
  const base = mode ? discountBase(lines, mode, itemName) : 0;

  const chooseMode = (next: DiscountMode) => {
    setMode(next);
    setPercent(null);
    setAmount(null);
  };
  const typePercent = (value: number | null) => {
    const p = value === null ? null : clampPercent(value);
    setPercent(p);
    setAmount(p === null ? null : amountFromPercent(base, p));
  };
  const typeAmount = (value: number | null) => {
    const a = value === null ? null : clampAmount(value, base);
    setAmount(a);
    if (a !== null) {
      const p = percentFromAmount(base, a);
      if (p !== null) setPercent(p);
    } else setPercent(null);
  };

  const ready = mode !== null && (mode === "factura" || itemName !== "") && ((percent ?? 0) > 0 || (amount ?? 0) > 0);
  const apply = () => {
    if (!ready || !mode) return;
    const a = amount ?? 0;
    const p = percent ?? 0;
    onApply(mode === "factura" ? addDocumentDiscount(lines, a, p) : addItemDiscount(lines, itemName, a, p));
    onClose();
  };

  return (
    <PanelDialog
      open={open}
      onClose={onClose}
      title="Discount"
      footer={
        <>
          <button type="button" onClick={onClose} className={secondaryButton}>
            Renunță
          </button>
          <button type="button" onClick={apply} disabled={!ready} className={primaryButton}>
            Adaug Discount
          </button>
        </>
      }
    >
      <div className="space-y-3">
        <div role="radiogroup" aria-label="Tip discount" className="flex gap-2">
          {(["factura", "articol"] as const).map((m) => (
            <button
              key={m}
              type="button"
              role="radio"
              aria-checked={mode === m}
              onClick={() => chooseMode(m)}
              className={`rounded-md border px-3 py-1.5 text-sm ${mode === m ? "border-slate-900 bg-slate-900 text-white" : "border-slate-300 text-slate-700"}`}
            >
              {m === "factura" ? "Factura" : "Articol"}
            </button>
          ))}
        </div>
        {mode === "factura" ? <p className="text-sm text-slate-700">Toată factura</p> : null}
        {mode === "articol" ? (
          <div>
            <label className={labelClass} htmlFor="discount-item">
              Alege articol
            </label>
            <select
              id="discount-item"
              value={itemName}
              onChange={(e) => {
                setItemName(e.target.value);
                setPercent(null);
                setAmount(null);
              }}
              className={inputClass}
            >
              <option value="">Alege articol</option>
              {names.map((name) => (
                <option key={name} value={name}>
                  {name}
                </option>
              ))}
            </select>
          </div>
        ) : null}
        {mode ? (
          <>
            <p className="text-xs text-slate-500">Bază: {formatMoney(base)}</p>
            <div className="grid grid-cols-2 gap-3">
              <div>
                <label className={labelClass} htmlFor="discount-percent">
                  Procent (%)
                </label>
                <NumberInput id="discount-percent" value={percent} onValue={typePercent} className={inputClass} />
              </div>
              <div>
                <label className={labelClass} htmlFor="discount-amount">
                  Valoare
                </label>
                <NumberInput id="discount-amount" value={amount} onValue={typeAmount} className={inputClass} />
              </div>
            </div>
          </>
        ) : null}
      </div>
    </PanelDialog>
  );
}
