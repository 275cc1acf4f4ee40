import { openDB, type DBSchema, type IDBPDatabase } from "idb";
import type { CachedGet } from "./cached-get";
import type { FailedOutboxEntry, OutboxEntry } from "./outbox-entry";

export const OFFLINE_DB_NAME = "lomerp-offline";
export const OFFLINE_DB_VERSION = 4;

export const QUERY_CACHE_STORE = "query-cache";
export const OUTBOX_STORE = "outbox";
export const OUTBOX_FAILED_STORE = "outbox-failed";
export const BACKUP_FILES_STORE = "backup-files";
export const GET_CACHE_STORE = "get-cache";

export interface BackupMeta {
  at: number;
  files: number;
  bytes: number;
}

export interface OfflineDbSchema extends DBSchema {
  "query-cache": { key: string; value: string };
  outbox: { key: number; value: OutboxEntry };
  "outbox-failed": { key: number; value: FailedOutboxEntry };
  "backup-files": { key: string; value: Blob | string | BackupMeta };
  "get-cache": { key: string; value: CachedGet };
}

export type OfflineDb = IDBPDatabase<OfflineDbSchema>;

export const OFFLINE_STORES = [
  QUERY_CACHE_STORE,
  OUTBOX_STORE,
  OUTBOX_FAILED_STORE,
  BACKUP_FILES_STORE,
  GET_CACHE_STORE,
] as const;

let opening: Promise<OfflineDb> | null = null;

/** One shared open per page; the upgrade only adds the stores that are missing. */
export function openOfflineDb(): Promise<OfflineDb> {
  if (!opening) {
    const start = performance.now();
    opening = openDB<OfflineDbSchema>(OFFLINE_DB_NAME, OFFLINE_DB_VERSION, {
      upgrade(db) {
        const has = (name: string) => db.objectStoreNames.contains(name as never);
        if (!has(QUERY_CACHE_STORE)) db.createObjectStore(QUERY_CACHE_STORE);
        if (!has(OUTBOX_STORE)) db.createObjectStore(OUTBOX_STORE, { keyPath: "seq", autoIncrement: true });
        if (!has(OUTBOX_FAILED_STORE)) {
          db.createObjectStore(OUTBOX_FAILED_STORE, { keyPath: "seq", autoIncrement: true });
        }
        if (!has(BACKUP_FILES_STORE)) db.createObjectStore(BACKUP_FILES_STORE);
        if (!has(GET_CACHE_STORE)) db.createObjectStore(GET_CACHE_STORE);
      },
      blocking() {
        // A newer version wants the database: let it go and reopen on next use.
        void opening?.then((db) => db.close());
        opening = null;
      },
      terminated() {
        opening = null;
      },
    })
      .then((db) => {
        performance.measure("offline database open", { start });
        return db;
      })
      .catch((error: unknown) => {
        opening = null;
        throw error;
      });
  }
  return opening;
}
