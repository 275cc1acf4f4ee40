"use client";

import { useEffect, useState } from "react";
import { vignettePublicApi } from "@/lib/api/vignette-public";
import { CONSENT_EVENT, getTollConsent, hasTollConsent, loadAdPixels, setTollConsent } from "@/lib/vignette/consent";
import { consentTexts } from "@/lib/vignette/texts/consent";
import { readTollLanguageCookie } from "@/lib/vignette/toll-language";

/** The cookie banner, shown after the page starts while no decision is stored. */
export function ConsentBanner() {
  const [lang, setLang] = useState<string | null>(null);
  useEffect(() => {
    if (getTollConsent() === null) setLang(readTollLanguageCookie());
  }, []);
  if (!lang) return null;
  const t = consentTexts(lang);
  const decide = (value: "granted" | "denied") => {
    setTollConsent(value);
    setLang(null);
  };
  return (
    <div role="dialog" aria-label="Cookie" className="fixed inset-x-3 bottom-20 z-50 mx-auto max-w-xl rounded-2xl border border-slate-200 bg-white p-4 text-sm shadow-xl">
      <p>{t.body}</p>
      <div className="mt-3 flex justify-end gap-2">
        <button type="button" onClick={() => decide("denied")} className="rounded-lg border border-slate-300 px-3 py-1.5">
          {t.reject}
        </button>
        <button type="button" onClick={() => decide("granted")} className="rounded-lg bg-indigo-600 px-3 py-1.5 font-semibold text-white">
          {t.accept}
        </button>
      </div>
    </div>
  );
}

/** Starts the operators' pixels once consent is granted; renders nothing. */
export function MarketingScripts() {
  useEffect(() => {
    let live = true;
    let stop = () => undefined as void;
    vignettePublicApi
      .marketing()
      .then((settings) => {
        if (!live || !(settings.fb_enabled || settings.tiktok_enabled)) return;
        if (hasTollConsent()) return loadAdPixels(settings);
        const onDecision = () => {
          if (!hasTollConsent()) return;
          window.removeEventListener(CONSENT_EVENT, onDecision);
          loadAdPixels(settings);
        };
        window.addEventListener(CONSENT_EVENT, onDecision);
        stop = () => window.removeEventListener(CONSENT_EVENT, onDecision);
      })
      .catch(() => undefined);
    return () => {
      live = false;
      stop();
    };
  }, []);
  return null;
}
