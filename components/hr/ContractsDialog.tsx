"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { FileText, Pencil, Plus } from "lucide-react";
import { inputClass, labelClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { ListTable } from "@/components/ui/list-table";
import { PanelDialog } from "@/components/ui/panel-dialog";
import {
  contractStatusColors,
  contractStatusLabels,
  contractTypeLabels,
  hrApi,
  labelOf,
  type ContractWrite,
  type Employee,
  type EmploymentContract,
  type EmploymentContractStatus,
} from "@/lib/api/hr";
import { numberOrZero, twoDecimals } from "@/lib/hr/rules";
import { localToday } from "@/lib/invoices/display-dates";
import { AddendumDialog } from "./AddendumDialog";
import { Badge, smallButton } from "./hr-ui";
import { Options } from "@/components/purchases/page-parts";
import { useSaveAction } from "@/components/ui/use-save-action";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";
import { useReadForm } from "@/lib/ui/use-read-form";

interface ContractForm {
  contract_number: string;
  contract_date: string;
  start_date: string;
  end_date: string;
  contract_type: string;
  cor_code: string;
  gross_salary: string;
  working_hours_per_week: string;
  dependents: string;
  status: string;
}

function newContractForm(): ContractForm {
  const today = localToday();
  return { contract_number: "", contract_date: today, start_date: today, end_date: "", contract_type: "full_time", cor_code: "", gross_salary: "0", working_hours_per_week: "40", dependents: "0", status: "active" };
}

/** The form of a stored contract: its own contract date and weekly hours, today and 40 when it has none. */
export function contractFormOf(c: EmploymentContract): ContractForm {
  return {
    contract_number: c.contract_number ?? "",
    contract_date: c.contract_date || localToday(),
    start_date: c.start_date ?? "",
    end_date: c.end_date ?? "",
    contract_type: c.contract_type || "full_time",
    cor_code: c.cor_code ?? "",
    gross_salary: String(c.gross_salary ?? "0"),
    working_hours_per_week: String(c.working_hours_per_week ?? 40),
    dependents: String(c.dependents ?? 0),
    status: c.status || "active",
  };
}

/** The body of a save; an empty contract date, end date or occupation code is left out. */
export function contractBody(employeeId: number, f: ContractForm): ContractWrite {
  const body: ContractWrite = {
    employee_id: employeeId,
    contract_number: f.contract_number.trim(),
    start_date: f.start_date,
    contract_type: f.contract_type,
    gross_salary: numberOrZero(f.gross_salary),
    working_hours_per_week: numberOrZero(f.working_hours_per_week),
    dependents: numberOrZero(f.dependents),
    status: f.status,
  };
  if (f.contract_date) body.contract_date = f.contract_date;
  if (f.end_date) body.end_date = f.end_date;
  if (f.cor_code.trim()) body.cor_code = f.cor_code.trim();
  return body;
}

function ContractEditor({ employee, contract, companyId, onDone }: { employee: Employee; contract: EmploymentContract | null; companyId: number | string | null; onDone: () => void }) {
  const queryClient = useQueryClient();
  const [form, setForm] = useReadForm(contract, (): ContractForm => (contract ? contractFormOf(contract) : newContractForm()));
  const { saving, runSave } = useSaveAction();
  const set = (key: keyof ContractForm) => (e: { target: { value: string } }) => setForm((f) => ({ ...f, [key]: e.target.value }));

  const save = async () => {
    await runSave(async (done) => {
      const body = contractBody(employee.id, form);
      if (contract) await hrApi.contracts.update(contract.id, body);
      else await hrApi.contracts.create(body);
      done(contract ? "Contract actualizat." : "Contract adăugat.");
      await queryClient.invalidateQueries({ queryKey: ["hr-contracts", companyId] });
      onDone();
    }, "Salvare eșuată.");
  };

  const blocked = saving || !form.contract_number.trim() || !form.start_date || numberOrZero(form.gross_salary) <= 0;
  const field = (key: keyof ContractForm, label: string, type = "text", extra: Record<string, string | number> = {}) => (
    <div>
      <label htmlFor={`ctr-${key}`} className={labelClass}>
        {label}
      </label>
      <input id={`ctr-${key}`} type={type} value={form[key]} onChange={set(key)} className={inputClass} {...extra} />
    </div>
  );
  return (
    <section aria-label="Contract" className="mt-4 space-y-3 rounded-lg border border-slate-200 p-3">
      <div className="grid gap-3 sm:grid-cols-3">
        {field("contract_number", "Nr. contract *")}
        {field("cor_code", "Cod COR")}
        {field("start_date", "Data început *", "date")}
        {field("end_date", "Data sfârșit", "date")}
        <div>
          <label htmlFor="ctr-type" className={labelClass}>
            Tip contract
          </label>
          <select id="ctr-type" value={form.contract_type} onChange={set("contract_type")} className={inputClass}>
            <Options labels={contractTypeLabels} />
          </select>
        </div>
        <div>
          <label htmlFor="ctr-status" className={labelClass}>
            Status
          </label>
          <select id="ctr-status" value={form.status} onChange={set("status")} className={inputClass}>
            <Options labels={contractStatusLabels} />
          </select>
        </div>
        {field("gross_salary", "Salariu brut (RON) *", "number", { step: "0.01", min: 0 })}
        {field("working_hours_per_week", "Ore / săptămână", "number", { min: 1 })}
        {field("dependents", "Persoane în întreținere", "number", { min: 0 })}
      </div>
      <div className="flex gap-2">
        <button type="button" className={primaryButton} disabled={blocked} onClick={() => void save()}>
          {contract ? "Actualizează" : "Salvează"}
        </button>
        <button type="button" className={secondaryButton} onClick={onDone}>
          Renunță
        </button>
      </div>
    </section>
  );
}

/** The employee's individual employment contracts. */
export function ContractsDialog({ employee, companyId, onClose }: { employee: Employee; companyId: number | string | null; onClose: () => void }) {
  const contracts = useQuery({ queryKey: ["hr-contracts", companyId, employee.id], queryFn: () => hrApi.contracts.list({ employee_id: employee.id }) });
  const [editing, setEditing] = useState<EmploymentContract | "new" | null>(null);
  const [addendumFor, setAddendumFor] = useState<EmploymentContract | null>(null);
  const rows = contracts.data ?? [];
  return (
    <PanelDialog open onClose={onClose} title={`Contracte CIM — ${employee.full_name}`} size="xl">
      {failedRead(contracts) ? (
        <ReadFailure error={contracts.error} onRetry={() => contracts.refetch()} />
      ) : contracts.isLoading ? (
        <p className="text-sm text-slate-500">Se încarcă...</p>
      ) : rows.length === 0 ? (
        <p className="text-sm text-slate-500">Niciun contract înregistrat.</p>
      ) : (
        <ListTable headers={["Nr.", "Perioadă", "Tip", "Brut", "Întreț.", "Status", ""]}>
          {rows.map((c) => {
            const status = c.status as EmploymentContractStatus;
            return (
              <tr key={c.id} data-testid="contract-row">
                <td className="px-3 py-2 font-medium">{c.contract_number}</td>
                <td className="px-3 py-2 tabular-nums">
                  {c.start_date}
                  {c.end_date ? ` – ${c.end_date}` : " – nedeterminat"}
                </td>
                <td className="px-3 py-2">{labelOf(contractTypeLabels, c.contract_type)}</td>
                <td className="px-3 py-2 tabular-nums">{twoDecimals(c.gross_salary)}</td>
                <td className="px-3 py-2 tabular-nums">{c.dependents}</td>
                <td className="px-3 py-2">
                  <Badge className={ownEntry(contractStatusColors, status)}>{ownEntry(contractStatusLabels, status) ?? c.status}</Badge>
                </td>
                <td className="px-3 py-2">
                  <div className="flex gap-1">
                    <button type="button" className={smallButton} onClick={() => setAddendumFor(c)}>
                      <FileText className="h-3.5 w-3.5" aria-hidden /> Act adițional (PDF)
                    </button>
                    <button type="button" className={smallButton} onClick={() => setEditing(c)}>
                      <Pencil className="h-3.5 w-3.5" aria-hidden /> Modifică
                    </button>
                  </div>
                </td>
              </tr>
            );
          })}
        </ListTable>
      )}
      {/* A new contract only beside the employee's contracts as read: unread, it could repeat one. */}
      {contracts.data === undefined ? null : editing === null ? (
        <button type="button" className={`${secondaryButton} mt-3`} onClick={() => setEditing("new")}>
          <Plus className="h-4 w-4" aria-hidden /> Adaugă contract
        </button>
      ) : (
        <ContractEditor key={editing === "new" ? "new" : editing.id} employee={employee} contract={editing === "new" ? null : editing} companyId={companyId} onDone={() => setEditing(null)} />
      )}
      {addendumFor ? <AddendumDialog contract={addendumFor} onClose={() => setAddendumFor(null)} /> : null}
    </PanelDialog>
  );
}
