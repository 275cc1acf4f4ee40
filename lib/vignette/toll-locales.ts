/** The toll shop's ten languages, in the order the switcher lists them. */
export const tollLocaleCodes = ["ro", "en", "de", "hu", "pl", "el", "tr", "sr", "it", "bg"] as const;

export type TollLocale = (typeof tollLocaleCodes)[number];

export interface TollLocaleInfo {
  code: TollLocale;
  endonym: string;
  flag: string;
  htmlLang: string;
  hreflang: string;
  ogLocale: string;
  /** The registration country the order form starts with. */
  plateCountry: string;
}

const entry = (code: TollLocale, endonym: string, flag: string, ogLocale: string, plateCountry: string): TollLocaleInfo => ({
  code,
  endonym,
  flag,
  htmlLang: code,
  hreflang: code,
  ogLocale,
  plateCountry,
});

export const tollLocaleList: readonly TollLocaleInfo[] = [
  entry("ro", "Română", "🇷🇴", "ro_RO", "RO"),
  entry("en", "English", "🇬🇧", "en_US", "RO"),
  entry("de", "Deutsch", "🇩🇪", "de_DE", "DE"),
  entry("hu", "Magyar", "🇭🇺", "hu_HU", "HU"),
  entry("pl", "Polski", "🇵🇱", "pl_PL", "PL"),
  entry("el", "Ελληνικά", "🇬🇷", "el_GR", "GR"),
  entry("tr", "Türkçe", "🇹🇷", "tr_TR", "TR"),
  entry("sr", "Srpski", "🇷🇸", "sr_RS", "RS"),
  entry("it", "Italiano", "🇮🇹", "it_IT", "IT"),
  entry("bg", "Български", "🇧🇬", "bg_BG", "BG"),
];

export function isTollLocale(code: string | null | undefined): code is TollLocale {
  return (tollLocaleCodes as readonly string[]).includes(code ?? "");
}

export function tollLocaleInfo(code: string | null | undefined): TollLocaleInfo {
  return tollLocaleList.find((l) => l.code === code) ?? tollLocaleList[0];
}

/** Romanian lives at the product's own path, every other language one folder below. */
export function tollPageHref(locale: string, slug: string): string {
  return locale === "ro" ? `/${slug}` : `/${slug}/${locale}`;
}

export const TOLL_LANGUAGE_COOKIE = "viglang";

export function writeTollLanguageCookie(code: string): void {
  document.cookie = `${TOLL_LANGUAGE_COOKIE}=${code}; path=/; max-age=31536000; samesite=lax`;
}

/** The language the visitor last chose; ro when none (or one outside the ten). */
export function readTollLanguageCookie(cookies: string = typeof document === "undefined" ? "" : document.cookie): TollLocale {
  for (const part of cookies.split(";")) {
    const [name, ...rest] = part.trim().split("=");
    if (name === TOLL_LANGUAGE_COOKIE) {
      const value = decodeURIComponent(rest.join("="));
      return isTollLocale(value) ? value : "ro";
    }
  }
  return "ro";
}

/** The nine languages that live one folder below the product. */
export const tollForeignLocales: readonly TollLocale[] = tollLocaleCodes.filter((c) => c !== "ro");
