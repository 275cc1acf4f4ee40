/** Upper case, letters A–Z and digits only. */
export function normalizePlate(text: string | null | undefined): string {
  return (text ?? "").toUpperCase().replace(/[^A-Z0-9]/g, "");
}

interface PlatePattern {
  pattern: RegExp;
  separator: string;
}

const spaced = (pattern: RegExp): PlatePattern => ({ pattern, separator: " " });

/** Known plate formats by registration country; every pattern matches the whole normalized plate. */
export const plateFormatPatterns: Record<string, readonly PlatePattern[]> = {
  RO: [spaced(/^([A-Z]{1,2})(\d{2,3})([A-Z]{3})$/)],
  BG: [spaced(/^([A-Z]{1,2})(\d{4})([A-Z]{2})$/)],
  IT: [spaced(/^([A-Z]{2})(\d{3})([A-Z]{2})$/)],
  GR: [spaced(/^([A-Z]{3})(\d{4})$/)],
  LT: [spaced(/^([A-Z]{3})(\d{3})$/)],
  MD: [spaced(/^([A-Z]{3})(\d{3})$/)],
  TR: [spaced(/^(\d{2})([A-Z]{1,3})(\d{2,4})$/)],
  RS: [spaced(/^([A-Z]{2})(\d{3,4})([A-Z]{1,2})$/)],
  UA: [spaced(/^([A-Z]{2})(\d{4})([A-Z]{2})$/)],
  SK: [spaced(/^([A-Z]{2})(\d{3})([A-Z]{2})$/)],
  GB: [spaced(/^([A-Z]{2}\d{2})([A-Z]{3})$/)],
  FR: [{ pattern: /^([A-Z]{2})(\d{3})([A-Z]{2})$/, separator: "-" }],
  HU: [spaced(/^([A-Z]{2})([A-Z]{2})(\d{3})$/), spaced(/^([A-Z]{3})(\d{3})$/)],
};

export interface PlateCheck {
  known: boolean;
  valid: boolean;
}

export function validatePlateFormat(plate: string | null | undefined, country: string | null | undefined): PlateCheck {
  const patterns = plateFormatPatterns[(country ?? "").toUpperCase()];
  if (!patterns) return { known: false, valid: true };
  const normalized = normalizePlate(plate);
  return { known: true, valid: patterns.some((p) => p.pattern.test(normalized)) };
}

const EXAMPLES: Record<string, string> = {
  RO: "B 12 ABC",
  BG: "CB 1234 AB",
  HU: "AB CD 123",
  DE: "M AB 1234",
  AT: "W 12345 A",
  IT: "AB 123 CD",
  PL: "WA 12345",
  GR: "ABC 1234",
  TR: "34 AB 1234",
  RS: "BG 123 AB",
  MD: "ABC 123",
  GB: "AB12 CDE",
  CZ: "1A2 3456",
  SK: "BA 123 CD",
  FR: "AB-123-CD",
  NL: "99 ABC 9",
  UA: "AA 1234 BB",
  LT: "ABC 123",
};

export function plateFormatExample(country: string | null | undefined): string {
  return EXAMPLES[(country ?? "").toUpperCase()] ?? "AB 123 CD";
}

/** The plate as it is written: its country's grouping, else runs of letters and digits. */
export function formatPlate(plate: string | null | undefined, country: string | null | undefined): string {
  const normalized = normalizePlate(plate);
  if (!normalized) return "";
  for (const { pattern, separator } of plateFormatPatterns[(country ?? "").toUpperCase()] ?? []) {
    const match = pattern.exec(normalized);
    if (match) return match.slice(1).join(separator);
  }
  return (normalized.match(/[A-Z]+|\d+/g) ?? []).join(" ");
}

/** Countries whose plates carry the EU band. */
export const euPlateCountries: ReadonlySet<string> = new Set([
  "RO", "BG", "HU", "AT", "DE", "IT", "FR", "ES", "PL", "CZ", "SK", "SI", "HR", "GR", "NL", "BE", "PT", "SE", "FI", "DK", "IE", "LT", "LV", "EE", "LU", "CY", "MT",
]);

export type PlateTextSize = "large" | "medium" | "small";

/** Longer plates get a smaller type so they stay on one line. */
export function plateTextSize(shown: string): PlateTextSize {
  const length = shown.replace(/\s/g, "").length;
  if (length <= 7) return "large";
  return length === 8 ? "medium" : "small";
}
