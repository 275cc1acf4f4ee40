/** Upper-case letters without I and O, lower-case without l, the digits 2–9 and five signs: 62 characters. */
export const PORTAL_PASSWORD_ALPHABET = "ABCDEFGHJKLMNPQRSTUVWXYZ" + "abcdefghijkmnopqrstuvwxyz" + "23456789" + "!@#$%";
export const PORTAL_PASSWORD_LENGTH = 12;
export const PORTAL_PASSWORD_MIN = 8;

const RANGE = 2 ** 32;
// The top values of a 32-bit draw would make the first characters likelier; they are drawn again.
const LIMIT = RANGE - (RANGE % PORTAL_PASSWORD_ALPHABET.length);

export type RandomSource = (values: Uint32Array) => Uint32Array;

/** The platform's cryptographic source, present in every browser and the web view. */
export const cryptoSource: RandomSource = (values) => crypto.getRandomValues(values);

/** 12 characters drawn uniformly from the alphabet: index = value mod 62, the biased top values drawn again. */
export function generatePortalPassword(random: RandomSource = cryptoSource): string {
  let out = "";
  const one = new Uint32Array(1);
  while (out.length < PORTAL_PASSWORD_LENGTH) {
    const value = random(one)[0];
    if (value >= LIMIT) continue;
    out += PORTAL_PASSWORD_ALPHABET[value % PORTAL_PASSWORD_ALPHABET.length];
  }
  return out;
}

export function portalPasswordAcceptable(password: string): boolean {
  return password.length >= PORTAL_PASSWORD_MIN;
}

/** What the set-password answer means for the person who set it. */
export function portalPasswordResult(answer: { email_sent?: boolean; email?: string | null }, wanted: boolean, email: string): { kind: "success" | "warning"; text: string } {
  const to = answer.email || email;
  if (answer.email_sent) return { kind: "success", text: `Parolă setată și trimisă pe email la ${to}.` };
  if (wanted) return { kind: "warning", text: "Parolă setată, dar emailul nu a putut fi trimis. Comunică-i manual." };
  return { kind: "success", text: `Parolă setată pentru ${to}. Comunică-i manual.` };
}
