import { currentSessionKey } from "@/lib/auth/store";
import { backupPrefix } from "./backup";
import { BACKUP_FILES_STORE, GET_CACHE_STORE, OFFLINE_STORES, QUERY_CACHE_STORE, openOfflineDb } from "./db";
import { notifyOutboxChanged } from "./outbox";

/** Empties the saved pages: the persisted query cache and the GET copies, of every company. */
export async function clearCachedPages(): Promise<void> {
  const db = await openOfflineDb();
  const tx = db.transaction([QUERY_CACHE_STORE, GET_CACHE_STORE], "readwrite");
  await Promise.all([tx.objectStore(QUERY_CACHE_STORE).clear(), tx.objectStore(GET_CACHE_STORE).clear(), tx.done]);
}

/** Deletes the current company's backup files, data and summary. */
export async function clearBackupFiles(): Promise<void> {
  const key = currentSessionKey();
  if (!key) return;
  const prefix = backupPrefix(key.companyId);
  const db = await openOfflineDb();
  const tx = db.transaction(BACKUP_FILES_STORE, "readwrite");
  let cursor = await tx.store.openCursor(IDBKeyRange.bound(prefix, `${prefix}\uffff`));
  while (cursor) {
    if (String(cursor.key).startsWith(prefix)) await cursor.delete();
    cursor = await cursor.continue();
  }
  await tx.done;
}

/** Empties all five stores, the outbox and its failed entries included. */
export async function clearOfflineData(): Promise<void> {
  const db = await openOfflineDb();
  const tx = db.transaction([...OFFLINE_STORES], "readwrite");
  await Promise.all([...OFFLINE_STORES.map((name) => tx.objectStore(name).clear()), tx.done]);
  notifyOutboxChanged();
}
