"use client";

import { useCallback, useRef, useState } from "react";
import { useCloseOnOutsideClick } from "@/lib/ui/use-outside-close";
import { writeTollLanguageCookie } from "@/lib/vignette/toll-language";
import { tollLocaleInfo, tollLocaleList, tollPageHref } from "@/lib/vignette/toll-locales";

export function TollLanguageSwitcher({ locale, slug, label }: { locale: string; slug: string; label: string }) {
  const [open, setOpen] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  useCloseOnOutsideClick(open, box, useCallback(() => setOpen(false), []));
  const current = tollLocaleInfo(locale);
  return (
    <div ref={box} className="relative">
      <button type="button" aria-label={label} aria-expanded={open} onClick={() => setOpen((o) => !o)} className="flex items-center gap-1 rounded-lg border border-slate-200 px-2 py-1 text-sm">
        <span aria-hidden>{current.flag}</span> {current.endonym}
      </button>
      {open ? (
        <ul className="absolute right-0 z-40 mt-1 min-w-40 rounded-xl border border-slate-200 bg-white p-1 shadow-lg">
          {tollLocaleList.map((l) => (
            <li key={l.code}>
              <button
                type="button"
                aria-current={l.code === current.code ? "true" : undefined}
                onClick={() => {
                  writeTollLanguageCookie(l.code);
                  window.location.assign(tollPageHref(l.code, slug));
                }}
                className={`flex w-full items-center gap-2 rounded-lg px-2 py-1 text-left text-sm hover:bg-slate-100 ${l.code === current.code ? "font-semibold" : ""}`}
              >
                <span aria-hidden>{l.flag}</span> {l.endonym}
              </button>
            </li>
          ))}
        </ul>
      ) : null}
    </div>
  );
}
