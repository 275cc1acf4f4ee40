import { currentSessionKey } from "@/lib/auth/store";
import { BACKUP_META_SUFFIX, backupPrefix } from "./backup";
import { BACKUP_FILES_STORE, GET_CACHE_STORE, OUTBOX_FAILED_STORE, OUTBOX_STORE, QUERY_CACHE_STORE, openOfflineDb } from "./db";

export interface OfflineUsage {
  cacheBytes: number;
  fileBytes: number;
  fileCount: number;
  pendingCount: number;
  totalBytes: number | null;
}

function isBlobLike(value: unknown): value is Blob {
  return Boolean(value && typeof value === "object" && typeof (value as Blob).size === "number" && typeof (value as Blob).arrayBuffer === "function");
}

/** A blob by its size, text by its length, anything else by the length of its JSON text. */
export function storedSize(value: unknown): number {
  if (value === undefined || value === null) return 0;
  if (isBlobLike(value)) return value.size;
  if (typeof value === "string") return value.length;
  try {
    return JSON.stringify(value)?.length ?? 0;
  } catch {
    return 0;
  }
}

/** What offline mode keeps on this device, for the application page. */
export async function readOfflineUsage(): Promise<OfflineUsage> {
  const db = await openOfflineDb();
  let cacheBytes = 0;
  for (const value of [...(await db.getAll(QUERY_CACHE_STORE)), ...(await db.getAll(GET_CACHE_STORE))]) {
    cacheBytes += storedSize(value);
  }

  let fileBytes = 0;
  let fileCount = 0;
  const key = currentSessionKey();
  if (key) {
    const prefix = backupPrefix(key.companyId);
    const range = IDBKeyRange.bound(prefix, `${prefix}\uffff`);
    let cursor = await db.transaction(BACKUP_FILES_STORE).store.openCursor(range);
    while (cursor) {
      const name = String(cursor.key);
      if (name.startsWith(prefix) && !name.endsWith(BACKUP_META_SUFFIX)) {
        fileBytes += storedSize(cursor.value);
        fileCount += 1;
      }
      cursor = await cursor.continue();
    }
  }

  const pendingCount = (await db.count(OUTBOX_STORE)) + (await db.count(OUTBOX_FAILED_STORE));

  let totalBytes: number | null = null;
  try {
    const estimate = await navigator.storage?.estimate?.();
    totalBytes = typeof estimate?.usage === "number" ? estimate.usage : null;
  } catch {
    totalBytes = null;
  }
  return { cacheBytes, fileBytes, fileCount, pendingCount, totalBytes };
}
