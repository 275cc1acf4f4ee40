import { ownEntry } from "@/lib/format/own-key";

/** Value lists and display rules shared by the agriculture screens. */

export const soilTypes: Record<string, string> = {
  chernozem: "Cernoziom",
  clay: "Argilos",
  sandy: "Nisipos",
  loam: "Lutos",
  peat: "Turbă",
  other: "Altul",
};

export const cropCategories: Record<string, { label: string; color: string }> = {
  cereals: { label: "Cereale", color: "#f59e0b" },
  oilseeds: { label: "Oleaginoase", color: "#84cc16" },
  legumes: { label: "Leguminoase", color: "#10b981" },
  roots: { label: "Rădăcinoase", color: "#a16207" },
  vegetables: { label: "Legume", color: "#22c55e" },
  fruits: { label: "Pomi/fructe", color: "#ec4899" },
  fodder: { label: "Furaje", color: "#14b8a6" },
  other: { label: "Altele", color: "#9ca3af" },
};

export const categoryOf = (code: string | null | undefined) => cropCategories[code ?? ""] ?? cropCategories.other;

export const campaignStatuses: Record<string, string> = {
  planned: "Planificată",
  sown: "Semănată",
  growing: "În vegetație",
  harvested: "Recoltată",
  closed: "Închisă",
  failed: "Compromisă",
};

export const operationTypes: Record<string, string> = {
  plowing: "Arat",
  disking: "Discuit",
  sowing: "Semănat",
  fertilizing: "Fertilizat",
  spraying: "Erbicidat/tratament",
  irrigation: "Irigat",
  harvesting: "Recoltat",
  other: "Altă lucrare",
};

export const dashboardOperationLabel = (code: string) =>
  code === "spraying" ? "Tratament" : code !== "other" ? (ownEntry(operationTypes, code) ?? "Lucrare") : "Lucrare";

export const passportOperationLabel = (code: string) =>
  code === "spraying" ? "Tratament fitosanitar" : code !== "other" ? (ownEntry(operationTypes, code) ?? "Lucrare") : "Lucrare";

export const operationStatuses: Record<string, string> = {
  planned: "Planificată",
  in_progress: "În desfășurare",
  done: "Finalizată",
  cancelled: "Anulată",
};

export const bbchStages: Array<{ code: number; label: string }> = [
  "Germinare / răsărire",
  "Dezvoltarea frunzelor",
  "Înfrățire / lăstărire",
  "Alungirea tulpinii",
  "Dezvoltarea organelor vegetative de recoltă",
  "Apariția inflorescenței / înspicare",
  "Înflorire",
  "Dezvoltarea fructului / bobului",
  "Coacere / maturare",
  "Senescență / repaus",
].map((text, code) => ({ code, label: `${code} — ${text}` }));

export function bbchLabel(code: number | null | undefined): string {
  if (code === null || code === undefined || !Number.isFinite(code)) return "—";
  const stage = bbchStages.find((s) => s.code === Math.floor(code / 10));
  const head = `BBCH ${String(code).padStart(2, "0")}`;
  return stage ? `${head} · ${stage.label.split("— ")[1]}` : head;
}

export function formatQty(value: number | string | null | undefined, maxDigits = 2): string {
  if (value === null || value === undefined || value === "" || !Number.isFinite(Number(value))) return "—";
  return Number(value).toLocaleString("ro-RO", { minimumFractionDigits: 0, maximumFractionDigits: maxDigits });
}

export function formatRon(value: number | string | null | undefined): string {
  if (value === null || value === undefined || value === "" || !Number.isFinite(Number(value))) return "—";
  return `${Number(value).toLocaleString("ro-RO", { minimumFractionDigits: 2, maximumFractionDigits: 2 })} RON`;
}

/** A typed number, or none when empty or unreadable. */
export function numberOrNull(text: string): number | null {
  if (text.trim() === "") return null;
  const value = Number(text);
  return Number.isFinite(value) ? value : null;
}

/** A typed number, 0 when empty or unreadable. */
export const numberOrZero = (text: string) => numberOrNull(text) ?? 0;

/** The local calendar date as YYYY-MM-DD. */
export function localDateText(now: Date = new Date()): string {
  const pad = (n: number) => String(n).padStart(2, "0");
  return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}

/** A treatment's safe-harvest date still ahead of today's local date. */
export const safeDateAhead = (safeDate: string | null | undefined, now: Date = new Date()) => Boolean(safeDate) && String(safeDate).slice(0, 10) > localDateText(now);
