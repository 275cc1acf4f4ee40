"use client";

import { useEffect, useRef, useState } from "react";
import { ChevronDown, Ticket } from "lucide-react";
import { CountryFlag } from "@/components/vignette/CountryFlag";
import { tollShopSlugs } from "@/lib/vignette/records";
import { tollSiteUrl } from "@/lib/site/config";

const CLOSE_DELAY_MS = 180;

const SHOPS = [
  { code: "RO", name: "România", slug: tollShopSlugs.RO },
  { code: "BG", name: "Bulgaria", slug: tollShopSlugs.BG },
] as const;

/** The toll shops, opened on hover or click; it closes a moment after the pointer leaves. */
export function VignetteMenu() {
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  const closing = useRef<number | null>(null);

  const cancelClose = () => {
    if (closing.current !== null) window.clearTimeout(closing.current);
    closing.current = null;
  };
  const scheduleClose = () => {
    cancelClose();
    closing.current = window.setTimeout(() => setOpen(false), CLOSE_DELAY_MS);
  };

  useEffect(() => {
    if (!open) return;
    const onDown = (e: MouseEvent) => {
      if (root.current && !root.current.contains(e.target as Node)) setOpen(false);
    };
    document.addEventListener("mousedown", onDown);
    return () => document.removeEventListener("mousedown", onDown);
  }, [open]);
  useEffect(() => cancelClose, []);

  return (
    <div
      ref={root}
      className="relative"
      onMouseEnter={() => {
        cancelClose();
        setOpen(true);
      }}
      onMouseLeave={scheduleClose}
    >
      <button
        type="button"
        aria-expanded={open}
        aria-haspopup="menu"
        onClick={() => setOpen((v) => !v)}
        className="inline-flex items-center gap-1 rounded-lg px-3 py-2 text-sm font-medium text-slate-700 hover:bg-slate-100"
      >
        <Ticket className="h-4 w-4" aria-hidden /> Vignette <ChevronDown className="h-3.5 w-3.5" aria-hidden />
      </button>
      {open ? (
        <div role="menu" className="absolute right-0 top-full z-40 mt-1 w-48 rounded-xl border border-slate-200 bg-white p-1 shadow-lg">
          {SHOPS.map((shop) => (
            <a
              key={shop.code}
              role="menuitem"
              href={`${tollSiteUrl}/${shop.slug}`}
              className="flex items-center gap-2 rounded-lg px-3 py-2 text-sm text-slate-700 hover:bg-slate-50"
            >
              <CountryFlag code={shop.code} /> {shop.name}
            </a>
          ))}
        </div>
      ) : null}
    </div>
  );
}
