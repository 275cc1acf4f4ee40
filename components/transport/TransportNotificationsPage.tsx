"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { AlertOctagon, AlertTriangle, CheckCheck, Info, RefreshCw, Settings } from "lucide-react";
import { useSaveAction } from "@/components/ui/use-save-action";
import { buttonClass, Field, inputClass } from "@/components/purchases/page-parts";
import { transportAlertTypeLabels, transportNotificationsApi, type TransportAlert, type TransportAlertSettings } from "@/lib/api/transport-notifications";
import { useAuthStore } from "@/lib/auth/store";
import { formatRoDateTime } from "@/lib/invoices/display-dates";
import { alertTone, channelMarks, splitRecipients } from "@/lib/transport/alerts";
import { invalidateKeys } from "./parts";
import { gateReads } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";
import { useReadForm } from "@/lib/ui/use-read-form";

const cardClass = { faded: "border-slate-200 bg-white opacity-60", red: "border-red-200 bg-red-50", amber: "border-amber-200 bg-amber-50" } as const;

function SeverityIcon({ severity }: { severity: string }) {
  if (severity === "critical") return <AlertOctagon className="h-5 w-5 text-red-600" aria-hidden />;
  if (severity === "warning") return <AlertTriangle className="h-5 w-5 text-amber-600" aria-hidden />;
  return <Info className="h-5 w-5 text-sky-600" aria-hidden />;
}

function SettingsForm({ saved }: { saved: TransportAlertSettings }) {
  const queryClient = useQueryClient();
  const [values, setValues, , markStored] = useReadForm(saved, () => ({ ...saved, emails: saved.email_recipients.join(", "), phones: saved.phone_recipients.join(", ") }));
  const { saving, runSave } = useSaveAction();
  const save = () =>
    runSave(async (done) => {
      await transportNotificationsApi.setSettings({
        email_enabled: values.email_enabled,
        sms_enabled: values.sms_enabled,
        email_recipients: splitRecipients(values.emails),
        phone_recipients: splitRecipients(values.phones),
        compliance_days: values.compliance_days,
      });
      markStored();
      done("Setări salvate.");
      await invalidateKeys(queryClient, ["notif-settings"]);
    }, "Eroare.");
  return (
    <div className="grid gap-3 sm:grid-cols-2">
      <label className="flex items-center gap-2 text-sm">
        <input type="checkbox" checked={values.email_enabled} onChange={(e) => setValues((v) => ({ ...v, email_enabled: e.target.checked }))} /> Trimite pe email
      </label>
      <label className="flex items-center gap-2 text-sm">
        <input type="checkbox" checked={values.sms_enabled} onChange={(e) => setValues((v) => ({ ...v, sms_enabled: e.target.checked }))} /> Trimite pe SMS
      </label>
      <Field label="Destinatari email (separați prin virgulă)">
        <input className={inputClass} placeholder="dispecer@firma.ro" value={values.emails} onChange={(e) => setValues((v) => ({ ...v, emails: e.target.value }))} />
      </Field>
      <Field label="Telefoane SMS (E.164)">
        <input className={inputClass} placeholder="+40722123456" value={values.phones} onChange={(e) => setValues((v) => ({ ...v, phones: e.target.value }))} />
      </Field>
      <Field label="Prag alertă documente (zile)">
        <input className={inputClass} type="number" min="1" value={values.compliance_days} onChange={(e) => setValues((v) => ({ ...v, compliance_days: Number(e.target.value) }))} />
      </Field>
      <div className="flex items-end justify-end">
        <button type="button" className={buttonClass.primary} disabled={saving} onClick={() => void save()}>
          {" "}
          Salvează
        </button>
      </div>
    </div>
  );
}

function SettingsPanel() {
  const settings = useQuery({ queryKey: ["notif-settings"], queryFn: () => transportNotificationsApi.getSettings() });
  return (
    <section className="rounded-xl border border-slate-200 bg-white p-4" aria-label="Setări notificări">
      <h2 className="mb-3 text-base font-semibold">Setări notificări</h2>
      {gateReads([settings], { loading: <p className="text-sm text-slate-500">Se încarcă setările…</p> }) ?? (settings.data ? <SettingsForm saved={settings.data} /> : null)}
    </section>
  );
}

function AlertCard({ alert, onRead }: { alert: TransportAlert; onRead: (id: number) => void }) {
  const tone = alertTone(alert);
  return (
    <li className={`flex gap-3 rounded-xl border p-3 ${cardClass[tone]}`} data-testid="transport-alert" data-tone={tone}>
      <SeverityIcon severity={alert.severity} />
      <div className="min-w-0 flex-1">
        <div className="font-medium">{alert.title}</div>
        <p className="text-sm">{alert.message}</p>
        <p className="text-xs text-slate-500">
          {ownEntry(transportAlertTypeLabels, alert.alert_type) ?? alert.alert_type} · {formatRoDateTime(alert.created_at)}
          {channelMarks(alert.channels_sent)}
        </p>
      </div>
      {alert.is_read ? null : (
        <button type="button" className={buttonClass.small} onClick={() => onRead(alert.id)}>
          Citit
        </button>
      )}
    </li>
  );
}

export function TransportNotificationsPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const [showSettings, setShowSettings] = useState(false);
  const { saving: scanning, runSave } = useSaveAction();
  const alerts = useQuery({ queryKey: ["transport-notifications", companyId], queryFn: () => transportNotificationsApi.list(false), enabled: companyId !== null, refetchInterval: 60_000 });
  const reload = () => invalidateKeys(queryClient, ["transport-notifications"]);
  const quietly = async (work: () => Promise<unknown>) => {
    try {
      await work();
    } catch {
      // Marking read tells nothing on failure; the list shows what the service holds.
    }
    await reload();
  };
  const scan = () =>
    runSave(async (done) => {
      const answer = await transportNotificationsApi.scan();
      done(`Scanare gata: ${answer.created} alerte noi.`);
      await reload();
    }, "Eroare.");
  const list = alerts.data ?? [];
  const unread = list.filter((a) => !a.is_read).length;
  return (
    <div className="space-y-4">
      <header className="flex flex-wrap items-end justify-between gap-3">
        <div>
          <h1 className="flex items-center gap-2 text-2xl font-semibold text-slate-900">
            {" "}
            Notificări {unread > 0 ? <span className="text-sm font-medium text-red-600">{unread} necitite</span> : null}
          </h1>
          <p className="text-sm text-slate-600">Alerte proactive: documente expirate, întârzieri, lipsă POD, depășiri cost, tahograf, ore conducere.</p>
        </div>
        <div className="flex flex-wrap gap-2">
          <button type="button" className={buttonClass.secondary} aria-expanded={showSettings} onClick={() => setShowSettings((s) => !s)}>
            <Settings className="h-4 w-4" aria-hidden /> Setări
          </button>
          <button type="button" className={buttonClass.secondary} onClick={() => void quietly(() => transportNotificationsApi.markAllRead())}>
            <CheckCheck className="h-4 w-4" aria-hidden /> Marchează tot citit
          </button>
          <button type="button" className={buttonClass.primary} disabled={scanning} onClick={() => void scan()}>
            <RefreshCw className={`h-4 w-4 ${scanning ? "animate-spin" : ""}`} aria-hidden /> Scanează acum
          </button>
        </div>
      </header>
      {showSettings ? <SettingsPanel /> : null}
      {gateReads([alerts])}
      {alerts.data && list.length === 0 ? <p className="text-sm text-slate-500">Nicio alertă. Apasă „Scanează acum&quot; pentru a verifica.</p> : null}
      <ul className="space-y-2">
        {list.map((a) => (
          <AlertCard key={a.id} alert={a} onRead={(id) => void quietly(() => transportNotificationsApi.markRead(id))} />
        ))}
      </ul>
    </div>
  );
}
