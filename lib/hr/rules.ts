import type { AddendumChange, CertificateQuery, PayrollRow, TimesheetRow } from "@/lib/api/hr";

export const MONTH_NAMES = ["Ianuarie", "Februarie", "Martie", "Aprilie", "Mai", "Iunie", "Iulie", "August", "Septembrie", "Octombrie", "Noiembrie", "Decembrie"];

/** The current year and the four before it. */
export function recentYears(now: Date = new Date()): number[] {
  return Array.from({ length: 5 }, (_, i) => now.getFullYear() - i);
}

/** Digits only, at most four (a year). */
export function sanitizeYear(typed: string): string {
  return typed.replace(/\D/g, "").slice(0, 4);
}

/** Digits and dots only (a new salary). */
export function sanitizeAmount(typed: string): string {
  return typed.replace(/[^\d.]/g, "");
}

/** "azi" for today, else "{n}z"; urgent at a week or less. */
export function alertDaysText(daysLeft: number): { text: string; urgent: boolean } {
  return { text: daysLeft === 0 ? "azi" : `${daysLeft}z`, urgent: daysLeft <= 7 };
}

/** The certificate's query: the purpose trimmed, the salary flag only when ticked, the year only when given. */
export function certificateQuery(purpose: string, includeSalary: boolean, incomeYear: string): CertificateQuery {
  const query: CertificateQuery = {};
  if (purpose.trim()) query.purpose = purpose.trim();
  if (includeSalary) query.include_salary = true;
  if (incomeYear) query.income_year = incomeYear;
  return query;
}

/** A decimal text with two decimals, for the "now" of a change. */
export function twoDecimals(value: string | number | null | undefined): string {
  const n = Number(value);
  return Number.isFinite(n) ? n.toFixed(2) : String(value ?? "");
}

export interface AddendumTicks {
  salary: boolean;
  newSalary: string;
  position: boolean;
  newPosition: string;
  hours: boolean;
  newHours: string;
}

/** The changes of an addendum in their fixed order; null when none is ticked. */
export function addendumChanges(ticks: AddendumTicks, contract: { gross_salary: string; cor_code: string | null }): AddendumChange[] | null {
  const changes: AddendumChange[] = [];
  if (ticks.salary) changes.push({ label: "Salariu brut lunar", old: `${twoDecimals(contract.gross_salary)} lei`, new: ticks.newSalary ? `${ticks.newSalary} lei` : "" });
  if (ticks.position) changes.push({ label: "Functia / Cod COR", old: contract.cor_code || "—", new: ticks.newPosition });
  if (ticks.hours) changes.push({ label: "Timp de munca", old: "", new: ticks.newHours });
  return changes.length ? changes : null;
}

/** A whole number from 0 typed in a field; unreadable as 0. */
export function wholeNumber(typed: string): number {
  const n = Math.floor(Number(typed));
  return Number.isFinite(n) && n > 0 ? n : 0;
}

/** A number typed in a field; unreadable as 0. */
export function numberOrZero(typed: string | number): number {
  const n = typeof typed === "number" ? typed : Number(String(typed).trim());
  return Number.isFinite(n) ? n : 0;
}

const roNumber = new Intl.NumberFormat("ro-RO", { minimumFractionDigits: 2, maximumFractionDigits: 2 });

/** A payroll amount: a finite number in ro-RO with two decimals, anything else as it came. */
export function payrollCell(value: string | number | null | undefined): string {
  const n = typeof value === "number" ? value : typeof value === "string" && value.trim() !== "" ? Number(value) : NaN;
  return Number.isFinite(n) ? roNumber.format(n) : String(value ?? "");
}

/** An amount in ro-RO with two decimals (a non-number counts as 0). */
export function roAmount(value: string | number | null | undefined): string {
  const n = Number(value);
  return roNumber.format(Number.isFinite(n) ? n : 0);
}

/** The sheet's totals: gross, net and employer cost only; a non-number counts as 0. */
export function payrollTotals(rows: Array<Pick<PayrollRow, "gross_salary" | "net_salary" | "total_employer_cost">>): { gross: number; net: number; cost: number } {
  const add = (sum: number, value: string) => {
    const n = Number(value);
    return sum + (value !== "" && Number.isFinite(n) ? n : 0);
  };
  return rows.reduce((t, r) => ({ gross: add(t.gross, r.gross_salary), net: add(t.net, r.net_salary), cost: add(t.cost, r.total_employer_cost) }), { gross: 0, net: 0, cost: 0 });
}

export const TIMESHEET_FIELDS = ["working_days_in_month", "worked_days", "leave_days", "medical_days", "unpaid_days"] as const;
export type TimesheetField = (typeof TIMESHEET_FIELDS)[number];
export type TimesheetValues = Record<TimesheetField, number>;

export function timesheetValues(row: TimesheetRow): TimesheetValues {
  return Object.fromEntries(TIMESHEET_FIELDS.map((f) => [f, Number(row[f]) || 0])) as TimesheetValues;
}

/**
 * The editable rows after a new answer for the same month: a row with unsaved edits keeps them,
 * unless it is the row just saved; every other row takes the answer's values.
 */
export function mergeTimesheet<V = TimesheetValues>(
  rows: TimesheetRow[],
  current: Record<number, V>,
  dirty: ReadonlySet<number>,
  justSaved: number | null,
  fromRow: (row: TimesheetRow) => V = timesheetValues as unknown as (row: TimesheetRow) => V,
): Record<number, V> {
  const next: Record<number, V> = {};
  for (const row of rows) {
    const keep = dirty.has(row.employee_id) && row.employee_id !== justSaved && current[row.employee_id];
    next[row.employee_id] = keep ? current[row.employee_id] : fromRow(row);
  }
  return next;
}
