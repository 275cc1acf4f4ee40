/**
 * Lookups in the client's own tables (labels, colours, routes) by a string the service sent: a
 * type, a status, a kind, a code. A plain object also answers for the keys it inherits, so a
 * value such as "__proto__", "constructor" or "toString" would give an object or a function
 * where a label was expected; only the table's own keys count here.
 */

/** The table's own entry for the key, else undefined. */
export function ownEntry<K extends PropertyKey, V>(table: Readonly<Partial<Record<K, V>>>, key: string | number | null | undefined): V | undefined {
  return key !== null && key !== undefined && Object.hasOwn(table, key) ? (table as Record<PropertyKey, V>)[key] : undefined;
}

/** Whether the table has an entry of its own for the key (narrowing the key to the table's). */
export function isOwnKey<K extends PropertyKey>(table: Readonly<Partial<Record<K, unknown>>>, key: string | number | null | undefined): key is K & (string | number) {
  return key !== null && key !== undefined && Object.hasOwn(table, key);
}

/** The label of a listed value; the raw value when the list does not know it. */
export function labelOf(labels: Readonly<Record<string, string>>, value: string | null | undefined): string {
  if (!value) return "";
  return ownEntry(labels, value) ?? value;
}
