"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { RefreshCw } from "lucide-react";
import { toast } from "sonner";
import { useSaveAction, startSave } from "@/components/ui/use-save-action";
import { alertCountText, alertHasDetails, alertsConfigPayload, type AlertsConfigForm } from "@/lib/admin/alerts";
import { adminAlertsApi, alertCategoryLabels, alertSeverities, type AlertsConfig, type PlatformAlert } from "@/lib/api/admin-alerts";
import { AdminGate, Check, Field, PageHeader, cardClass, formatDateTime, inputClass, primaryButton, secondaryButton, useStatusForm } from "./shared";
import { ReadGate, gateReads } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";

export const ALERTS_REFRESH_MS = 60_000;
const CONFIG_KEY = ["admin-alerts-config"];

const SEVERITY_TONE: Record<string, string> = {
  debug: "bg-slate-100 text-slate-700",
  info: "bg-sky-100 text-sky-800",
  warning: "bg-amber-100 text-amber-800",
  error: "bg-red-100 text-red-800",
  critical: "bg-red-600 text-white",
};

/** Who gets the platform's health alerts, and the alerts themselves. */
export function AlertsPage() {
  return (
    <div className="space-y-5">
      <PageHeader title="Alerte platformă" />
      <AdminGate>
        <Alerts />
      </AdminGate>
    </div>
  );
}

const toForm = (c: AlertsConfig | undefined): AlertsConfigForm => ({
  enabled: c?.enabled ?? true,
  recipients: c?.recipients ?? "",
  sms_balance_threshold: String(c?.sms_balance_threshold ?? 10),
  cooldown_minutes: String(c?.cooldown_minutes ?? 30),
  min_severity: c?.min_severity ?? "warning",
});

function Alerts() {
  const queryClient = useQueryClient();
  const config = useQuery({ queryKey: CONFIG_KEY, queryFn: () => adminAlertsApi.getConfig() });
  const [form, set, markStored] = useStatusForm(config, toForm);
  const { saving, runSave } = useSaveAction();
  const [resolved, setResolved] = useState(false);
  const [testing, setTesting] = useState(false);
  const alerts = useQuery({
    queryKey: ["admin-alerts", resolved],
    queryFn: () => adminAlertsApi.list({ is_resolved: resolved, limit: 100 }),
    refetchInterval: ALERTS_REFRESH_MS,
  });
  const effective = config.data?.effective_recipients ?? [];

  const test = async () => {
    setTesting(true);
    const outcome = startSave();
    try {
      const answer = await adminAlertsApi.sendTest();
      outcome.done(`Alertă de test trimisă către: ${(answer.recipients ?? []).join(", ")}`);
    } catch {
      toast.error("Trimitere eșuată.");
    } finally {
      setTesting(false);
    }
  };

  const save = () =>
    runSave(async (done) => {
      await adminAlertsApi.saveConfig(alertsConfigPayload(form));
      markStored();
      done("Configurare salvată.");
      await queryClient.invalidateQueries({ queryKey: CONFIG_KEY });
    }, "Salvare eșuată.");

  const items = alerts.data?.items ?? [];
  return (
    <div className="space-y-4">
      <div className="flex justify-end">
        <button type="button" className={secondaryButton} disabled={testing} onClick={() => void test()}>
          Trimite test
        </button>
      </div>
      <ReadGate reads={[config]}>
        <form
          noValidate
          className={cardClass}
          aria-label="Notificări pe email"
          onSubmit={(e) => {
            e.preventDefault();
            void save();
          }}
        >
          <h2 className="text-sm font-semibold text-slate-800">Notificări pe email</h2>
          <Check label="Trimite alerte pe email" checked={form.enabled} onChange={(v) => set({ enabled: v })} />
          <Field label="Destinatari (email-uri separate prin virgulă)">
            <input
              className={inputClass}
              value={form.recipients}
              placeholder={effective.length ? `Gol → superadminii: ${effective.join(", ")}` : undefined}
              onChange={(e) => set({ recipients: e.target.value })}
            />
          </Field>
          <div className="grid gap-3 sm:grid-cols-3">
            <Field label="Prag credit SMS">
              <input type="number" step={0.01} min={0} className={inputClass} value={form.sms_balance_threshold} onChange={(e) => set({ sms_balance_threshold: e.target.value })} />
            </Field>
            <Field label="Cooldown (min)">
              <input type="number" min={1} step={1} className={inputClass} value={form.cooldown_minutes} onChange={(e) => set({ cooldown_minutes: e.target.value })} />
            </Field>
            <Field label="Severitate minimă">
              <select className={inputClass} value={form.min_severity} onChange={(e) => set({ min_severity: e.target.value })}>
                {alertSeverities.map((s) => (
                  <option key={s} value={s}>
                    {s}
                  </option>
                ))}
              </select>
            </Field>
          </div>
          <button type="submit" className={primaryButton} disabled={saving}>
            Salvează configurarea
          </button>
        </form>
      </ReadGate>
      {/* One section per list: the switch draws the other list afresh, never beside the first one's state. */}
      <section key={resolved ? "resolved" : "active"} className={cardClass} aria-label={resolved ? "Alerte rezolvate" : "Alerte active"}>
        <div className="flex flex-wrap items-center justify-between gap-2">
          <h2 className="text-sm font-semibold text-slate-800">{resolved ? "Alerte rezolvate" : "Alerte active"}</h2>
          <div className="flex gap-2">
            <button type="button" className={secondaryButton} onClick={() => setResolved((r) => !r)}>
              {resolved ? "Vezi active" : "Vezi rezolvate"}
            </button>
            <button type="button" className={secondaryButton} aria-label="Reîncarcă" onClick={() => void alerts.refetch()}>
              <RefreshCw className="h-4 w-4" aria-hidden />
            </button>
          </div>
        </div>
        {alerts.isLoading ? <p className="text-sm text-slate-500">Se încarcă…</p> : null}
        {gateReads([alerts], { loading: null })}
        {alerts.isSuccess && items.length === 0 ? (
          <p className="py-4 text-center text-sm text-slate-500">{resolved ? "Nicio alertă rezolvată." : "Nicio alertă activă. Totul funcționează. ✓"}</p>
        ) : null}
        <ul className="divide-y divide-slate-100">
          {items.map((a) => (
            <AlertRow key={a.id} alert={a} />
          ))}
        </ul>
      </section>
    </div>
  );
}

function AlertRow({ alert }: { alert: PlatformAlert }) {
  const queryClient = useQueryClient();
  const [open, setOpen] = useState(false);
  const [busy, setBusy] = useState(false);
  const count = alertCountText(alert.count);

  const resolve = async () => {
    setBusy(true);
    const outcome = startSave();
    try {
      await adminAlertsApi.resolve(alert.id);
      outcome.done("Alertă rezolvată.");
      await queryClient.invalidateQueries({ queryKey: ["admin-alerts"] });
    } catch {
      toast.error("Eroare.");
    } finally {
      setBusy(false);
    }
  };

  return (
    <li className="space-y-1 py-3" aria-label={alert.title}>
      <div className="flex flex-wrap items-center gap-2 text-xs">
        <span className={`rounded px-1.5 py-0.5 font-medium uppercase ${ownEntry(SEVERITY_TONE, alert.severity) ?? SEVERITY_TONE.info}`}>{alert.severity}</span>
        <span className="text-slate-600">{ownEntry(alertCategoryLabels, alert.category) ?? alert.category}</span>
        {count ? <span className="font-semibold text-slate-700">{count}</span> : null}
      </div>
      <div className="text-sm font-medium text-slate-900">{alert.title}</div>
      <p className={`text-sm text-slate-600 ${open ? "" : "line-clamp-2"}`}>{alert.message}</p>
      <div className="flex flex-wrap gap-3 text-xs text-slate-500">
        <span>{formatDateTime(alert.last_seen)}</span>
        {alert.company_name ? <span>{`Tenant: ${alert.company_name}`}</span> : null}
        {alert.user_email ? <span>{`User: ${alert.user_email}`}</span> : null}
        {alert.last_notified_at ? <span className="text-emerald-700">✓ notificat pe email</span> : null}
      </div>
      {open && alert.context ? (
        <dl className="rounded bg-slate-50 p-2 font-mono text-xs text-slate-700">
          {Object.entries(alert.context).map(([key, value]) => (
            <div key={key}>{`${key}: ${typeof value === "object" ? JSON.stringify(value) : String(value)}`}</div>
          ))}
        </dl>
      ) : null}
      <div className="flex gap-2">
        {alertHasDetails(alert) ? (
          <button type="button" className="text-xs text-indigo-700 hover:underline" onClick={() => setOpen((o) => !o)}>
            {open ? "Ascunde detalii" : "Detalii"}
          </button>
        ) : null}
        {!alert.is_resolved ? (
          <button type="button" className="text-xs font-medium text-emerald-700 hover:underline disabled:opacity-50" disabled={busy} onClick={() => void resolve()}>
            Rezolvă
          </button>
        ) : null}
      </div>
    </li>
  );
}
