import type { ContractTemplate } from "@/lib/api/contracts";

export const templateCategories: Array<[string, string]> = [
  ["", "Toate categoriile"],
  ["prestari_servicii", "Prestări servicii"],
  ["servicii_web", "Servicii web"],
  ["marketing", "Marketing"],
  ["abonament", "Abonament"],
  ["it", "IT"],
  ["nda", "NDA"],
  ["altele", "Altele"],
];

/** A category's label, or its raw value when unknown. */
export const templateCategoryLabel = (value: string) => templateCategories.find(([v]) => v === value && v !== "")?.[1] ?? value;

/** The search of the loaded list: name, description or preview text, ignoring case. */
export function filterTemplates(templates: readonly ContractTemplate[], search: string): ContractTemplate[] {
  const q = search.trim().toLocaleLowerCase("ro-RO");
  if (!q) return [...templates];
  return templates.filter((t) => [t.name, t.description, t.preview_text].some((v) => (v ?? "").toLocaleLowerCase("ro-RO").includes(q)));
}
