import { consentTexts } from "./texts/consent";
import { de } from "./texts/de";
import { en } from "./texts/en";
import { bg, el, hu, it, pl, sr, tr } from "./texts/more";
import { ro } from "./texts/ro";
import type { TollLanguagePack, TollPartialPack, TollTexts } from "./texts/types";
import { isTollLocale } from "./toll-locales";

type TollLocale = "ro" | "en" | "de" | "hu" | "pl" | "el" | "tr" | "sr" | "it" | "bg";

export type { TollTexts } from "./texts/types";

const packs: Record<TollLocale, TollLanguagePack | TollPartialPack> = { ro, en, de, hu, pl, el, tr, sr, it, bg };

type Product = "BG" | "RO" | "POD";

/** One product's texts in one language: an unknown product is BG, an unknown language English. */
export function tollDictionary(locale: string, code: string): TollTexts {
  const lang = (isTollLocale(locale) ? locale : "en") as TollLocale;
  const product: Product = code === "RO" || code === "POD" ? code : "BG";
  const own = packs[lang];
  const texts: TollTexts = {
    ...en.common,
    ...own.common,
    ...en.products[product],
    ...own.products[product],
    statusLabels: { ...en.common.statusLabels, ...own.common.statusLabels },
    durationLabels: { ...en.products[product].durationLabels, ...own.products[product]?.durationLabels },
    // A language with its own labels but no hints shows no hint rather than an English one.
    durationHints: own.products[product]?.durationLabels ? { ...own.products[product]?.durationHints } : en.products[product].durationHints,
    locale: lang,
    consentBody: consentTexts(lang).body,
    consentAccept: consentTexts(lang).accept,
    consentReject: consentTexts(lang).reject,
  } as TollTexts;
  if (product === "BG") texts.faq = [...texts.faq, ...(own.trailerFaq ?? en.trailerFaq)];
  return texts;
}
