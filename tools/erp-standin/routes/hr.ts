// HR and payroll: employees with their files and contracts, structure, timesheets, leave,
// payroll, the labour registry (REGES) and the employee's own page.
import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, noContent, text, type Reply, type StandinRequest } from "../http";
import { pdfDocument } from "../pdf";
import type { Router } from "../router";
import { defineSlice, type StandinState } from "../state";

type EmployeeRecord = {
  id: number;
  company_id: number;
  first_name: string;
  last_name: string;
  full_name: string;
  cnp: string;
  email: string;
  phone: string;
  address: string;
  birth_date: string | null;
  hire_date: string | null;
  position: string;
  department: string;
  iban: string;
  is_active: boolean;
  notes: string;
  user_id: number | null;
  user_name: string | null;
};

type ContractRecord = {
  id: number;
  company_id: number;
  employee_id: number;
  contract_number: string;
  contract_date: string | null;
  start_date: string;
  end_date: string | null;
  contract_type: string;
  cor_code: string | null;
  gross_salary: string;
  working_hours_per_week: number;
  dependents: number;
  status: string;
  transmitted_at: string | null;
};
type DocumentRecord = { id: number; employee_id: number; name: string; doc_type: string; expires_at: string | null; media_asset_id: number | null };
type DepartmentRecord = { id: number; company_id: number; name: string; code: string; manager_id: number | null };
type PositionRecord = { id: number; company_id: number; name: string; cor_code: string };
type TimesheetRecord = {
  employee_id: number;
  year: number;
  month: number;
  working_days_in_month: number;
  worked_days: number;
  leave_days: number;
  medical_days: number;
  unpaid_days: number;
  status: string;
};
type LeaveRecord = { id: number; employee_id: number; leave_type: string; start_date: string; end_date: string; days: number; reason: string; status: string };
type MedicalRecord = { employee_id: number; medical_code: string; diagnostic_code: string; certificate: string; start_date: string; end_date: string; days: number; is_contagious: boolean };
type PayrollRecord = {
  id: number;
  company_id: number;
  employee_id: number;
  year: number;
  month: number;
  gross_salary: string;
  cas: string;
  cass: string;
  personal_deduction: string;
  income_tax: string;
  net_salary: string;
  cam: string;
  total_employer_cost: string;
  status: string;
};
type RegesConfig = { username: string; author_id: string; token_url: string; environment: string; password: string };

function employee(id: number, company_id: number, first_name: string, last_name: string, fields: Partial<EmployeeRecord>): EmployeeRecord {
  return {
    id,
    company_id,
    first_name,
    last_name,
    full_name: `${last_name} ${first_name}`,
    cnp: "",
    email: "",
    phone: "",
    address: "",
    birth_date: null,
    hire_date: null,
    position: "",
    department: "",
    iban: "",
    is_active: true,
    notes: "",
    user_id: null,
    user_name: null,
    ...fields,
  };
}

const pad = (n: number) => String(n).padStart(2, "0");
const iso = (d: Date) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;

/** The local calendar date `days` from today. */
export function daysFromToday(days: number): string {
  const d = new Date();
  d.setDate(d.getDate() + days);
  return iso(d);
}

/** A birth date whose anniversary falls `days` from today. */
function birthdayIn(days: number, year: number): string {
  return `${year}${daysFromToday(days).slice(4)}`;
}

function contract(id: number, employee_id: number, fields: Partial<ContractRecord>): ContractRecord {
  return {
    id,
    company_id: 1,
    employee_id,
    contract_number: `CIM-${pad(id)}`,
    contract_date: null,
    start_date: "2024-01-01",
    end_date: null,
    contract_type: "full_time",
    cor_code: null,
    gross_salary: "4050.00",
    working_hours_per_week: 40,
    dependents: 0,
    status: "active",
    transmitted_at: null,
    ...fields,
  };
}

function thisMonth(dayFrom: number, dayTo: number): { start_date: string; end_date: string } {
  const d = new Date();
  const last = new Date(d.getFullYear(), d.getMonth() + 1, 0).getDate();
  const at = (day: number) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(Math.min(day, last))}`;
  return { start_date: at(dayFrom), end_date: at(dayTo) };
}

/** The owner's payslip of the month before this one. */
function lastMonthPayslip(): PayrollRecord {
  const d = new Date();
  d.setDate(1);
  d.setMonth(d.getMonth() - 1);
  return {
    id: 1,
    company_id: 1,
    employee_id: 1,
    year: d.getFullYear(),
    month: d.getMonth() + 1,
    gross_salary: "9000.00",
    cas: "2250.00",
    cass: "900.00",
    personal_deduction: "0.00",
    income_tax: "585.00",
    net_salary: "5265.00",
    cam: "202.50",
    total_employer_cost: "9202.50",
    status: "paid",
  };
}

/** The employees and everything kept about them. Transport reads the employees (`rows`) too. */
export const hrEmployees = defineSlice("hr-employees", () => ({
  next: 100,
  rows: [
    employee(1, 1, "Ana Maria", "Popescu", {
      position: "Administrator",
      department: "Conducere",
      hire_date: "2019-03-01",
      email: "ana.popescu@demo.lom.ro",
      phone: "+40722000111",
      cnp: "2850301400011",
      iban: "RO49AAAA1B31007593840000",
      user_id: 1,
      user_name: "Popescu Ana Maria",
    }),
    employee(2, 1, "Mihai", "Ionescu", { position: "Agent vânzări", department: "Vânzări", hire_date: "2021-09-15", email: "mihai.ionescu@demo.lom.ro", cnp: "1900915400022", birth_date: birthdayIn(5, 1990) }),
    employee(3, 1, "Elena", "Dumitru", { position: "Agent vânzări", department: "Vânzări", hire_date: "2023-02-01", cnp: "2950201400033" }),
    employee(4, 1, "Radu", "Stan", { position: "Zidar", department: "Execuție", hire_date: "2020-05-11", is_active: false }),
    employee(5, 2, "Ion", "Georgescu", { position: "Fermier", department: "Producție", hire_date: "2022-04-01" }),
  ],
  contracts: [
    contract(1, 1, { contract_number: "CIM-001", contract_date: "2019-02-25", start_date: "2019-03-01", cor_code: "112019", gross_salary: "9000.00", transmitted_at: "2019-02-28T10:00:00Z" }),
    contract(2, 2, { contract_number: "CIM-002", start_date: "2021-09-15", cor_code: "332203", gross_salary: "4500.00", dependents: 1 }),
    contract(3, 3, { contract_number: "CIM-003", contract_date: "2023-01-25", start_date: "2023-02-01", end_date: daysFromToday(20), contract_type: "part_time", cor_code: "332203", gross_salary: "3000.50", working_hours_per_week: 20 }),
    contract(4, 4, { contract_number: "CIM-004", start_date: "2020-05-11", end_date: "2025-05-10", gross_salary: "4200.00", status: "terminated", transmitted_at: "2020-05-08T09:00:00Z" }),
    contract(5, 5, { company_id: 2, contract_number: "CIM-A01", start_date: "2022-04-01", gross_salary: "4300.00" }),
  ],
  documents: [
    { id: 1, employee_id: 1, name: "CI Popescu.pdf", doc_type: "ci", expires_at: daysFromToday(3), media_asset_id: null },
    { id: 2, employee_id: 3, name: "Aviz medical 2026.pdf", doc_type: "medical", expires_at: daysFromToday(25), media_asset_id: null },
  ] as DocumentRecord[],
  departments: [
    { id: 1, company_id: 1, name: "Conducere", code: "CND", manager_id: 1 },
    { id: 2, company_id: 1, name: "Vânzări", code: "VNZ", manager_id: null },
  ] as DepartmentRecord[],
  positions: [
    { id: 1, company_id: 1, name: "Agent comercial", cor_code: "332203" },
    { id: 2, company_id: 1, name: "Zidar", cor_code: "711202" },
  ] as PositionRecord[],
  timesheets: [] as TimesheetRecord[],
  leaves: [
    { id: 1, employee_id: 2, leave_type: "co", ...thisMonth(22, 26), days: 3, reason: "Vacanță", status: "pending" },
    { id: 2, employee_id: 3, leave_type: "event", ...thisMonth(3, 4), days: 2, reason: "", status: "approved" },
  ] as LeaveRecord[],
  medical: [
    { employee_id: 2, medical_code: "01", diagnostic_code: "J06", certificate: "CCMAM 1234567", ...thisMonth(8, 12), days: 5, is_contagious: false },
    { employee_id: 3, medical_code: "05", diagnostic_code: "B01", certificate: "", ...thisMonth(14, 20), days: 7, is_contagious: true },
  ] as MedicalRecord[],
  payroll: [lastMonthPayslip()] as PayrollRecord[],
  reges: new Map<number, RegesConfig>(),
}));

type HrDb = ReturnType<typeof hrEmployees>;

const bad = (detail: string) => new HttpError(400, detail, "validation_error");
const notFound = (detail: string) => new HttpError(404, detail, "not_found");

function who(req: StandinRequest) {
  const auth = requireAuth(req);
  return { auth, company: requireCompany(auth).id, db: hrEmployees(req.state) };
}

const employeeView = ({ company_id: _c, ...e }: EmployeeRecord) => e;

/** The user account linked to an employee of the company, else none. */
export function linkedUserOf(state: StandinState, company: number, employeeId: number): number | null {
  return hrEmployees(state).rows.find((e) => e.id === employeeId && e.company_id === company)?.user_id ?? null;
}

function employeeOf(req: StandinRequest, id: unknown = req.params.id): EmployeeRecord {
  const { company, db } = who(req);
  const found = db.rows.find((e) => e.id === Number(id) && e.company_id === company);
  if (!found) throw notFound("Angajatul nu a fost găsit.");
  return found;
}

function listEmployees(req: StandinRequest) {
  const { company, db } = who(req);
  const q = (req.query.get("q") ?? "").trim().toLowerCase();
  const activeOnly = req.query.get("active_only") === "true";
  return db.rows
    .filter((e) => e.company_id === company && (!activeOnly || e.is_active))
    .filter((e) => !q || e.full_name.toLowerCase().includes(q) || e.position.toLowerCase().includes(q) || e.cnp.includes(q))
    .map(employeeView);
}

function optionalDate(value: unknown, what: string): string | null {
  if (value === null || value === undefined || value === "") return null;
  if (typeof value !== "string" || !/^\d{4}-\d{2}-\d{2}$/.test(value)) throw bad(`${what}: dată invalidă.`);
  return value;
}

function writeEmployee(e: EmployeeRecord, b: Record<string, unknown>): void {
  for (const key of ["first_name", "last_name"] as const) {
    if (key in b) {
      const value = text(b[key]).trim();
      if (!value) throw bad("Prenumele și numele sunt obligatorii.");
      e[key] = value;
    }
  }
  for (const key of ["cnp", "email", "phone", "address", "position", "department", "notes"] as const) if (key in b) e[key] = text(b[key]).trim();
  if ("cnp" in b && e.cnp && !/^\d{13}$/.test(e.cnp)) throw bad("CNP invalid (13 cifre).");
  if ("iban" in b) e.iban = text(b.iban).replace(/\s+/g, "").toUpperCase();
  if ("birth_date" in b) e.birth_date = optionalDate(b.birth_date, "Data nașterii");
  if ("hire_date" in b) e.hire_date = optionalDate(b.hire_date, "Data angajării");
  if ("is_active" in b) e.is_active = b.is_active !== false;
  e.full_name = `${e.last_name} ${e.first_name}`;
}

function createEmployee(req: StandinRequest): Reply {
  const { company, db } = who(req);
  const e = employee(db.next++, company, "", "", {});
  writeEmployee(e, { first_name: "", last_name: "", ...bodyOf(req) });
  db.rows.push(e);
  return json(employeeView(e), 201);
}

function companyUsers(req: StandinRequest) {
  const { auth, company, db } = who(req);
  return auth.db.memberships
    .filter((m) => m.company_id === company)
    .map((m) => auth.db.users.find((u) => u.id === m.user_id))
    .filter((u) => u !== undefined)
    .map((u) => ({ user_id: u.id, name: u.full_name, email: u.email, already_linked: db.rows.some((e) => e.company_id === company && e.user_id === u.id) }));
}

function linkUser(req: StandinRequest): Reply {
  const e = employeeOf(req);
  const { auth, company, db } = who(req);
  const raw = bodyOf(req).user_id;
  if (raw === null || raw === undefined) {
    e.user_id = null;
    e.user_name = null;
    return json(employeeView(e));
  }
  const userId = Number(raw);
  const user = auth.db.memberships.some((m) => m.company_id === company && m.user_id === userId) ? auth.db.users.find((u) => u.id === userId) : undefined;
  if (!user) throw bad("Utilizatorul nu face parte din firmă.");
  if (db.rows.some((x) => x !== e && x.company_id === company && x.user_id === userId)) throw bad("Utilizatorul este deja asociat altui angajat.");
  e.user_id = user.id;
  e.user_name = user.full_name;
  return json(employeeView(e));
}

// Contracts

const CONTRACT_TYPES = ["full_time", "part_time", "seasonal", "apprentice", "internship"];
const CONTRACT_STATUSES = ["draft", "active", "suspended", "terminated"];

const contractView = ({ company_id: _c, transmitted_at: _t, ...c }: ContractRecord) => c;

function contractOf(req: StandinRequest, id: unknown = req.params.id): ContractRecord {
  const { company, db } = who(req);
  const found = db.contracts.find((c) => c.id === Number(id) && c.company_id === company);
  if (!found) throw notFound("Contractul nu a fost găsit.");
  return found;
}

function writeContract(c: ContractRecord, b: Record<string, unknown>): void {
  if ("contract_number" in b) {
    const number = text(b.contract_number).trim();
    if (!number) throw bad("Numărul contractului este obligatoriu.");
    c.contract_number = number;
  }
  if ("contract_date" in b) c.contract_date = optionalDate(b.contract_date, "Data contractului");
  if ("start_date" in b) {
    const start = optionalDate(b.start_date, "Data început");
    if (!start) throw bad("Data de început este obligatorie.");
    c.start_date = start;
  }
  if ("end_date" in b) c.end_date = optionalDate(b.end_date, "Data sfârșit");
  if (c.end_date && c.end_date < c.start_date) throw bad("Data de sfârșit este înaintea începutului.");
  if ("contract_type" in b) {
    if (!CONTRACT_TYPES.includes(text(b.contract_type))) throw bad("Tip de contract invalid.");
    c.contract_type = text(b.contract_type);
  }
  if ("status" in b) {
    if (!CONTRACT_STATUSES.includes(text(b.status))) throw bad("Status invalid.");
    c.status = text(b.status);
  }
  if ("cor_code" in b) c.cor_code = text(b.cor_code).trim() || null;
  if ("gross_salary" in b) {
    const gross = Number(b.gross_salary);
    if (!Number.isFinite(gross) || gross <= 0) throw bad("Salariul brut trebuie să fie pozitiv.");
    c.gross_salary = gross.toFixed(2);
  }
  if ("working_hours_per_week" in b) {
    const hours = Number(b.working_hours_per_week);
    if (!Number.isInteger(hours) || hours < 1 || hours > 48) throw bad("Ore pe săptămână invalide (1–48).");
    c.working_hours_per_week = hours;
  }
  if ("dependents" in b) {
    const n = Number(b.dependents);
    if (!Number.isInteger(n) || n < 0) throw bad("Număr de persoane în întreținere invalid.");
    c.dependents = n;
  }
}

function createContract(req: StandinRequest): Reply {
  const { company, db } = who(req);
  const b = bodyOf(req);
  const e = employeeOf(req, b.employee_id);
  const c = contract(db.next++, e.id, { company_id: company, contract_number: "", start_date: "" });
  writeContract(c, { contract_number: "", start_date: "", gross_salary: 0, ...b });
  db.contracts.push(c);
  return json(contractView(c), 201);
}

// Documents and alerts

function addDocument(req: StandinRequest): Reply {
  const e = employeeOf(req);
  const { db } = who(req);
  const b = bodyOf(req);
  const name = text(b.name).trim();
  if (!name) throw bad("Numele documentului lipsește.");
  const docType = text(b.doc_type) || "other";
  if (!["ci", "contract", "diploma", "medical", "adeverinta", "other"].includes(docType)) throw bad("Tip de document invalid.");
  const doc: DocumentRecord = { id: db.next++, employee_id: e.id, name, doc_type: docType, expires_at: optionalDate(b.expires_at, "Expiră"), media_asset_id: b.media_asset_id ? Number(b.media_asset_id) : null };
  db.documents.push(doc);
  return json(documentView(doc), 201);
}

const documentView = ({ employee_id: _e, media_asset_id: _m, ...d }: DocumentRecord) => d;

function daysUntil(date: string): number {
  const [y, m, d] = date.split("-").map(Number);
  const today = new Date();
  const start = new Date(today.getFullYear(), today.getMonth(), today.getDate());
  return Math.round((new Date(y, m - 1, d).getTime() - start.getTime()) / 86_400_000);
}

function alerts(req: StandinRequest) {
  const { company, db } = who(req);
  const days = Number(req.query.get("days") ?? 30) || 30;
  const active = db.rows.filter((e) => e.company_id === company && e.is_active);
  const out: Array<{ kind: string; employee_name: string; label: string; days_left: number }> = [];
  for (const e of active) {
    for (const c of db.contracts.filter((x) => x.employee_id === e.id && x.status === "active" && x.end_date)) {
      out.push({ kind: "contract_expiry", employee_name: e.full_name, label: `CIM ${c.contract_number} expiră`, days_left: daysUntil(c.end_date!) });
    }
    if (e.hire_date) {
      const probationEnd = new Date(`${e.hire_date}T00:00:00`);
      probationEnd.setDate(probationEnd.getDate() + 90);
      out.push({ kind: "probation_end", employee_name: e.full_name, label: "Sfârșit perioadă de probă", days_left: daysUntil(iso(probationEnd)) });
    }
    if (e.birth_date) {
      const year = new Date().getFullYear();
      let next = `${year}${e.birth_date.slice(4)}`;
      if (daysUntil(next) < 0) next = `${year + 1}${e.birth_date.slice(4)}`;
      out.push({ kind: "birthday", employee_name: e.full_name, label: "Zi de naștere", days_left: daysUntil(next) });
    }
    for (const d of db.documents.filter((x) => x.employee_id === e.id && x.expires_at)) {
      out.push({ kind: "doc_expiry", employee_name: e.full_name, label: `${d.name} expiră`, days_left: daysUntil(d.expires_at!) });
    }
  }
  return out.filter((a) => a.days_left >= 0 && a.days_left <= days).sort((a, b) => a.days_left - b.days_left);
}

function pdf(name: string, title: string, lines: string[]): Reply {
  return { status: 200, body: pdfDocument(title, lines), headers: { "Content-Type": "application/pdf", "Content-Disposition": `attachment; filename="${name}"` } };
}

function activeContractOf(db: HrDb, employeeId: number): ContractRecord | undefined {
  return db.contracts.find((c) => c.employee_id === employeeId && c.status === "active");
}

function certificate(req: StandinRequest): Reply {
  const e = employeeOf(req);
  const { db } = who(req);
  const c = activeContractOf(db, e.id);
  const purpose = (req.query.get("purpose") ?? "").trim();
  const year = req.query.get("income_year") ?? "";
  if (year && !/^\d{4}$/.test(year)) throw bad("An invalid.");
  const lines = [
    `Se adevereste ca ${e.full_name}, CNP ${e.cnp || "-"}, este angajat(a) al firmei`,
    `in functia de ${e.position || "-"}, ${c ? `cu contractul ${c.contract_number} din ${c.start_date}` : "fara contract activ"}.`,
  ];
  if (req.query.get("include_salary") === "true" && c) lines.push(`Salariul de baza brut: ${c.gross_salary} lei.`);
  if (year) {
    const income = db.payroll.filter((p) => p.employee_id === e.id && p.year === Number(year)).reduce((s, p) => s + Number(p.net_salary), 0);
    lines.push(`Venit net realizat in ${year}: ${income.toFixed(2)} lei.`);
  }
  if (purpose) lines.push(`Eliberata pentru: ${purpose}.`);
  return pdf(`Adeverinta-${e.id}.pdf`, "ADEVERINTA", lines);
}

function addendum(req: StandinRequest): Reply {
  const c = contractOf(req);
  const b = bodyOf(req);
  const changes = Array.isArray(b.changes) ? (b.changes as Array<Record<string, unknown>>) : [];
  if (changes.length === 0) throw bad("Actul adițional trebuie să conțină cel puțin o modificare.");
  const effective = optionalDate(b.effective_date, "Data intrării în vigoare");
  if (!effective) throw bad("Data intrării în vigoare este obligatorie.");
  const e = hrEmployees(req.state).rows.find((x) => x.id === c.employee_id);
  const lines = [
    `Act aditional ${text(b.addendum_number) || ""} la CIM ${c.contract_number}, angajat ${e?.full_name ?? ""}`,
    `Intra in vigoare la ${effective}.`,
    ...changes.map((ch) => `${text(ch.label)}: ${text(ch.old) || "-"} -> ${text(ch.new) || "-"}`),
  ];
  if (text(b.reason)) lines.push(`Motiv: ${text(b.reason)}`);
  return pdf(`Act-aditional-${c.id}.pdf`, "ACT ADITIONAL", lines);
}

// Structure

function departments(req: StandinRequest) {
  const { company, db } = who(req);
  return db.departments
    .filter((d) => d.company_id === company)
    .map(({ company_id: _c, ...d }) => ({ ...d, employee_count: db.rows.filter((e) => e.company_id === company && e.is_active && e.department === d.name).length }));
}

function departmentOf(req: StandinRequest): DepartmentRecord {
  const { company, db } = who(req);
  const d = db.departments.find((x) => x.id === Number(req.params.id) && x.company_id === company);
  if (!d) throw notFound("Departamentul nu a fost găsit.");
  return d;
}

// Timesheets

function workingDays(year: number, month: number): number {
  let n = 0;
  const last = new Date(year, month, 0).getDate();
  for (let day = 1; day <= last; day++) {
    const weekday = new Date(year, month - 1, day).getDay();
    if (weekday !== 0 && weekday !== 6) n++;
  }
  return n;
}

function yearMonth(year: unknown, month: unknown): { year: number; month: number } {
  const y = Number(year);
  const m = Number(month);
  if (!Number.isInteger(y) || y < 2000 || y > 2100 || !Number.isInteger(m) || m < 1 || m > 12) throw bad("Lună sau an invalid.");
  return { year: y, month: m };
}

function timesheetRows(req: StandinRequest, year: number, month: number) {
  const { company, db } = who(req);
  const wd = workingDays(year, month);
  return db.rows
    .filter((e) => e.company_id === company && e.is_active)
    .map((e) => {
      const stored = db.timesheets.find((t) => t.employee_id === e.id && t.year === year && t.month === month);
      const { year: _y, month: _m, ...values } = stored ?? { employee_id: e.id, year, month, working_days_in_month: wd, worked_days: wd, leave_days: 0, medical_days: 0, unpaid_days: 0, status: "draft" };
      return { ...values, employee_name: e.full_name };
    });
}

function upsertTimesheet(req: StandinRequest): Reply {
  const { db } = who(req);
  const b = bodyOf(req);
  const e = employeeOf(req, b.employee_id);
  const { year, month } = yearMonth(b.year, b.month);
  const value = (key: string) => {
    const n = Number(b[key]);
    if (!Number.isInteger(n) || n < 0 || n > 31) throw bad("Număr de zile invalid.");
    return n;
  };
  const row: TimesheetRecord = {
    employee_id: e.id,
    year,
    month,
    working_days_in_month: value("working_days_in_month"),
    worked_days: value("worked_days"),
    leave_days: value("leave_days"),
    medical_days: value("medical_days"),
    unpaid_days: value("unpaid_days"),
    status: "draft",
  };
  if (row.worked_days + row.leave_days + row.medical_days + row.unpaid_days > row.working_days_in_month) throw bad("Totalul zilelor depășește zilele lucrătoare.");
  db.timesheets = db.timesheets.filter((t) => !(t.employee_id === e.id && t.year === year && t.month === month));
  db.timesheets.push(row);
  return json({ ok: true });
}

// Leave

const LEAVE_TYPES = ["co", "cm", "unpaid", "maternity", "event", "other"];
const OWN_LEAVE_LABELS: Record<string, string> = { co: "Concediu de odihnă", cm: "Concediu medical", unpaid: "Fără plată", maternity: "Maternitate/creștere copil", event: "Eveniment familial", other: "Altul" };
const LEAVE_STATUS_LABELS: Record<string, string> = { pending: "În așteptare", approved: "Aprobat", rejected: "Respins", cancelled: "Anulat" };

function weekdaysBetween(start: string, end: string): number {
  let n = 0;
  for (let d = new Date(`${start}T00:00:00`); iso(d) <= end; d.setDate(d.getDate() + 1)) if (d.getDay() !== 0 && d.getDay() !== 6) n++;
  return n;
}

function newLeave(db: HrDb, employeeId: number, b: Record<string, unknown>): LeaveRecord {
  const start = optionalDate(b.start_date, "De la");
  const end = optionalDate(b.end_date, "Până la");
  if (!start || !end) throw bad("Perioada este obligatorie.");
  if (end < start) throw bad("Data de sfârșit este înaintea începutului.");
  const type = text(b.leave_type) || "co";
  if (!LEAVE_TYPES.includes(type)) throw bad("Tip de concediu invalid.");
  const leave: LeaveRecord = { id: db.next++, employee_id: employeeId, leave_type: type, start_date: start, end_date: end, days: weekdaysBetween(start, end), reason: text(b.reason).trim(), status: "pending" };
  db.leaves.push(leave);
  return leave;
}

function companyLeaves(req: StandinRequest): LeaveRecord[] {
  const { company, db } = who(req);
  const ids = new Set(db.rows.filter((e) => e.company_id === company).map((e) => e.id));
  return db.leaves.filter((l) => ids.has(l.employee_id));
}

function leaveOf(req: StandinRequest): LeaveRecord {
  const found = companyLeaves(req).find((l) => l.id === Number(req.params.id));
  if (!found) throw notFound("Cererea nu a fost găsită.");
  return found;
}

function medicalSummary(req: StandinRequest) {
  const { company, db } = who(req);
  const { year, month } = yearMonth(req.query.get("year"), req.query.get("month"));
  const prefix = `${year}-${pad(month)}`;
  const names = new Map(db.rows.filter((e) => e.company_id === company).map((e) => [e.id, e.full_name]));
  const entries = db.medical.filter((m) => names.has(m.employee_id) && m.start_date.startsWith(prefix)).map(({ employee_id, ...m }) => ({ employee: names.get(employee_id)!, ...m }));
  const groups = new Map<string, { medical_code: string; count: number; days: number }>();
  for (const e of entries) {
    const g = groups.get(e.medical_code) ?? { medical_code: e.medical_code, count: 0, days: 0 };
    g.count++;
    g.days += e.days;
    groups.set(e.medical_code, g);
  }
  return { total_certificates: entries.length, total_days: entries.reduce((s, e) => s + e.days, 0), groups: [...groups.values()], entries };
}

// Payroll: the usual contributions (CAS 25%, CASS 10%, tax 10%, CAM 2.25%) and a simple personal deduction.

function personalDeduction(gross: number, dependents: number): number {
  if (gross > 4050 + 2000) return 0;
  return Math.round(gross * (0.2 + 0.04 * Math.min(dependents, 4)) * 0.1 * 100) / 100;
}

function computeRow(db: HrDb, company: number, c: ContractRecord, year: number, month: number): PayrollRecord {
  const sheet = db.timesheets.find((t) => t.employee_id === c.employee_id && t.year === year && t.month === month);
  const share = sheet && sheet.working_days_in_month > 0 ? (sheet.worked_days + sheet.leave_days) / sheet.working_days_in_month : 1;
  const gross = Math.round(Number(c.gross_salary) * share * 100) / 100;
  const cas = Math.round(gross * 25) / 100;
  const cass = Math.round(gross * 10) / 100;
  const deduction = personalDeduction(gross, c.dependents);
  const tax = Math.max(0, Math.round((gross - cas - cass - deduction) * 10) / 100);
  const cam = Math.round(gross * 2.25) / 100;
  const money = (n: number) => n.toFixed(2);
  return {
    id: db.next++,
    company_id: company,
    employee_id: c.employee_id,
    year,
    month,
    gross_salary: money(gross),
    cas: money(cas),
    cass: money(cass),
    personal_deduction: money(deduction),
    income_tax: money(tax),
    net_salary: money(gross - cas - cass - tax),
    cam: money(cam),
    total_employer_cost: money(gross + cam),
    status: "computed",
  };
}

function payrollView(db: HrDb, p: PayrollRecord) {
  const { company_id: _c, employee_id, year: _y, month: _m, ...rest } = p;
  return { ...rest, employee_name: db.rows.find((e) => e.id === employee_id)?.full_name ?? "" };
}

function runPayroll(req: StandinRequest): Reply {
  const { company, db } = who(req);
  const b = bodyOf(req);
  const { year, month } = yearMonth(b.year, b.month);
  const active = new Set(db.rows.filter((e) => e.company_id === company && e.is_active).map((e) => e.id));
  db.payroll = db.payroll.filter((p) => !(p.company_id === company && p.year === year && p.month === month));
  const rows = db.contracts.filter((c) => c.company_id === company && c.status === "active" && active.has(c.employee_id)).map((c) => computeRow(db, company, c, year, month));
  db.payroll.push(...rows);
  return json(rows.map((p) => payrollView(db, p)));
}

function payslipPdf(db: HrDb, p: PayrollRecord, name: string): Reply {
  const e = db.rows.find((x) => x.id === p.employee_id);
  return pdf(name, `FLUTURAS DE SALARIU ${pad(p.month)}/${p.year}`, [
    `Angajat: ${e?.full_name ?? ""}`,
    `Salariu brut: ${p.gross_salary} lei`,
    `CAS: ${p.cas} lei  CASS: ${p.cass} lei`,
    `Deducere personala: ${p.personal_deduction} lei  Impozit: ${p.income_tax} lei`,
    `Salariu net: ${p.net_salary} lei`,
  ]);
}

// Labour registry (REGES)

function regesOf(db: HrDb, company: number): RegesConfig {
  let config = db.reges.get(company);
  if (!config) {
    // The demo company has begun its setup: a user name, no password yet.
    config = { username: "Resurse Umane Alfa", author_id: "", token_url: "", environment: "test", password: "" };
    db.reges.set(company, config);
  }
  return config;
}

const isConfigured = (c: RegesConfig) => Boolean(c.username && c.author_id && c.password);

/** The settings as read back: the password never leaves the service. */
function regesView(c: RegesConfig) {
  return { username: c.username, author_id: c.author_id, token_url: c.token_url, environment: c.environment, configured: isConfigured(c), has_password: Boolean(c.password) };
}

function saveReges(req: StandinRequest): Reply {
  const { company, db } = who(req);
  const b = bodyOf(req);
  const config = regesOf(db, company);
  const environment = text(b.environment) || "test";
  if (!["test", "prod"].includes(environment)) throw bad("Mediu invalid.");
  const authorId = text(b.author_id).trim();
  if (authorId && !/^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/i.test(authorId)) throw bad("Author ID trebuie să fie un UUID.");
  const tokenUrl = text(b.token_url).trim();
  if (tokenUrl && !/^https:\/\//.test(tokenUrl)) throw bad("Token URL trebuie să înceapă cu https://.");
  Object.assign(config, { username: text(b.username).trim(), author_id: authorId, token_url: tokenUrl, environment });
  if (typeof b.password === "string" && b.password.trim()) config.password = b.password.trim();
  return json(regesView(config));
}

function regesMessage(db: HrDb, c: ContractRecord, config: RegesConfig) {
  const e = db.rows.find((x) => x.id === c.employee_id);
  return {
    Header: { AuthorId: config.author_id || "_TODO_", Environment: config.environment, MessageType: "InregistrareContract" },
    Salariat: { Cnp: e?.cnp || "_TODO_", Nume: e?.last_name ?? "", Prenume: e?.first_name ?? "" },
    Contract: {
      NumarContract: c.contract_number,
      DataContract: c.contract_date ?? c.start_date,
      DataInceputContract: c.start_date,
      DataSfarsitContract: c.end_date,
      TipContract: c.end_date ? "Determinata" : "Nedeterminata",
      CodCOR: c.cor_code ?? "_TODO_",
      Salariu: Number(c.gross_salary),
      TimpMunca: { Norma: c.contract_type === "part_time" ? "TimpPartial" : "NormaIntreaga", Durata: c.working_hours_per_week, Repartizare: "_TODO_" },
    },
  };
}

function revisalRows(req: StandinRequest) {
  const { company, db } = who(req);
  return db.contracts
    .filter((c) => c.company_id === company)
    .map((c) => ({
      contract_id: c.id,
      contract_number: c.contract_number,
      employee_name: db.rows.find((e) => e.id === c.employee_id)?.full_name ?? "",
      cor_code: c.cor_code,
      gross_salary: c.gross_salary,
      start_date: c.start_date,
      status: c.status,
      transmitted: c.transmitted_at !== null,
      transmitted_at: c.transmitted_at,
    }));
}

// The employee's own page

function ownEmployee(req: StandinRequest): EmployeeRecord {
  const { auth, company, db } = who(req);
  const e = db.rows.find((x) => x.company_id === company && x.user_id === auth.user.id);
  if (!e) throw new HttpError(409, "Contul nu este asociat unui angajat.", "not_linked");
  return e;
}

function ownPayroll(req: StandinRequest): PayrollRecord[] {
  const e = ownEmployee(req);
  return hrEmployees(req.state)
    .payroll.filter((p) => p.employee_id === e.id)
    .sort((a, b) => b.year - a.year || b.month - a.month);
}

function ownLeaveView(l: LeaveRecord) {
  return { id: l.id, leave_type_label: OWN_LEAVE_LABELS[l.leave_type] ?? l.leave_type, start_date: l.start_date, end_date: l.end_date, days: l.days, status: l.status, status_label: LEAVE_STATUS_LABELS[l.status] ?? l.status };
}

export function registerHrRoutes(router: Router): void {
  router
    .get("/hr/angajati", (req) => json(listEmployees(req)))
    .post("/hr/angajati", createEmployee)
    .get("/hr/angajati/utilizatori", (req) => json(companyUsers(req)))
    .patch("/hr/angajati/:id", (req) => {
      const e = employeeOf(req);
      const copy = { ...e };
      writeEmployee(copy, bodyOf(req));
      Object.assign(e, copy);
      return json(employeeView(e));
    })
    .delete("/hr/angajati/:id", (req) => {
      employeeOf(req).is_active = false;
      return noContent();
    })
    .post("/hr/angajati/:id/asociaza-user", linkUser)
    .get("/hr/angajati/:id/documente", (req) => {
      const e = employeeOf(req);
      return json(hrEmployees(req.state).documents.filter((d) => d.employee_id === e.id).map(documentView));
    })
    .post("/hr/angajati/:id/documente", addDocument)
    .delete("/hr/angajati/:id/documente/:documentId", (req) => {
      const e = employeeOf(req);
      const db = hrEmployees(req.state);
      const before = db.documents.length;
      db.documents = db.documents.filter((d) => !(d.employee_id === e.id && d.id === Number(req.params.documentId)));
      if (db.documents.length === before) throw notFound("Documentul nu a fost găsit.");
      return noContent();
    })
    .get("/hr/alerte", (req) => json(alerts(req)))
    .get("/hr/contracte", (req) => {
      const { company, db } = who(req);
      const employeeId = req.query.get("employee_id");
      return json(db.contracts.filter((c) => c.company_id === company && (!employeeId || c.employee_id === Number(employeeId))).map(contractView));
    })
    .post("/hr/contracte", createContract)
    .patch("/hr/contracte/:id", (req) => {
      const c = contractOf(req);
      const copy = { ...c };
      writeContract(copy, bodyOf(req));
      Object.assign(c, copy);
      return json(contractView(c));
    })
    .get("/hr/documente/angajat/:id/adeverinta", certificate)
    .post("/hr/documente/contract/:id/act-aditional", addendum)
    .get("/hr/departamente", (req) => json(departments(req)))
    .post("/hr/departamente", (req) => {
      const { company, db } = who(req);
      const b = bodyOf(req);
      const name = text(b.name).trim();
      if (!name) throw bad("Numele departamentului este obligatoriu.");
      if (db.departments.some((d) => d.company_id === company && d.name.toLowerCase() === name.toLowerCase())) throw bad("Departamentul există deja.");
      const d = { id: db.next++, company_id: company, name, code: text(b.code).trim(), manager_id: null };
      db.departments.push(d);
      return json(d, 201);
    })
    .patch("/hr/departamente/:id", (req) => {
      const d = departmentOf(req);
      const b = bodyOf(req);
      if ("name" in b) {
        const name = text(b.name).trim();
        if (!name) throw bad("Numele departamentului este obligatoriu.");
        d.name = name;
      }
      if ("manager_id" in b) d.manager_id = b.manager_id === null ? null : employeeOf(req, b.manager_id).id;
      return json(d);
    })
    .delete("/hr/departamente/:id", (req) => {
      const d = departmentOf(req);
      const db = hrEmployees(req.state);
      db.departments = db.departments.filter((x) => x !== d);
      return noContent();
    })
    .get("/hr/posturi", (req) => {
      const { company, db } = who(req);
      return json(db.positions.filter((p) => p.company_id === company).map(({ company_id: _c, ...p }) => p));
    })
    .post("/hr/posturi", (req) => {
      const { company, db } = who(req);
      const b = bodyOf(req);
      const name = text(b.name).trim();
      if (!name) throw bad("Denumirea postului este obligatorie.");
      const p = { id: db.next++, company_id: company, name, cor_code: text(b.cor_code).trim() };
      db.positions.push(p);
      return json(p, 201);
    })
    .delete("/hr/posturi/:id", (req) => {
      const { company, db } = who(req);
      const p = db.positions.find((x) => x.id === Number(req.params.id) && x.company_id === company);
      if (!p) throw notFound("Postul nu a fost găsit.");
      db.positions = db.positions.filter((x) => x !== p);
      return noContent();
    })
    .get("/hr/pontaj", (req) => {
      const { year, month } = yearMonth(req.query.get("year"), req.query.get("month"));
      return json(timesheetRows(req, year, month));
    })
    .post("/hr/pontaj", upsertTimesheet)
    .get("/hr/concedii/centralizator-medical", (req) => json(medicalSummary(req)))
    .get("/hr/concedii", (req) => {
      const status = req.query.get("status") ?? "";
      const db = hrEmployees(req.state);
      return json(
        companyLeaves(req)
          .filter((l) => !status || l.status === status)
          .map(({ employee_id, ...l }) => ({ ...l, employee_name: db.rows.find((e) => e.id === employee_id)?.full_name ?? "" })),
      );
    })
    .post("/hr/concedii", (req) => {
      const b = bodyOf(req);
      const e = employeeOf(req, b.employee_id);
      const leave = newLeave(hrEmployees(req.state), e.id, b);
      return json({ ...leave, employee_name: e.full_name }, 201);
    })
    .post("/hr/concedii/:id/decizie", (req) => {
      const l = leaveOf(req);
      if (l.status !== "pending") throw bad("Cererea a fost deja decisă.");
      l.status = req.query.get("approve") === "true" ? "approved" : "rejected";
      return json({ ok: true });
    })
    .delete("/hr/concedii/:id", (req) => {
      const l = leaveOf(req);
      const db = hrEmployees(req.state);
      db.leaves = db.leaves.filter((x) => x !== l);
      return noContent();
    })
    .get("/hr/salarizare", (req) => {
      const { company, db } = who(req);
      const { year, month } = yearMonth(req.query.get("year"), req.query.get("month"));
      return json(db.payroll.filter((p) => p.company_id === company && p.year === year && p.month === month).map((p) => payrollView(db, p)));
    })
    .post("/hr/salarizare/run", runPayroll)
    .get("/hr/salarizare/:id/payslip", (req) => {
      const { company, db } = who(req);
      const p = db.payroll.find((x) => x.id === Number(req.params.id) && x.company_id === company);
      if (!p) throw notFound("Fluturașul nu a fost găsit.");
      return payslipPdf(db, p, `fluturas-${p.id}.pdf`);
    })
    .get("/hr/revisal", (req) => json(revisalRows(req)))
    .post("/hr/revisal/:id/transmis", (req) => {
      const c = contractOf(req);
      c.transmitted_at ??= new Date().toISOString();
      return json({ ok: true });
    })
    .get("/hr/reges/config", (req) => {
      const { company, db } = who(req);
      return json(regesView(regesOf(db, company)));
    })
    .post("/hr/reges/config", saveReges)
    .post("/hr/reges/test", (req) => {
      const { company, db } = who(req);
      if (!isConfigured(regesOf(db, company))) throw bad("REGES nu este configurat.");
      return json({ ok: true });
    })
    .get("/hr/reges/contract/:id/preview", (req) => {
      const c = contractOf(req);
      const { company, db } = who(req);
      return json(regesMessage(db, c, regesOf(db, company)));
    })
    .post("/hr/reges/contract/:id/transmite", (req) => {
      const c = contractOf(req);
      const { company, db } = who(req);
      const config = regesOf(db, company);
      if (!isConfigured(config)) throw bad("REGES nu este configurat.");
      c.transmitted_at = new Date().toISOString();
      return json({ environment: config.environment });
    })
    .get("/hr/eu/profil", (req) => {
      const e = ownEmployee(req);
      const c = activeContractOf(hrEmployees(req.state), e.id);
      return json({
        full_name: e.full_name,
        position: e.position || null,
        department: e.department || null,
        has_active_contract: Boolean(c),
        contract_number: c?.contract_number ?? null,
        gross_salary: c?.gross_salary ?? null,
        hire_date: e.hire_date,
        iban: e.iban || null,
      });
    })
    .get("/hr/eu/fluturasi", (req) => json(ownPayroll(req).map((p) => ({ id: p.id, year: p.year, month: p.month, net_salary: p.net_salary }))))
    .get("/hr/eu/fluturasi/:id/pdf", (req) => {
      const p = ownPayroll(req).find((x) => x.id === Number(req.params.id));
      if (!p) throw notFound("Fluturașul nu a fost găsit.");
      return payslipPdf(hrEmployees(req.state), p, `Fluturas-${p.year}-${pad(p.month)}.pdf`);
    })
    .get("/hr/eu/concedii", (req) => {
      const e = ownEmployee(req);
      return json(hrEmployees(req.state).leaves.filter((l) => l.employee_id === e.id).map(ownLeaveView));
    })
    .post("/hr/eu/concedii", (req) => json(ownLeaveView(newLeave(hrEmployees(req.state), ownEmployee(req).id, bodyOf(req))), 201))
    .get("/hr/eu/documente", (req) => {
      const e = ownEmployee(req);
      return json(hrEmployees(req.state).documents.filter((d) => d.employee_id === e.id).map(({ id, name, expires_at }) => ({ id, name, expires_at })));
    });
}
