export type MigrationKind = "furnizori" | "solduri" | "stoc";

export const migrationKinds: Array<{ key: MigrationKind; label: string; columns: string; note: string }> = [
  { key: "furnizori", label: "Furnizori", columns: "nume, cui, email, telefon, adresa, iban", note: "" },
  { key: "solduri", label: "Solduri inițiale (balanță)", columns: "cont, debit, credit — trebuie echilibrată", note: " Conturile trebuie să existe în planul de conturi." },
  { key: "stoc", label: "Stoc inițial", columns: "cod, cantitate, pret (cost unitar)", note: " Importați întâi produsele." },
];

/** 1 January of the given day's year, as YYYY-MM-DD. */
export function defaultBalancesDate(today: Date = new Date()): string {
  return `${today.getFullYear()}-01-01`;
}

/** A file is needed, and for the stock a destination warehouse. */
export function canImport(kind: MigrationKind, hasFile: boolean, warehouseId: string): boolean {
  return hasFile && (kind !== "stoc" || warehouseId !== "");
}
