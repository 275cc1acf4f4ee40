"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Loader2 } from "lucide-react";
import { toast } from "sonner";
import { SettingsSection } from "@/components/settings";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { gateReads } from "@/components/ui/read-gate";
import { velmoraApi, velmoraStatusQueryKey, type VelmoraCleanup } from "@/lib/api/velmora";
import { useAuthStore } from "@/lib/auth/store";
import { canConnectVelmora, cleanupNeedsConfirmation, defaultVelmoraForm, keptOrdersLine, reconcileText, velmoraConnectBody, type VelmoraForm } from "@/lib/integrations/velmora";
import { type SaveWrite, useSaveAction } from "@/components/ui/use-save-action";

const input = "mt-1 w-full rounded-md border border-slate-300 px-3 py-1.5 text-sm focus:border-indigo-500 focus:outline-none";
const button =
  "rounded-md border border-slate-300 bg-white px-3 py-1.5 text-sm font-medium text-slate-700 hover:bg-slate-50 disabled:cursor-not-allowed disabled:opacity-50";
const primary = "inline-flex items-center gap-2 rounded-md bg-indigo-600 px-3 py-1.5 text-sm font-medium text-white hover:bg-indigo-700 disabled:opacity-50";

/** "Magazin online (Velmora)": only for the companies the platform allows. */
export function VelmoraSection() {
  const companyId = useAuthStore((s) => s.selectedCompanyId);
  const queryClient = useQueryClient();
  const key = velmoraStatusQueryKey(companyId);
  const status = useQuery({ queryKey: key, queryFn: () => velmoraApi.getStatus(), staleTime: 30_000, enabled: companyId !== null && companyId !== undefined });
  const [formOpen, setFormOpen] = useState(false);
  const [form, setForm] = useState<VelmoraForm>(defaultVelmoraForm);
  const actions = useSaveAction();
  const [dryRun, setDryRun] = useState<VelmoraCleanup | null>(null);

  // A failed status says nothing of whether the shop is allowed: the section stays, with the failure.
  const unread = gateReads([status], { loading: null });
  if (unread !== null && status.isError)
    return (
      <SettingsSection title="Magazin online (Velmora)">
        <div className="py-3">{unread}</div>
      </SettingsSection>
    );
  if (status.isLoading || !status.data?.available) return null;
  const s = status.data;
  const reload = () => queryClient.invalidateQueries({ queryKey: key });
  const run = (name: string, action: SaveWrite, failure: string) => actions.runSave(action, failure, undefined, name);
  const set = (patch: Partial<VelmoraForm>) => setForm((f) => ({ ...f, ...patch }));

  const connect = () =>
    run(
      "connect",
      async (done) => {
        await velmoraApi.connect(velmoraConnectBody(form));
        done("Magazin Velmora conectat.");
        setFormOpen(false);
        setForm(defaultVelmoraForm);
        await reload();
      },
      "Conectare eșuată.",
    );

  return (
    <SettingsSection title="Magazin online (Velmora)">
      <div className="space-y-3 py-3" data-testid="velmora-card">
        <div className="flex flex-wrap items-center gap-2">
          <p className="text-sm font-medium text-slate-900">Velmora Webshop</p>
          <span className={`rounded-full px-2 py-0.5 text-xs ${s.connected ? "bg-emerald-100 text-emerald-800" : "bg-slate-100 text-slate-600"}`}>{s.connected ? "Conectat" : "Neconectat"}</span>
        </div>
        <p className="text-sm text-slate-600">
          Comenzile plătite din magazin intră automat la Comenzi, cu numărul exact din magazin, produsele și clientul; le transformi în facturi când vrei.
        </p>
        {s.connected && s.base_url ? <p className="text-xs text-slate-500">{`${s.base_url} · TVA ${s.vat_rate ?? 0}%`}</p> : null}
        {s.connected ? (
          <div className="flex flex-wrap gap-2">
            <button
              type="button"
              className={button}
              disabled={actions.saving}
              title="Importă comenzile plătite care nu au ajuns automat în ERP"
              onClick={() =>
                void run(
                  "reconcile",
                  async (done) => {
                    done(reconcileText(await velmoraApi.reconcile()));
                    await queryClient.invalidateQueries({ queryKey: ["sales-orders"] });
                  },
                  "Import eșuat.",
                )
              }
            >
              Importă comenzi neimportate
            </button>
            <button
              type="button"
              className={button}
              disabled={actions.saving}
              onClick={() =>
                void run(
                  "test",
                  async (done) => {
                    await velmoraApi.test();
                    done("Conexiune reușită cu magazinul.");
                  },
                  "Test eșuat.",
                )
              }
            >
              {actions.isSaving("test") ? "…" : "Testează conexiunea"}
            </button>
            <button
              type="button"
              className={button}
              disabled={actions.saving}
              title="Șterge din ERP comenzile importate din magazin (cu confirmare)"
              onClick={() =>
                void run(
                  "dry-run",
                  async () => {
                    const found = await velmoraApi.cleanupImports(true);
                    if (cleanupNeedsConfirmation(found)) setDryRun(found);
                    else toast.info("Nu există comenzi importate de șters.");
                  },
                  "Verificare eșuată.",
                )
              }
            >
              Șterge importurile
            </button>
            <button
              type="button"
              className={button}
              disabled={actions.saving}
              onClick={() =>
                void run(
                  "disconnect",
                  async (done) => {
                    await velmoraApi.disconnect();
                    done("Magazin Velmora deconectat.");
                    await reload();
                  },
                  "Deconectare eșuată.",
                )
              }
            >
              Deconectează
            </button>
          </div>
        ) : (
          <>
            <button type="button" className={button} onClick={() => setFormOpen((o) => !o)}>
              Conectează
            </button>
            {formOpen ? (
              <div role="group" aria-label="Conectare Velmora" className="grid grid-cols-1 gap-3 rounded-lg border border-slate-200 p-3 sm:grid-cols-2">
                <label className="text-sm">
                  URL magazin *
                  <input className={input} type="url" value={form.base_url} onChange={(e) => set({ base_url: e.target.value })} />
                </label>
                <label className="text-sm">
                  Cheie API *
                  <input className={input} type="password" autoComplete="off" placeholder="cheia din magazin" value={form.api_key} onChange={(e) => set({ api_key: e.target.value })} />
                </label>
                <label className="text-sm">
                  Webhook secret *
                  <input className={input} type="password" autoComplete="off" placeholder="secret HMAC" value={form.webhook_secret} onChange={(e) => set({ webhook_secret: e.target.value })} />
                </label>
                <label className="text-sm">
                  Cotă TVA (%)
                  <input className={input} type="number" min={0} max={100} step={0.1} value={form.vat_rate} onChange={(e) => set({ vat_rate: e.target.value })} />
                </label>
                <label className="text-sm">
                  Identificator magazin
                  <input className={input} placeholder="velmora" value={form.shop_slug} onChange={(e) => set({ shop_slug: e.target.value })} />
                </label>
                <p className="text-xs text-slate-500 sm:col-span-2">Comenzile plătite intră la comenzile clienților cu numărul exact din magazin; facturile le emiți tu, manual.</p>
                <div className="flex justify-end gap-2 sm:col-span-2">
                  <button type="button" className={button} onClick={() => setFormOpen(false)}>
                    Anulează
                  </button>
                  <button type="button" className={primary} disabled={actions.saving || !canConnectVelmora(form)} onClick={() => void connect()}>
                    {actions.isSaving("connect") ? <Loader2 className="h-4 w-4 animate-spin" aria-hidden /> : null}
                    Conectează
                  </button>
                </div>
              </div>
            ) : null}
          </>
        )}
      </div>
      <PanelDialog
        open={dryRun !== null}
        onClose={() => !actions.saving && setDryRun(null)}
        title="Confirmă ștergerea importurilor din magazin"
        footer={
          <div className="flex justify-end gap-2">
            <button type="button" className={button} disabled={actions.saving} onClick={() => setDryRun(null)}>
              Anulează
            </button>
            <button
              type="button"
              className="rounded-md bg-red-600 px-3 py-1.5 text-sm font-medium text-white hover:bg-red-700 disabled:opacity-50"
              disabled={actions.saving}
              onClick={() =>
                void run(
                  "cleanup",
                  async (done) => {
                    const removed = await velmoraApi.cleanupImports(false);
                    done(`Șters: ${removed.orders} comenzi, ${removed.draft_invoices} facturi draft, ${removed.clients} clienți.`);
                    setDryRun(null);
                    await Promise.all([queryClient.invalidateQueries({ queryKey: ["sales-orders"] }), queryClient.invalidateQueries({ queryKey: ["clients"] })]);
                  },
                  "Ștergere eșuată.",
                )
              }
            >
              Șterge definitiv
            </button>
          </div>
        }
      >
        {dryRun ? (
          <div className="space-y-2 text-sm text-slate-800">
            <ul className="list-disc pl-5">
              <li>{`${dryRun.orders} comenzi importate`}</li>
              <li>{`${dryRun.draft_invoices} facturi draft generate`}</li>
              <li>{`${dryRun.clients} clienți rămași fără alte documente`}</li>
            </ul>
            {keptOrdersLine(dryRun) ? <p className="text-amber-800">{keptOrdersLine(dryRun)}</p> : null}
            <p className="text-red-700">Acțiunea nu poate fi anulată. Comenzile pot fi importate din nou cu „Importă comenzi neimportate”.</p>
          </div>
        ) : null}
      </PanelDialog>
    </SettingsSection>
  );
}
