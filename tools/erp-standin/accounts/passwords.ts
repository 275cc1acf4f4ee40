import { randomBytes, scryptSync, timingSafeEqual } from "node:crypto";

// Low cost on purpose: this is demo equipment and resets re-hash the seed.
const COST = { N: 1024, r: 8, p: 1 };

export type PasswordHash = { salt: string; hash: string };

export function hashPassword(password: string): PasswordHash {
  const salt = randomBytes(16).toString("hex");
  return { salt, hash: scryptSync(password, salt, 32, COST).toString("hex") };
}

export function verifyPassword(password: string, stored: PasswordHash): boolean {
  const candidate = scryptSync(password, stored.salt, 32, COST);
  const expected = Buffer.from(stored.hash, "hex");
  return candidate.length === expected.length && timingSafeEqual(candidate, expected);
}
