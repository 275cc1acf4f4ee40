"use client";

import { useState } from "react";
import { toast } from "sonner";
import { formButtons, inputClass, labelClass } from "@/components/documents/form-classes";
import { DialogActions } from "@/components/purchases/page-parts";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { hrApi, type AddendumRequest, type EmploymentContract } from "@/lib/api/hr";
import { addendumChanges, sanitizeAmount, twoDecimals, type AddendumTicks } from "@/lib/hr/rules";
import { localToday } from "@/lib/invoices/display-dates";
import { useSaveAction } from "@/components/ui/use-save-action";

/** Generates a contract addendum from the ticked changes. */
export function AddendumDialog({ contract, onClose }: { contract: EmploymentContract; onClose: () => void }) {
  const [effective, setEffective] = useState(localToday());
  const [number, setNumber] = useState("");
  const [reason, setReason] = useState("");
  const [ticks, setTicks] = useState<AddendumTicks>({ salary: false, newSalary: "", position: false, newPosition: "", hours: false, newHours: "" });
  const { saving: busy, runSave } = useSaveAction();

  const generate = async () => {
    const changes = addendumChanges(ticks, contract);
    if (!changes) {
      toast.error("Bifează cel puțin o modificare.");
      return;
    }
    const body: AddendumRequest = { effective_date: effective, changes };
    if (reason.trim()) body.reason = reason.trim();
    if (number.trim()) body.addendum_number = number.trim();
    await runSave(async (done) => {
      await hrApi.generated.contractAddendum(contract.id, body);
      done("Act adițional generat.");
      onClose();
    }, "Generare eșuată.");
  };

  const change = (tick: "salary" | "position" | "hours", valueKey: "newSalary" | "newPosition" | "newHours", label: string, now: string | null, placeholder: string, clean: (v: string) => string = (v) => v) => (
    <div className="flex flex-wrap items-center gap-2 text-sm">
      <label className="flex w-40 items-center gap-2">
        <input type="checkbox" checked={ticks[tick]} onChange={(e) => setTicks((t) => ({ ...t, [tick]: e.target.checked }))} /> {label}
      </label>
      {now !== null ? <span className="text-xs text-slate-500">{now}</span> : null}
      <input aria-label={`${label} nou`} value={ticks[valueKey]} disabled={!ticks[tick]} onChange={(e) => setTicks((t) => ({ ...t, [valueKey]: clean(e.target.value) }))} placeholder={placeholder} className={`${inputClass} w-56`} />
    </div>
  );

  return (
    <PanelDialog
      open
      onClose={onClose}
      title={`Act adițional — CIM ${contract.contract_number}`}
      footer={
        <DialogActions look={formButtons} onCancel={onClose} onConfirm={() => void generate()} disabled={busy}>
          Generează PDF
        </DialogActions>
      }
    >
      <div className="space-y-3">
        <div className="grid gap-3 sm:grid-cols-2">
          <div>
            <label htmlFor="add-date" className={labelClass}>
              Data intrării în vigoare
            </label>
            <input id="add-date" type="date" value={effective} onChange={(e) => setEffective(e.target.value)} className={inputClass} />
          </div>
          <div>
            <label htmlFor="add-no" className={labelClass}>
              Nr. act (opțional)
            </label>
            <input id="add-no" value={number} onChange={(e) => setNumber(e.target.value)} className={inputClass} />
          </div>
        </div>
        <fieldset className="space-y-2">
          <legend className={labelClass}>Modificări</legend>
          {change("salary", "newSalary", "Salariu brut", `acum: ${twoDecimals(contract.gross_salary)} lei`, "nou (lei)", sanitizeAmount)}
          {change("position", "newPosition", "Funcție / COR", `acum: ${contract.cor_code || "—"}`, "funcție / cod COR nou")}
          {change("hours", "newHours", "Timp de muncă", null, "ex: 8h/zi, 40h/săptămână")}
        </fieldset>
        <div>
          <label htmlFor="add-reason" className={labelClass}>
            Motiv (opțional)
          </label>
          <input id="add-reason" value={reason} onChange={(e) => setReason(e.target.value)} placeholder="ex: majorare salarială" className={inputClass} />
        </div>
      </div>
    </PanelDialog>
  );
}
