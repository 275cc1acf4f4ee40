"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { ReadFailure } from "@/components/ui/read-gate";
import { Check, LoaderCircle, Save } from "lucide-react";
import { ListTable } from "@/components/ui/list-table";
import { hrApi, type TimesheetRow } from "@/lib/api/hr";
import { MONTH_NAMES, TIMESHEET_FIELDS, timesheetValues, wholeNumber, type TimesheetField } from "@/lib/hr/rules";
import { MonthYearPicker, PageTitle, smallButton, useCompanyId } from "./hr-ui";
import { ownEntry } from "@/lib/format/own-key";
import { useSaveAction } from "@/components/ui/use-save-action";
import { useReadForm } from "@/lib/ui/use-read-form";

/** What the fields show: the typed text, read as a whole number only when saved. */
type RowText = Record<TimesheetField, string>;

const rowText = (row: TimesheetRow): RowText => Object.fromEntries(TIMESHEET_FIELDS.map((f) => [f, String(timesheetValues(row)[f])])) as RowText;

const COLUMNS: Array<[TimesheetField, string]> = [
  ["working_days_in_month", "Zile lucrătoare"],
  ["worked_days", "Lucrate"],
  ["leave_days", "Concediu"],
  ["medical_days", "Medicale"],
  ["unpaid_days", "Fără plată"],
];

/** "/hr/pontaj": the month's day counts per employee. */
export function TimesheetPage() {
  const companyId = useCompanyId();
  const queryClient = useQueryClient();
  const now = new Date();
  const [period, setPeriod] = useState({ year: now.getFullYear(), month: now.getMonth() + 1 });
  const rowSaves = useSaveAction<number>();

  const sheet = useQuery({
    queryKey: ["hr-timesheets", companyId, period.year, period.month],
    queryFn: () => hrApi.timesheets.list(period),
    enabled: companyId !== null,
    staleTime: 30_000,
  });

  // A new answer for the month on screen keeps what was typed and refills the rest; another month starts from its answer.
  const [values, setValues] = useReadForm(
    sheet.data,
    (rows): Record<number, RowText> => Object.fromEntries((rows ?? []).map((r) => [r.employee_id, rowText(r)])),
    `${period.year}-${period.month}`,
  );

  const edit = (employeeId: number, field: TimesheetField, typed: string) => {
    setValues((current) => ({ ...current, [employeeId]: { ...current[employeeId], [field]: typed } }));
  };

  const save = async (row: TimesheetRow) => {
    const typed = ownEntry(values, row.employee_id) ?? rowText(row);
    const numbers = Object.fromEntries(TIMESHEET_FIELDS.map((f) => [f, wholeNumber(typed[f])])) as Record<TimesheetField, number>;
    await rowSaves.runSave(
      async (done) => {
        await hrApi.timesheets.upsert({ employee_id: row.employee_id, year: period.year, month: period.month, ...numbers });
        done("Pontaj salvat.");
        await queryClient.invalidateQueries({ queryKey: ["hr-timesheets", companyId] });
      },
      "Salvare eșuată.",
      undefined,
      row.employee_id,
    );
  };

  const changePeriod = (year: number, month: number) => {
    setPeriod({ year, month });
  };

  const rows = sheet.data ?? [];
  return (
    <div className="space-y-4">
      <PageTitle title="Pontaj" subtitle="Zile lucrate, concediu, medicale și fără plată per angajat." />
      <MonthYearPicker idPrefix="ts" year={period.year} month={period.month} onChange={changePeriod} />
      {sheet.isLoading ? (
        <p className="text-sm text-slate-500">Se încarcă...</p>
      ) : sheet.isError ? (
        <ReadFailure error={null} fallback="Eroare la încărcarea pontajului." onRetry={() => sheet.refetch()} />
      ) : rows.length === 0 ? (
        <p className="text-sm text-slate-500">
          Niciun angajat de pontat pentru {MONTH_NAMES[period.month - 1]} {period.year}.
        </p>
      ) : (
        <ListTable headers={["Angajat", ...COLUMNS.map(([, label]) => label), "Status", ""]}>
          {rows.map((row) => {
            const current = ownEntry(values, row.employee_id) ?? rowText(row);
            return (
              <tr key={row.employee_id} data-testid="timesheet-row">
                <td className="px-3 py-2 font-medium">{row.employee_name}</td>
                {COLUMNS.map(([field, label]) => (
                  <td key={field} className="px-3 py-2">
                    <input
                      type="number"
                      min={0}
                      step={1}
                      aria-label={`${label} — ${row.employee_name}`}
                      value={current[field]}
                      onChange={(e) => edit(row.employee_id, field, e.target.value)}
                      className="w-20 rounded-md border border-slate-300 px-2 py-1 text-sm tabular-nums"
                    />
                  </td>
                ))}
                <td className="px-3 py-2 text-xs">
                  {row.status === "confirmed" ? (
                    <span className="inline-flex items-center gap-1 text-emerald-700">
                      <Check className="h-3.5 w-3.5" aria-hidden /> Confirmat
                    </span>
                  ) : (
                    <span className="text-slate-500">Ciornă</span>
                  )}
                </td>
                <td className="px-3 py-2">
                  <button type="button" title="Salvează rândul" aria-label={`Salvează ${row.employee_name}`} disabled={rowSaves.saving} onClick={() => void save(row)} className={smallButton}>
                    {rowSaves.isSaving(row.employee_id) ? <LoaderCircle className="h-3.5 w-3.5 animate-spin" aria-hidden /> : <Save className="h-3.5 w-3.5" aria-hidden />}
                    Salvează
                  </button>
                </td>
              </tr>
            );
          })}
        </ListTable>
      )}
    </div>
  );
}
