"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Loader2 } from "lucide-react";
import { toast } from "sonner";
import { useSaveAction } from "@/components/ui/use-save-action";
import { inputClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { stripeApi, stripeStatusQueryKey } from "@/lib/api/stripe";
import { stripeBadge, stripeReady } from "@/lib/integrations/status";
import { useConnectInBrowserFlow } from "@/lib/integrations/use-connect-flow";
import { gateReads } from "@/components/ui/read-gate";

const STRIPE_KEYS_PAGE = "https://dashboard.stripe.com/apikeys";

export function StripeCard() {
  const queryClient = useQueryClient();
  const status = useQuery({ queryKey: stripeStatusQueryKey, queryFn: () => stripeApi.getStatus(), staleTime: 30_000 });
  const data = status.data;
  const disconnect = useSaveAction();
  const keys = useSaveAction();
  const [keysOpen, setKeysOpen] = useState(false);
  const [secret, setSecret] = useState("");
  const [publishable, setPublishable] = useState("");

  const flow = useConnectInBrowserFlow({
    request: async () => (await stripeApi.connect()).onboarding_url,
    readStatus: async () => stripeReady((await status.refetch()).data),
    pollMs: 4_000,
    failureText: "Conectare Stripe eșuată.",
    onWaiting: () => toast.info("Completează onboarding-ul Stripe în browser, apoi revino în aplicație."),
    onConnected: () => toast.success("Cont Stripe conectat și activ!"),
    onFailure: (message) => toast.error(message),
  });

  const reload = () => queryClient.invalidateQueries({ queryKey: stripeStatusQueryKey });
  const closeKeys = () => {
    setKeysOpen(false);
    setSecret("");
    setPublishable("");
  };
  const runDisconnect = () =>
    disconnect.runSave(async (done) => {
      await stripeApi.disconnect();
      done("Stripe dezactivat.");
      await reload();
    }, "Deconectare eșuată.");
  const saveKeys = () =>
    keys.runSave(async (done) => {
      const answer = await stripeApi.setOwnKeys(secret.trim(), publishable.trim());
      done(
        answer.webhook_registered
          ? "Chei Stripe salvate — plățile se confirmă automat."
          : "Chei Stripe salvate (webhook neînregistrat — verifică manual plățile).",
      );
      closeKeys();
      await reload();
    }, "Salvare chei eșuată.");

  const waiting = flow.state === "waiting" && !stripeReady(data);
  const busy = flow.state === "requesting";
  // Unread, the card cannot tell whether the account is connected: it says why instead.
  const failure = gateReads([status], { loading: null });
  if (failure) {
    return (
      <div className="space-y-2 py-3" data-testid="stripe-card">
        <h3 className="font-medium text-slate-900">Stripe Connect</h3>
        {failure}
      </div>
    );
  }
  return (
    <div className="space-y-2 py-3" data-testid="stripe-card">
      <div className="flex flex-wrap items-center gap-2">
        <h3 className="font-medium text-slate-900">Stripe Connect</h3>
        {status.isLoading ? (
          <Loader2 className="h-4 w-4 animate-spin text-slate-400" aria-label="Se încarcă" />
        ) : (
          <span
            className={`rounded-full px-2 py-0.5 text-xs font-medium ${
              stripeReady(data) ? "bg-emerald-100 text-emerald-800" : data?.connected ? "bg-amber-100 text-amber-800" : "bg-slate-100 text-slate-600"
            }`}
          >
            {stripeBadge(data)}
          </span>
        )}
      </div>
      <p className="text-sm text-slate-600">Acceptă plăți cu cardul direct din facturile tale online. Banii merg direct în contul tău Stripe Express.</p>
      {data?.connected && !data.charges_enabled ? (
        <p className="text-sm text-amber-800">⚠ Onboarding nefinalizat — completează datele bancare și identitatea pe Stripe pentru a putea încasa.</p>
      ) : null}
      {data?.account_id ? <p className="text-xs text-slate-500">{`Account: ${data.account_id}`}</p> : null}
      {data?.mode === "own" ? <p className="text-xs text-slate-500">Chei proprii (fără Connect)</p> : null}
      <div className="flex flex-wrap gap-2">
        {data?.connected ? (
          <>
            {!data.charges_enabled ? (
              <button type="button" className={primaryButton} disabled={busy || waiting} onClick={flow.start}>
                Continuă onboarding
              </button>
            ) : null}
            <button type="button" className={secondaryButton} disabled={disconnect.saving} onClick={() => void runDisconnect()}>
              Deconectează
            </button>
          </>
        ) : (
          <button type="button" className={primaryButton} disabled={busy || waiting} onClick={flow.start}>
            {busy ? "..." : "Conectează cont Stripe"}
          </button>
        )}
      </div>
      {waiting ? (
        <div className="flex flex-wrap items-center gap-2 rounded-md bg-indigo-50 p-2 text-sm text-indigo-900">
          <span>Aștept finalizarea onboarding-ului în browser… după ce termini acolo, statusul apare automat aici.</span>
          <button type="button" className={secondaryButton} onClick={flow.check}>
            Verifică
          </button>
        </div>
      ) : null}
      <button type="button" className="text-sm text-indigo-700 underline" onClick={() => (keysOpen ? closeKeys() : setKeysOpen(true))}>
        Nu merge Connect? Folosește cheile tale Stripe →
      </button>
      {keysOpen ? (
        <div className="space-y-2 rounded-lg border border-slate-200 p-3">
          <p className="text-sm text-slate-600">
            Copiază cheile din{" "}
            <a href={STRIPE_KEYS_PAGE} target="_blank" rel="noopener noreferrer" className="underline">
              Stripe Dashboard → Developers → API keys
            </a>
            . Plățile ajung direct în contul tău Stripe, fără comisionul platformei. Cheia secretă se păstrează criptat.
          </p>
          <input
            type="password"
            autoComplete="off"
            aria-label="Cheie secretă Stripe"
            placeholder="sk_live_... sau rk_live_... (cheie secretă sau restricționată)"
            className={inputClass}
            value={secret}
            onChange={(e) => setSecret(e.target.value)}
          />
          <input
            autoComplete="off"
            aria-label="Cheie publicabilă Stripe"
            placeholder="pk_live_... (cheie publicabilă)"
            className={inputClass}
            value={publishable}
            onChange={(e) => setPublishable(e.target.value)}
          />
          <div className="flex gap-2">
            <button type="button" className={secondaryButton} onClick={closeKeys}>
              Renunță
            </button>
            <button
              type="button"
              className={primaryButton}
              disabled={!secret.trim() || !publishable.trim() || keys.saving}
              onClick={() => void saveKeys()}
            >
              {keys.saving ? "..." : "Salvează cheile"}
            </button>
          </div>
        </div>
      ) : null}
    </div>
  );
}
