"use client";

import { useCallback, useEffect, useState } from "react";
import { toast } from "sonner";
import { Switch } from "@/components/documents/Switch";
import { revealDataFolder } from "@/lib/desktop/data-folder";
import { useIsDesktopShell } from "@/lib/desktop/use-is-desktop-shell";
import {
  clearBackupFiles,
  clearCachedPages,
  clearOfflineData,
  readBackupMeta,
  readOfflineUsage,
  runLocalBackup,
  useOfflinePrefs,
  type BackupMeta,
  type BackupProgress,
  type OfflineUsage,
} from "@/lib/offline";
import { backupProgressLine, backupSummaryText, formatStorageSize, progressPercent } from "@/lib/settings/sizes";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { ProgressBar } from "./ProgressBar";

const button =
  "rounded-md border border-slate-300 bg-white px-3 py-1.5 text-sm font-medium text-slate-700 hover:bg-slate-50 disabled:cursor-not-allowed disabled:opacity-50";

const clearActions = [
  { label: "Șterge cache pagini", what: "cache-ul de pagini", run: clearCachedPages, forgetsBackup: false },
  { label: "Șterge fișierele", what: "fișierele descărcate", run: clearBackupFiles, forgetsBackup: true },
  { label: "Șterge tot", what: "toate datele offline", run: clearOfflineData, forgetsBackup: true },
] as const;

function formatBackupTime(at: number): string {
  return new Intl.DateTimeFormat("ro-RO", { dateStyle: "medium", timeStyle: "short" }).format(new Date(at));
}

/** Offline storage of the desktop program: the switches, the local backup and what it keeps. */
export function OfflineStorageCard() {
  const desktop = useIsDesktopShell();
  return desktop ? <OfflineStorageCardBody /> : null;
}

function OfflineStorageCardBody() {
  const { storeOnDevice, keepFiles, setStoreOnDevice, setKeepFiles } = useOfflinePrefs();
  const [meta, setMeta] = useState<BackupMeta | null>(null);
  const [usage, setUsage] = useState<OfflineUsage | null>(null);
  const [progress, setProgress] = useState<BackupProgress | null>(null);
  const [backingUp, setBackingUp] = useState(false);
  const [clearing, setClearing] = useState(false);

  const rereadUsage = useCallback(async () => {
    try {
      setUsage(await readOfflineUsage());
    } catch {
      // The figures stay as they were.
    }
  }, []);

  useEffect(() => {
    void readBackupMeta().then(setMeta);
    void rereadUsage();
  }, [rereadUsage]);

  const backup = async () => {
    if (!storeOnDevice) {
      toast.info("Activează întâi „Stocare pe dispozitiv”.");
      return;
    }
    setBackingUp(true);
    setProgress({ phase: "files", done: 0, total: 0, currentName: "", bytes: 0 });
    try {
      const summary = await runLocalBackup(setProgress);
      setMeta(summary);
      toast.success(`Backup complet: ${backupSummaryText(summary)}`);
    } catch {
      toast.error("Backup-ul a eșuat. Verifică conexiunea și încearcă din nou.");
    } finally {
      setBackingUp(false);
      setProgress(null);
      void rereadUsage();
    }
  };

  const clear = async (action: (typeof clearActions)[number]) => {
    if (!(await confirmDialog(`Sigur ștergi ${action.what}? Datele se vor reîncărca la următoarea conectare.`))) return;
    setClearing(true);
    try {
      await action.run();
      toast.success("Șters.");
      if (action.forgetsBackup) setMeta(null);
    } catch {
      toast.error("Ștergerea a eșuat.");
    } finally {
      setClearing(false);
      void rereadUsage();
    }
  };

  const reveal = async () => {
    if (!(await revealDataFolder())) toast.error("Nu am putut deschide folderul.");
  };

  return (
    <div className="space-y-1 py-3">
      <Switch
        label="Stocare pe dispozitiv (offline)"
        hint="Păstrează o copie locală pe acest dispozitiv, ca aplicația să funcționeze fără internet și să se sincronizeze la reconectare. Dezactivat = doar online."
        checked={storeOnDevice}
        onChange={setStoreOnDevice}
      />
      <Switch
        label="Păstrează și fișierele (PDF)"
        hint="Pornit: descarcă și facturile/contractele PDF (ocupă mai mult spațiu). Oprit: doar paginile și datele (mai ușor, fără fișierele descărcate)."
        checked={keepFiles}
        disabled={!storeOnDevice}
        onChange={setKeepFiles}
      />

      <div className="space-y-2 border-t border-slate-100 pt-3">
        <p className="text-sm font-medium text-slate-900">Descarcă tot pentru offline</p>
        <p className="text-sm text-slate-600">
          {"Copie locală completă de siguranță: toate datele firmei"}
          {keepFiles ? ", inclusiv facturile și contractele PDF," : " (fără fișierele PDF),"}
          {" disponibile și fără internet."}
        </p>
        {meta && !backingUp ? (
          <p className="text-sm text-slate-700" data-testid="backup-summary">
            {`Ultima copie: ${formatBackupTime(meta.at)} · ${backupSummaryText(meta)}`}
          </p>
        ) : null}
        {backingUp && progress ? (
          <div className="space-y-1">
            <ProgressBar percent={progressPercent(progress.done, progress.total)} label="Progres backup" />
            <p className="text-xs text-slate-600">{backupProgressLine(progress)}</p>
          </div>
        ) : null}
        <div className="flex items-center gap-3">
          <button type="button" className={button} disabled={backingUp || !storeOnDevice} onClick={() => void backup()}>
            {backingUp ? "Se descarcă…" : "Descarcă tot"}
          </button>
          {meta && !backingUp ? <span className="text-xs text-emerald-700">Copie locală disponibilă offline</span> : null}
        </div>
      </div>

      <div className="space-y-2 border-t border-slate-100 pt-3">
        <div className="flex items-center justify-between gap-3">
          <p className="text-sm font-medium text-slate-900">Spațiu ocupat pe acest dispozitiv</p>
          <button type="button" className={button} onClick={() => void reveal()}>
            Arată în Finder
          </button>
        </div>
        <dl className="grid grid-cols-[1fr_auto] gap-x-4 gap-y-1 text-sm">
          <dt className="text-slate-600">Cache pagini (date vizitate)</dt>
          <dd className="text-right text-slate-900">{usage ? formatStorageSize(usage.cacheBytes) : "…"}</dd>
          <dt className="text-slate-600">{`Fișiere descărcate (${usage ? usage.fileCount : "…"})`}</dt>
          <dd className="text-right text-slate-900">{usage ? formatStorageSize(usage.fileBytes) : "…"}</dd>
          {usage && usage.pendingCount > 0 ? (
            <>
              <dt className="text-slate-600">Modificări nesincronizate</dt>
              <dd className="text-right text-slate-900">{usage.pendingCount}</dd>
            </>
          ) : null}
          {usage && usage.totalBytes !== null ? (
            <>
              <dt className="text-slate-600">Total aplicație</dt>
              <dd className="text-right text-slate-900">{formatStorageSize(usage.totalBytes)}</dd>
            </>
          ) : null}
        </dl>
        <div className="flex flex-wrap gap-2">
          {clearActions.map((action) => (
            <button key={action.label} type="button" className={button} disabled={clearing} onClick={() => void clear(action)}>
              {action.label}
            </button>
          ))}
        </div>
      </div>
    </div>
  );
}
