import { tollLocaleList } from "./toll-locales";

/** The nine languages that live one folder below the product. */
export const tollForeignLocales: readonly string[] = tollLocaleList.map((l) => l.code).filter((c) => c !== "ro");

export const TOLL_LANGUAGE_COOKIE = "viglang";

/** Remembers the visitor's choice for a year (the confirmation page and the banner read it). */
export function writeTollLanguageCookie(code: string): void {
  document.cookie = `${TOLL_LANGUAGE_COOKIE}=${code}; path=/; max-age=31536000; samesite=lax`;
}

/** The language the visitor last chose; ro when none (or one outside the ten). */
export function readTollLanguageCookie(cookies: string = typeof document === "undefined" ? "" : document.cookie): string {
  for (const part of cookies.split(";")) {
    const [name, ...rest] = part.trim().split("=");
    if (name === TOLL_LANGUAGE_COOKIE) {
      const value = decodeURIComponent(rest.join("="));
      return tollLocaleList.some((l) => l.code === value) ? value : "ro";
    }
  }
  return "ro";
}
