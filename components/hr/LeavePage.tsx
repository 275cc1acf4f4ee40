"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Plus } from "lucide-react";
import { formButtons, inputClass, labelClass, primaryButton } from "@/components/documents/form-classes";
import { DialogActions, Options } from "@/components/purchases/page-parts";
import { ListTable } from "@/components/ui/list-table";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { hrApi, labelOf, leaveStatusColors, leaveStatusLabels, leaveTypeLabels, type LeaveStatus } from "@/lib/api/hr";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { Badge, FilterButtons, PageTitle, smallButton, useCompanyId } from "./hr-ui";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";
import { useSaveAction, saveAndTell } from "@/components/ui/use-save-action";

const FILTERS: Array<[string, string]> = [
  ["", "Toate"],
  ["pending", "În așteptare"],
  ["approved", "Aprobate"],
  ["rejected", "Respinse"],
];

const emptyForm = { employee_id: "", leave_type: "co", start_date: "", end_date: "", reason: "" };

/** "/hr/concedii": leave requests with their approval. */
export function LeavePage() {
  const companyId = useCompanyId();
  const queryClient = useQueryClient();
  const [status, setStatus] = useState("");
  const [open, setOpen] = useState(false);
  const [form, setForm] = useState(emptyForm);
  const { saving: sending, runSave } = useSaveAction();
  const leaves = useQuery({ queryKey: ["hr-leaves", companyId, status], queryFn: () => hrApi.leaves.list({ status }), enabled: companyId !== null });
  const employees = useQuery({
    queryKey: ["hr-employees-leave-picker", companyId],
    queryFn: () => hrApi.employees.list({ active_only: true }),
    enabled: companyId !== null && open,
  });
  const reload = () => queryClient.invalidateQueries({ queryKey: ["hr-leaves"] });

  const act = (write: () => Promise<unknown>, success: string) =>
    saveAndTell(async (done) => {
      await write();
      done(success);
      await reload();
    }, "Eroare.");

  const remove = async (id: number) => {
    if (!(await confirmDialog("Ștergi cererea?", { danger: true }))) return;
    await act(() => hrApi.leaves.remove(id), "Cerere ștearsă.");
  };

  const submit = async () => {
    await runSave(async (done) => {
      await hrApi.leaves.create({ employee_id: Number(form.employee_id), leave_type: form.leave_type, start_date: form.start_date, end_date: form.end_date, reason: form.reason });
      done("Cerere creată.");
      setOpen(false);
      setForm(emptyForm);
      await reload();
    }, "Eroare.");
  };

  const rows = leaves.data ?? [];
  return (
    <div className="space-y-4">
      <PageTitle title="Concedii" subtitle="Cereri de concediu (odihnă, medical, fără plată…) cu flux de aprobare.">
        <button type="button" className={primaryButton} onClick={() => setOpen(true)}>
          <Plus className="h-4 w-4" aria-hidden /> Cerere nouă
        </button>
      </PageTitle>
      <FilterButtons label="Status" options={FILTERS} value={status} onChange={setStatus} />
      {failedRead(leaves) ? (
        <ReadFailure error={leaves.error} onRetry={() => leaves.refetch()} />
      ) : leaves.isLoading ? (
        <p className="text-sm text-slate-500">Se încarcă...</p>
      ) : rows.length === 0 ? (
        <p className="text-sm text-slate-500">Nicio cerere de concediu.</p>
      ) : (
        <ListTable headers={["Angajat", "Tip", "Perioadă", "Zile", "Motiv", "Status", "Acțiuni"]}>
          {rows.map((l) => {
            const known = Object.prototype.hasOwnProperty.call(leaveStatusLabels, l.status) ? (l.status as LeaveStatus) : "pending";
            return (
              <tr key={l.id} data-testid="leave-row">
                <td className="px-3 py-2 font-medium">{l.employee_name}</td>
                <td className="px-3 py-2">{labelOf(leaveTypeLabels, l.leave_type)}</td>
                <td className="px-3 py-2 tabular-nums">
                  {l.start_date} → {l.end_date}
                </td>
                <td className="px-3 py-2 tabular-nums">{l.days}</td>
                <td className="px-3 py-2">{l.reason || "—"}</td>
                <td className="px-3 py-2">
                  <Badge className={leaveStatusColors[known]}>{leaveStatusLabels[known]}</Badge>
                </td>
                <td className="px-3 py-2">
                  <div className="flex gap-1">
                    {l.status === "pending" ? (
                      <>
                        <button type="button" className={smallButton} onClick={() => void act(() => hrApi.leaves.decide(l.id, true), "Cerere actualizată.")}>
                          Aprobă
                        </button>
                        <button type="button" className={smallButton} onClick={() => void act(() => hrApi.leaves.decide(l.id, false), "Cerere actualizată.")}>
                          Respinge
                        </button>
                      </>
                    ) : null}
                    <button type="button" aria-label="Șterge cererea" className={smallButton} onClick={() => void remove(l.id)}>
                      ✕
                    </button>
                  </div>
                </td>
              </tr>
            );
          })}
        </ListTable>
      )}
      <PanelDialog
        open={open}
        onClose={() => setOpen(false)}
        title="Cerere de concediu"
        reads={[employees]}
        footer={
          <DialogActions look={formButtons} onCancel={() => setOpen(false)} onConfirm={() => void submit()} disabled={sending || !form.employee_id || !form.start_date || !form.end_date}>
            Trimite
          </DialogActions>
        }
      >
        <div className="grid gap-3 sm:grid-cols-2">
          <div className="sm:col-span-2">
            <label htmlFor="lv-emp" className={labelClass}>
              Angajat *
            </label>
            <select id="lv-emp" value={form.employee_id} onChange={(e) => setForm({ ...form, employee_id: e.target.value })} className={inputClass}>
              <option value="">— alege angajat —</option>
              {(employees.data ?? []).map((e) => (
                <option key={e.id} value={e.id}>
                  {e.full_name}
                </option>
              ))}
            </select>
          </div>
          <div className="sm:col-span-2">
            <label htmlFor="lv-type" className={labelClass}>
              Tip
            </label>
            <select id="lv-type" value={form.leave_type} onChange={(e) => setForm({ ...form, leave_type: e.target.value })} className={inputClass}>
              <Options labels={leaveTypeLabels} />
            </select>
          </div>
          <div>
            <label htmlFor="lv-from" className={labelClass}>
              De la *
            </label>
            <input id="lv-from" type="date" value={form.start_date} onChange={(e) => setForm({ ...form, start_date: e.target.value })} className={inputClass} />
          </div>
          <div>
            <label htmlFor="lv-to" className={labelClass}>
              Până la *
            </label>
            <input id="lv-to" type="date" value={form.end_date} onChange={(e) => setForm({ ...form, end_date: e.target.value })} className={inputClass} />
          </div>
          <div className="sm:col-span-2">
            <label htmlFor="lv-reason" className={labelClass}>
              Motiv
            </label>
            <input id="lv-reason" value={form.reason} onChange={(e) => setForm({ ...form, reason: e.target.value })} className={inputClass} />
          </div>
          <p className="text-xs text-slate-500 sm:col-span-2">Zilele lucrătoare se calculează automat dacă nu le completezi.</p>
        </div>
      </PanelDialog>
    </div>
  );
}
