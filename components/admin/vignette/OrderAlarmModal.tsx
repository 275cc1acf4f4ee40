"use client";

import type { VignettePing } from "@/lib/api/vignette-admin";
import { tollProductName } from "@/lib/vignette/records";
import { PlatePreview } from "@/components/vignette/PlatePreview";

export function waitingOrdersText(unseen: number): string {
  return unseen === 1 ? "O comandă plătită așteaptă emiterea." : `${unseen} comenzi plătite așteaptă emiterea.`;
}

function paidAt(value: string): string {
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? value : date.toLocaleString("ro-RO", { dateStyle: "medium", timeStyle: "short" });
}

/** The full-screen notice of a paid order waiting to be issued. */
export function OrderAlarmModal({ alarm, onTakeOver }: { alarm: VignettePing; onTakeOver: () => void }) {
  return (
    <div className="fixed inset-0 z-[200] flex items-center justify-center bg-slate-900/70 p-4">
      <div role="alertdialog" aria-modal="true" aria-labelledby="order-alarm-title" className="w-full max-w-md rounded-xl bg-white p-6 text-center shadow-2xl">
        <h2 id="order-alarm-title" className="text-3xl font-black tracking-wide text-red-600">
          COMANDĂ NOUĂ
        </h2>
        <p className="mt-2 text-sm text-slate-700">{waitingOrdersText(alarm.unseen)}</p>
        <div className="mt-4 flex justify-center">
          <PlatePreview value={alarm.latest_plate ?? ""} countryCode={alarm.latest_plate_country || "RO"} />
        </div>
        <dl className="mt-4 space-y-1 text-sm">
          <div className="flex justify-between gap-3">
            <dt className="text-slate-500">Vinietă</dt>
            <dd className="font-medium text-slate-900">{`${tollProductName(alarm.latest_country)}${alarm.latest_duration ? ` · ${alarm.latest_duration}` : ""}`}</dd>
          </div>
          <div className="flex justify-between gap-3">
            <dt className="text-slate-500">Total încasat</dt>
            <dd className="font-medium text-slate-900">{`${alarm.latest_total} ${alarm.latest_currency}`}</dd>
          </div>
          {alarm.latest_paid_at ? (
            <div className="flex justify-between gap-3">
              <dt className="text-slate-500">Plătită la</dt>
              <dd className="font-medium text-slate-900">{paidAt(alarm.latest_paid_at)}</dd>
            </div>
          ) : null}
        </dl>
        <button type="button" onClick={onTakeOver} className="mt-5 w-full rounded-lg bg-emerald-600 px-4 py-3 text-base font-semibold text-white hover:bg-emerald-700">
          ✅ Preluare comandă — oprește alarma
        </button>
        <p className="mt-2 text-xs text-slate-500">Sunetul se repetă la 2 secunde până confirmi preluarea.</p>
      </div>
    </div>
  );
}
