/** A language of the toll shop. */
export interface TollLocale {
  code: string;
  endonym: string;
  flag: string;
  htmlLang: string;
  hreflang: string;
  ogLocale: string;
  /** The registration country preselected in the order form. */
  country: string;
}

function locale(code: string, endonym: string, flag: string, ogLocale: string, country: string): TollLocale {
  return { code, endonym, flag, htmlLang: code, hreflang: code, ogLocale, country };
}

/** The shop's languages, in the order its switcher and its sitemap list them. */
export const tollLocaleList: readonly TollLocale[] = [
  locale("ro", "Română", "🇷🇴", "ro_RO", "RO"),
  locale("en", "English", "🇬🇧", "en_US", "RO"),
  locale("de", "Deutsch", "🇩🇪", "de_DE", "DE"),
  locale("hu", "Magyar", "🇭🇺", "hu_HU", "HU"),
  locale("pl", "Polski", "🇵🇱", "pl_PL", "PL"),
  locale("el", "Ελληνικά", "🇬🇷", "el_GR", "GR"),
  locale("tr", "Türkçe", "🇹🇷", "tr_TR", "TR"),
  locale("sr", "Srpski", "🇷🇸", "sr_RS", "RS"),
  locale("it", "Italiano", "🇮🇹", "it_IT", "IT"),
  locale("bg", "Български", "🇧🇬", "bg_BG", "BG"),
];

export function isTollLocale(code: string): boolean {
  return tollLocaleList.some((l) => l.code === code);
}

/** The entry of a language code, else Romanian. */
export function tollLocaleInfo(code: string): TollLocale {
  return tollLocaleList.find((l) => l.code === code) ?? tollLocaleList[0];
}

/** "/" + slug for Romanian, "/" + slug + "/" + code for the others. */
export function tollPageHref(code: string, slug: string): string {
  return code === "ro" ? `/${slug}` : `/${slug}/${code}`;
}
