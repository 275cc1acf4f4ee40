"use client";

import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Switch } from "@/components/documents/Switch";
import { aiBillingQueryKey, aiPlatformApi, aiStatusQueryKey } from "@/lib/api/ai-platform";
import { gateReads } from "@/components/ui/read-gate";
import { errorText } from "@/lib/api/error-text";
import { useIsIosShell } from "@/lib/desktop/mobile-shell";
import { aiModelOptionLabel, centsAmount, selectableModels, thresholdCents, wholeUnits } from "@/lib/settings/usage-billing";
import { type SaveWrite, useSaveAction } from "@/components/ui/use-save-action";
import { useReadForm } from "@/lib/ui/use-read-form";

const button =
  "rounded-md border border-slate-300 bg-white px-3 py-1.5 text-sm font-medium text-slate-700 hover:bg-slate-50 disabled:cursor-not-allowed disabled:opacity-50";
const input = "rounded-md border border-slate-300 px-3 py-1.5 text-sm focus:border-indigo-500 focus:outline-none";

/** The AI assistant paid by use: on/off, the model and its balance. */
export function AiAssistantCard() {
  const ios = useIsIosShell();
  return ios ? null : <AiAssistantCardBody />;
}

function AiAssistantCardBody() {
  const queryClient = useQueryClient();
  const status = useQuery({ queryKey: aiStatusQueryKey, queryFn: () => aiPlatformApi.getStatus() });
  const enabled = status.data?.enabled === true;
  const billing = useQuery({ queryKey: aiBillingQueryKey, queryFn: () => aiPlatformApi.getBilling(), enabled });
  const { saving, runSave: runSaving } = useSaveAction();
  const storedAllowed = status.data?.allowed_model_ids;
  const storedThreshold = billing.data?.threshold_cents;
  const [allowed, setAllowed] = useReadForm(storedAllowed, (stored): string[] => stored ?? []);
  const [threshold, setThreshold] = useReadForm(storedThreshold, (stored) => (stored === undefined ? "" : wholeUnits(stored)));

  const run = async (action: SaveWrite, failure = "Eroare.") => {
    await runSaving(action, failure);
    await Promise.all([queryClient.invalidateQueries({ queryKey: aiStatusQueryKey }), queryClient.invalidateQueries({ queryKey: aiBillingQueryKey })]);
  };

  const header = (
    <div>
      <p className="text-sm font-medium text-slate-900">Asistent AI</p>
      <p className="text-xs text-slate-500">Claude / OpenAI, plătit cât folosești</p>
    </div>
  );
  // A failed read is told as such, never as the assistant being unavailable.
  const unread = gateReads([status], { loading: <p className="text-sm text-slate-600">Se încarcă…</p> });
  if (unread) {
    return (
      <div className="space-y-2 py-3">
        {header}
        {unread}
      </div>
    );
  }
  const s = status.data;
  if (!s || !s.available) {
    return (
      <div className="space-y-2 py-3">
        {header}
        <p className="text-sm text-slate-600">Asistentul AI nu este disponibil momentan pe platformă. Nivelul gratuit (scor sănătate, sugestii) rămâne activ oricum.</p>
      </div>
    );
  }

  const currency = s.currency;
  const options = selectableModels(s);
  const current = options.find((m) => m.model_id === s.current_model_id);
  const b = billing.data;

  return (
    <div className="space-y-3 py-3">
      {header}
      <Switch
        label="Asistent AI activ"
        checked={enabled}
        disabled={!s.can_manage || saving}
        onChange={(value) => void run(async () => void (await aiPlatformApi.toggle(value)))}
      />
      {!enabled ? (
        <p className="text-sm text-slate-600">
          Activează asistentul AI: rezumate și sugestii scrise de Claude/OpenAI peste analiza gratuită. Plătești doar cât folosești, la un preț fix per model — îl alegi tu mai jos.
        </p>
      ) : (
        <>
          <label className="block space-y-1 text-sm text-slate-800">
            <span>Model folosit</span>
            <select
              className={`${input} w-full`}
              value={current?.model_id ?? ""}
              disabled={saving}
              onChange={(e) =>
                void run(async (done) => {
                  await aiPlatformApi.setModel(e.target.value);
                  done("Model salvat.");
                })
              }
            >
              {current ? null : <option value="">—</option>}
              {options.map((m) => (
                <option key={m.model_id} value={m.model_id}>
                  {aiModelOptionLabel(m, currency)}
                </option>
              ))}
            </select>
          </label>
          {current ? (
            <p className="text-xs text-slate-500">{`Preț: ${Math.round(current.final_input_cents_per_mtok)} ${currency}¢ / 1M tokeni intrare · ${Math.round(current.final_output_cents_per_mtok)} ${currency}¢ ieșire`}</p>
          ) : null}
          {s.can_manage ? (
            <div className="space-y-2">
              <p className="text-sm font-medium text-slate-900">Modele permise utilizatorilor tăi</p>
              <div className="flex flex-wrap gap-2">
                {s.models.map((m) => {
                  const on = allowed.includes(m.model_id);
                  return (
                    <button
                      key={m.model_id}
                      type="button"
                      aria-pressed={on}
                      onClick={() => setAllowed((list) => (on ? list.filter((id) => id !== m.model_id) : [...list, m.model_id]))}
                      className={`rounded-full border px-3 py-1 text-xs ${on ? "border-indigo-500 bg-indigo-50 text-indigo-800" : "border-slate-300 text-slate-600"}`}
                    >
                      {m.label}
                    </button>
                  );
                })}
              </div>
              <button
                type="button"
                className={button}
                disabled={saving}
                onClick={() =>
                  void run(async (done) => {
                    await aiPlatformApi.setAllowedModels(allowed);
                    done("Acces modele salvat.");
                  })
                }
              >
                {saving ? "…" : "Salvează accesul"}
              </button>
            </div>
          ) : null}
          {gateReads([billing], { loading: null })}
          {b && !b.is_platform ? (
            <div className="space-y-2 rounded-lg bg-slate-50 p-3">
              <p className="text-sm text-slate-800">
                {`Sold de plată: ${centsAmount(b.balance_cents)} ${b.currency} · ${b.balance_count} apeluri`}
              </p>
              {!b.has_card ? <p className="text-sm text-amber-700">Adaugă un card pentru încasarea automată a soldului.</p> : null}
              <label className="flex flex-wrap items-center gap-2 text-sm text-slate-800">
                {`Prag auto-încasare (${b.currency}, max ${wholeUnits(b.threshold_cap_cents)}) · 0 = oprit`}
                <input className={`${input} w-28`} type="number" min={0} step={1} value={threshold} onChange={(e) => setThreshold(e.target.value)} />
                <button
                  type="button"
                  className={button}
                  disabled={saving}
                  onClick={() =>
                    void run(async (done) => {
                      await aiPlatformApi.setThreshold(thresholdCents(threshold));
                      done("Prag salvat.");
                    })
                  }
                >
                  Salvează
                </button>
              </label>
              <button
                type="button"
                className={button}
                disabled={saving || b.balance_cents < b.min_charge_cents}
                onClick={() =>
                  void run(async (done) => {
                    const answer = await aiPlatformApi.payNow();
                    done(answer?.message ?? "");
                  }, "Plată eșuată.")
                }
              >
                Plătește soldul acum
              </button>
            </div>
          ) : null}
        </>
      )}
    </div>
  );
}
