"use client";

import { useEffect, useRef, type RefObject } from "react";
import { createPortal } from "react-dom";
import { MENU_WIDTH, type OfferMenuEntry, type OfferMenuKey } from "@/lib/offers/offer-menu";

/** The open row menu: closed by a click elsewhere, Escape, or scrolling and resizing the window. */
export function OfferRowMenuList({
  label,
  entries,
  place,
  button,
  onClose,
  onAction,
}: {
  label: string;
  entries: OfferMenuEntry[];
  place: { top: number; left: number; height: number };
  button: RefObject<HTMLButtonElement | null>;
  onClose: () => void;
  onAction: (key: OfferMenuKey) => void;
}) {
  const menu = useRef<HTMLDivElement>(null);

  useEffect(() => {
    // Scrolling the page moves the button away; scrolling the menu's own list does not.
    const scrolled = (e: Event) => {
      if (!menu.current?.contains(e.target as Node)) onClose();
    };
    const outside = (e: PointerEvent) => {
      if (!menu.current?.contains(e.target as Node) && !button.current?.contains(e.target as Node)) onClose();
    };
    const escape = (e: KeyboardEvent) => {
      if (e.key === "Escape") {
        onClose();
        button.current?.focus();
      }
    };
    window.addEventListener("scroll", scrolled, true);
    window.addEventListener("resize", onClose);
    document.addEventListener("pointerdown", outside);
    document.addEventListener("keydown", escape);
    menu.current?.querySelector<HTMLElement>("[role=menuitem]")?.focus();
    return () => {
      window.removeEventListener("scroll", scrolled, true);
      window.removeEventListener("resize", onClose);
      document.removeEventListener("pointerdown", outside);
      document.removeEventListener("keydown", escape);
    };
  }, [button, onClose]);

  const onKey = (e: React.KeyboardEvent) => {
    if (e.key !== "ArrowDown" && e.key !== "ArrowUp") return;
    e.preventDefault();
    const items = [...(menu.current?.querySelectorAll<HTMLElement>("[role=menuitem]") ?? [])];
    const at = items.indexOf(document.activeElement as HTMLElement);
    items[(at + (e.key === "ArrowDown" ? 1 : items.length - 1)) % items.length]?.focus();
  };

  return createPortal(
    <div
      ref={menu}
      role="menu"
      aria-label={label}
      onKeyDown={onKey}
      style={{ position: "fixed", top: place.top, left: place.left, width: MENU_WIDTH, maxHeight: place.height }}
      className="z-[70] overflow-y-auto rounded-lg border border-slate-200 bg-white p-1 text-sm shadow-lg"
    >
      <p className="px-2 py-1.5 text-xs font-semibold text-slate-500">{label}</p>
      {entries.map((entry) => (
        <button
          key={entry.key}
          type="button"
          role="menuitem"
          tabIndex={-1}
          onClick={() => {
            onClose();
            onAction(entry.key);
          }}
          className={`block w-full rounded px-2 py-1.5 text-left outline-none hover:bg-slate-100 focus:bg-slate-100 ${entry.danger ? "text-red-700" : "text-slate-800"}`}
        >
          {entry.label}
        </button>
      ))}
    </div>,
    document.body,
  );
}
