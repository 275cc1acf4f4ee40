import { QUERY_CACHE_STORE, openOfflineDb } from "./db";

/** The persisted query cache's key: one entry per user and company. */
export function persistedQueryCacheKey(userId: string, companyId: string): string {
  return `lomerp-qc-${userId}-${companyId}`;
}

export const PERSISTED_CACHE_MAX_AGE_MS = 604_800_000;
export const PERSISTED_CACHE_BUSTER = "v1";
export const PERSIST_THROTTLE_MS = 1_000;

/** Asynchronous storage over the `query-cache` store, for the query library's persister. */
export const idbQueryStorage = {
  async getItem(key: string): Promise<string | null> {
    const db = await openOfflineDb();
    const value = await db.get(QUERY_CACHE_STORE, key);
    return typeof value === "string" ? value : null;
  },
  async setItem(key: string, value: string): Promise<void> {
    const db = await openOfflineDb();
    await db.put(QUERY_CACHE_STORE, value, key);
  },
  async removeItem(key: string): Promise<void> {
    const db = await openOfflineDb();
    await db.delete(QUERY_CACHE_STORE, key);
  },
};
