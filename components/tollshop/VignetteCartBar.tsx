"use client";

import { useEffect, useRef, useState } from "react";
import { toast } from "sonner";
import { ModalShell } from "@/components/ui/modal-shell";
import { CountryFlag } from "@/components/vignette/CountryFlag";
import { vignettePublicApi, type TollProductEntry, type VignetteBundleCreated } from "@/lib/api/vignette-public";
import { CART_EVENT, CART_KEY, cartTotals, isIncompleteItem, readCart, removeFromCart, writeCart, type VignetteCartItem } from "@/lib/vignette/cart";
import { isSellable } from "@/lib/vignette/catalog";
import { formatPrice } from "@/lib/vignette/price";
import { cartTexts } from "@/lib/vignette/texts/cart";
import { TollCardForm } from "./toll-card-form";
import { useTollProducts } from "./TollCountrySwitcher";

// One catalogue read per product and page life: the cart only asks whether it can be bought.
const sellableReads = new Map<string, Promise<boolean>>();

function readSellable(code: string): Promise<boolean> {
  let read = sellableReads.get(code);
  if (!read) {
    read = vignettePublicApi.catalog(code.toLowerCase()).then(isSellable, () => {
      sellableReads.delete(code);
      return false;
    });
    sellableReads.set(code, read);
  }
  return read;
}

/** The codes of the products that can be bought now; a product with no durations is left out. */
function useSellableCodes(products: readonly TollProductEntry[]): Set<string> {
  const [codes, setCodes] = useState<Set<string>>(() => new Set());
  const key = products.map((p) => p.country_code).join(",");
  useEffect(() => {
    if (!key) return;
    let live = true;
    const list = key.split(",");
    void Promise.all(list.map(readSellable)).then((flags) => live && setCodes(new Set(list.filter((_, i) => flags[i]))));
    return () => {
      live = false;
    };
  }, [key]);
  return codes;
}

/** The cart, fixed at the bottom of every product page; hidden while empty. */
export function VignetteCartBar({ code, locale }: { code: string; locale: string }) {
  const c = cartTexts(locale);
  const [items, setItems] = useState<VignetteCartItem[]>([]);
  const [open, setOpen] = useState(false);
  const [error, setError] = useState("");
  const [busy, setBusy] = useState(false);
  const [bundle, setBundle] = useState<VignetteBundleCreated | null>(null);
  const products = useTollProducts();
  const sellable = useSellableCodes(items.length > 0 ? products : []);
  const count = useRef(0);

  useEffect(() => {
    const reload = () => {
      const next = readCart();
      if (next.length > count.current) setOpen(true);
      count.current = next.length;
      setItems(next);
    };
    const fromOtherTab = (e: StorageEvent) => (e.key === null || e.key === CART_KEY) && reload();
    reload();
    window.addEventListener(CART_EVENT, reload);
    window.addEventListener("storage", fromOtherTab);
    return () => {
      window.removeEventListener(CART_EVENT, reload);
      window.removeEventListener("storage", fromOtherTab);
    };
  }, []);

  if (!items.length) return null;
  const totals = cartTotals(items);
  const discounted = totals.discountPercent > 0;
  const missing = products.filter((p) => p.country_code !== code && sellable.has(p.country_code) && !items.some((i) => i.countryCode === p.country_code));

  const payAll = async () => {
    setError("");
    const email = items.find((i) => i.buyerEmail)?.buyerEmail ?? "";
    if (!email) return setError(c.missingEmail);
    const incomplete = items.find(isIncompleteItem);
    if (incomplete) return setError(c.fillItem(incomplete.countryName || incomplete.countryCode));
    setBusy(true);
    try {
      const answer = await vignettePublicApi.createBundle({
        items: items.map((i) => ({
          country_code: i.countryCode,
          duration_code: i.durationCode,
          plate_number: i.plate,
          plate_country: i.plateCountry,
          vehicle_category: i.category,
          vin: i.vin,
          start: i.start || null,
        })),
        buyer_email: email,
        buyer_phone: items.find((i) => i.buyerPhone)?.buyerPhone ?? "",
        sms_confirmation: items.some((i) => i.sms),
        locale,
      });
      setBundle(answer);
    } catch {
      setError(c.payFailed);
    } finally {
      setBusy(false);
    }
  };

  const totalText = formatPrice(totals.total, totals.currency);
  return (
    <div className="fixed inset-x-0 bottom-0 z-40 border-t border-slate-200 bg-white/95 shadow-[0_-4px_12px_rgba(0,0,0,0.06)] backdrop-blur" data-testid="cart-bar">
      <div className="mx-auto max-w-5xl px-4 py-2">
        {open ? (
          <div className="mb-2 max-h-[50vh] space-y-2 overflow-auto text-sm">
            <ul className="divide-y divide-slate-100">
              {items.map((item, position) => (
                <li key={position} className="flex items-center gap-2 py-1.5">
                  <CountryFlag code={item.countryCode} />
                  <div className="flex-1">
                    <p className="font-medium">
                      {item.countryName || item.countryCode} · {item.durationLabel}
                    </p>
                    <p className="text-xs text-slate-500">
                      {item.plate || "—"}
                      {(item.requiresVin ?? item.countryCode === "RO") ? ` · VIN ${item.vin || "—"}` : ""}
                    </p>
                    {isIncompleteItem(item) ? <p className="text-xs text-amber-700">{c.incomplete}</p> : null}
                  </div>
                  <span>{formatPrice(item.total, item.currency)}</span>
                  <button type="button" onClick={() => removeFromCart(position)} className="text-xs text-red-600 underline">
                    {c.remove}
                  </button>
                </li>
              ))}
            </ul>
            <div className="space-y-0.5">
              <p className="flex justify-between">
                <span>{c.subtotal}</span>
                <span>{formatPrice(totals.subtotal, totals.currency)}</span>
              </p>
              {discounted ? (
                <p className="flex justify-between text-emerald-700">
                  <span>
                    {c.discount} (−{totals.discountPercent}%)
                  </span>
                  <span>−{formatPrice(totals.discount, totals.currency)}</span>
                </p>
              ) : (
                <p className="text-xs text-slate-500">{c.discountHint}</p>
              )}
              <p className="flex justify-between font-semibold">
                <span>{c.total}</span>
                <span>{totalText}</span>
              </p>
            </div>
            {missing.length ? (
              <p className="text-xs">
                {c.addAnother}:{" "}
                {missing.map((p, i) => (
                  <span key={p.slug}>
                    {i ? " · " : ""}
                    <a href={`/${p.slug}`} className="text-indigo-700 underline">
                      {p.flag} {p.name}
                    </a>
                  </span>
                ))}
              </p>
            ) : null}
          </div>
        ) : null}
        <div className="flex items-center gap-3">
          <button type="button" onClick={() => setOpen((o) => !o)} aria-expanded={open} className="font-semibold">
            {c.cart} ({items.length})
          </button>
          {discounted ? <span className="rounded-full bg-emerald-100 px-2 text-xs font-semibold text-emerald-800">−5%</span> : null}
          <span className="ml-auto text-sm">
            {discounted ? <s className="mr-2 text-slate-400">{formatPrice(totals.subtotal, totals.currency)}</s> : null}
            <b>{totalText}</b>
          </span>
          <button type="button" disabled={busy} onClick={payAll} className="rounded-xl bg-indigo-600 px-4 py-2 text-sm font-semibold text-white disabled:opacity-50">
            {c.payAll}
          </button>
        </div>
        {error ? (
          <p role="alert" className="mt-1 text-sm text-red-600">
            {error}
          </p>
        ) : null}
      </div>
      <ModalShell open={Boolean(bundle)} onDismiss={() => setBundle(null)} title={c.dialogTitle(totalText)}>
        {bundle ? (
          <div className="mt-3 space-y-2">
            <TollCardForm
              clientSecret={bundle.client_secret}
              publishableKey={bundle.publishable_key}
              defaultEmail={items.find((i) => i.buyerEmail)?.buyerEmail}
              submitLabel={`${c.pay} ${totalText}`}
              onConfirm={(intent) => vignettePublicApi.confirmBundle(bundle.bundle_id, intent).catch(() => undefined)}
              onSuccess={() => {
                toast.success(c.success);
                writeCart([]);
                setBundle(null);
              }}
            />
            <p className="text-xs text-slate-500">{c.methodsNote}</p>
          </div>
        ) : null}
      </ModalShell>
    </div>
  );
}
