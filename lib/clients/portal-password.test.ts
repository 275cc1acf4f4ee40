import { describe, expect, it } from "vitest";
import { PORTAL_PASSWORD_ALPHABET, generatePortalPassword, portalPasswordAcceptable, portalPasswordResult } from "./portal-password";

/** A source that hands out the given values in turn. */
const stub = (values: number[]) => {
  let i = 0;
  return (out: Uint32Array) => {
    out[0] = values[i++ % values.length];
    return out;
  };
};

describe("the portal password generator", () => {
  it("has the 62 characters of its alphabet, without I, O, l, 0 or 1", () => {
    expect(PORTAL_PASSWORD_ALPHABET).toHaveLength(62);
    expect(PORTAL_PASSWORD_ALPHABET).not.toMatch(/[IOl01]/);
    expect(new Set(PORTAL_PASSWORD_ALPHABET).size).toBe(62);
  });

  it("maps each value to the character at value mod 62", () => {
    expect(generatePortalPassword(stub([0, 1, 61, 62, 123, 24, 49, 56, 57, 60, 2, 3]))).toBe("AB%A%a29!$CD");
  });

  it("draws again the top four 32-bit values, which would favour the first characters", () => {
    const top = 2 ** 32 - 1;
    // 2^32 − 1 … 2^32 − 4 are drawn again; 2^32 − 5 (index 61, the last unbiased value) and 5 are kept.
    const password = generatePortalPassword(stub([top, top - 3, 2 ** 32 - 5, 5]));
    expect(password).toBe("%F%F%F%F%F%F");
  });

  it("draws 12 characters of the alphabet from the platform's source", () => {
    for (let i = 0; i < 20; i++) {
      const password = generatePortalPassword();
      expect(password).toHaveLength(12);
      expect([...password].every((c) => PORTAL_PASSWORD_ALPHABET.includes(c))).toBe(true);
    }
  });

  it("refuses 7 characters and accepts 8", () => {
    expect([portalPasswordAcceptable("1234567"), portalPasswordAcceptable("12345678")]).toEqual([false, true]);
  });

  it.each([
    [{ email_sent: true, email: "a@x.ro" }, true, { kind: "success", text: "Parolă setată și trimisă pe email la a@x.ro." }],
    [{ email_sent: false }, true, { kind: "warning", text: "Parolă setată, dar emailul nu a putut fi trimis. Comunică-i manual." }],
    [{ email_sent: false }, false, { kind: "success", text: "Parolă setată pentru a@x.ro. Comunică-i manual." }],
  ])("answer %j with the e-mail wanted %s", (answer, wanted, expected) => {
    expect(portalPasswordResult(answer, wanted, "a@x.ro")).toEqual(expected);
  });
});
