"use client";

import { useCallback, useEffect, useState } from "react";
import { getApiBase } from "@/lib/api/api-base";
import { vignetteAccountApi, vignettePublicApi, type AccountVignetteOrder, type TollAccount } from "@/lib/api/vignette-public";
import { safeCheckoutUrl, safeDocumentUrl } from "@/lib/vignette/assistant";
import { formatPrice } from "@/lib/vignette/price";
import { vignetteOrderStatusBuyerLabels, type TollProductCode } from "@/lib/vignette/records";
import { ownEntry } from "@/lib/format/own-key";

export const ACCOUNT_RELOAD_MS = 5_000;

/** Only digits, at most six. */
export const codeInput = (text: string) => text.replace(/\D/g, "").slice(0, 6);

/** The buyer's orders ("Comenzile mele"), behind a one-time code; Romanian only. */
export function TollAccountPage({ code = "BG", slug = "bulgaria" }: { code?: TollProductCode; slug?: string }) {
  const [me, setMe] = useState<TollAccount | null | undefined>(undefined);
  const [orders, setOrders] = useState<AccountVignetteOrder[]>([]);
  const [step, setStep] = useState<"contact" | "code">("contact");
  const [contact, setContact] = useState("");
  const [codeValue, setCode] = useState("");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState("");
  const [info, setInfo] = useState("");
  const [actionError, setActionError] = useState("");

  const reload = useCallback(() => {
    vignetteAccountApi
      .orders()
      .then(setOrders)
      .catch(() => undefined);
  }, []);

  useEffect(() => {
    vignetteAccountApi
      .me()
      .then((who) => {
        setMe(who);
        reload();
      })
      .catch(() => setMe(null));
  }, [reload]);

  const waiting = Boolean(me) && orders.some((o) => o.status === "pending" || o.status === "paid");
  useEffect(() => {
    if (!waiting) return;
    const timer = window.setInterval(reload, ACCOUNT_RELOAD_MS);
    return () => window.clearInterval(timer);
  }, [waiting, reload]);

  const requestCode = async () => {
    setBusy(true);
    setError("");
    try {
      const { channel } = await vignetteAccountApi.requestCode(contact.trim());
      setInfo(channel === "sms" ? "Ți-am trimis un cod prin SMS." : "Ți-am trimis un cod pe email.");
      setStep("code");
    } catch {
      setError("Nu am putut trimite codul. Verifică email-ul sau numărul de telefon.");
    } finally {
      setBusy(false);
    }
  };

  const verify = async () => {
    setBusy(true);
    setError("");
    try {
      await vignetteAccountApi.verifyCode(contact.trim(), codeValue.trim());
      const who = await vignetteAccountApi.me();
      setOrders(await vignetteAccountApi.orders());
      setMe(who);
    } catch {
      setError("Cod greșit sau expirat.");
    } finally {
      setBusy(false);
    }
  };

  const logout = async () => {
    await vignetteAccountApi.logout().catch(() => undefined);
    setMe(null);
    setOrders([]);
    setStep("contact");
    setContact("");
    setCode("");
    setInfo("");
    setError("");
  };

  const repay = async (order: AccountVignetteOrder) => {
    setActionError("");
    try {
      const answer = await vignettePublicApi.repay(order.token, order.country_code);
      const target = safeCheckoutUrl(answer.checkout_url);
      if (!target) throw new Error("checkout");
      window.location.assign(target);
    } catch {
      setActionError("Nu am putut relua plata. Încearcă din nou.");
    }
  };

  const serviceOrigin = () => getApiBase().replace(/\/api\/?$/, "");

  return (
    <div lang="ro" className="min-h-screen bg-slate-50 text-slate-900">
      <header className="border-b border-slate-200 bg-white">
        <div className="mx-auto flex max-w-3xl items-center gap-3 px-4 py-3">
          <a href="/" className="font-bold">
            <span className="rounded bg-indigo-600 px-1.5 text-white">LOM</span> TOLL
          </a>
          <a href={`/${slug}`} className="ml-auto text-sm font-medium text-indigo-700">
            Comandă vinietă
          </a>
          {me ? (
            <button type="button" onClick={logout} className="text-sm text-slate-600 underline">
              Ieși
            </button>
          ) : null}
        </div>
      </header>
      <main className="mx-auto max-w-3xl px-4 py-8">
        <h1 className="mb-4 text-2xl font-bold">Comenzile mele</h1>
        {me === undefined ? <div aria-busy className="h-16 animate-pulse rounded-xl bg-slate-100" /> : null}
        {me === null ? (
          <section className="max-w-md space-y-3 rounded-2xl bg-white p-5 shadow-sm">
            <p className="text-sm text-slate-700">Intră cu email sau telefon. Îți trimitem un cod de acces — fără parolă.</p>
            {step === "contact" ? (
              <>
                <input aria-label="Email sau telefon" value={contact} onChange={(e) => setContact(e.target.value)} placeholder="Email sau telefon" className="w-full rounded-xl border border-slate-300 px-3 py-2" />
                <button type="button" disabled={busy || contact.trim().length < 4} onClick={requestCode} className="w-full rounded-xl bg-indigo-600 px-4 py-2 font-semibold text-white disabled:opacity-50">
                  {busy ? "Se trimite…" : "Trimite codul"}
                </button>
              </>
            ) : (
              <>
                {info ? <p className="text-sm text-emerald-700">{info}</p> : null}
                <input
                  aria-label="Cod din 6 cifre"
                  inputMode="numeric"
                  value={codeValue}
                  onChange={(e) => setCode(codeInput(e.target.value))}
                  placeholder="Cod din 6 cifre"
                  className="w-full rounded-xl border border-slate-300 px-3 py-2 tracking-widest"
                />
                <button type="button" disabled={busy || codeValue.length !== 6} onClick={verify} className="w-full rounded-xl bg-indigo-600 px-4 py-2 font-semibold text-white disabled:opacity-50">
                  {busy ? "Se verifică…" : "Intră în cont"}
                </button>
                <button
                  type="button"
                  onClick={() => {
                    setStep("contact");
                    setCode("");
                    setError("");
                  }}
                  className="text-sm text-indigo-700 underline"
                >
                  Schimbă email / telefon
                </button>
              </>
            )}
            {error ? (
              <p role="alert" className="text-sm text-red-600">
                {error}
              </p>
            ) : null}
          </section>
        ) : null}
        {me ? (
          <section className="space-y-3">
            <div className="flex items-center gap-3 text-sm">
              <span>
                Conectat ca <b>{me.email || me.phone}</b>
              </span>
              <button type="button" onClick={reload} className="ml-auto text-indigo-700 underline">
                Reîmprospătează
              </button>
            </div>
            {actionError ? (
              <p role="alert" className="text-sm text-red-600">
                {actionError}
              </p>
            ) : null}
            {orders.length === 0 ? (
              <p className="text-sm text-slate-600">
                Nu ai comenzi pe acest contact.{" "}
                <a href={`/${slug}`} className="text-indigo-700 underline">
                  Comandă o vinietă
                </a>
              </p>
            ) : (
              <ul className="space-y-2" data-testid="account-orders">
                {orders.map((o) => {
                  const doc = o.status === "emitted" ? safeDocumentUrl(o.document_url) : "";
                  return (
                    <li key={o.token} className="rounded-2xl bg-white p-4 text-sm shadow-sm" data-testid="account-order">
                      <div className="flex items-center gap-2">
                        <b>
                          {o.country_code} · {o.plate_number}
                        </b>
                        <span className="rounded-full bg-slate-100 px-2 text-xs">{ownEntry(vignetteOrderStatusBuyerLabels, o.status)}</span>
                        <span className="ml-auto font-semibold">{formatPrice(o.total_price, o.currency)}</span>
                      </div>
                      <p className="text-slate-600">
                        {o.duration_label}
                        {o.valid_from ? ` · ${o.valid_from} → ${o.valid_until}` : ""}
                      </p>
                      {o.provider_ref ? <p>Cod: {o.provider_ref}</p> : null}
                      <p className="text-xs text-slate-500">{new Date(o.created_at).toLocaleString("ro-RO")}</p>
                      <div className="mt-2 flex gap-3">
                        {doc ? (
                          <a href={doc.startsWith("/") ? serviceOrigin() + doc : doc} target="_blank" rel="noopener noreferrer" className="text-indigo-700 underline">
                            Descarcă vinieta
                          </a>
                        ) : null}
                        {o.status === "pending" || o.status === "failed" ? (
                          <button type="button" onClick={() => repay(o)} className="text-indigo-700 underline">
                            Reia plata
                          </button>
                        ) : null}
                        <a href={`/${slug}/succes?token=${encodeURIComponent(o.token)}`} className="text-slate-600 underline">
                          Detalii
                        </a>
                      </div>
                    </li>
                  );
                })}
              </ul>
            )}
          </section>
        ) : null}
      </main>
    </div>
  );
}
