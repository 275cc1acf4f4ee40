"use client";

import { useCallback, useRef, useState } from "react";
import dynamic from "next/dynamic";
import { MoreHorizontal } from "lucide-react";
import { offerMenuEntries, placeMenu, type OfferMenuFacts, type OfferMenuKey } from "@/lib/offers/offer-menu";

// The open menu's code comes with the first menu opened.
const OfferRowMenuList = dynamic(() => import("./OfferRowMenuList").then((m) => m.OfferRowMenuList), { ssr: false });

/** The per-offer menu, headed by the number; placed by its own rule and closed by scrolling or resizing. */
export function OfferRowMenu({ offer, onAction }: { offer: OfferMenuFacts & { number: string }; onAction: (key: OfferMenuKey) => void }) {
  const button = useRef<HTMLButtonElement>(null);
  const [place, setPlace] = useState<{ top: number; left: number; height: number } | null>(null);
  const entries = offerMenuEntries(offer);
  const close = useCallback(() => setPlace(null), []);

  const toggle = () => {
    if (place) return setPlace(null);
    const rect = button.current!.getBoundingClientRect();
    setPlace(placeMenu(rect, entries.length, window.innerHeight));
  };

  return (
    <>
      <button
        ref={button}
        type="button"
        aria-label={`Acțiuni ${offer.number}`}
        aria-haspopup="menu"
        aria-expanded={place !== null}
        onClick={toggle}
        className="rounded-md p-1 text-slate-600 hover:bg-slate-100"
      >
        <MoreHorizontal className="h-5 w-5" aria-hidden />
      </button>
      {place ? <OfferRowMenuList label={offer.number} entries={entries} place={place} button={button} onClose={close} onAction={onAction} /> : null}
    </>
  );
}
