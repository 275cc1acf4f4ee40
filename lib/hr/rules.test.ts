import { describe, expect, it } from "vitest";
import type { TimesheetRow } from "@/lib/api/hr";
import { addendumChanges, alertDaysText, certificateQuery, mergeTimesheet, payrollCell, payrollTotals, sanitizeAmount, sanitizeYear, timesheetValues } from "./rules";

describe("typed fields", () => {
  it.each([
    ["2025", "2025"],
    ["20a2b5", "2025"],
    ["202512", "2025"],
    ["an", ""],
  ])("year %j → %j", (typed, kept) => expect(sanitizeYear(typed)).toBe(kept));

  it.each([
    ["5000", "5000"],
    ["5.000,50 lei", "5.00050"],
    ["abc", ""],
  ])("new salary %j → %j", (typed, kept) => expect(sanitizeAmount(typed)).toBe(kept));
});

describe("the certificate query", () => {
  it.each<[string, boolean, string, object]>([
    ["", false, "", {}],
    ["   ", false, "", {}],
    ["  credit bancar ", false, "", { purpose: "credit bancar" }],
    ["", true, "", { include_salary: true }],
    ["viză", true, "2025", { purpose: "viză", include_salary: true, income_year: "2025" }],
  ])("%j salary %s year %j", (purpose, salary, year, query) => expect(certificateQuery(purpose, salary, year)).toEqual(query));
});

describe("the addendum changes", () => {
  const contract = { gross_salary: "4500", cor_code: "261103" };
  const none = { salary: false, newSalary: "5000", position: false, newPosition: "Șef echipă", hours: false, newHours: "6h/zi" };
  const salary = { label: "Salariu brut lunar", old: "4500.00 lei", new: "5000 lei" };
  const position = { label: "Functia / Cod COR", old: "261103", new: "Șef echipă" };
  const hours = { label: "Timp de munca", old: "", new: "6h/zi" };
  it.each([
    [{}, null],
    [{ salary: true }, [salary]],
    [{ position: true }, [position]],
    [{ hours: true }, [hours]],
    [{ salary: true, position: true }, [salary, position]],
    [{ salary: true, hours: true }, [salary, hours]],
    [{ position: true, hours: true }, [position, hours]],
    [{ hours: true, salary: true, position: true }, [salary, position, hours]],
  ])("ticks %j", (ticks, changes) => expect(addendumChanges({ ...none, ...ticks }, contract)).toEqual(changes));

  it("leaves the new salary empty when none is typed and shows a dash for no occupation code", () => {
    expect(addendumChanges({ ...none, salary: true, newSalary: "", position: true }, { gross_salary: "3000.5", cor_code: null })).toEqual([
      { label: "Salariu brut lunar", old: "3000.50 lei", new: "" },
      { label: "Functia / Cod COR", old: "—", new: "Șef echipă" },
    ]);
  });
});

describe("payroll amounts", () => {
  it.each([
    ["4500", "4.500,00"],
    ["3000.5", "3.000,50"],
    ["abc", "abc"],
    ["", ""],
  ])("cell %j → %j", (value, shown) => expect(payrollCell(value).replace(/\u00a0/g, " ")).toBe(shown));

  it("sums gross, net and cost only, a non-number counting as 0", () => {
    const row = (gross: string, net: string, cost: string) => ({ gross_salary: gross, net_salary: net, total_employer_cost: cost, cas: "abc" });
    expect(payrollTotals([row("4500", "2632", "4601.25"), row("3000.5", "abc", ""), row("abc", "100", "1")])).toEqual({ gross: 7500.5, net: 2732, cost: 4602.25 });
  });
});

describe("alert days", () => {
  it.each([
    [0, "azi", true],
    [7, "7z", true],
    [8, "8z", false],
  ])("%i → %s", (days, text, urgent) => expect(alertDaysText(days)).toEqual({ text, urgent }));
});

describe("timesheet answers", () => {
  const row = (id: number, worked: number): TimesheetRow => ({ employee_id: id, employee_name: `E${id}`, working_days_in_month: 21, worked_days: worked, leave_days: 0, medical_days: 0, unpaid_days: 0, status: "draft" });
  it("keeps the unsaved rows, takes the saved one and the untouched ones from the answer", () => {
    const current = { 1: { ...timesheetValues(row(1, 15)) }, 2: { ...timesheetValues(row(2, 12)) }, 3: timesheetValues(row(3, 20)) };
    const merged = mergeTimesheet([row(1, 16), row(2, 20), row(3, 19)], current, new Set([1, 2]), 1);
    expect([merged[1].worked_days, merged[2].worked_days, merged[3].worked_days]).toEqual([16, 12, 19]);
  });
});
