"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { AlertTriangle, Check, Pencil, RefreshCw, Save } from "lucide-react";
import { StatusBadge } from "@/components/invoices/StatusBadge";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { gateReads } from "@/components/ui/read-gate";
import { useSaveAction } from "@/components/ui/use-save-action";
import { buttonClass, Field, inputClass, PageHeader } from "@/components/purchases/page-parts";
import { drivingHoursApi, type DrivingHoursStatus } from "@/lib/api/driving-hours";
import { useAuthStore } from "@/lib/auth/store";
import { barPercent, barTone, DAILY_MARGIN, durationText, WEEKLY_MARGIN, type BarTone } from "@/lib/transport/hours";
import { typedNumber } from "@/lib/transport/fleet";
import { toneBar } from "@/lib/transport/driving-time";
import { useReadForm } from "@/lib/ui/use-read-form";

function Bar({ pct, tone, label }: { pct: number; tone: BarTone; label: string }) {
  return (
    <div className="h-2 w-full rounded bg-slate-100" role="progressbar" aria-label={label} aria-valuenow={pct} data-tone={tone}>
      <div className={`h-2 rounded ${toneBar[tone]}`} style={{ width: `${pct}%` }} />
    </div>
  );
}

function StatusOf({ status }: { status: DrivingHoursStatus["status"] }) {
  if (status === "violation") return <StatusBadge tone="red"> Încălcare</StatusBadge>;
  if (status === "warning") return <StatusBadge tone="amber"> Atenție</StatusBadge>;
  return <StatusBadge tone="emerald"> OK</StatusBadge>;
}

function ManualDialog({ row, onClose }: { row: DrivingHoursStatus; onClose: () => void }) {
  const queryClient = useQueryClient();
  const [minutes, setMinutes] = useReadForm(row, () => String(row.daily_minutes));
  const { saving, runSave } = useSaveAction();
  const save = () =>
    runSave(async (done) => {
      await drivingHoursApi.manual({ driver_id: row.driver_id, day: row.day, driving_minutes: typedNumber(minutes) });
      done("Ore actualizate.");
      onClose();
      await queryClient.invalidateQueries({ queryKey: ["driving-hours"] });
    }, "Eroare.");
  return (
    <PanelDialog
      open
      onClose={onClose}
      title={`Ore conducere — ${row.driver_name}`}
      footer={
        <button type="button" className={buttonClass.primary} disabled={saving} onClick={() => void save()}>
          <Save className="h-4 w-4" aria-hidden /> Salvează
        </button>
      }
    >
      <p className="mb-2 text-sm text-slate-600">{row.day} · introducere manuală (minute conducere).</p>
      <Field label="Minute conducere">
        <input type="number" className={inputClass} value={minutes} onChange={(e) => setMinutes(e.target.value)} />
      </Field>
    </PanelDialog>
  );
}

export function DrivingHoursPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const [editing, setEditing] = useState<DrivingHoursStatus | null>(null);
  const { saving, runSave } = useSaveAction();
  const status = useQuery({ queryKey: ["driving-hours", companyId], queryFn: () => drivingHoursApi.status(false), enabled: companyId !== null });
  const rows = status.data ?? [];
  const issues = rows.filter((r) => r.status !== "ok").length;
  const recompute = () =>
    runSave(async (done) => {
      await drivingHoursApi.recompute();
      done("Ore recalculate din telemetrie.");
      await queryClient.invalidateQueries({ queryKey: ["driving-hours"] });
    }, "Eroare.");

  return (
    <div className="space-y-4">
      <PageHeader title="Ore de conducere" subtitle="Reg. (CE) 561/2006 — estimat din telemetria FMC650 sau introdus manual. Zilnic ≤9h · săptămânal ≤56h · 2 săptămâni ≤90h.">
        <button type="button" className={buttonClass.primary} disabled={saving} onClick={() => void recompute()}>
          <RefreshCw className={`h-4 w-4 ${saving ? "animate-spin" : ""}`} aria-hidden /> Recalculează din telemetrie
        </button>
      </PageHeader>
      {issues > 0 ? (
        <div role="status" className="flex items-center gap-2 rounded-md border border-amber-300 bg-amber-50 p-3 text-sm text-amber-900">
          <AlertTriangle className="h-4 w-4" aria-hidden />
          {issues} șoferi cu atenționări/încălcări de program.
        </div>
      ) : null}
      {gateReads([status])}
      {status.data && rows.length === 0 ? <p className="text-sm text-slate-500">Niciun șofer activ.</p> : null}
      <div className="grid gap-3 md:grid-cols-2 xl:grid-cols-3">
        {rows.map((r) => (
          <article key={r.driver_id} className="space-y-2 rounded-xl border border-slate-200 bg-white p-4 text-sm" data-testid="hours-card">
            <div className="flex items-center justify-between gap-2">
              <h2 className="font-semibold">{r.driver_name}</h2>
              <div className="flex items-center gap-1">
                <StatusOf status={r.status} />
                <button type="button" className={buttonClass.icon} aria-label={`Corectează ${r.driver_name}`} onClick={() => setEditing(r)}>
                  <Pencil className="h-3.5 w-3.5" aria-hidden />
                </button>
              </div>
            </div>
            <div>
              <div className="flex justify-between">
                <span className="text-slate-500">Azi (conducere)</span>
                <span>{durationText(r.daily_minutes)} / 9h</span>
              </div>
              <Bar pct={barPercent(r.daily_minutes, r.daily_limit)} tone={barTone(r.daily_minutes, r.daily_limit, DAILY_MARGIN)} label={`Azi ${r.driver_name}`} />
              <p className="text-xs text-slate-500">Rămas azi: {durationText(r.daily_remaining)}</p>
            </div>
            <div>
              <div className="flex justify-between">
                <span className="text-slate-500">Săptămână</span>
                <span>{durationText(r.weekly_minutes)} / 56h</span>
              </div>
              <Bar pct={barPercent(r.weekly_minutes, r.weekly_limit)} tone={barTone(r.weekly_minutes, r.weekly_limit, WEEKLY_MARGIN)} label={`Săptămână ${r.driver_name}`} />
            </div>
            <p className="text-slate-600">2 săptămâni: {durationText(r.biweekly_minutes)} / 90h</p>
            {r.messages.length ? (
              <ul className="space-y-0.5 text-xs text-slate-700">
                {r.messages.map((m) => (
                  <li key={m} className="flex gap-1">
                    <Check className="mt-0.5 h-3 w-3 shrink-0 text-slate-400" aria-hidden />
                    {m}
                  </li>
                ))}
              </ul>
            ) : null}
          </article>
        ))}
      </div>
      {editing ? <ManualDialog row={editing} onClose={() => setEditing(null)} /> : null}
    </div>
  );
}
