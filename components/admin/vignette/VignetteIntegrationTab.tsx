"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { toast } from "sonner";
import { gateReads } from "@/components/ui/read-gate";
import { type SaveDone, useSaveAction } from "@/components/ui/use-save-action";
import { vignetteAdminApi, type ApiConfigBody, type VignetteCountryConfig } from "@/lib/api/vignette-admin";
import { integrationSwitch } from "@/lib/admin/vignette-desk";
import { confirmDialog } from "@/lib/ui/dialog-queue";

const CONFIG_KEY = ["admin-vignette-config"] as const;
const CLEAR = "__clear__";
const button = "rounded-md border border-slate-300 bg-white px-3 py-1.5 text-sm text-slate-700 hover:bg-slate-50 disabled:opacity-50";

function when(value: string): string {
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? value : date.toLocaleString("ro-RO");
}

/** Automatic issuing through the vignette partner; its settings live with the BG product. */
export function VignetteIntegrationTab() {
  const queryClient = useQueryClient();
  const config = useQuery({ queryKey: CONFIG_KEY, queryFn: () => vignetteAdminApi.getConfig("BG") });
  const [sandboxChoice, setSandboxChoice] = useState<boolean | null>(null);
  const [key, setKey] = useState("");
  const { saving: testing, runSave: runTesting } = useSaveAction();
  const { saving, runSave } = useSaveAction();

  const c = config.data;
  if (!c) return <>{gateReads([config], { loading: <p className="py-6 text-center text-sm text-slate-500">Se încarcă...</p> })}</>;
  const storedSandbox = c.api_sandbox ?? true;
  const sandbox = sandboxChoice ?? storedSandbox;

  const apply = async (body: ApiConfigBody, done: SaveDone) => {
    const saved = await vignetteAdminApi.saveApiConfig(body);
    queryClient.setQueryData<VignetteCountryConfig>(CONFIG_KEY, saved);
    setKey("");
    setSandboxChoice(null);
    done("Integrare salvată.");
  };

  const toggle = async () => {
    const turnOn = !c.api_enabled;
    const rule = integrationSwitch(turnOn, c.api_key_set, sandbox);
    if (rule.kind === "needs-key") {
      toast.error("Adaugă întâi cheia API.");
      return;
    }
    if (rule.kind === "confirm-production") {
      const ok = await confirmDialog("Pornești emiterea automată pe PRODUCȚIE. Fiecare comandă plătită va fi trimisă real la Vignette ID. Continui?");
      if (!ok) return;
    }
    await runSave((done) => apply({ api_enabled: turnOn, api_sandbox: sandbox, api_key: key.trim() }, done), "Eroare la salvare.");
  };

  const test = async () => {
    await runTesting(async (done) => {
      const answer = await vignetteAdminApi.testApi();
      if (answer.ok) done(answer.message);
      else toast.error(answer.message);
    }, "Eroare la test.");
    await queryClient.invalidateQueries({ queryKey: CONFIG_KEY });
  };

  const removeKey = async () => {
    if (!(await confirmDialog("Ștergi cheia API? Emiterea automată se oprește."))) return;
    await runSave((done) => apply({ api_enabled: false, api_sandbox: sandbox, api_key: CLEAR }, done), "Eroare la salvare.");
  };

  const canSave = key.trim() !== "" || sandbox !== storedSandbox;

  return (
    <div className="space-y-4 pt-4">
      <section className={`rounded-lg border p-4 ${c.api_enabled ? "border-emerald-300 bg-emerald-50" : "border-slate-200 bg-white"}`} aria-label="Stare integrare">
        <div className="flex flex-wrap items-center justify-between gap-3">
          <div className="text-sm">
            <div className="font-semibold text-slate-900">{c.api_enabled ? "Emitere automată pornită" : "Emitere automată oprită"}</div>
            <p className="text-slate-600">
              {c.api_enabled ? `Comenzile plătite pleacă automat la Vignette ID ${storedSandbox ? "(sandbox)." : "(producție)."}` : "Comenzile plătite intră în coada „De emis” și le emiți manual."}
              {c.api_last_verified_at ? ` Ultima verificare: ${when(c.api_last_verified_at)}.` : ""}
            </p>
          </div>
          <button type="button" className={button} disabled={saving} onClick={() => void toggle()}>
            {c.api_enabled ? "Oprește" : "Pornește"}
          </button>
        </div>
      </section>

      <section className="space-y-3 rounded-lg border border-slate-200 bg-white p-4">
        <fieldset>
          <legend className="mb-1 text-sm font-medium text-slate-800">Mediu</legend>
          <div className="flex gap-4 text-sm">
            <label className="flex items-center gap-1.5">
              <input type="radio" name="vignette-env" checked={sandbox} onChange={() => setSandboxChoice(true)} />
              Sandbox (test)
            </label>
            <label className="flex items-center gap-1.5">
              <input type="radio" name="vignette-env" checked={!sandbox} onChange={() => setSandboxChoice(false)} />
              Producție (real)
            </label>
          </div>
          <p className="mt-1 text-xs text-slate-500">Sandbox și producția au chei DIFERITE. Schimbarea mediului cere reverificare.</p>
          {!sandbox ? <p className="mt-1 text-xs font-medium text-red-700">Pe producție, fiecare comandă plătită cumpără o vinietă reală, pe banii platformei.</p> : null}
        </fieldset>
        <label className="block text-sm">
          <span className="mb-1 block text-slate-700">{sandbox ? "Cheie API sandbox" : "Cheie API producție"}</span>
          <input
            type="password"
            autoComplete="off"
            className="w-full rounded-md border border-slate-300 px-2 py-1.5 text-sm"
            value={key}
            onChange={(e) => setKey(e.target.value)}
            placeholder={c.api_key_set ? "•••••••• (cheie salvată — lasă gol ca s-o păstrezi)" : "vid_live_… / vid_test_…"}
          />
          <span className="mt-1 block text-xs text-slate-500">Cheia se ia din panoul partenerului Vignette ID; se păstrează criptat și nu mai poate fi citită înapoi.</span>
        </label>
        <div className="flex flex-wrap gap-2">
          <button type="button" className="rounded-md bg-indigo-600 px-3 py-1.5 text-sm text-white disabled:opacity-50" disabled={!canSave || saving} onClick={() => void runSave((done) => apply({ api_enabled: c.api_enabled, api_sandbox: sandbox, api_key: key.trim() }, done), "Eroare la salvare.")}>
            Salvează
          </button>
          <button type="button" className={button} disabled={!c.api_key_set || testing} title={c.api_key_set ? undefined : "Salvează întâi o cheie"} onClick={() => void test()}>
            Testează conexiunea
          </button>
          {c.api_key_set ? (
            <button type="button" className={button} disabled={saving} onClick={() => void removeKey()}>
              Șterge cheia salvată
            </button>
          ) : null}
        </div>
        <p className="text-xs text-slate-500">Testul face un singur apel de citire în catalogul partenerului și verifică dacă vede produsele pentru Bulgaria; nu creează nicio comandă și nu costă nimic.</p>
      </section>

      <section className="space-y-2 rounded-lg border border-slate-200 bg-white p-4" aria-label="Webhook">
        <h3 className="text-sm font-semibold text-slate-800">Webhook</h3>
        <div className="flex gap-2">
          <input readOnly aria-label="Adresa webhook" className="w-full rounded-md border border-slate-300 bg-slate-50 px-2 py-1.5 font-mono text-xs" value={c.webhook_url} onFocus={(e) => e.target.select()} />
          <button
            type="button"
            className={button}
            onClick={async () => {
              try {
                await navigator.clipboard.writeText(c.webhook_url);
                toast.success("Adresă copiată.");
              } catch {
                toast.error("Nu am putut copia adresa.");
              }
            }}
          >
            Copiază
          </button>
        </div>
        <p className="text-xs text-slate-500">
          Lipește adresa ca webhook în panoul partenerului, pentru ambele medii: serviciul află imediat când o vinietă devine activă, în loc să întrebe la fiecare 5 minute. Lasă goale câmpurile de
          redirecționare la succes și la eroare: plata se încasează de platformă.
        </p>
        <p className="text-xs font-medium text-amber-800">Adresa conține un token secret — tratează-o ca pe o parolă și nu o publica.</p>
      </section>
    </div>
  );
}
