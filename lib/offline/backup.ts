import { apiClient, getBlob } from "@/lib/api/client";
import { currentSessionKey } from "@/lib/auth/store";
import { writeCachedGet } from "./cached-get";
import { BACKUP_FILES_STORE, openOfflineDb, type BackupMeta } from "./db";
import { fetchAllPages } from "./fetch-all-pages";
import { getKeepFiles } from "./prefs";

export type { BackupMeta } from "./db";

export interface BackupManifest {
  files?: Array<{ url: string; name: string }>;
  data_endpoints?: string[];
}

export interface BackupProgress {
  phase: "files" | "data" | "done";
  done: number;
  total: number;
  currentName: string;
  bytes: number;
}

export const BACKUP_META_SUFFIX = "__meta__";

export function backupPrefix(companyId: string): string {
  return `${companyId}::`;
}

/**
 * Downloads the company's files (when "keep files" is on) and every data list
 * into the browser database. A file or list that fails is skipped.
 */
export async function runLocalBackup(onProgress?: (progress: BackupProgress) => void): Promise<BackupMeta> {
  const key = currentSessionKey();
  if (!key) throw new Error("Nicio firmă selectată pentru backup local.");
  const prefix = backupPrefix(key.companyId);
  const manifest = (await apiClient.get<BackupManifest>("/backup/manifest")) ?? {};
  const files = getKeepFiles() ? (manifest.files ?? []) : [];
  const endpoints = manifest.data_endpoints ?? [];
  const total = files.length + endpoints.length;
  const report = (progress: BackupProgress) => onProgress?.(progress);
  const db = await openOfflineDb();
  let done = 0;
  let bytes = 0;

  for (const file of files) {
    try {
      const blob = await getBlob(file.url);
      await db.put(BACKUP_FILES_STORE, blob, prefix + file.url);
      bytes += blob.size;
    } catch {
      // A missing file must not stop the backup.
    }
    done += 1;
    report({ phase: "files", done, total, currentName: file.name, bytes });
  }

  for (const endpoint of endpoints) {
    try {
      const list = await fetchAllPages(endpoint, (itemsSoFar) =>
        report({ phase: "data", done, total, currentName: `${endpoint} (${itemsSoFar})`, bytes }),
      );
      const text = JSON.stringify(list);
      await db.put(BACKUP_FILES_STORE, text, `${prefix}data:${endpoint}`);
      await writeCachedGet(endpoint, list, key);
      bytes += text.length;
    } catch {
      // Skipped; the next endpoint still runs.
    }
    done += 1;
    report({ phase: "data", done, total, currentName: endpoint, bytes });
  }

  const meta: BackupMeta = { at: Date.now(), files: files.length, bytes };
  await db.put(BACKUP_FILES_STORE, meta, prefix + BACKUP_META_SUFFIX);
  report({ phase: "done", done: total, total, currentName: "", bytes });
  return meta;
}

/** The current company's last backup summary, or null. */
export async function readBackupMeta(): Promise<BackupMeta | null> {
  const key = currentSessionKey();
  if (!key) return null;
  try {
    const db = await openOfflineDb();
    const value = await db.get(BACKUP_FILES_STORE, backupPrefix(key.companyId) + BACKUP_META_SUFFIX);
    return value && typeof value === "object" && "at" in value ? (value as BackupMeta) : null;
  } catch {
    return null;
  }
}
