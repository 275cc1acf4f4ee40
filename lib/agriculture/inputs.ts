import type { AgriInput } from "@/lib/api/agriculture";
import { ownEntry } from "@/lib/format/own-key";

export const inputCategories: Record<string, string> = {
  seed: "Sămânță",
  fertilizer: "Îngrășământ",
  pesticide: "Pesticid/erbicid",
  fuel: "Combustibil",
  other: "Altul",
};
export const seedClasses: Record<string, string> = {
  prebase: "Prebază (PB)",
  base: "Bază (B)",
  c1: "Certificată C1",
  c2: "Certificată C2",
  standard: "Standard/comercială",
};
export const physicalForms: Record<string, string> = {
  solid: "Solid",
  granule: "Granule",
  powder: "Pulbere",
  liquid: "Lichid",
  suspension: "Suspensie",
  gas: "Gaz",
};
export const fertilizerTypes: Record<string, string> = {
  mineral: "Mineral",
  organic: "Organic",
  organo_mineral: "Organo-mineral",
  amendment: "Amendament (var/gips)",
  biostimulant: "Biostimulator",
};
export const pesticideTypes: Record<string, string> = {
  herbicide: "Erbicid",
  fungicide: "Fungicid",
  insecticide: "Insecticid",
  acaricide: "Acaricid",
  molluscicide: "Moluscocid",
  growth_regulator: "Regulator creștere",
  other: "Altul",
};
export const formulations = ["EC", "SC", "WG", "WP", "SL", "EW", "FS", "ME", "OD", "CS", "GR"];
export const fuelTypes: Record<string, string> = {
  diesel: "Motorină",
  gasoline: "Benzină",
  adblue: "AdBlue",
  engine_oil: "Ulei motor",
  hydraulic_oil: "Ulei hidraulic",
  grease: "Vaselină/unsoare",
  other: "Altul",
};
export const micronutrients: Record<string, string> = { b: "Bor B", zn: "Zinc Zn", fe: "Fier Fe", mn: "Mangan Mn", cu: "Cupru Cu", mo: "Molibden Mo" };
export const movementTypes: Record<string, string> = {
  receipt: "Recepție",
  consumption: "Consum",
  adjustment: "Ajustare",
  writeoff: "Casare",
  return: "Retur",
};

const set = (v: unknown) => v !== null && v !== undefined && v !== "";

/** The short line under an input's name, by category. */
export function inputSummary(input: Partial<AgriInput>): string {
  const parts: string[] = [];
  switch (input.category) {
    case "seed":
      if (set(input.variety)) parts.push(String(input.variety));
      if (set(input.germination_pct)) parts.push(`germ. ${input.germination_pct}%`);
      if (set(input.tgw_g)) parts.push(`MMB ${input.tgw_g}g`);
      break;
    case "fertilizer":
      if (set(input.n_pct) || set(input.p_pct) || set(input.k_pct)) parts.push(`NPK ${input.n_pct ?? 0}-${input.p_pct ?? 0}-${input.k_pct ?? 0}`);
      const fertilizer = ownEntry(fertilizerTypes, input.fertilizer_type);
      if (fertilizer) parts.push(fertilizer);
      break;
    case "pesticide":
      const pesticide = ownEntry(pesticideTypes, input.pesticide_type);
      if (pesticide) parts.push(pesticide);
      if (set(input.active_substance)) parts.push(String(input.active_substance));
      if (set(input.phi_days)) parts.push(`PHI ${input.phi_days}z`);
      break;
    case "fuel":
      const fuel = ownEntry(fuelTypes, input.fuel_type);
      if (fuel) parts.push(fuel);
      break;
  }
  return parts.join(" · ");
}

/** Seeding rate P × G / g in kg/ha, written with a decimal point. */
export function seedingRateText(plants: number | null, tgw: number | null, germination: number | null): string {
  if (!plants || !tgw || !germination || ![plants, tgw, germination].every(Number.isFinite)) return "Completează MMB + germinație + plante/m²";
  return `≈ ${((plants * tgw) / germination).toFixed(1)} kg/ha`;
}

/** A correction's amount: the whole answer as one decimal number (a comma counts as the point); else none. */
export function readCorrection(answer: string | undefined | null): number | null {
  if (answer === undefined || answer === null) return null;
  const text = answer.trim().replace(",", ".");
  if (!/^[+-]?(\d+\.?\d*|\.\d+)$/.test(text)) return null;
  const value = Number(text);
  return Number.isFinite(value) ? value : null;
}

/** The amount to send for a correction button, or none when nothing should happen. */
export function correctionDelta(answer: string | undefined | null, sign: 1 | -1): number | null {
  const value = readCorrection(answer);
  return value === null || value <= 0 ? null : sign * value;
}

/** Micronutrients with one changed key; an emptied field drops its key. */
export function withMicro(micro: Record<string, number> | undefined, key: string, text: string): Record<string, number> {
  const next = { ...(micro ?? {}) };
  const value = text.trim() === "" ? NaN : Number(text);
  if (Number.isFinite(value)) next[key] = value;
  else delete next[key];
  return next;
}
