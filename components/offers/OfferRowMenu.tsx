"use client";

import { useEffect, useRef, useState } from "react";
import { createPortal } from "react-dom";
import { MoreHorizontal } from "lucide-react";
import { MENU_WIDTH, offerMenuEntries, placeMenu, type OfferMenuFacts, type OfferMenuKey } from "@/lib/offers/offer-menu";

/** The per-offer menu, headed by the number; placed by its own rule and closed by scrolling or resizing. */
export function OfferRowMenu({ offer, onAction }: { offer: OfferMenuFacts & { number: string }; onAction: (key: OfferMenuKey) => void }) {
  const button = useRef<HTMLButtonElement>(null);
  const menu = useRef<HTMLDivElement>(null);
  const [place, setPlace] = useState<{ top: number; left: number; height: number } | null>(null);
  const entries = offerMenuEntries(offer);

  useEffect(() => {
    if (!place) return;
    const close = () => setPlace(null);
    // Scrolling the page moves the button away; scrolling the menu's own list does not.
    const scrolled = (e: Event) => {
      if (!menu.current?.contains(e.target as Node)) close();
    };
    const outside = (e: PointerEvent) => {
      if (!menu.current?.contains(e.target as Node) && !button.current?.contains(e.target as Node)) close();
    };
    const escape = (e: KeyboardEvent) => {
      if (e.key === "Escape") {
        close();
        button.current?.focus();
      }
    };
    window.addEventListener("scroll", scrolled, true);
    window.addEventListener("resize", close);
    document.addEventListener("pointerdown", outside);
    document.addEventListener("keydown", escape);
    menu.current?.querySelector<HTMLElement>("[role=menuitem]")?.focus();
    return () => {
      window.removeEventListener("scroll", scrolled, true);
      window.removeEventListener("resize", close);
      document.removeEventListener("pointerdown", outside);
      document.removeEventListener("keydown", escape);
    };
  }, [place]);

  const toggle = () => {
    if (place) return setPlace(null);
    const rect = button.current!.getBoundingClientRect();
    setPlace(placeMenu(rect, entries.length, window.innerHeight));
  };

  const onKey = (e: React.KeyboardEvent) => {
    if (e.key !== "ArrowDown" && e.key !== "ArrowUp") return;
    e.preventDefault();
    const items = [...(menu.current?.querySelectorAll<HTMLElement>("[role=menuitem]") ?? [])];
    const at = items.indexOf(document.activeElement as HTMLElement);
    items[(at + (e.key === "ArrowDown" ? 1 : items.length - 1)) % items.length]?.focus();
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
      {place
        ? createPortal(
            <div
              ref={menu}
              role="menu"
              aria-label={offer.number}
              onKeyDown={onKey}
              style={{ position: "fixed", top: place.top, left: place.left, width: MENU_WIDTH, maxHeight: place.height }}
              className="z-[70] overflow-y-auto rounded-lg border border-slate-200 bg-white p-1 text-sm shadow-lg"
            >
              <p className="px-2 py-1.5 text-xs font-semibold text-slate-500">{offer.number}</p>
              {entries.map((entry) => (
                <button
                  key={entry.key}
                  type="button"
                  role="menuitem"
                  tabIndex={-1}
                  onClick={() => {
                    setPlace(null);
                    onAction(entry.key);
                  }}
                  className={`block w-full rounded px-2 py-1.5 text-left outline-none hover:bg-slate-100 focus:bg-slate-100 ${entry.danger ? "text-red-700" : "text-slate-800"}`}
                >
                  {entry.label}
                </button>
              ))}
            </div>,
            document.body,
          )
        : null}
    </>
  );
}
