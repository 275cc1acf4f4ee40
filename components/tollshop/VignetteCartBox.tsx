"use client";

import { useState } from "react";
import { addToCart, type VignetteCartItem } from "@/lib/vignette/cart";
import { trackAddToCart } from "@/lib/vignette/consent";
import { isBuyerEmail } from "@/lib/vignette/order-form";
import { cartTexts } from "@/lib/vignette/texts/cart";
import { TollCountrySwitcher } from "./TollCountrySwitcher";

/** Step 4's invitation to put this order in the cart; a ticked trailer goes in as its own item. */
export function VignetteCartBox({
  item,
  trailer,
  email,
  locale,
  disabled,
}: {
  item: VignetteCartItem;
  trailer: { plate: string; total: string } | null;
  email: string;
  locale: string;
  disabled: boolean;
}) {
  const c = cartTexts(locale);
  const [added, setAdded] = useState(false);
  const [error, setError] = useState("");
  if (added) {
    return (
      <div className="rounded-xl bg-emerald-50 p-3 text-sm text-emerald-900">
        <p className="font-semibold">{c.added}</p>
        <p>{c.addedHint}</p>
        <TollCountrySwitcher code={item.countryCode} />
      </div>
    );
  }
  const add = () => {
    if (!isBuyerEmail(email)) return setError(c.needEmail);
    const needsVin = Boolean(item.requiresVin);
    if (item.plate.length < 3 || (needsVin && item.vin.length < 5)) return setError(c.needPlate(needsVin));
    const items = [item];
    if (trailer) items.push({ ...item, category: "autorulota", plate: trailer.plate, total: trailer.total, sms: false });
    addToCart(items);
    trackAddToCart(Number(item.total) || 0, item.currency, item.countryCode.toLowerCase());
    setError("");
    setAdded(true);
  };
  return (
    <div className="rounded-xl border border-dashed border-indigo-300 bg-indigo-50/50 p-3 text-sm">
      <p>{c.invite}</p>
      <button type="button" disabled={disabled} onClick={add} className="mt-2 rounded-lg border border-indigo-600 px-3 py-1.5 font-medium text-indigo-700 disabled:opacity-50">
        {c.add}
      </button>
      {error ? (
        <p role="alert" className="mt-1 text-red-600">
          {error}
        </p>
      ) : null}
    </div>
  );
}
