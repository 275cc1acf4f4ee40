"use client";

import { useEffect, useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { toast } from "sonner";
import { Switch } from "@/components/documents/Switch";
import { gateReads } from "@/components/ui/read-gate";
import { errorText } from "@/lib/api/error-text";
import { reminderSettingsApi, reminderSettingsQueryKey, type ReminderKind, type ReminderRule, type ReminderRules } from "@/lib/api/reminders";
import { useAuthStore } from "@/lib/auth/store";
import { reminderKinds, rulesFromSettings } from "@/lib/settings/reminders";
import { ReminderOffsetsInput } from "./ReminderOffsetsInput";
import { startSave, useSaveAction } from "@/components/ui/use-save-action";
import { useReadForm } from "@/lib/ui/use-read-form";

const input = "rounded-md border border-slate-300 px-3 py-1.5 text-sm focus:border-indigo-500 focus:outline-none";
const button =
  "rounded-md border border-slate-300 bg-white px-3 py-1.5 text-sm font-medium text-slate-700 hover:bg-slate-50 disabled:cursor-not-allowed disabled:opacity-50";

/** Reminders to customers before and after the key date of each kind of document. */
export function DocumentRemindersCard() {
  const companyId = useAuthStore((s) => s.selectedCompanyId);
  const queryClient = useQueryClient();
  const key = reminderSettingsQueryKey(companyId);
  const settings = useQuery({ queryKey: key, queryFn: () => reminderSettingsApi.get(), enabled: companyId !== null && companyId !== undefined });
  // A save's answer is laid on the cache, and the form shows what the service stored.
  const [rules, setRules, , markStored] = useReadForm(settings.data, (read): ReminderRules => rulesFromSettings(read));
  const { saving, runSave: runSaving } = useSaveAction();
  const [testKind, setTestKind] = useState<ReminderKind>("invoice");
  const [testChannel, setTestChannel] = useState<"email" | "sms">("email");
  const [testTo, setTestTo] = useState("");
  const [testing, setTesting] = useState(false);
  const smsService = settings.data?.sms_feature_enabled === true;

  useEffect(() => {
    if (!smsService) setTestChannel("email");
  }, [smsService]);

  const unread = gateReads([settings], { loading: <p className="py-3 text-sm text-slate-600">Se încarcă…</p> });
  if (unread) return unread;

  const edit = (kind: ReminderKind, patch: Partial<ReminderRule>) => setRules((r) => ({ ...r, [kind]: { ...r[kind], ...patch } }));

  const save = async () => {
    await runSaving(async (done) => {
      const stored = await reminderSettingsApi.update(rules);
      markStored();
      done("Setări memento salvate.");
      queryClient.setQueryData(key, stored);
    }, "Eroare la salvare.");
  };

  const test = async () => {
    setTesting(true);
    const outcome = startSave();
    try {
      const answer = await reminderSettingsApi.test({ doc_type: testKind, channel: testChannel, to: testTo.trim() });
      if (answer?.ok) outcome.done(testChannel === "sms" ? "SMS de test trimis." : "Email de test trimis.");
      else toast.error(answer?.error || "Eșec trimitere.");
    } catch {
      toast.error("Eroare la trimiterea testului.");
    } finally {
      setTesting(false);
    }
  };

  return (
    <div className="space-y-3 py-3">
      <p className="text-sm text-slate-600">
        Trimite automat memento-uri clienților (email + SMS) pentru facturi scadente/restante, oferte și contracte care expiră. Tu alegi canalele și câte zile înainte/după.
      </p>
      {reminderKinds.map(({ key: kind, label, keyDate }) => {
        const rule = rules[kind];
        return (
          <div key={kind} className="rounded-lg border border-slate-200 p-3" role="group" aria-label={label}>
            <div className="flex items-start justify-between gap-3">
              <div>
                <p className="text-sm font-medium text-slate-900">{label}</p>
                <p className="text-xs text-slate-500">{`declanșator: ${keyDate}`}</p>
              </div>
              <div className="w-28">
                <Switch label={rule.enabled ? "Activ" : "Oprit"} checked={rule.enabled} onChange={(v) => edit(kind, { enabled: v })} />
              </div>
            </div>
            {rule.enabled ? (
              <div className="mt-2 grid grid-cols-1 gap-3 md:grid-cols-2">
                <div>
                  <Switch label="Email" checked={rule.email_enabled} onChange={(v) => edit(kind, { email_enabled: v })} />
                  {/* Without the SMS service the switch shows off, but the stored value travels back unchanged. */}
                  <Switch
                    label={smsService ? "SMS" : "SMS (activează SMS platformă)"}
                    checked={smsService && rule.sms_enabled}
                    disabled={!smsService}
                    onChange={(v) => edit(kind, { sms_enabled: v })}
                  />
                  <Switch label={`Memento chiar în ziua de ${keyDate}`} checked={rule.on_due} onChange={(v) => edit(kind, { on_due: v })} />
                </div>
                <div className="space-y-2">
                  <ReminderOffsetsInput label={`Zile înainte de ${keyDate}`} sign={-1} values={rule.offsets_before} onChange={(v) => edit(kind, { offsets_before: v })} />
                  <ReminderOffsetsInput label={`Zile după ${keyDate}`} sign={1} values={rule.offsets_after} onChange={(v) => edit(kind, { offsets_after: v })} />
                </div>
                <label className="text-xs font-medium text-slate-700 md:col-span-2">
                  Text suplimentar (opțional)
                  <input
                    className={`${input} mt-1 w-full`}
                    maxLength={300}
                    placeholder="Ex: Vă mulțumim pentru colaborare."
                    value={rule.custom_text}
                    onChange={(e) => edit(kind, { custom_text: e.target.value })}
                  />
                </label>
              </div>
            ) : null}
          </div>
        );
      })}
      <div className="flex flex-wrap items-center gap-2" role="group" aria-label="Test memento">
        <select aria-label="Tip document test" className={input} value={testKind} onChange={(e) => setTestKind(e.target.value as ReminderKind)}>
          {reminderKinds.map((k) => (
            <option key={k.key} value={k.key}>
              {k.label}
            </option>
          ))}
        </select>
        <select aria-label="Canal test" className={input} value={testChannel} onChange={(e) => setTestChannel(e.target.value as "email" | "sms")}>
          <option value="email">Email</option>
          <option value="sms" disabled={!smsService}>
            SMS
          </option>
        </select>
        <input
          aria-label="Destinatar test"
          className={`${input} min-w-0 flex-1`}
          placeholder={testChannel === "sms" ? "telefon pentru test" : "email pentru test"}
          value={testTo}
          onChange={(e) => setTestTo(e.target.value)}
        />
        <button type="button" className={button} disabled={testing || testTo.trim() === ""} onClick={() => void test()}>
          Trimite test
        </button>
      </div>
      {!smsService ? <p className="text-xs text-slate-500">Pentru SMS, activează „SMS platformă” mai sus.</p> : null}
      <button type="button" className="rounded-md bg-indigo-600 px-3 py-1.5 text-sm font-medium text-white hover:bg-indigo-700 disabled:opacity-50" disabled={saving} onClick={() => void save()}>
        Salvează
      </button>
    </div>
  );
}
