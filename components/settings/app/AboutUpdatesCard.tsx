"use client";

import { useEffect, useState } from "react";
import { toast } from "sonner";
import { checkForUpdate, getAppVersion, installUpdate, relaunchApp, type AvailableUpdate, type UpdateProgress } from "@/lib/desktop/services";
import { useIsDesktopShell } from "@/lib/desktop/use-is-desktop-shell";
import { downloadProgressLine, progressPercent } from "@/lib/settings/sizes";
import { ProgressBar } from "./ProgressBar";

const button =
  "rounded-md border border-slate-300 bg-white px-3 py-1.5 text-sm font-medium text-slate-700 hover:bg-slate-50 disabled:cursor-not-allowed disabled:opacity-50";

/** The installed version and its updates, inside the desktop program only. */
export function AboutUpdatesCard() {
  const desktop = useIsDesktopShell();
  return desktop ? <AboutUpdatesCardBody /> : null;
}

function AboutUpdatesCardBody() {
  const [version, setVersion] = useState<string | undefined>();
  const [update, setUpdate] = useState<AvailableUpdate | undefined>();
  const [checking, setChecking] = useState(false);
  const [upToDate, setUpToDate] = useState(false);
  const [progress, setProgress] = useState<UpdateProgress | null>(null);
  const [installed, setInstalled] = useState(false);

  useEffect(() => {
    let live = true;
    void getAppVersion().then((v) => live && setVersion(v));
    // The silent check on arrival: nothing is said whatever it finds.
    checkForUpdate()
      .then((found) => live && found && setUpdate(found))
      .catch(() => undefined);
    return () => {
      live = false;
    };
  }, []);

  const check = async () => {
    setChecking(true);
    setUpToDate(false);
    try {
      const found = await checkForUpdate();
      if (found) setUpdate(found);
      else setUpToDate(true);
    } catch {
      toast.error("Nu am putut verifica actualizările. Verifică internetul.");
    } finally {
      setChecking(false);
    }
  };

  const install = async () => {
    setProgress({ phase: "downloading", downloaded: 0, total: undefined });
    try {
      await installUpdate(setProgress);
      setInstalled(true);
      toast.success("Actualizare instalată. Repornește pentru a o aplica.");
    } catch {
      toast.error("Instalarea actualizării a eșuat.");
    } finally {
      setProgress(null);
    }
  };

  const restart = async () => {
    try {
      await relaunchApp();
    } catch {
      toast.error("Repornește manual aplicația pentru a finaliza actualizarea.");
    }
  };

  return (
    <div className="space-y-2 py-3">
      <p className="text-sm font-medium text-slate-900">Despre & actualizări</p>
      <p className="text-sm text-slate-700">{`Versiune instalată: ${version ?? "…"}`}</p>
      {installed ? (
        <button type="button" className={button} onClick={() => void restart()}>
          Repornește pentru a aplica
        </button>
      ) : update ? (
        <div className="space-y-2">
          <p className="text-sm font-medium text-emerald-800">{`Versiune nouă disponibilă: ${update.version}`}</p>
          {update.notes ? <p className="whitespace-pre-line text-sm text-slate-600">{update.notes}</p> : null}
          {progress ? <UpdateProgressView progress={progress} /> : null}
          <button type="button" className={button} disabled={progress !== null} onClick={() => void install()}>
            Descarcă și instalează
          </button>
        </div>
      ) : (
        <div className="space-y-1">
          <button type="button" className={button} disabled={checking} onClick={() => void check()}>
            {checking ? "Se verifică…" : "Verifică actualizări"}
          </button>
          {upToDate ? <p className="text-sm text-slate-600">Ești pe cea mai recentă versiune.</p> : null}
        </div>
      )}
    </div>
  );
}

/** The download's bar and line, or "Se instalează…" once the files are in. */
export function UpdateProgressView({ progress }: { progress: UpdateProgress }) {
  if (progress.phase !== "downloading") return <p className="text-sm text-slate-600">Se instalează…</p>;
  const known = progress.total !== undefined && progress.total > 0;
  return (
    <div className="space-y-1">
      <ProgressBar percent={known ? progressPercent(progress.downloaded, progress.total) : 40} label="Progres descărcare" />
      <p className="text-xs text-slate-600">{known ? downloadProgressLine(progress.downloaded, progress.total!) : "Se descarcă…"}</p>
    </div>
  );
}
