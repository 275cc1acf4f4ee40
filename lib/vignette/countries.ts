// ISO 3166-1 alpha-2, without the six uninhabited territories (AQ, BV, GS, HM, TF, UM).
const ALL_CODES = (
  "AD AE AF AG AI AL AM AO AR AS AT AU AW AX AZ BA BB BD BE BF BG BH BI BJ BL BM BN BO BQ BR BS BT BW BY BZ " +
  "CA CC CD CF CG CH CI CK CL CM CN CO CR CU CV CW CX CY CZ DE DJ DK DM DO DZ EC EE EG EH ER ES ET FI FJ FK FM FO FR " +
  "GA GB GD GE GF GG GH GI GL GM GN GP GQ GR GT GU GW GY HK HN HR HT HU ID IE IL IM IN IO IQ IR IS IT JE JM JO JP " +
  "KE KG KH KI KM KN KP KR KW KY KZ LA LB LC LI LK LR LS LT LU LV LY MA MC MD ME MF MG MH MK ML MM MN MO MP MQ MR MS MT MU MV MW MX MY MZ " +
  "NA NC NE NF NG NI NL NO NP NR NU NZ OM PA PE PF PG PH PK PL PM PN PR PS PT PW PY QA RE RO RS RU RW " +
  "SA SB SC SD SE SG SH SI SJ SK SL SM SN SO SR SS ST SV SX SY SZ TC TD TG TH TJ TK TL TM TN TO TR TT TV TW TZ " +
  "UA UG US UY UZ VA VC VE VG VI VN VU WF WS YE YT ZA ZM ZW"
).split(" ");

export const countryCodes: readonly string[] = ALL_CODES;

export const preferredCountryCodes: readonly string[] = ["RO", "BG", "GB", "MD", "HU", "AT", "DE", "IT", "PL", "LT", "CZ", "SK", "GR", "TR", "RS", "UA", "NL", "FR"];

/** The flag of a two-letter code from its regional-indicator letters; anything else the globe. */
export function countryFlagEmoji(code: string | null | undefined): string {
  const upper = (code ?? "").trim().toUpperCase();
  if (!/^[A-Z]{2}$/.test(upper)) return "🌐";
  return String.fromCodePoint(...[...upper].map((ch) => 127397 + ch.charCodeAt(0)));
}

const displayNames = new Map<string, Intl.DisplayNames | null>();

function namesFor(locale: string): Intl.DisplayNames | null {
  if (!displayNames.has(locale)) {
    let names: Intl.DisplayNames | null = null;
    try {
      // Serbian is asked in Latin script, as the shop writes it.
      names = new Intl.DisplayNames([locale === "sr" ? "sr-Latn" : locale, "en"], { type: "region" });
    } catch {
      names = null;
    }
    displayNames.set(locale, names);
  }
  return displayNames.get(locale) ?? null;
}

export function countryDisplayName(code: string, locale: string): string {
  try {
    return namesFor(locale)?.of(code.toUpperCase()) || code;
  } catch {
    return code;
  }
}

export interface CountryEntry {
  code: string;
  name: string;
  flag: string;
}

const lists = new Map<string, CountryEntry[]>();

function fold(text: string): string {
  return text.toLowerCase().normalize("NFD").replace(/[\u0300-\u036f]/g, "");
}

function countryList(locale: string): CountryEntry[] {
  let list = lists.get(locale);
  if (!list) {
    const entry = (code: string): CountryEntry => ({ code, name: countryDisplayName(code, locale), flag: countryFlagEmoji(code) });
    const preferred = new Set(preferredCountryCodes);
    let collator: Intl.Collator;
    try {
      collator = new Intl.Collator(locale);
    } catch {
      collator = new Intl.Collator("en");
    }
    const rest = ALL_CODES.filter((c) => !preferred.has(c))
      .map(entry)
      .sort((a, b) => collator.compare(a.name, b.name));
    list = [...preferredCountryCodes.map(entry), ...rest];
    lists.set(locale, list);
  }
  return list;
}

/** The preferred countries first, then the rest by name; a query filters by folded name or by code. */
export function searchCountries(locale: string, query: string): CountryEntry[] {
  const list = countryList(locale);
  const wanted = fold(query.trim());
  if (!wanted) return list;
  return list.filter((c) => fold(c.name).includes(wanted) || c.code.toLowerCase().includes(wanted));
}
