import { CountryFlag } from "@/components/vignette/CountryFlag";
import { buildTimeCatalogs } from "@/lib/vignette/catalog";
import { approxLocalAmount, formatPrice } from "@/lib/vignette/price";
import { tollShopSlugs, type TollProductCode } from "@/lib/vignette/records";
import { ERP_SITE_URL, productJsonLd, productMetadata } from "@/lib/vignette/seo";
import { tollDictionary } from "@/lib/vignette/toll-dictionary";
import { exact, plus } from "@/lib/sales/exact";
import { moneyText } from "@/lib/vignette/money";
import { ErpPromoCard } from "./ErpPromoCard";
import { TollAssistantArea } from "./TollAssistantArea";
import { TollCountrySwitcher } from "./TollCountrySwitcher";
import { TollLanguageSwitcher } from "./TollLanguageSwitcher";
import { VignetaBulgariaClient } from "./VignetaBulgariaClient";
import { VignetteCartBar } from "./VignetteCartBar";
import { ownEntry } from "@/lib/format/own-key";

/** One product page in one language, drawn at export from the texts and the build-time catalogue. */
export function TollProductPage({ code, locale }: { code: TollProductCode; locale: string }) {
  const slug = tollShopSlugs[code];
  const t = tollDictionary(locale, code);
  const catalog = buildTimeCatalogs[code];
  const jsonLd = JSON.stringify(productJsonLd(code, locale, t, catalog)).replace(/</g, "\\u003c");
  const net = (base: string, fee: string) => moneyText(plus(exact(base), exact(fee)));
  return (
    <div lang={locale} className="min-h-screen bg-slate-50 pb-24 text-slate-900">
      <script type="application/ld+json" dangerouslySetInnerHTML={{ __html: jsonLd }} />
      <header className="border-b border-slate-200 bg-white">
        <div className="mx-auto flex max-w-5xl items-center gap-3 px-4 py-3">
          <a href="/" className="flex items-center gap-2 font-bold">
            <span className="rounded bg-indigo-600 px-1.5 text-white">LOM</span> TOLL
          </a>
          <div className="ml-auto hidden sm:block">
            <TollCountrySwitcher code={code} />
          </div>
          <TollLanguageSwitcher locale={locale} slug={slug} label={t.languageAria} />
          <a href={`/${slug}/cont`} className="text-sm font-medium text-indigo-700">
            {t.myOrders}
          </a>
          <a href={ERP_SITE_URL} className="hidden text-sm text-slate-500 sm:inline">
            LOM ERP
          </a>
        </div>
        <div className="flex items-center gap-2 border-t border-slate-100 px-4 py-2 text-sm sm:hidden">
          <span>{locale === "ro" ? "Vinietă pentru:" : "Vignette for:"}</span>
          <TollCountrySwitcher code={code} />
        </div>
      </header>

      <main className="mx-auto max-w-5xl space-y-10 px-4 py-6">
        <section className="space-y-3">
          <div className="flex items-center gap-2 text-sm text-slate-600">
            <CountryFlag code={code} className="h-4 w-6" />
            <span>{t.heroKicker}</span>
          </div>
          <h1 className="text-3xl font-bold">
            {t.heroTitleLead}
            <span className="text-indigo-600">{t.heroTitleAccent}</span>
          </h1>
          <p className="text-slate-700">{t.heroLead}</p>
          <ul className="flex flex-wrap gap-2 text-xs">
            {[t.tbSecurePayment, t.tbGdpr, t.tbOfficial, t.tbEmailSms].map((b) => (
              <li key={b} className="rounded-full bg-white px-2 py-1 shadow-sm">
                {b}
              </li>
            ))}
          </ul>
          <p className="inline-block rounded-full bg-indigo-50 px-3 py-1 text-sm font-semibold text-indigo-700">{t.heroPricePill}</p>
          <TollAssistantArea code={code} locale={locale} part="card" productName={t.productName} />
        </section>

        <VignetaBulgariaClient code={code} slug={slug} locale={locale} texts={t} initialCatalog={catalog} />

        <section>
          <h2 className="text-xl font-semibold">{t.priceTitle}</h2>
          <p className="text-sm text-slate-600">{t.priceBody}</p>
          <table className="mt-3 w-full text-sm" data-testid="price-table">
            <thead>
              <tr className="text-left text-slate-500">
                <th className="py-1">{t.tableColDuration}</th>
                <th className="py-1">{t.tableColPrice}</th>
              </tr>
            </thead>
            <tbody>
              {catalog.durations.map((d) => {
                const amount = net(d.base_price, d.service_fee);
                const approx = approxLocalAmount(amount, locale, catalog);
                return (
                  <tr key={d.code} className="border-t border-slate-200">
                    <td className="py-1">{ownEntry(t.durationLabels, d.code) ?? d.label}</td>
                    <td className="py-1">
                      {formatPrice(amount, catalog.currency)}
                      {approx ? ` (${approx})` : ""}
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        </section>

        <section>
          <h2 className="text-xl font-semibold">{t.howToTitle}</h2>
          <ol className="mt-2 grid gap-3 sm:grid-cols-4">
            {t.howToSteps.map(([title, text], i) => (
              <li key={title} className="rounded-xl bg-white p-3 shadow-sm">
                <p className="font-semibold">
                  {i + 1}. {title}
                </p>
                <p className="text-sm text-slate-600">{text}</p>
              </li>
            ))}
          </ol>
        </section>

        <section>
          <h2 className="text-xl font-semibold">{t.whyTitle}</h2>
          <ul className="mt-2 grid gap-3 sm:grid-cols-3">
            {t.whyItems.map(([title, text]) => (
              <li key={title} className="rounded-xl bg-white p-3 shadow-sm">
                <p className="font-semibold">{title}</p>
                <p className="text-sm text-slate-600">{text}</p>
              </li>
            ))}
          </ul>
        </section>

        <section>
          <h2 className="text-xl font-semibold">{t.aboutTitle}</h2>
          {t.aboutParas.map((p) => (
            <p key={p} className="mt-2 text-sm text-slate-700">
              {p}
            </p>
          ))}
        </section>

        <section>
          <h2 className="text-xl font-semibold">{t.faqTitle}</h2>
          <div className="mt-2 space-y-2">
            {t.faq.map((f) => (
              <details key={f.q} className="rounded-xl bg-white p-3 shadow-sm">
                <summary className="cursor-pointer font-medium">{f.q}</summary>
                <p className="mt-1 text-sm text-slate-700">{f.a}</p>
              </details>
            ))}
          </div>
        </section>

        <ErpPromoCard kicker={t.promoKicker} title={t.promoTitle} body={t.promoBody} cta={t.promoCta} />
        <p className="text-xs text-slate-500">{t.disclaimer}</p>
      </main>

      <VignetteCartBar code={code} locale={locale} />
      <TollAssistantArea code={code} locale={locale} part="panel" productName={t.productName} />
    </div>
  );
}

export function tollProductMetadata(code: TollProductCode, locale: string) {
  return productMetadata(code, locale, tollDictionary(locale, code));
}
