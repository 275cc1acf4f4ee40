"use client";

import { useEffect, useRef, useState } from "react";
import { vignettePublicApi, vignetteAccountApi } from "@/lib/api/vignette-public";
import { safeCheckoutUrl } from "@/lib/vignette/assistant";
import { reportPurchaseConversion } from "@/lib/vignette/consent";
import { formatPrice } from "@/lib/vignette/price";
import type { TollProductCode, VignetteOrder } from "@/lib/vignette/records";
import type { TollTexts } from "@/lib/vignette/toll-dictionary";
import { readTollLanguageCookie } from "@/lib/vignette/toll-language";
import { tollPageHref } from "@/lib/vignette/toll-locales";
import { ErpPromoCard } from "./ErpPromoCard";
import { ownEntry } from "@/lib/format/own-key";

export const POLL_INTERVAL_MS = 3_000;
export const MAX_POLLS = 40;

/** The confirmation page: follows the order until it is issued, or offers to pay an unpaid one. */
export function TollSuccessPage({ code = "BG", slug = "bulgaria" }: { code?: TollProductCode; slug?: string }) {
  const [ready, setReady] = useState<{ token: string; again: boolean; lang: string } | null>(null);
  const [order, setOrder] = useState<VignetteOrder | null>(null);
  const [failed, setFailed] = useState(false);
  const [pollsDone, setPollsDone] = useState(false);
  const [paying, setPaying] = useState(false);
  const [payError, setPayError] = useState(false);
  const started = useRef(false);
  const [t, setTexts] = useState<TollTexts | null>(null);

  useEffect(() => {
    const query = new URLSearchParams(window.location.search);
    const lang = readTollLanguageCookie();
    setReady({ token: query.get("token") ?? "", again: query.get("reia") === "1", lang });
    // The visitor's language is known only in the browser: its texts come then, not with the page.
    void import("@/lib/vignette/toll-dictionary").then((m) => setTexts(m.tollDictionary(lang, code)));
  }, [code]);

  useEffect(() => {
    if (!ready?.token || started.current) return;
    started.current = true;
    const token = ready.token;
    void vignetteAccountApi.claim(token).catch(() => undefined);
    let polls = 0;
    let timer: number | undefined;
    let live = true;
    const poll = async () => {
      polls += 1;
      try {
        const next = await vignettePublicApi.orderStatus(token, code);
        if (!live) return;
        setOrder(next);
        if (next.status === "paid" || next.status === "emitted") {
          reportPurchaseConversion(token, Number(next.total_price) || 0, next.currency);
        }
        if ((next.status === "pending" || next.status === "paid") && polls < MAX_POLLS) {
          timer = window.setTimeout(poll, POLL_INTERVAL_MS);
        } else {
          setPollsDone(true);
        }
      } catch {
        if (live) setFailed(true);
      }
    };
    void poll();
    return () => {
      live = false;
      window.clearTimeout(timer);
    };
  }, [ready, code]);

  const lang = ready?.lang ?? "ro";
  const unpaid = order?.status === "pending" && (ready?.again || pollsDone);
  const error = failed || (ready !== null && !ready.token);
  const icon = order?.status === "emitted" ? "✅" : order?.status === "paid" ? "🧾" : error ? "⚠" : unpaid ? "💳" : "⏳";


  const repay = async () => {
    if (!order) return;
    setPaying(true);
    setPayError(false);
    try {
      const answer = await vignettePublicApi.repay(order.token, code);
      const target = safeCheckoutUrl(answer.checkout_url);
      if (!target) throw new Error("checkout");
      window.location.assign(target);
    } catch {
      setPayError(true);
      setPaying(false);
    }
  };

  if (!t) return <div aria-busy className="min-h-screen bg-slate-50" />;
  const statusLine = unpaid ? t.statusLabels.failed : order ? ownEntry(t.statusLabels, order.status) : t.successLoadingStatus;
  return (
    <div lang={lang} className="min-h-screen bg-slate-50 text-slate-900">
      <header className="border-b border-slate-200 bg-white">
        <div className="mx-auto flex max-w-3xl items-center gap-3 px-4 py-3">
          <a href="/" className="font-bold">
            <span className="rounded bg-indigo-600 px-1.5 text-white">LOM</span> TOLL
          </a>
          <a href={tollPageHref(lang, slug)} className="ml-auto text-sm font-medium text-indigo-700">
            {t.successOrderAnother}
          </a>
        </div>
      </header>
      <main className="mx-auto max-w-3xl space-y-6 px-4 py-8">
        <section className="rounded-2xl bg-white p-6 text-center shadow-sm">
          <p className="text-5xl" data-testid="success-icon">
            {icon}
          </p>
          <h1 className="mt-3 text-2xl font-bold">{error ? t.successError : t.successThanks}</h1>
          {ready && !ready.token ? <p className="mt-2 text-slate-600">{t.successMissingId}</p> : null}
          {failed ? <p className="mt-2 text-slate-600">{t.successNoOrder}</p> : null}
          {!error ? <p className="mt-2 text-slate-600">{statusLine}</p> : null}
          {order ? (
            <dl className="mx-auto mt-4 max-w-sm space-y-1 text-left text-sm">
              <Row k={t.successRowVignette} v={`${order.country_code} · ${order.duration_label}`} />
              <Row k={t.successRowNumber} v={order.plate_number} />
              {order.valid_from ? <Row k={t.successRowValid} v={`${order.valid_from} → ${order.valid_until}`} /> : null}
              {order.provider_ref ? <Row k={t.successRowCode} v={order.provider_ref} /> : null}
              <Row k={t.successRowTotal} v={formatPrice(order.total_price, order.currency)} />
            </dl>
          ) : null}
          {unpaid ? (
            <div className="mt-4">
              <button type="button" disabled={paying} onClick={repay} className="rounded-xl bg-indigo-600 px-5 py-2 font-semibold text-white disabled:opacity-50">
                {t.continueToPayment}
              </button>
              {payError ? (
                <p role="alert" className="mt-2 text-sm text-red-600">
                  {t.successNoOrder}
                </p>
              ) : null}
            </div>
          ) : null}
        </section>
        <ErpPromoCard kicker={t.promoKicker} title={t.promoTitle} body={t.promoBody} cta={t.promoCta} />
      </main>
    </div>
  );
}

function Row({ k, v }: { k: string; v: string }) {
  return (
    <div className="flex justify-between gap-3">
      <dt className="text-slate-500">{k}</dt>
      <dd className="font-medium">{v}</dd>
    </div>
  );
}
