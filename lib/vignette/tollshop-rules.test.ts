import { describe, expect, it } from "vitest";
import { detectPlate, safeCheckoutUrl, safeDocumentUrl, scoreIntent, supportMessageValid, supportPlate } from "./assistant";
import { cartTotals, isIncompleteItem } from "./cart";
import { buildTimeCatalogs, defaultDurationCode, priceRows } from "./catalog";
import { moneyText } from "./money";
import { formAmounts, isBuyerEmail, plateInput, registrationMismatch, vehicleStepValid, vinInput } from "./order-form";
import { approxLocalAmount, formatPrice } from "./price";
import { readTollLanguageCookie } from "./toll-language";
import { isTollLocale, tollLocaleInfo, tollPageHref } from "./toll-locales";
import { tollDictionary } from "./toll-dictionary";
import { assistantLocales, assistantText, loadAssistantTexts } from "./texts/assistant";
import { de } from "./texts/de";
import { en } from "./texts/en";
import { bg, el, hu, it as italian, pl, sr, tr } from "./texts/more";
import type { TollPartialPack } from "./texts/types";

const BG = buildTimeCatalogs.BG;
const RO = buildTimeCatalogs.RO;

describe("build-time catalogue", () => {
  it.each([
    ["BG", "car", "7d", "7.67", "6.44", "1.80", "15.91"],
    ["BG", "car", "1y", "49.60", "41.66", "4.81", "96.07"],
    ["RO", "A", "1d", "3.50", "2.98", "0.37", "6.85"],
    ["RO", "F", "1y", "1425.00", "1211.25", "50.34", "2686.59"],
  ] as const)("%s %s %s", (code, category, duration, base, fee, card, total) => {
    const row = priceRows(buildTimeCatalogs[code], category).find((r) => r.code === duration);
    expect(row).toMatchObject({ base_price: base, service_fee: fee, stripe_fee: card, total_price: total });
  });

  it("RO category rows and POD without durations", () => {
    expect(priceRows(RO, "C").map((r) => r.code)).toEqual(["1d", "7d", "30d", "1y"]);
    expect(priceRows(RO, "A").map((r) => r.code)).toEqual(["1d", "10d", "30d", "60d", "1y"]);
    expect(defaultDurationCode(priceRows(RO, "A"))).toBe("1d");
    expect(defaultDurationCode(BG.durations)).toBe("7d");
    expect(buildTimeCatalogs.POD).toMatchObject({ durations: [], kind: "bridge", is_active: false });
    expect(BG.ron_rate).toBe("5.2356");
  });
});

describe("price display", () => {
  it.each([
    [15.91, "EUR", "15.91 EUR"],
    ["7.5", "EUR", "7.50 EUR"],
    ["abc", "EUR", "abc EUR"],
  ] as const)("formatPrice(%s)", (amount, currency, shown) => expect(formatPrice(amount, currency)).toBe(shown));

  const rates = { currency: "EUR", ron_rate: "5.2356", try_rate: "54.03", gbp_rate: "0.853" };
  it.each([
    ["ro", "15.91", rates, "≈ 83 lei"],
    ["tr", "15.91", rates, "≈ 860 TL"],
    ["en", "15.91", rates, "≈ 14 £"],
    ["hu", "15.91", rates, ""],
    ["ro", "15.91", { ...rates, currency: "RON" }, ""],
    ["ro", "15.91", { ...rates, ron_rate: "0" }, ""],
    ["ro", "n/a", rates, ""],
  ] as const)("approximation %s %s", (locale, amount, catalog, shown) => expect(approxLocalAmount(amount, locale, catalog)).toBe(shown));
});

describe("languages", () => {
  it("page addresses and the cookie", () => {
    expect(tollPageHref("ro", "romania")).toBe("/romania");
    expect(tollPageHref("de", "romania")).toBe("/romania/de");
    expect(tollLocaleInfo("xx").code).toBe("ro");
    expect(tollLocaleInfo("el").country).toBe("GR");
    expect(isTollLocale("sr")).toBe(true);
    expect(isTollLocale("fr")).toBe(false);
    expect(readTollLanguageCookie("a=1; viglang=de")).toBe("de");
    expect(readTollLanguageCookie("viglang=xx")).toBe("ro");
    expect(readTollLanguageCookie("")).toBe("ro");
  });
});

describe("order form amounts", () => {
  const row7 = BG.durations.find((r) => r.code === "7d")!;
  const amounts = (sms: boolean, trailer: boolean, phone = "+40722000000", category = "car", catalog = BG, row = row7) => {
    const a = formAmounts(catalog, row, { category, phone, sms, trailer });
    return [moneyText(a.totalWithoutCardFee), moneyText(a.totalWithCardFee)];
  };
  it.each([
    ["plain", false, false, undefined, ["14.11", "15.91"]],
    ["SMS", true, false, undefined, ["14.79", "16.59"]],
    ["trailer", false, true, undefined, ["28.22", "31.82"]],
    ["SMS and trailer", true, true, undefined, ["28.90", "32.50"]],
    ["SMS without a phone", true, false, "", ["14.11", "15.91"]],
  ] as const)("BG car 7d, %s", (_, sms, trailer, phone, expected) => expect(amounts(sms, trailer, phone)).toEqual(expected));

  it("trailer only for a BG car, never for category-priced products", () => {
    expect(amounts(false, true, undefined, "moto")).toEqual(["14.11", "15.91"]);
    const roRow = priceRows(RO, "C").find((r) => r.code === "7d")!;
    expect(amounts(false, true, "", "C", RO, roRow)).toEqual([moneyText(formAmounts(RO, roRow, { category: "C", phone: "", sms: false, trailer: false }).totalWithoutCardFee), roRow.total_price]);
  });

  const vehicle = { plate: "B123ABC", category: "car", vin: "", trailer: false, trailerPlate: "" };
  it.each([
    ["BG car", BG, vehicle, true],
    ["short plate", BG, { ...vehicle, plate: "B1" }, false],
    ["moto", BG, { ...vehicle, category: "moto" }, false],
    ["trailer without its plate", BG, { ...vehicle, trailer: true }, false],
    ["trailer with its plate", BG, { ...vehicle, trailer: true, trailerPlate: "B99XYZ" }, true],
    ["RO without VIN", RO, { ...vehicle, category: "A" }, false],
    ["RO with VIN", RO, { ...vehicle, category: "A", vin: "WVWZZZ1J" }, true],
  ] as const)("step 2: %s", (_, catalog, step, valid) => expect(vehicleStepValid(catalog, step)).toBe(valid));

  it("plate, VIN and e-mail as typed", () => {
    expect(plateInput("b 12-abc xyz")).toBe("B12ABCXY");
    expect(vinInput("wvw zzz-1jz3w386752 99")).toBe("WVWZZZ1JZ3W386752");
    expect(isBuyerEmail("ana@site.ro")).toBe(true);
    expect(isBuyerEmail("ana@site")).toBe(false);
    expect(isBuyerEmail("x a@b.c")).toBe(true);
  });

  it.each([
    ["BG", "BG", "DE", true],
    ["BG", "BG", "BG", false],
    ["RO", "BG", "DE", false],
    ["ro", "RO", "RO", false],
  ] as const)("mismatch %s for product %s, language country %s", (plateCountry, product, localeCountry, shown) =>
    expect(registrationMismatch(plateCountry, product, localeCountry)).toBe(shown),
  );
});

describe("cart totals", () => {
  const item = (countryCode: string, total: string) => ({ countryCode, total, currency: "EUR" });
  it.each([
    ["two products", [item("BG", "30.58"), item("RO", "18.16")], { subtotal: "48.74", discount: "2.44", total: "46.30", discountPercent: 5 }],
    ["one product twice", [item("BG", "10.05"), item("BG", "10.05")], { subtotal: "20.10", discount: "0.00", total: "20.10", discountPercent: 0 }],
    ["three with two products", [item("BG", "10.05"), item("BG", "10.05"), item("RO", "6.85")], { subtotal: "26.95", discount: "1.35", total: "25.60" }],
    ["a single product", [item("RO", "6.85")], { subtotal: "6.85", discount: "0.00", total: "6.85" }],
    ["empty", [], { subtotal: "0.00", total: "0.00", currency: "EUR" }],
  ])("%s", (_, items, expected) => expect(cartTotals(items)).toMatchObject(expected));

  it.each([
    [{ plate: "B1", countryCode: "BG" }, true],
    [{ plate: "B123ABC", countryCode: "BG" }, false],
    [{ plate: "B123ABC", countryCode: "RO", vin: "" }, true],
    [{ plate: "B123ABC", countryCode: "RO", vin: "WVWZZ" }, false],
    [{ plate: "B123ABC", countryCode: "BG", requiresVin: true, vin: "" }, true],
    [{ plate: "B123ABC", countryCode: "RO", requiresVin: false, vin: "" }, false],
  ])("incomplete %o", (entry, incomplete) => expect(isIncompleteItem(entry)).toBe(incomplete));
});

describe("assistant rules", () => {
  it.each([
    ["CT 12 ABC", "CT12ABC"],
    ["B 123 ABC", "B123ABC"],
    ["numarul meu e B123ABC", "B123ABC"],
    ["salut", null],
    ["1234", null],
    ["unu doi trei patru cinci sase B 12 ABC", null],
  ])("plate in %s", (message, plate) => expect(detectPlate(message)).toBe(plate));

  const ro = { not_received: ["nu am primit", "nu a ajuns", "nu gasesc vinieta", "spam"], invoice: ["factura", "bon", "chitanta"], payment: ["plata", "card"] };
  const en = { not_received: ["not received"], invoice: ["invoice"], payment: ["payment"], human: ["human"] };
  it.each([
    ["Nu am primit vinieta!", "not_received"],
    ["Vreau FACTURĂ pentru plată", "invoice"],
    ["plata cu card", "payment"],
    ["I need the invoice", "invoice"],
    ["bună ziua", null],
  ])("%s", (message, intent) => expect(scoreIntent(message, ro, en)).toBe(intent));

  it("a tie goes to the earlier intent", () => {
    expect(scoreIntent("abcd wxyz", { invoice: ["wxyz"], delivery_time: ["abcd"] }, {})).toBe("delivery_time");
  });

  it("support form and links", () => {
    expect(supportMessageValid("ok")).toBe(false);
    expect(supportMessageValid(" ok! ")).toBe(true);
    expect(supportPlate("ct 12-abc 123456789")).toBe("CT12ABC12345");
    expect(safeDocumentUrl("/api/public/vignette/documents/x.pdf")).toBe("/api/public/vignette/documents/x.pdf");
    expect(safeDocumentUrl("https://a.test/d.pdf")).toBe("https://a.test/d.pdf");
    expect(safeDocumentUrl("javascript:alert(1)")).toBe("");
    expect(safeDocumentUrl("data:text/html,x")).toBe("");
    expect(safeDocumentUrl("//evil.test/x")).toBe("");
    expect(safeCheckoutUrl("http://127.0.0.1:8000/pay")).toBe("http://127.0.0.1:8000/pay");
    expect(safeCheckoutUrl("/relative")).toBeNull();
    expect(safeCheckoutUrl("javascript:alert(1)")).toBeNull();
  });
});

describe("tollDictionary", () => {
  it("falls back to English for an unknown language and to BG for an unknown product", () => {
    const english = tollDictionary("xx", "RO");
    expect(english.locale).toBe("en");
    expect(english.productName).toBe("Romania road vignette (rovinieta)");
    const german = tollDictionary("de", "XX");
    expect(german.productName).toBe("Elektronische Vignette Bulgarien");
    expect(german.faq.slice(-2).map((f) => f.q)).toEqual([
      "Brauche ich eine eigene Vignette für Wohnwagen oder Anhänger?",
      "Wie berechne ich die Gesamtmasse?",
    ]);
    expect(tollDictionary("de", "RO").faq.some((f) => f.q.includes("Anhänger"))).toBe(false);
  });

  it("gives every language its own steps and the Romanian labels of the Part", () => {
    for (const locale of ["ro", "en", "de", "hu", "pl", "el", "tr", "sr", "it", "bg"]) {
      expect(tollDictionary(locale, "BG").steps, locale).toHaveLength(4);
    }
    expect(new Set(["ro", "en", "de", "hu", "pl", "el", "tr", "sr", "it", "bg"].map((l) => tollDictionary(l, "BG").continue)).size).toBe(10);
    const ro = tollDictionary("ro", "POD");
    expect(ro.steps).toEqual(["Durata", "Vehicul", "Contact", "Plată"]);
    expect(ro.durationLabels["1y"]).toBe("Abonament anual");
    expect(tollDictionary("ro", "RO").durationLabels["3m"]).toBe("90 zile");
  });
});

/** The keys of the English set a language leaves out, nested objects included ("products.RO.faq", "common.countries.GB"). */
function missingKeys(full: unknown, own: unknown, at: string): string[] {
  if (own === undefined || own === null || own === "" || (Array.isArray(own) && own.length === 0)) return [at];
  if (Array.isArray(full) || typeof full !== "object" || full === null) return [];
  return Object.entries(full).flatMap(([key, value]) => missingKeys(value, (own as Record<string, unknown>)[key], `${at}.${key}`));
}

describe("complete languages", () => {
  it.each([["de", de], ["hu", hu], ["pl", pl], ["it", italian], ["bg", bg], ["el", el], ["tr", tr], ["sr", sr]] as [string, TollPartialPack][])("%s has every text of the English set", (locale, pack) => {
    expect(missingKeys(en, pack, locale)).toEqual([]);
    for (const product of ["BG", "RO", "POD"]) {
      expect(tollDictionary(locale, product).heroTitleLead, `${locale} ${product}`).not.toBe(tollDictionary("en", product).heroTitleLead);
    }
  });
});

describe("assistant keywords of every language", () => {
  it.each([
    ["hu", "Nem kaptam meg a matricát", "not_received"],
    ["el", "Δεν έλαβα τη βινιέτα", "not_received"],
    ["bg", "Искам фактура", "invoice"],
    ["tr", "Ödeme kartla olmadı", "payment"],
    ["de", "Ich habe die Vignette nicht erhalten", "not_received"],
    ["pl", "I need an invoice", "invoice"],
  ])("%s: %s", async (locale, message, intent) => {
    const { own, english } = await loadAssistantTexts(locale);
    expect(scoreIntent(message, own.keywords, english.keywords)).toBe(intent);
  });
});

describe("assistant texts of every language", () => {
  const placeholders = (text: string) => [...text.matchAll(/\{(\w+)\}/g)].map((m) => m[1]).sort();

  it.each(assistantLocales.filter((l) => l !== "en"))("%s has every answer of the English set, with its placeholders", async (locale) => {
    const { own, english } = await loadAssistantTexts(locale);
    expect(Object.keys(english.texts).filter((key) => !own.texts[key as keyof typeof own.texts])).toEqual([]);
    for (const [key, text] of Object.entries(english.texts)) {
      expect(placeholders(own.texts[key as keyof typeof own.texts] ?? ""), `${locale} ${key}`).toEqual(placeholders(text));
    }
    expect(Object.keys(own.replies).sort()).toEqual(expect.arrayContaining(["check_vignette", "how_to_buy", "not_received", "wrong_data"]));
  });

  it("a language it does not speak reads English, and a missing key falls back on the English text", async () => {
    const english = await loadAssistantTexts("en");
    expect((await loadAssistantTexts("xx")).own).toBe(english.own);
    const partial = { own: { texts: {}, keywords: {}, replies: {} }, english: english.english };
    expect(assistantText(partial, "i_phone", { phone: "1", email: "a@b" })).toBe("Call us at 1 or write to a@b.");
  });
});
