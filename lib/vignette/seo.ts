import type { Metadata } from "next";
import { publicSiteOrigin, tollSiteUrl } from "@/lib/site/config";
import type { VignetteCatalog } from "./catalog";
import { tollShopSlugs, type TollProductCode } from "./records";
import type { TollTexts } from "./toll-dictionary";
import { tollLocaleInfo, tollLocaleList, tollPageHref } from "./toll-locales";

/** Where the shop is published; canonical links and structured data name it. */
export const TOLL_SITE_ORIGIN = tollSiteUrl;
/** The ERP's public site, linked from the header and the promotion card. */
export const ERP_SITE_URL = publicSiteOrigin;

const pageUrl = (locale: string, slug: string) => `${TOLL_SITE_ORIGIN}${tollPageHref(locale, slug)}/`;

export function productMetadata(code: TollProductCode, locale: string, t: TollTexts): Metadata {
  const slug = tollShopSlugs[code];
  const info = tollLocaleInfo(locale);
  const url = pageUrl(locale, slug);
  const languages: Record<string, string> = Object.fromEntries(tollLocaleList.map((l) => [l.hreflang, pageUrl(l.code, slug)]));
  languages["x-default"] = pageUrl("en", slug);
  return {
    title: t.metaTitle,
    description: t.metaDescription,
    keywords: t.keywords,
    applicationName: t.vignetteWord,
    authors: [{ name: t.vignetteWord }],
    creator: t.vignetteWord,
    publisher: t.vignetteWord,
    robots: { index: true, follow: true, googleBot: { index: true, follow: true, "max-image-preview": "large" } },
    alternates: { canonical: url, languages },
    openGraph: {
      title: t.ogTitle,
      description: t.ogDescription,
      url,
      siteName: "LOM TOLL",
      locale: info.ogLocale,
      alternateLocale: tollLocaleList.filter((l) => l.code !== info.code).map((l) => l.ogLocale),
      type: "website",
      images: [{ url: `${TOLL_SITE_ORIGIN}/${slug}/opengraph-image`, width: 1200, height: 630, type: "image/png", alt: t.productName }],
    },
  };
}

export const privateShopMetadata: Metadata = {
  title: "LOM ERP",
  description: "LOM ERP — facturare, contabilitate și flotă pentru firmele din România.",
  robots: { index: false, follow: false },
};

export function productJsonLd(code: TollProductCode, locale: string, t: TollTexts, catalog: VignetteCatalog) {
  const slug = tollShopSlugs[code];
  const url = pageUrl(locale, slug);
  const totals = catalog.durations.map((d) => Number(d.total_price)).filter(Number.isFinite);
  const product: Record<string, unknown> = {
    "@type": "Product",
    name: t.productName,
    description: t.productDescription,
    brand: { "@type": "Brand", name: "LOM TOLL" },
  };
  if (totals.length) {
    product.offers = {
      "@type": "AggregateOffer",
      priceCurrency: catalog.currency,
      lowPrice: Math.min(...totals).toFixed(2),
      highPrice: Math.max(...totals).toFixed(2),
      offerCount: totals.length,
      availability: "https://schema.org/InStock",
      url,
    };
  }
  return {
    "@context": "https://schema.org",
    "@graph": [
      { "@type": "WebSite", name: "LOM TOLL", alternateName: "LOM TOLL — viniete", url: TOLL_SITE_ORIGIN },
      {
        "@type": "BreadcrumbList",
        itemListElement: [
          { "@type": "ListItem", position: 1, name: "LOM TOLL", item: TOLL_SITE_ORIGIN },
          { "@type": "ListItem", position: 2, name: t.breadcrumbName, item: url.replace(/\/$/, "") },
        ],
      },
      product,
      { "@type": "HowTo", name: t.howToName, step: t.howToSteps.map(([name, text], i) => ({ "@type": "HowToStep", position: i + 1, name, text })) },
      { "@type": "FAQPage", mainEntity: t.faq.map((f) => ({ "@type": "Question", name: f.q, acceptedAnswer: { "@type": "Answer", text: f.a } })) },
    ],
  };
}
