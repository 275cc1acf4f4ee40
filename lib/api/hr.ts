import { declareRecordReads } from "@/lib/offline/record-reads";
import { apiClient, downloadAuthenticatedFile } from "./client";
import { builtFileName } from "@/lib/documents/file-name";
import { apiPath, buildQueryString } from "./url";

export interface Employee {
  id: number;
  first_name: string;
  last_name: string;
  full_name: string;
  cnp: string | null;
  email: string | null;
  phone: string | null;
  address: string | null;
  birth_date: string | null;
  hire_date: string | null;
  position: string | null;
  department: string | null;
  iban: string | null;
  is_active: boolean;
  notes: string | null;
  /** The linked company user, or none. */
  user_id: number | null;
  user_name: string | null;
}

export interface EmployeeWrite {
  first_name: string;
  last_name: string;
  cnp?: string;
  email?: string;
  phone?: string;
  position?: string;
  department?: string;
  iban?: string;
  hire_date?: string;
  is_active: boolean;
  address?: string;
  birth_date?: string;
  notes?: string;
}

export type EmploymentContractType = "full_time" | "part_time" | "seasonal" | "apprentice" | "internship";
export type EmploymentContractStatus = "draft" | "active" | "suspended" | "terminated";

export interface EmploymentContract {
  id: number;
  employee_id: number;
  contract_number: string;
  contract_date: string | null;
  start_date: string;
  /** None: open-ended. */
  end_date: string | null;
  contract_type: EmploymentContractType | string;
  /** Occupation code. */
  cor_code: string | null;
  /** Decimal text, RON. */
  gross_salary: string;
  working_hours_per_week: number | null;
  dependents: number;
  status: EmploymentContractStatus | string;
}

export interface ContractWrite {
  employee_id: number;
  contract_number: string;
  contract_date?: string;
  start_date: string;
  end_date?: string;
  contract_type: string;
  cor_code?: string;
  gross_salary: number;
  working_hours_per_week: number;
  dependents: number;
  status: string;
}

export interface CompanyUser {
  user_id: number;
  name: string;
  email: string;
  already_linked: boolean;
}

export type HrAlertKind = "contract_expiry" | "probation_end" | "birthday" | "doc_expiry";

export interface HrAlert {
  kind: HrAlertKind | string;
  employee_name: string;
  label: string;
  days_left: number;
}

export interface EmployeeDocument {
  id: number;
  name: string;
  doc_type: string;
  expires_at: string | null;
}

export interface EmployeeDocumentWrite {
  doc_type: string;
  name: string;
  media_asset_id: number;
  expires_at: string | null;
}

export interface Department {
  id: number;
  name: string;
  code: string | null;
  manager_id: number | null;
  employee_count: number;
}

export interface Position {
  id: number;
  name: string;
  cor_code: string | null;
}

export interface TimesheetRow {
  employee_id: number;
  employee_name: string;
  working_days_in_month: number;
  worked_days: number;
  leave_days: number;
  medical_days: number;
  unpaid_days: number;
  status: "confirmed" | string;
}

export interface TimesheetWrite {
  employee_id: number;
  year: number;
  month: number;
  working_days_in_month: number;
  worked_days: number;
  leave_days: number;
  medical_days: number;
  unpaid_days: number;
}

export type LeaveType = "co" | "cm" | "unpaid" | "maternity" | "event" | "other";
export type LeaveStatus = "pending" | "approved" | "rejected" | "cancelled";

export interface LeaveRequest {
  id: number;
  employee_name: string;
  leave_type: LeaveType | string;
  start_date: string;
  end_date: string;
  days: number;
  reason: string | null;
  status: LeaveStatus | string;
}

export interface LeaveWrite {
  employee_id: number;
  leave_type: string;
  start_date: string;
  end_date: string;
  reason: string;
}

export interface MedicalLeaveSummary {
  total_certificates: number;
  total_days: number;
  groups: Array<{ medical_code: string; count: number; days: number }>;
  entries: Array<{
    employee: string;
    medical_code: string;
    diagnostic_code: string;
    certificate: string | null;
    start_date: string;
    end_date: string;
    days: number;
    is_contagious: boolean;
  }>;
}

export interface PayrollRow {
  id: number;
  employee_name: string;
  gross_salary: string;
  cas: string;
  cass: string;
  personal_deduction: string;
  income_tax: string;
  net_salary: string;
  cam: string;
  total_employer_cost: string;
  status: "draft" | "computed" | "paid" | string;
}

export interface RegistryRow {
  contract_id: number;
  contract_number: string;
  employee_name: string;
  cor_code: string | null;
  gross_salary: string;
  start_date: string;
  status: string;
  transmitted: boolean;
  transmitted_at: string | null;
}

export interface RegesConfig {
  username: string;
  /** The employer's identifier, a UUID. */
  author_id: string;
  token_url: string;
  environment: "test" | "prod" | string;
  configured: boolean;
  has_password: boolean;
}

export interface RegesConfigWrite {
  username: string;
  author_id: string;
  token_url: string;
  environment: string;
  /** Only when typed: the stored one is never read back. */
  password?: string;
}

export interface OwnProfile {
  full_name: string;
  position: string | null;
  department: string | null;
  has_active_contract: boolean;
  contract_number: string | null;
  gross_salary: string | null;
  hire_date: string | null;
  iban: string | null;
}

export interface OwnPayslip {
  id: number;
  year: number;
  month: number;
  net_salary: string;
}

export interface OwnLeaveRequest {
  id: number;
  leave_type_label: string;
  start_date: string;
  end_date: string;
  days: number;
  status: LeaveStatus | string;
  status_label: string;
}

export interface OwnDocument {
  id: number;
  name: string;
  expires_at: string | null;
}

export interface AddendumChange {
  label: string;
  old: string;
  new: string;
}

export interface AddendumRequest {
  effective_date: string;
  changes: AddendumChange[];
  reason?: string;
  addendum_number?: string;
}

export interface CertificateQuery {
  purpose?: string;
  include_salary?: boolean;
  income_year?: string;
}

export const contractTypeLabels: Record<EmploymentContractType, string> = {
  full_time: "Normă întreagă",
  part_time: "Timp parțial",
  seasonal: "Sezonier",
  apprentice: "Ucenicie",
  internship: "Internship",
};

export const contractStatusLabels: Record<EmploymentContractStatus, string> = {
  draft: "Ciornă",
  active: "Activ",
  suspended: "Suspendat",
  terminated: "Încetat",
};

export const contractStatusColors: Record<EmploymentContractStatus, string> = {
  draft: "bg-slate-100 text-slate-700",
  active: "bg-emerald-100 text-emerald-800",
  suspended: "bg-amber-100 text-amber-800",
  terminated: "bg-red-100 text-red-800",
};

/** The leave page's labels. */
export const leaveTypeLabels: Record<LeaveType, string> = {
  co: "Concediu odihnă",
  cm: "Concediu medical",
  unpaid: "Fără plată",
  maternity: "Maternitate/creștere copil",
  event: "Eveniment familial",
  other: "Altul",
};

/** The employee's own page says it in full. */
export const ownLeaveTypeLabels: Record<LeaveType, string> = { ...leaveTypeLabels, co: "Concediu de odihnă" };

export const leaveStatusLabels: Record<LeaveStatus, string> = {
  pending: "În așteptare",
  approved: "Aprobat",
  rejected: "Respins",
  cancelled: "Anulat",
};

export const leaveStatusColors: Record<LeaveStatus, string> = {
  pending: "bg-amber-100 text-amber-800",
  approved: "bg-emerald-100 text-emerald-800",
  rejected: "bg-red-100 text-red-800",
  cancelled: "bg-slate-100 text-slate-700",
};

export const payrollStatusLabels: Record<"draft" | "computed" | "paid", string> = {
  draft: "Ciornă",
  computed: "Calculat",
  paid: "Plătit",
};

export const payrollStatusColors: Record<"draft" | "computed" | "paid", string> = {
  draft: "bg-slate-100 text-slate-700",
  computed: "bg-blue-100 text-blue-800",
  paid: "bg-emerald-100 text-emerald-800",
};

export const employeeDocumentTypeLabels: Record<string, string> = {
  ci: "Carte de identitate",
  contract: "Contract",
  diploma: "Diplomă/certificat",
  medical: "Aviz medical",
  adeverinta: "Adeverință",
  other: "Altul",
};

export { labelOf } from "@/lib/format/own-key";

const two = (n: number) => String(n).padStart(2, "0");

/** The own payslip's file name: "Fluturas-2026-03.pdf". */
export function ownPayslipFileName(slip: Pick<OwnPayslip, "year" | "month">): string {
  return builtFileName`Fluturas-${slip.year}-${two(slip.month)}.pdf`;
}

const saveAs = (path: string, filename: string, init: { method?: string; body?: unknown } = {}) =>
  downloadAuthenticatedFile(path, { ...init, download: true, filename });

export const hrApi = {
  employees: {
    list: (params: { q?: string | null; active_only?: boolean | null } = {}) =>
      apiClient.get<Employee[]>(`/hr/angajati${buildQueryString(params)}`, { expect: "list" }),
    create: (body: EmployeeWrite) => apiClient.post<Employee>("/hr/angajati", body, { queueOffline: true }),
    update: (id: number, body: Partial<EmployeeWrite>) => apiClient.patch<Employee>(apiPath`/hr/angajati/${id}`, body, { queueOffline: true }),
    deactivate: (id: number) => apiClient.delete<unknown>(apiPath`/hr/angajati/${id}`, { queueOffline: true }),
    companyUsers: () => apiClient.get<CompanyUser[]>("/hr/angajati/utilizatori", { expect: "list" }),
    /** Null unlinks. */
    linkUser: (id: number, userId: number | null) => apiClient.post<unknown>(apiPath`/hr/angajati/${id}/asociaza-user`, { user_id: userId }, { queueOffline: true }),
  },
  contracts: {
    list: (params: { employee_id?: number | null } = {}) => apiClient.get<EmploymentContract[]>(`/hr/contracte${buildQueryString(params)}`, { expect: "list" }),
    create: (body: ContractWrite) => apiClient.post<EmploymentContract>("/hr/contracte", body, { queueOffline: true }),
    update: (id: number, body: Partial<ContractWrite>) => apiClient.patch<EmploymentContract>(apiPath`/hr/contracte/${id}`, body, { queueOffline: true }),
  },
  documents: {
    list: (employeeId: number) => apiClient.get<EmployeeDocument[]>(apiPath`/hr/angajati/${employeeId}/documente`, { expect: "list" }),
    add: (employeeId: number, body: EmployeeDocumentWrite) => apiClient.post<EmployeeDocument>(apiPath`/hr/angajati/${employeeId}/documente`, body, { queueOffline: true }),
    remove: (employeeId: number, documentId: number) => apiClient.delete<unknown>(apiPath`/hr/angajati/${employeeId}/documente/${documentId}`, { queueOffline: true }),
  },
  alerts: (days = 30) => apiClient.get<HrAlert[]>(`/hr/alerte${buildQueryString({ days })}`, { expect: "list" }),
  generated: {
    employeeCertificate: (employeeId: number, query: CertificateQuery = {}) =>
      saveAs(apiPath`/hr/documente/angajat/${employeeId}/adeverinta` + buildQueryString(query), builtFileName`Adeverinta-${employeeId}.pdf`),
    contractAddendum: (contractId: number, body: AddendumRequest) =>
      saveAs(apiPath`/hr/documente/contract/${contractId}/act-aditional`, builtFileName`Act-aditional-${contractId}.pdf`, { method: "POST", body }),
  },
  departments: {
    list: () => apiClient.get<Department[]>("/hr/departamente", { expect: "list" }),
    create: (body: { name: string; code: string }) => apiClient.post<Department>("/hr/departamente", body, { queueOffline: true }),
    update: (id: number, body: { name: string; manager_id: number | null }) => apiClient.patch<Department>(apiPath`/hr/departamente/${id}`, body, { queueOffline: true }),
    remove: (id: number) => apiClient.delete<unknown>(apiPath`/hr/departamente/${id}`, { queueOffline: true }),
  },
  positions: {
    list: () => apiClient.get<Position[]>("/hr/posturi", { expect: "list" }),
    create: (body: { name: string; cor_code: string }) => apiClient.post<Position>("/hr/posturi", body, { queueOffline: true }),
    remove: (id: number) => apiClient.delete<unknown>(apiPath`/hr/posturi/${id}`, { queueOffline: true }),
  },
  timesheets: {
    list: (params: { year: number; month: number }) => apiClient.get<TimesheetRow[]>(`/hr/pontaj${buildQueryString(params)}`, { expect: "list" }),
    upsert: (body: TimesheetWrite) => apiClient.post<unknown>("/hr/pontaj", body, { queueOffline: true }),
  },
  leaves: {
    list: (params: { status?: string | null } = {}) => apiClient.get<LeaveRequest[]>(`/hr/concedii${buildQueryString(params)}`, { expect: "list" }),
    create: (body: LeaveWrite) => apiClient.post<LeaveRequest>("/hr/concedii", body, { queueOffline: true }),
    decide: (id: number, approve: boolean) => apiClient.post<unknown>(apiPath`/hr/concedii/${id}/decizie` + buildQueryString({ approve }), {}, { queueOffline: true }),
    remove: (id: number) => apiClient.delete<unknown>(apiPath`/hr/concedii/${id}`, { queueOffline: true }),
    medicalCentralizer: (year: number, month: number) =>
      apiClient.get<MedicalLeaveSummary>(`/hr/concedii/centralizator-medical${buildQueryString({ year, month })}`, { expect: { object: { total_certificates: "number", total_days: "number", groups: "list", entries: "list" } } }),
  },
  payroll: {
    list: (params: { year: number; month: number }) => apiClient.get<PayrollRow[]>(`/hr/salarizare${buildQueryString(params)}`, { expect: "list" }),
    run: (body: { year: number; month: number }) => apiClient.post<PayrollRow[]>("/hr/salarizare/run", body, { queueOffline: false }),
    payslipDownload: (id: number) => saveAs(apiPath`/hr/salarizare/${id}/payslip`, builtFileName`fluturas-${id}.pdf`),
  },
  revisal: {
    list: () => apiClient.get<RegistryRow[]>("/hr/revisal", { expect: "list" }),
    markTransmitted: (contractId: number) => apiClient.post<unknown>(apiPath`/hr/revisal/${contractId}/transmis`, {}, { queueOffline: true }),
  },
  reges: {
    getConfig: () => apiClient.get<RegesConfig>("/hr/reges/config", { expect: { object: { username: "text", author_id: "text", token_url: "text", environment: "text" } } }),
    saveConfig: (body: RegesConfigWrite) => apiClient.post<RegesConfig>("/hr/reges/config", body, { carriesSecret: true }),
    test: () => apiClient.post<unknown>("/hr/reges/test", {}, { queueOffline: false }),
    preview: (contractId: number) => apiClient.get<unknown>(apiPath`/hr/reges/contract/${contractId}/preview`),
    transmit: (contractId: number) => apiClient.post<{ environment: string }>(apiPath`/hr/reges/contract/${contractId}/transmite`, {}, { queueOffline: false }),
  },
  selfService: {
    /** 409 when the user is linked to no employee. */
    profile: () => apiClient.get<OwnProfile>("/hr/eu/profil", { expect: { object: { full_name: "text", position: "text", department: "text", has_active_contract: "flag" } } }),
    payslips: () => apiClient.get<OwnPayslip[]>("/hr/eu/fluturasi", { expect: "list" }),
    payslipDownload: (slip: Pick<OwnPayslip, "id" | "year" | "month">) => saveAs(apiPath`/hr/eu/fluturasi/${slip.id}/pdf`, ownPayslipFileName(slip)),
    leaves: () => apiClient.get<OwnLeaveRequest[]>("/hr/eu/concedii", { expect: "list" }),
    requestLeave: (body: { leave_type: string; start_date: string; end_date: string; reason?: string }) =>
      apiClient.post<OwnLeaveRequest>("/hr/eu/concedii", body, { queueOffline: true }),
    documents: () => apiClient.get<OwnDocument[]>("/hr/eu/documente", { expect: "list" }),
  },
};

// A deleted employee is only deactivated: listed inactive, but not among the active ones.
declareRecordReads("/hr/angajati", { deleteLeaves: { is_active: false }, deleteUnlisted: ["active_only=true"] });
