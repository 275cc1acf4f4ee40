"use client";

import { useCallback, useEffect, useState } from "react";
import { RefreshCw } from "lucide-react";
import { ProgressBar } from "@/components/settings/app/ProgressBar";
import { checkForUpdate, getAppVersion, installUpdate, relaunchApp } from "@/lib/desktop/services";
import {
  afterCheck,
  afterProgress,
  downloadingLine,
  errorDetail,
  errorHeading,
  type UpdatePageState,
} from "@/lib/settings/update-page";
import { FALLBACK_VERSION } from "@/lib/settings/download";

const button =
  "inline-flex items-center gap-2 rounded-md bg-indigo-600 px-4 py-2 text-sm font-medium text-white hover:bg-indigo-700 disabled:cursor-not-allowed disabled:opacity-60";

/** The download page inside the desktop program: its own update. */
export function DesktopUpdatePanel() {
  const [version, setVersion] = useState<string | undefined>();
  const [state, setState] = useState<UpdatePageState>({ kind: "idle" });

  const check = useCallback(async () => {
    setState({ kind: "checking" });
    try {
      setState(afterCheck(await checkForUpdate()));
    } catch (error) {
      setState({ kind: "error", during: "check", detail: errorDetail(error) });
    }
  }, []);

  useEffect(() => {
    void getAppVersion().then(setVersion);
    void check();
  }, [check]);

  const install = async () => {
    if (state.kind !== "available") return;
    const update = state.update;
    setState({ kind: "downloading", update, percent: null });
    try {
      await installUpdate((p) => setState(afterProgress(update, p)));
      setState({ kind: "installed" });
    } catch (error) {
      // A refused install says why (a folder it will not touch, a package that could not start).
      setState({ kind: "error", during: "install", detail: errorDetail(error) });
    }
  };

  const showsCheck = state.kind === "idle" || state.kind === "checking" || state.kind === "current" || state.kind === "error";
  return (
    <div className="mx-auto max-w-xl space-y-4 py-6">
      <header className="space-y-1">
        <h1 className="text-2xl font-semibold text-slate-900">Actualizare LOM</h1>
        <p className="text-sm text-slate-600">{`Rulezi aplicația desktop · versiunea ${version ?? FALLBACK_VERSION}`}</p>
      </header>
      <div className="space-y-3 rounded-xl border border-slate-200 bg-white p-4">
        {showsCheck ? (
          <button type="button" className={button} disabled={state.kind === "checking"} onClick={() => void check()}>
            <RefreshCw className={`h-4 w-4 ${state.kind === "checking" ? "animate-spin" : ""}`} aria-hidden />
            {state.kind === "checking" ? "Se verifică…" : "Verifică actualizări"}
          </button>
        ) : null}
        {state.kind === "current" ? <p className="text-sm text-emerald-700">Ești la zi ✓</p> : null}
        {state.kind === "error" ? (
          <div className="text-sm text-red-700">
            <p>{errorHeading(state.during)}</p>
            {state.detail ? <p className="text-xs">{`Detalii: ${state.detail}`}</p> : null}
          </div>
        ) : null}
        {state.kind === "available" ? (
          <div className="space-y-2">
            <p className="text-sm font-medium text-slate-900">{`Versiune nouă: ${state.update.version}`}</p>
            {state.update.notes ? <p className="whitespace-pre-line text-sm text-slate-600">{state.update.notes}</p> : null}
            <button type="button" className={button} onClick={() => void install()}>
              Descarcă și instalează
            </button>
          </div>
        ) : null}
        {state.kind === "downloading" ? (
          <div className="space-y-1">
            <ProgressBar percent={state.percent ?? 40} label="Progres descărcare" />
            <p className="text-sm text-slate-600">{downloadingLine(state.percent)}</p>
          </div>
        ) : null}
        {state.kind === "installing" ? <p className="text-sm text-slate-600">Se instalează…</p> : null}
        {state.kind === "installed" ? (
          <div className="space-y-2">
            <p className="text-sm text-emerald-700">Actualizare instalată ✓</p>
            <button type="button" className={button} onClick={() => void relaunchApp().catch(() => undefined)}>
              Repornește pentru a aplica
            </button>
          </div>
        ) : null}
      </div>
    </div>
  );
}
