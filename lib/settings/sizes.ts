// Sizes as the application page writes them: units of 1,024 and a decimal point.

const KIB = 1024;
const MIB = 1024 * 1024;
const GIB = 1024 * 1024 * 1024;

export function formatStorageSize(bytes: number): string {
  if (bytes < KIB) return `${bytes} B`;
  if (bytes < MIB) return `${Math.round(bytes / KIB)} KB`;
  if (bytes < GIB) return `${(bytes / MIB).toFixed(1)} MB`;
  return `${(bytes / GIB).toFixed(2)} GB`;
}

export function formatDownloadSize(bytes: number): string {
  if (bytes < MIB) return `${Math.round(bytes / KIB)} KB`;
  return `${(bytes / MIB).toFixed(1)} MB`;
}

/** A progress bar's width in whole percent; nothing to do yet counts as 0. */
export function progressPercent(done: number, total: number | undefined): number {
  if (!total || total <= 0) return 0;
  return Math.round((done / total) * 100);
}

/** The line under the backup's bar: "done/total · size · current name". */
export function backupProgressLine(p: { done: number; total: number; bytes: number; currentName: string }): string {
  return `${p.done}/${p.total} · ${formatStorageSize(p.bytes)} · ${p.currentName}`;
}

/** The download line of an update whose length is announced. */
export function downloadProgressLine(downloaded: number, total: number): string {
  return `${formatDownloadSize(downloaded)} / ${formatDownloadSize(total)} (${progressPercent(downloaded, total)}%)`;
}

/** "3 fișiere · 1.5 MB" of a backup summary. */
export function backupSummaryText(meta: { files: number; bytes: number }): string {
  return `${meta.files} fișiere · ${formatStorageSize(meta.bytes)}`;
}
