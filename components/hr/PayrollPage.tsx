"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { ReadFailure } from "@/components/ui/read-gate";
import { Calculator, FileDown, LoaderCircle } from "lucide-react";
import { primaryButton } from "@/components/documents/form-classes";
import { DroppedFields, ListTable, wideColumn } from "@/components/ui/list-table";
import { hrApi, payrollStatusColors, payrollStatusLabels, type PayrollRow } from "@/lib/api/hr";
import { MONTH_NAMES, payrollCell, payrollTotals, roAmount } from "@/lib/hr/rules";
import { Badge, MonthYearPicker, PageTitle, smallButton, useCompanyId } from "./hr-ui";
import { ownEntry } from "@/lib/format/own-key";
import { useSaveAction } from "@/components/ui/use-save-action";

const AMOUNTS: Array<keyof PayrollRow> = ["gross_salary", "cas", "cass", "personal_deduction", "income_tax", "net_salary", "cam", "total_employer_cost"];
// The contributions leave the sheet for the employee's line first, so gross, net, cost and the payslip stay in sight.
const DROPPED: Array<[keyof PayrollRow, string]> = [
  ["cas", "CAS"],
  ["cass", "CASS"],
  ["personal_deduction", "Deducere"],
  ["income_tax", "Impozit"],
  ["cam", "CAM"],
];
const DROPPED_HEADERS = DROPPED.map(([, label]) => label);

/** "/hr/salarizare": the monthly payroll sheet. */
export function PayrollPage() {
  const companyId = useCompanyId();
  const queryClient = useQueryClient();
  const now = new Date();
  const [period, setPeriod] = useState({ year: now.getFullYear(), month: now.getMonth() + 1 });
  // "run" is the sheet's calculation; a number, that row's payslip.
  const actions = useSaveAction<"run" | number>();
  const sheet = useQuery({
    queryKey: ["hr-payroll", companyId, period.year, period.month],
    queryFn: () => hrApi.payroll.list(period),
    enabled: companyId !== null,
    staleTime: 30_000,
  });

  const run = () =>
    actions.runSave(
      async (done) => {
        const rows = await hrApi.payroll.run(period);
        done(`Salarii calculate pentru ${Array.isArray(rows) ? rows.length : 0} angajați.`);
        await queryClient.invalidateQueries({ queryKey: ["hr-payroll", companyId] });
      },
      "Calcul eșuat.",
      undefined,
      "run",
    );

  const download = (id: number) => actions.runSave(() => hrApi.payroll.payslipDownload(id), "Descărcare eșuată.", undefined, id);

  const rows = sheet.data ?? [];
  const totals = payrollTotals(rows);
  const monthName = MONTH_NAMES[period.month - 1];
  return (
    <div className="space-y-4">
      <PageTitle title="Salarizare" subtitle="Stat de plată: contribuții, impozit, salariu net și cost angajator." />
      <div className="flex flex-wrap items-end gap-3">
        <MonthYearPicker idPrefix="pay" year={period.year} month={period.month} onChange={(year, month) => setPeriod({ year, month })} />
        <button type="button" className={primaryButton} disabled={actions.isSaving("run") || companyId === null} onClick={() => void run()}>
          <Calculator className="h-4 w-4" aria-hidden /> Calculează salarii
        </button>
      </div>
      {sheet.isLoading ? (
        <p className="text-sm text-slate-500">Se încarcă...</p>
      ) : sheet.isError ? (
        <ReadFailure error={null} fallback="Eroare la încărcarea statului de plată." onRetry={() => sheet.refetch()} />
      ) : rows.length === 0 ? (
        <p className="text-sm text-slate-500">
          Nicio salarizare pentru {monthName} {period.year}. Apasă „Calculează salarii&quot;.
        </p>
      ) : (
        <ListTable
          headers={["Angajat", "Brut", "CAS", "CASS", "Deducere", "Impozit", "NET", "CAM", "Cost total", "Status", "Fluturaș"]}
          wideHeaders={DROPPED_HEADERS}
          footer={
            <tr data-testid="payroll-total">
              <td className="px-3 py-2">Total</td>
              <td className="px-3 py-2 tabular-nums">{roAmount(totals.gross)}</td>
              <td colSpan={4} className={wideColumn} />
              <td className="px-3 py-2 tabular-nums">{roAmount(totals.net)}</td>
              <td className={wideColumn} />
              <td className="px-3 py-2 tabular-nums">{roAmount(totals.cost)}</td>
              <td colSpan={2} />
            </tr>
          }
        >
          {rows.map((r) => (
            <tr key={r.id} data-testid="payroll-row">
              <td className="px-3 py-2 font-medium">
                {r.employee_name}
                <DroppedFields fields={DROPPED.map(([field, label]) => `${label} ${payrollCell(r[field] as string)}`)} />
              </td>
              {AMOUNTS.map((field) => (
                <td key={field} className={`whitespace-nowrap px-3 py-2 tabular-nums ${field === "net_salary" ? "font-semibold" : ""} ${DROPPED.some(([f]) => f === field) ? wideColumn : ""}`}>
                  {payrollCell(r[field] as string)}
                </td>
              ))}
              <td className="px-3 py-2">
                <Badge className={ownEntry(payrollStatusColors, r.status)}>{ownEntry(payrollStatusLabels, r.status) ?? r.status}</Badge>
              </td>
              <td className="px-3 py-2">
                <button type="button" title="Descarcă fluturaș" aria-label={`Descarcă fluturaș ${r.employee_name}`} className={smallButton} disabled={actions.isSaving(r.id)} onClick={() => void download(r.id)}>
                  {actions.isSaving(r.id) ? <LoaderCircle className="h-3.5 w-3.5 animate-spin" aria-hidden /> : <FileDown className="h-3.5 w-3.5" aria-hidden />}
                </button>
              </td>
            </tr>
          ))}
        </ListTable>
      )}
    </div>
  );
}
