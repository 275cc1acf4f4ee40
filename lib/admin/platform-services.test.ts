import { describe, expect, it } from "vitest";
import {
  centsText,
  credentialsState,
  integerOr,
  microCentsText,
  microsText,
  normalizePhoneE164,
  numberOr,
  priceToCents,
  priceToMicros,
  recaptchaState,
  smtpSecurityOf,
  stripeKeySource,
  typedPair,
  typedSecret,
  withMarkupText,
} from "./platform-services";

describe("the test SMS number", () => {
  it.each([
    ["0722 123 456", "+40722123456"],
    ["0040722123456", "+40722123456"],
    ["+44 20 7946 0958", "+442079460958"],
    ["40722123456", "+40722123456"],
    ["722123456", "+40722123456"],
    ["  ", ""],
    ["", ""],
    ["abc", ""],
    ["0049 30 1234", "+49301234"],
  ])("%j → %j", (input, expected) => {
    expect(normalizePhoneE164(input)).toBe(expected);
  });
});

describe("typed amounts become exact integers", () => {
  it.each([
    ["0.055", 6],
    ["0.145", 15],
    ["0.15", 15],
    ["1,005", 101],
    ["", 0],
    ["abc", 0],
  ])("price %j → %d cents", (price, cents) => {
    expect(priceToCents(price)).toBe(cents);
  });

  it.each([
    ["3", 3_000_000],
    ["0.145", 145_000],
    ["15.0000005", 15_000_001],
  ])("price %j → %d micros", (price, micros) => {
    expect(priceToMicros(price)).toBe(micros);
  });

  it("shows cents, micros and micro-cents with two decimals, halves up", () => {
    expect(centsText(15)).toBe("0.15");
    expect(microsText(3_000_000)).toBe("3.00");
    expect(microsText(145_000)).toBe("0.15");
    expect(microCentsText(123_456_789_000)).toBe("1234.57");
  });

  it.each([
    [3_000_000, 50, "4.50"],
    [300_000, 15, "0.35"],
    [1_000_000, 0, "1.00"],
  ])("price %d micros at %d %% markup shows %s", (micros, markup, shown) => {
    expect(withMarkupText(micros, markup)).toBe(shown);
  });
});

describe("field defaults", () => {
  it.each([
    ["", 0.5, 0.5],
    ["0.3", 0.5, 0.3],
    ["x", 0.7, 0.7],
    ["0", 0.5, 0],
  ])("score %j with default %d → %d", (text, fallback, expected) => {
    expect(numberOr(text, fallback)).toBe(expected);
  });

  it.each([
    ["", 587],
    ["465", 465],
    ["port", 587],
  ])("SMTP port %j → %d", (text, expected) => {
    expect(integerOr(text, 587)).toBe(expected);
  });
});

describe("write-only secrets", () => {
  it("sends a secret only when typed, trimmed", () => {
    expect(typedSecret("")).toBeUndefined();
    expect(typedSecret("   ")).toBeUndefined();
    expect(typedSecret(" sk_live ")).toBe("sk_live");
  });

  it("sends a credential pair together when either is typed", () => {
    expect(typedPair("client_id", " id ", "client_secret", "")).toEqual({ client_id: "id", client_secret: "" });
    expect(typedPair("client_id", "", "client_secret", "")).toEqual({});
  });
});

describe("status lines", () => {
  it("names the reCAPTCHA and credential states", () => {
    expect(recaptchaState({ configured: true, enabled: true })).toBe("activ și configurat");
    expect(recaptchaState({ configured: false, enabled: true })).toBe("activat dar incomplet");
    expect(recaptchaState(undefined)).toBe("inactiv");
    expect(credentialsState({ configured: false, is_active: true })).toBe("activat dar fără chei");
  });

  it("tells where the card key comes from and the SMTP security", () => {
    expect(stripeKeySource({ is_active: true, secret_set: true, using_env_fallback: true })).toBe("Admin (DB)");
    expect(stripeKeySource({ is_active: false, secret_set: true, using_env_fallback: true })).toBe("Mediu (.env)");
    expect(stripeKeySource({})).toBe("—");
    expect(smtpSecurityOf({ use_tls: true, use_ssl: true })).toBe("ssl");
    expect(smtpSecurityOf({ use_tls: true })).toBe("tls");
    expect(smtpSecurityOf({})).toBe("none");
  });
});
