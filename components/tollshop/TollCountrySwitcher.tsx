"use client";

import { useCallback, useEffect, useRef, useState } from "react";
import { useCloseOnOutsideClick } from "@/lib/ui/use-outside-close";
import { vignettePublicApi, type TollProductEntry } from "@/lib/api/vignette-public";

let productsLoad: Promise<TollProductEntry[]> | null = null;

/** The product list, asked once per page. */
export function loadTollProducts(): Promise<TollProductEntry[]> {
  productsLoad ??= vignettePublicApi.products().catch((error) => {
    productsLoad = null;
    throw error;
  });
  return productsLoad;
}

export function useTollProducts(): TollProductEntry[] {
  const [products, setProducts] = useState<TollProductEntry[]>([]);
  useEffect(() => {
    let live = true;
    loadTollProducts()
      .then((list) => live && setProducts(list))
      .catch(() => undefined);
    return () => {
      live = false;
    };
  }, []);
  return products;
}

/** The product switcher: nothing when the list fails or holds fewer than two. */
export function TollCountrySwitcher({ code }: { code: string }) {
  const products = useTollProducts();
  const [open, setOpen] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  useCloseOnOutsideClick(open, box, useCallback(() => setOpen(false), []));
  if (products.length < 2) return null;
  const current = products.find((p) => p.country_code === code) ?? products[0];
  return (
    <div ref={box} className="relative">
      <button type="button" aria-label="Schimbă țara" aria-expanded={open} onClick={() => setOpen((o) => !o)} className="flex items-center gap-1 rounded-lg border border-slate-200 px-2 py-1 text-sm">
        <span aria-hidden>{current.flag}</span> {current.name}
      </button>
      {open ? (
        <ul className="absolute right-0 z-40 mt-1 min-w-48 rounded-xl border border-slate-200 bg-white p-1 shadow-lg">
          {products.map((p) => (
            <li key={p.country_code}>
              <a href={`/${p.slug}`} className="flex items-center gap-2 rounded-lg px-2 py-1 text-sm hover:bg-slate-100">
                <span aria-hidden>{p.flag}</span> {p.name}
              </a>
            </li>
          ))}
        </ul>
      ) : null}
    </div>
  );
}
