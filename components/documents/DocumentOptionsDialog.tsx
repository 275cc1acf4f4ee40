"use client";

import { useState } from "react";
import type { DocumentLine } from "@/lib/sales/document-lines";
import { namedItemRows } from "@/lib/sales/document-payload";
import { recurrenceIntervalLabels, type DocumentRecurrence, type RecurrenceIntervalKey } from "@/lib/sales/recurrence";
import { inputClass, labelClass, primaryButton, secondaryButton } from "./form-classes";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { Switch } from "./Switch";

const BUSINESS_TERMS: [string, string][] = [
  ["BT-10", "Ref. cumpărător"],
  ["BT-11", "Ref. proiect"],
  ["BT-12", "Ref. contract"],
  ["BT-13", "Ref. comandă"],
  ["BT-15", "Ref. aviz de recepție"],
  ["BT-16", "Ref. aviz de expediție"],
  ["BT-17", "Ref. cererii de ofertă sau a lotului"],
  ["BT-18a", "Identificatorul obiectului facturat"],
  ["BT-19", "Ref. contabilă a cumpărătorului"],
  ["BT-20", "Termeni de plată"],
  ["BT-59", "Nume beneficiar"],
  ["BT-60", "Identificatorul beneficiarului"],
  ["BT-61", "Identificatorul înregistrării legale a beneficiarului"],
];

const SWITCHES = ["TVA la încasare", "Plătitor TVA", "Plată online", "Draft"] as const;

/** "☰ Opțiuni factură": switches, the recurrence of an invoice and the e-invoice references. */
export function DocumentOptionsDialog({
  open,
  onClose,
  withRecurrence,
  recurrence,
  onRecurrence,
  lines,
}: {
  open: boolean;
  onClose: () => void;
  withRecurrence: boolean;
  recurrence: DocumentRecurrence;
  onRecurrence: (next: DocumentRecurrence) => void;
  lines: DocumentLine[];
}) {
  // Shown for the user's convenience; the service does not take them (yet).
  const [switches, setSwitches] = useState<Record<string, boolean>>({});
  const [terms, setTerms] = useState<Record<string, string>>({});
  const set = (fields: Partial<DocumentRecurrence>) => onRecurrence({ ...recurrence, ...fields });
  const named = namedItemRows(lines);

  return (
    <PanelDialog
      open={open}
      onClose={onClose}
      title="Opțiuni factură"
      size="lg"
      footer={
        <>
          <button type="button" onClick={onClose} className={secondaryButton}>
            Închide
          </button>
          <button type="button" onClick={onClose} className={primaryButton}>
            Salvează
          </button>
        </>
      }
    >
      <div className="space-y-5">
        <section>
          <h3 className="mb-1 text-sm font-semibold text-slate-900">Opțiuni</h3>
          {SWITCHES.map((label) => (
            <Switch key={label} label={label} checked={Boolean(switches[label])} onChange={(on) => setSwitches((s) => ({ ...s, [label]: on }))} />
          ))}
        </section>
        {withRecurrence ? (
          <section>
            <h3 className="mb-1 text-sm font-semibold text-slate-900">Factură recurentă</h3>
            <Switch
              label="Repetă automat această factură"
              hint="Se generează emisă la fiecare perioadă; intră în auto-trimiterea SPV la 5 zile lucrătoare."
              checked={recurrence.enabled}
              onChange={(on) => set({ enabled: on })}
            />
            <div className="mt-2 grid grid-cols-3 gap-3">
              <div>
                <label className={labelClass} htmlFor="rec-interval">
                  Frecvență
                </label>
                <select id="rec-interval" value={recurrence.interval} onChange={(e) => set({ interval: e.target.value as RecurrenceIntervalKey })} className={inputClass}>
                  {Object.entries(recurrenceIntervalLabels).map(([key, label]) => (
                    <option key={key} value={key}>
                      {label}
                    </option>
                  ))}
                </select>
              </div>
              <div>
                <label className={labelClass} htmlFor="rec-end">
                  Sfârșit (opțional)
                </label>
                <input id="rec-end" type="date" value={recurrence.endDate} onChange={(e) => set({ endDate: e.target.value })} className={inputClass} />
              </div>
              <div>
                <label className={labelClass} htmlFor="rec-due">
                  Scadență (zile)
                </label>
                <input
                  id="rec-due"
                  type="number"
                  min={0}
                  value={recurrence.dueDays}
                  onChange={(e) => set({ dueDays: Math.max(0, Math.floor(Number(e.target.value) || 0)) })}
                  className={inputClass}
                />
              </div>
            </div>
            <p className="mb-1 mt-3 text-xs font-medium text-slate-600">Articole incluse în recurență</p>
            {named.length === 0 ? (
              <p className="text-sm text-slate-500">Adaugă articole pe factură întâi.</p>
            ) : (
              <ul className="space-y-1">
                {named.map(({ index, line }) => (
                  <li key={index}>
                    <label className="flex items-center gap-2 text-sm text-slate-800">
                      <input
                        type="checkbox"
                        checked={!recurrence.excluded.includes(index)}
                        onChange={(e) =>
                          set({ excluded: e.target.checked ? recurrence.excluded.filter((i) => i !== index) : [...recurrence.excluded, index] })
                        }
                      />
                      {line.articol}
                    </label>
                  </li>
                ))}
              </ul>
            )}
            <Switch label="Trimite email la fiecare factură" checked={recurrence.sendEmail} onChange={(on) => set({ sendEmail: on })} />
            <Switch label="Trimite SMS la fiecare factură" checked={recurrence.sendSms} onChange={(on) => set({ sendSms: on })} />
            <p className="mt-1 text-xs text-slate-500">Factura de azi e prima emitere. Următoarea se generează automat la perioada aleasă.</p>
          </section>
        ) : null}
        <section>
          <h3 className="mb-2 text-sm font-semibold text-slate-900">e-Factura – info suplimentare</h3>
          <div className="grid grid-cols-2 gap-3">
            {BUSINESS_TERMS.map(([code, label]) => (
              <div key={code}>
                <label className={labelClass} htmlFor={`bt-${code}`}>
                  {code} {label}
                </label>
                <input id={`bt-${code}`} value={terms[code] ?? ""} onChange={(e) => setTerms((t) => ({ ...t, [code]: e.target.value }))} className={inputClass} />
              </div>
            ))}
          </div>
        </section>
      </div>
    </PanelDialog>
  );
}
