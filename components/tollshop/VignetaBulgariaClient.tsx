"use client";

import { useEffect, useMemo, useRef, useState } from "react";
import { isApiError } from "@/lib/api/api-error";
import { vignettePublicApi, type VignetteBundleCreated, type VignetteOrderCreated } from "@/lib/api/vignette-public";
import { exact, plus, toNumber } from "@/lib/sales/exact";
import { useAfterHydration } from "@/lib/ui/use-after-hydration";
import { readCart } from "@/lib/vignette/cart";
import { defaultDurationCode, isCategoryPriced, priceRows, type VignetteCatalog, type VignetteDuration } from "@/lib/vignette/catalog";
import { collectAdTracking, reportBeginCheckout, trackViewContent } from "@/lib/vignette/consent";
import { countryDisplayName } from "@/lib/vignette/countries";
import { moneyText } from "@/lib/vignette/money";
import { formAmounts, isBuyerEmail, localToday, plateInput, registrationMismatch, vehicleStepValid, vinInput } from "@/lib/vignette/order-form";
import { plateFormatExample, validatePlateFormat } from "@/lib/vignette/plates";
import { approxLocalAmount, formatPrice } from "@/lib/vignette/price";
import type { TollProductCode } from "@/lib/vignette/records";
import { paymentTexts, registrationTexts, trailerTexts } from "@/lib/vignette/texts/form";
import type { TollTexts } from "@/lib/vignette/toll-dictionary";
import { tollLocaleInfo } from "@/lib/vignette/toll-locales";
import { PlatePreview } from "@/components/vignette/PlatePreview";
import { PhoneField } from "@/components/ui/phone-field";
import { RegistrationCountryPicker } from "./RegistrationCountryPicker";
import { TollCardForm } from "./toll-card-form";
import { VignetteCartBox } from "./VignetteCartBox";
import { ownEntry } from "@/lib/format/own-key";

export const BUYER_KEY = "lom_vignette_buyer";

type Payment = ({ kind: "order" } & VignetteOrderCreated) | ({ kind: "bundle" } & VignetteBundleCreated);

function storedBuyer(): { email: string; phone: string } {
  try {
    const value = JSON.parse(window.localStorage.getItem(BUYER_KEY) ?? "null");
    if (value && typeof value === "object") return { email: String(value.email ?? ""), phone: String(value.phone ?? "") };
  } catch {
    // An unreadable entry counts as none.
  }
  const fromCart = readCart().find((i) => i.buyerEmail || i.buyerPhone);
  return { email: fromCart?.buyerEmail ?? "", phone: fromCart?.buyerPhone ?? "" };
}

const viewed = new Set<string>();

/** A row's price without the card fee. */
const rowNet = (r: VignetteDuration) => moneyText(plus(exact(r.base_price), exact(r.service_fee)));

export interface VignetaBulgariaClientProps {
  code: TollProductCode;
  slug: string;
  locale: string;
  texts: TollTexts;
  initialCatalog: VignetteCatalog;
}

/** The four-step order form of every product. */
export function VignetaBulgariaClient({ code, slug, locale, texts: t, initialCatalog }: VignetaBulgariaClientProps) {
  const tt = trailerTexts(locale);
  const rt = registrationTexts(locale);
  const pt = paymentTexts(locale);
  const localeCountry = tollLocaleInfo(locale).country;

  const [step, setStep] = useState(1);
  const [catalog, setCatalog] = useState<VignetteCatalog>(initialCatalog);
  const [loadFailed, setLoadFailed] = useState(false);
  const [category, setCategory] = useState(initialCatalog.vehicle_categories[0]?.code ?? "car");
  const [duration, setDuration] = useState(() => defaultDurationCode(priceRows(initialCatalog, initialCatalog.vehicle_categories[0]?.code ?? "car")));
  const [plate, setPlate] = useState("");
  const [plateTouched, setPlateTouched] = useState(false);
  const [vin, setVin] = useState("");
  const [plateCountry, setPlateCountry] = useState(localeCountry);
  const today = useAfterHydration(() => localToday(), "");
  const [startChoice, setStart] = useState("");
  const start = startChoice || today;
  const [email, setEmail] = useState("");
  const [phone, setPhone] = useState("");
  const [sms, setSms] = useState(false);
  const [consent, setConsent] = useState(true);
  const [trailer, setTrailer] = useState(false);
  const [trailerPlate, setTrailerPlate] = useState("");
  const [trailerInfo, setTrailerInfo] = useState(false);
  const [payment, setPayment] = useState<Payment | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState("");
  const formRef = useRef<HTMLDivElement>(null);
  const firstStep = useRef(true);

  useEffect(() => {
    let live = true;
    setLoadFailed(false);
    vignettePublicApi
      .catalog(code)
      .then((fresh) => {
        if (!live) return;
        setCatalog(fresh);
        const rows = priceRows(fresh, category);
        if (fresh.durations.length || rows.length) setDuration(defaultDurationCode(rows.length ? rows : fresh.durations));
      })
      .catch(() => live && setLoadFailed(true));
    return () => {
      live = false;
    };
    // The live catalogue is fetched per product; the category read here is the one at that moment.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [code]);

  const rows = useMemo(() => priceRows(catalog, category), [catalog, category]);
  useEffect(() => {
    if (rows.length && !rows.some((r) => r.code === duration)) setDuration(rows[0].code);
  }, [rows, duration]);
  const row = rows.find((r) => r.code === duration) ?? null;

  useEffect(() => {
    if (viewed.has(code)) return;
    viewed.add(code);
    trackViewContent(Number(row?.total_price ?? 0) || 0, catalog.currency, code.toLowerCase());
  }, [code, catalog, row]);

  useEffect(() => {
    const buyer = storedBuyer();
    setEmail((e) => e || buyer.email);
    setPhone((p) => p || buyer.phone);
  }, []);

  useEffect(() => {
    if (!email && !phone) return;
    try {
      window.localStorage.setItem(BUYER_KEY, JSON.stringify({ email: email.trim(), phone }));
    } catch {
      // The form works without remembering the buyer.
    }
  }, [email, phone]);

  // The registry's VIN for the plate; an answer overtaken by a newer change is dropped.
  const lookup = useRef(0);
  useEffect(() => {
    if (!catalog.requires_vin || plate.length < 4 || vin) return;
    const ticket = ++lookup.current;
    vignettePublicApi
      .vinLookup(plate, plateCountry, code)
      .then((found) => {
        if (ticket === lookup.current && found) setVin((current) => current || vinInput(found));
      })
      .catch(() => undefined);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [plate, plateCountry, code, catalog.requires_vin]);

  useEffect(() => {
    if (firstStep.current) {
      firstStep.current = false;
      return;
    }
    if (window.innerWidth < 768) formRef.current?.scrollIntoView({ behavior: "smooth", block: "start" });
  }, [step]);

  const categoryPriced = isCategoryPriced(catalog);
  const amounts = formAmounts(catalog, row, { category, phone, sms, trailer });
  const trailerPlateValid = trailerPlate.trim().length >= 3;
  const price = (amount: string) => {
    const approx = approxLocalAmount(amount, locale, catalog);
    return `${formatPrice(amount, catalog.currency)}${approx ? ` (${approx})` : ""}`;
  };
  const label = (c: string, fallback: string) => ownEntry(t.durationLabels, c) ?? fallback;

  const plateCheck = plate ? validatePlateFormat(plate, plateCountry) : { known: false, valid: true };
  const mismatch = registrationMismatch(plateCountry, code, localeCountry);
  const countryName = countryDisplayName(plateCountry, locale);

  const valid = [
    false,
    Boolean(row),
    vehicleStepValid(catalog, { plate, category, vin, trailer, trailerPlate }),
    isBuyerEmail(email),
    true,
  ][step];

  const dropPayment = () => setPayment(null);

  const createOrder = async () => {
    if (!row) return;
    setBusy(true);
    setError("");
    try {
      const tracking = collectAdTracking();
      if (amounts.trailerCounted && trailerPlateValid) {
        const item = { country_code: code, duration_code: row.code, plate_country: plateCountry, start };
        const answer = await vignettePublicApi.createBundle({
          items: [
            { ...item, plate_number: plate.trim(), vehicle_category: "car" },
            { ...item, plate_number: trailerPlate.trim(), vehicle_category: "autorulota" },
          ],
          buyer_email: email.trim(),
          buyer_phone: phone,
          sms_confirmation: amounts.smsChosen,
          locale,
          tracking,
        });
        setPayment({ kind: "bundle", ...answer });
      } else {
        const answer = await vignettePublicApi.createOrder(
          {
            duration_code: row.code,
            plate_number: plate.trim(),
            plate_country: plateCountry,
            vehicle_category: category,
            vin: catalog.requires_vin ? vin.trim() : "",
            buyer_email: email.trim(),
            buyer_phone: phone,
            sms_confirmation: amounts.smsChosen,
            start,
            locale,
            tracking,
          },
          code,
        );
        setPayment({ kind: "order", ...answer });
      }
      reportBeginCheckout(toNumber(amounts.totalWithCardFee), catalog.currency);
    } catch (e) {
      setError(isApiError(e) && e.hasOwnDetail ? e.detail : t.paymentInitError);
    } finally {
      setBusy(false);
    }
  };

  const paid = () => {
    if (!payment) return;
    window.location.assign(payment.kind === "bundle" ? `/${slug}/cont` : `/${slug}/succes?token=${encodeURIComponent(payment.token)}`);
  };
  const confirm = async (intentId: string) => {
    if (!payment) return;
    try {
      if (payment.kind === "bundle") await vignettePublicApi.confirmBundle(payment.bundle_id, intentId);
      else await vignettePublicApi.confirmPayment(payment.token, intentId, code);
    } catch {
      // The service learns of the payment from the card provider as well.
    }
  };

  const header =
    step >= 2 && row
      ? `${t.vignetteWord} ${label(row.code, row.label)} · ${price(moneyText(step === 4 ? amounts.totalWithCardFee : amounts.totalWithoutCardFee))}`
      : "";

  return (
    <div ref={formRef} id="comanda" className="rounded-2xl border border-slate-200 bg-white p-4 shadow-sm sm:p-6">
      {loadFailed ? <p className="mb-3 rounded-lg bg-amber-50 p-2 text-sm text-amber-800">{t.loadError}</p> : null}
      {!catalog.is_active ? <p className="mb-3 rounded-lg bg-amber-50 p-2 text-sm text-amber-800">{t.saleUnavailable}</p> : null}
      <ol className="mb-4 flex gap-2 text-xs" aria-label="Pași">
        {t.steps.map((name, i) => (
          <li key={name} aria-current={step === i + 1 ? "step" : undefined} className={`flex-1 rounded-full px-2 py-1 text-center ${step === i + 1 ? "bg-indigo-600 text-white" : "bg-slate-100 text-slate-600"}`}>
            {i + 1}. {name}
          </li>
        ))}
      </ol>
      {header ? (
        <p className="mb-3 text-sm font-medium text-slate-700" data-testid="form-header">
          {header}
        </p>
      ) : null}

      {step === 1 ? (
        <section>
          {categoryPriced ? (
            <label className="mb-3 block text-sm">
              <span className="mb-1 block font-medium text-slate-700">{t.vehicleType}</span>
              <select value={category} onChange={(e) => setCategory(e.target.value)} className="w-full rounded-xl border border-slate-300 px-3 py-2">
                {catalog.vehicle_categories.map((c) => (
                  <option key={c.code} value={c.code}>
                    {c.label}
                  </option>
                ))}
              </select>
            </label>
          ) : null}
          <h2 className="mb-2 font-semibold">{t.step1Title}</h2>
          {rows.length === 0 ? <div className="h-24 animate-pulse rounded-xl bg-slate-100" /> : null}
          <div role="radiogroup" aria-label={t.step1Title} className="grid gap-2 sm:grid-cols-2">
            {rows.map((r) => {
              const badge = r.code === "7d" || r.code === "10d" ? t.mostChosen : r.code === "30d" ? t.bestValue : "";
              return (
                <button
                  key={r.code}
                  type="button"
                  role="radio"
                  aria-checked={r.code === duration}
                  onClick={() => setDuration(r.code)}
                  className={`rounded-xl border p-3 text-left ${r.code === duration ? "border-indigo-600 ring-2 ring-indigo-200" : "border-slate-200"}`}
                >
                  <span className="flex items-center justify-between gap-2">
                    <span className="font-semibold">{label(r.code, r.label)}</span>
                    {badge ? <span className="rounded-full bg-indigo-50 px-2 text-xs text-indigo-700">{badge}</span> : null}
                  </span>
                  {ownEntry(t.durationHints, r.code) ? <span className="block text-xs text-slate-500">{ownEntry(t.durationHints, r.code)}</span> : null}
                  <span className="mt-1 block text-sm">{price(rowNet(r))}</span>
                </button>
              );
            })}
          </div>
        </section>
      ) : null}

      {step === 2 ? (
        <section className="space-y-4">
          {!categoryPriced ? (
            <div className="flex flex-wrap gap-2" role="radiogroup" aria-label={t.vehicleType}>
              {(catalog.vehicle_categories.length ? catalog.vehicle_categories : [{ code: "car", label: t.vehicleLabels.car }]).map((c) => (
                <button
                  key={c.code}
                  type="button"
                  role="radio"
                  aria-checked={c.code === category}
                  onClick={() => setCategory(c.code)}
                  className={`rounded-xl border px-3 py-2 text-sm ${c.code === category ? "border-indigo-600 bg-indigo-50" : "border-slate-200"}`}
                >
                  {ownEntry(t.vehicleLabels, c.code) ?? c.label}
                </button>
              ))}
            </div>
          ) : null}
          {!categoryPriced && category === "moto" ? (
            <div className="rounded-xl bg-emerald-50 p-3 text-sm text-emerald-900">
              <p className="font-semibold">{t.motoFreeTitle}</p>
              <p>{t.motoFreeBody}</p>
            </div>
          ) : (
            <>
              {category === "autorulota" ? (
                <div className="rounded-xl bg-sky-50 p-3 text-sm text-sky-900">
                  <p className="font-semibold">{tt.title}</p>
                  <TrailerBullets bullets={tt.bullets} className="list-disc pl-5" />
                  <p>{tt.enterPlate}</p>
                </div>
              ) : null}
              <label className="block text-sm">
                <span className="mb-1 block font-medium text-slate-700">{t.plateLabel}</span>
                <input
                  value={plate}
                  onChange={(e) => {
                    setPlate(plateInput(e.target.value));
                    setPlateTouched(false);
                  }}
                  onBlur={() => setPlateTouched(true)}
                  placeholder={t.platePlaceholder}
                  autoComplete="off"
                  className="w-full rounded-xl border border-slate-300 px-3 py-2 uppercase"
                />
              </label>
              {/* The warning takes its room while the plate is typed and shows on blur: a line
                  appearing then would move what is below under the pointer, and lose the click. */}
              {plate && plateCheck.known && !plateCheck.valid ? (
                <p data-testid="plate-format-warning" aria-hidden={!plateTouched} className={`text-sm text-amber-700 ${plateTouched ? "" : "invisible"}`}>
                  {rt.formatWarn(countryName, plateFormatExample(plateCountry))}
                </p>
              ) : null}
              {plate && plateCheck.known && plateCheck.valid ? <p className="text-sm text-emerald-700">{rt.formatOk}</p> : null}
              <PlatePreview value={plate} countryCode={plateCountry} />
              {catalog.requires_vin ? (
                <label className="block text-sm">
                  <span className="mb-1 block font-medium text-slate-700">{tt.vinLabel}</span>
                  <input value={vin} onChange={(e) => setVin(vinInput(e.target.value))} autoComplete="off" className="w-full rounded-xl border border-slate-300 px-3 py-2 uppercase" />
                  <span className="text-xs text-slate-500">{tt.vinHint}</span>
                </label>
              ) : null}
              <div className="grid gap-3 sm:grid-cols-2">
                <RegistrationCountryPicker value={plateCountry} onChange={setPlateCountry} locale={locale} label={rt.countryLabel} searchPlaceholder={rt.searchPlaceholder} warn={mismatch} />
                <label className="block text-sm">
                  <span className="mb-1 block font-medium text-slate-700">{t.validFromLabel}</span>
                  <input type="date" value={start} min={today} onChange={(e) => setStart(e.target.value < today ? today : e.target.value)} className="w-full rounded-xl border border-slate-300 px-3 py-2" />
                </label>
              </div>
              <p className="text-xs text-slate-500">{rt.countryHint}</p>
              {mismatch ? (
                <p role="alert" className="rounded-lg bg-amber-50 p-2 text-sm text-amber-800">
                  {rt.mismatch(ownEntry(t.countries, code) ?? code)}
                </p>
              ) : null}
              {amounts.trailerOffered ? (
                <div className="rounded-xl border border-slate-200 p-3 text-sm">
                  <label className="flex items-center gap-2">
                    <input
                      type="checkbox"
                      checked={trailer}
                      onChange={(e) => {
                        setTrailer(e.target.checked);
                        dropPayment();
                      }}
                    />
                    <span>{tt.addTrailer}</span>
                  </label>
                  <button type="button" className="mt-1 text-xs text-indigo-700 underline" onClick={() => setTrailerInfo((v) => !v)}>
                    {tt.trailerInfo}
                  </button>
                  {trailerInfo ? (
                    <TrailerBullets bullets={tt.bullets} className="mt-1 list-disc pl-5 text-xs" />
                  ) : null}
                  {trailer ? (
                    <div className="mt-2">
                      <label className="block">
                        <span className="mb-1 block font-medium text-slate-700">{tt.trailerPlateLabel}</span>
                        <input
                          value={trailerPlate}
                          onChange={(e) => {
                            setTrailerPlate(plateInput(e.target.value));
                            dropPayment();
                          }}
                          className="w-full rounded-xl border border-slate-300 px-3 py-2 uppercase"
                        />
                      </label>
                      <p className="mt-1">
                        {tt.extraVignette} +{price(moneyText(amounts.trailerAmount))}
                      </p>
                    </div>
                  ) : null}
                </div>
              ) : null}
            </>
          )}
        </section>
      ) : null}

      {step === 3 ? (
        <section className="space-y-3">
          <label className="block text-sm">
            <span className="mb-1 block font-medium text-slate-700">{t.contactTitle}</span>
            <input type="email" value={email} onChange={(e) => setEmail(e.target.value)} placeholder={t.emailPlaceholder} className="w-full rounded-xl border border-slate-300 px-3 py-2" />
          </label>
          <PhoneField value={phone} onChange={setPhone} placeholder={t.phonePlaceholder} />
          {catalog.sms_confirmation_enabled ? (
            <label className={`flex items-start gap-2 rounded-xl border border-slate-200 p-3 text-sm ${phone ? "" : "opacity-60"}`}>
              <input type="checkbox" checked={sms && Boolean(phone)} disabled={!phone} onChange={(e) => setSms(e.target.checked)} />
              <span>
                <b>{t.smsTitle.replace("{fee}", formatPrice(catalog.sms_confirmation_fee, catalog.currency))}</b>
                <span className="block text-slate-600">
                  {t.smsDesc}
                  {phone ? "" : ` ${t.smsAddPhone}`}
                </span>
              </span>
            </label>
          ) : null}
          <p className="text-xs text-slate-500">{t.contactNote}</p>
        </section>
      ) : null}

      {step === 4 && row ? (
        <section className="space-y-3">
          <h2 className="font-semibold">{t.reviewTitle}</h2>
          <dl className="space-y-1 text-sm" data-testid="review">
            <Line k={`${t.vignetteWord} ${label(row.code, row.label)}`} v={price(rowNet(row))} />
            {amounts.smsChosen ? <Line k={t.smsRow} v={formatPrice(moneyText(amounts.smsFee), catalog.currency)} /> : null}
            {Number(row.stripe_fee) > 0 ? <Line k={t.feeRow} v={formatPrice(row.stripe_fee, catalog.currency)} /> : null}
            {amounts.trailerCounted ? <Line k={`${tt.summary} (${trailerPlate || "—"})`} v={formatPrice(moneyText(amounts.trailerAmount), catalog.currency)} /> : null}
            <Line k={t.totalRow} v={price(moneyText(amounts.totalWithCardFee))} strong />
            <Line k={t.numberRow} v={`${plate || "—"} (${plateCountry})`} />
            <Line k={t.emailRow} v={email.trim()} />
            <Line k={t.validFromRow} v={start} />
          </dl>
          <label className="flex items-start gap-2 text-sm">
            <input
              type="checkbox"
              checked={consent}
              onChange={(e) => {
                setConsent(e.target.checked);
                if (!e.target.checked) dropPayment();
              }}
            />
            <span>{t.consent}</span>
          </label>
          {!consent ? <p className="text-sm text-amber-700">{t.consentPrompt}</p> : null}
          {error ? (
            <p role="alert" className="text-sm text-red-600">
              {error}
            </p>
          ) : null}
          {payment ? (
            <TollCardForm
              key={payment.client_secret}
              clientSecret={payment.client_secret}
              publishableKey={payment.publishable_key}
              defaultEmail={email.trim()}
              submitLabel={t.payNow.replace("{total}", formatPrice(moneyText(amounts.totalWithCardFee), catalog.currency))}
              dividerLabel={pt.payWithCard}
              onConfirm={confirm}
              onSuccess={paid}
            />
          ) : (
            <>
              <button
                type="button"
                disabled={!consent || busy}
                onClick={createOrder}
                className="w-full rounded-xl bg-indigo-600 px-4 py-3 font-semibold text-white disabled:opacity-50"
              >
                {busy ? t.payPreparing : t.continueToPayment}
              </button>
              <VignetteCartBox
                disabled={!consent}
                locale={locale}
                item={{
                  countryCode: code,
                  countrySlug: slug,
                  countryName: catalog.country || code,
                  category,
                  durationCode: row.code,
                  durationLabel: label(row.code, row.label),
                  plate: plate.trim(),
                  plateCountry,
                  vin: catalog.requires_vin ? vin.trim() : "",
                  requiresVin: catalog.requires_vin,
                  start,
                  total: moneyText(formAmounts(catalog, row, { category, phone, sms, trailer: false }).totalWithCardFee),
                  currency: catalog.currency,
                  buyerEmail: email.trim(),
                  buyerPhone: phone,
                  sms: amounts.smsChosen,
                }}
                trailer={amounts.trailerCounted ? { plate: trailerPlate.trim(), total: row.total_price } : null}
                email={email}
              />
            </>
          )}
          <div className="text-xs text-slate-500">
            <p className="font-medium">{pt.acceptedTitle}</p>
            <p aria-label={pt.acceptedTitle}>Visa · Mastercard · American Express · Apple Pay · Google Pay</p>
            <p>{pt.secureNote}</p>
            <p>
              {t.tbSsl} · {t.tbCards}
            </p>
          </div>
        </section>
      ) : null}

      <div className="mt-4 flex justify-between gap-2">
        {step === 2 || step === 3 ? (
          <button type="button" onClick={() => setStep(step - 1)} className="rounded-xl border border-slate-300 px-4 py-2 text-sm">
            {t.back}
          </button>
        ) : null}
        {step === 4 ? (
          <button
            type="button"
            onClick={() => {
              dropPayment();
              setStep(3);
            }}
            className="rounded-xl border border-slate-300 px-4 py-2 text-sm"
          >
            {t.backToContact}
          </button>
        ) : null}
        {step < 4 ? (
          <button type="button" disabled={!valid} onClick={() => setStep(step + 1)} className="ml-auto rounded-xl bg-indigo-600 px-5 py-2 text-sm font-semibold text-white disabled:opacity-50">
            {t.continue}
          </button>
        ) : null}
      </div>
    </div>
  );
}

function Line({ k, v, strong }: { k: string; v: string; strong?: boolean }) {
  return (
    <div className={`flex justify-between gap-3 ${strong ? "font-semibold" : ""}`}>
      <dt>{k}</dt>
      <dd>{v}</dd>
    </div>
  );
}

function TrailerBullets({ bullets, className }: { bullets: { b: string; t: string }[]; className: string }) {
  return (
    <ul className={className}>
      {bullets.map((b) => (
        <li key={b.b}>
          <b>{b.b}</b>
          {b.t}
        </li>
      ))}
    </ul>
  );
}
