"use client";

import { useEffect, useRef, useState } from "react";
import { SuggestionOption } from "@/components/ui/suggestion-option";
import { productsApi, type Product } from "@/lib/api/products";
import { formatMoney } from "@/lib/format/money";
import { searchTerm } from "@/lib/purchases/nir-lines";
import { inputClass } from "./page-parts";

export const PRODUCT_SEARCH_DELAY_MS = 250;
export const PRODUCT_SEARCH_LIMIT = 8;

/** A receipt line's product: free text, with catalogue suggestions 250 ms after the last keystroke. */
export function ProductSearchInput({
  value,
  onText,
  onPick,
  label,
}: {
  value: string;
  onText: (text: string) => void;
  onPick: (product: Product) => void;
  label: string;
}) {
  const [open, setOpen] = useState(false);
  const [hits, setHits] = useState<Product[] | null>(null);
  const [searching, setSearching] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  const term = searchTerm(value);

  useEffect(() => {
    setHits(null);
    if (!open || term === null) {
      setSearching(false);
      return;
    }
    let live = true;
    setSearching(true);
    const timer = setTimeout(() => {
      productsApi
        .list({ q: term, limit: PRODUCT_SEARCH_LIMIT })
        .then((answer) => answer.items.slice(0, PRODUCT_SEARCH_LIMIT))
        // A failed search counts as no hit: the typed text is used.
        .catch(() => [] as Product[])
        .then((found) => {
          if (!live) return;
          setHits(found);
          setSearching(false);
        });
    }, PRODUCT_SEARCH_DELAY_MS);
    return () => {
      live = false;
      clearTimeout(timer);
    };
  }, [term, open]);

  useEffect(() => {
    if (!open) return;
    const onDown = (e: MouseEvent) => {
      if (box.current && !box.current.contains(e.target as Node)) setOpen(false);
    };
    document.addEventListener("mousedown", onDown);
    return () => document.removeEventListener("mousedown", onDown);
  }, [open]);

  return (
    <div ref={box} className="relative">
      <input
        aria-label={label}
        className={inputClass}
        value={value}
        onFocus={() => setOpen(true)}
        onChange={(e) => {
          onText(e.target.value);
          setOpen(true);
        }}
      />
      {open && term !== null ? (
        <div role="listbox" aria-label={`Sugestii ${label}`} className="absolute left-0 right-0 z-20 mt-1 max-h-60 overflow-y-auto rounded-md border border-slate-200 bg-white shadow-lg">
          {searching ? (
            <p className="px-3 py-2 text-sm text-slate-500"> Se caută...</p>
          ) : hits && hits.length === 0 ? (
            <p className="px-3 py-2 text-sm text-slate-500">Niciun produs. Se folosește textul scris.</p>
          ) : (
            (hits ?? []).map((p) => (
              <SuggestionOption
                key={p.id}
                title={
                  <>
                    {p.name}
                    {p.code ? <span className="text-slate-500"> ({p.code})</span> : null}
                  </>
                }
                detail={`${formatMoney(p.purchase_price)} / ${p.unit || "buc"}`}
                onChoose={() => {
                  onPick(p);
                  setOpen(false);
                }}
              />
            ))
          )}
        </div>
      ) : null}
    </div>
  );
}
