import { requireAuth, requireCompany } from "../accounts/store";
import { json, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";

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

export const store = defineSlice("hr-employees", () => ({
  rows: [
    employee(1, 1, "Ana Maria", "Popescu", { position: "Administrator", department: "Conducere", hire_date: "2019-03-01", email: "ana.popescu@demo.lom.ro", user_id: 1, user_name: "Popescu Ana Maria" }),
    employee(2, 1, "Mihai", "Ionescu", { position: "Agent vânzări", department: "Vânzări", hire_date: "2021-09-15", email: "mihai.ionescu@demo.lom.ro", user_id: 2, user_name: "Ionescu Mihai" }),
    employee(3, 1, "Elena", "Dumitru", { position: "Agent vânzări", department: "Vânzări", hire_date: "2023-02-01" }),
    employee(4, 1, "Radu", "Stan", { position: "Zidar", department: "Execuție", hire_date: "2020-05-11", is_active: false }),
    employee(5, 2, "Ion", "Georgescu", { position: "Fermier", department: "Producție", hire_date: "2022-04-01" }),
  ],
}));

function listEmployees(req: StandinRequest) {
  const company = requireCompany(requireAuth(req)).id;
  const q = (req.query.get("q") ?? "").trim().toLowerCase();
  const activeOnly = req.query.get("active_only") === "true";
  return store(req.state)
    .rows.filter((e) => e.company_id === company && (!activeOnly || e.is_active))
    .filter((e) => !q || e.full_name.toLowerCase().includes(q) || e.position.toLowerCase().includes(q))
    .map(({ company_id: _c, ...e }) => e);
}

export function registerHrRoutes(router: Router): void {
  router.get("/hr/angajati", (req) => json(listEmployees(req)));
}
