// Projects with their tasks, the equipment register and the outside collaborators.
import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, noContent, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice, type StandinState } from "../state";
import { clientsOfCompany } from "./clients";
import { daysFromToday, linkedUserOf } from "./hr";

type Person = { id: number; name: string };
type ProjectRecord = {
  id: number;
  company_id: number;
  code: string;
  name: string;
  description: string;
  status: string;
  priority: string;
  client_name: string | null;
  manager: Person | null;
  members: Person[];
  start_date: string | null;
  due_date: string | null;
  budget: string;
  currency: string;
  billing_mode: string;
  hourly_rate: string;
  fixed_price: string;
  fixed_billed: boolean;
  member_rates: Record<number, string>;
  milestones: Array<{ id: number; name: string; due_date: string | null }>;
};
type TaskRecord = {
  id: number;
  project_id: number;
  title: string;
  status: string;
  priority: string;
  assignee: Person | null;
  due_date: string | null;
  billable_amount: string;
  billed: boolean;
  minutes: number;
  billed_minutes: number;
};
type EquipmentRecord = {
  id: number;
  company_id: number;
  name: string;
  code: string;
  category: string;
  status: string;
  assigned_project_id: number | null;
  assigned_task_id: number | null;
  assigned_user_id: number | null;
  assigned_user_name: string | null;
  assigned_collaborator_id: number | null;
};
type CollaboratorRecord = {
  id: number;
  company_id: number;
  name: string;
  firm_name: string;
  cui: string;
  email: string;
  phone: string;
  specialty: string;
  hourly_rate: string;
  is_active: boolean;
};
type ProjectCollaboratorRecord = { id: number; project_id: number; collaborator_id: number; role: string };

const PROJECT_STATUSES = ["planned", "active", "on_hold", "done", "cancelled"];
const TASK_STATUSES = ["todo", "in_progress", "review", "done", "cancelled"];
const PRIORITIES = ["low", "medium", "high", "urgent"];
const BILLING_MODES = ["hourly", "per_person", "per_task", "fixed"];
const EQUIPMENT_STATUSES = ["available", "in_use", "maintenance", "retired"];

const ANA: Person = { id: 1, name: "Popescu Ana Maria" };
const MIHAI: Person = { id: 2, name: "Ionescu Mihai" };

function project(id: number, fields: Partial<ProjectRecord> & Pick<ProjectRecord, "name">): ProjectRecord {
  return {
    id,
    company_id: 1,
    code: `PRJ-${String(id).padStart(4, "0")}`,
    description: "",
    status: "active",
    priority: "medium",
    client_name: null,
    manager: null,
    members: [],
    start_date: null,
    due_date: null,
    budget: "0.00",
    currency: "RON",
    billing_mode: "hourly",
    hourly_rate: "0.00",
    fixed_price: "0.00",
    fixed_billed: false,
    member_rates: {},
    milestones: [],
    ...fields,
  };
}

function task(id: number, project_id: number, title: string, fields: Partial<TaskRecord> = {}): TaskRecord {
  return { id, project_id, title, status: "todo", priority: "medium", assignee: null, due_date: null, billable_amount: "0.00", billed: false, minutes: 0, billed_minutes: 0, ...fields };
}

const store = defineSlice("projects", () => ({
  next: 100,
  projects: [
    project(1, { name: "Hală depozit Militari", client_name: "Alfa Distribution SRL", manager: ANA, members: [ANA, MIHAI], start_date: "2026-09-01", due_date: daysFromToday(60), budget: "250000.00", priority: "high", hourly_rate: "150.00" }),
    project(2, { name: "Renovare birouri Beta", client_name: "Beta Servicii SRL", manager: MIHAI, members: [MIHAI], billing_mode: "fixed", fixed_price: "18000.00" }),
    project(3, { name: "Site nou firmă", status: "planned", priority: "low" }),
    project(4, { company_id: 2, name: "Irigații parcela Nord" }),
  ],
  tasks: [
    task(1, 1, "Turnare fundație", { status: "in_progress", priority: "high", assignee: ANA, due_date: daysFromToday(-2), minutes: 240 }),
    task(2, 1, "Comandă structură metalică", { assignee: ANA, due_date: daysFromToday(5), priority: "urgent" }),
    task(3, 1, "Autorizație ISU", { status: "review", assignee: MIHAI }),
    task(4, 1, "Studiu geotehnic", { status: "done", assignee: ANA, minutes: 120, billed_minutes: 120 }),
    task(5, 2, "Demontare pereți", { assignee: MIHAI, priority: "low" }),
    task(6, 2, "Instalație electrică", { assignee: ANA }),
    task(7, 4, "Montaj pompe", { assignee: MIHAI }),
    task(8, 1, "Variantă acoperiș din lemn", { status: "cancelled", priority: "low" }),
  ] as TaskRecord[],
  equipment: [
    { id: 1, company_id: 1, name: "Multimetru Fluke 117", code: "ECH-001", category: "aparat", status: "in_use", assigned_project_id: 1, assigned_task_id: 1, assigned_user_id: null, assigned_user_name: null, assigned_collaborator_id: null },
    { id: 2, company_id: 1, name: "Laptop Lenovo T14", code: "ECH-002", category: "laptop", status: "in_use", assigned_project_id: null, assigned_task_id: null, assigned_user_id: 2, assigned_user_name: "Ionescu Mihai", assigned_collaborator_id: null },
    { id: 3, company_id: 1, name: "Nivelă laser", code: "ECH-003", category: "unealtă", status: "available", assigned_project_id: null, assigned_task_id: null, assigned_user_id: null, assigned_user_name: null, assigned_collaborator_id: null },
    { id: 4, company_id: 1, name: "Betonieră 180L", code: "ECH-004", category: "utilaj", status: "maintenance", assigned_project_id: null, assigned_task_id: null, assigned_user_id: null, assigned_user_name: null, assigned_collaborator_id: null },
    { id: 5, company_id: 1, name: "Flex vechi", code: "ECH-005", category: "unealtă", status: "retired", assigned_project_id: null, assigned_task_id: null, assigned_user_id: null, assigned_user_name: null, assigned_collaborator_id: null },
  ] as EquipmentRecord[],
  collaborators: [
    { id: 1, company_id: 1, name: "Vasile Marin", firm_name: "Electro Marin PFA", cui: "RO30000001", email: "vasile@electromarin.ro", phone: "+40744000333", specialty: "electrician", hourly_rate: "80.00", is_active: true },
    { id: 2, company_id: 1, name: "Irina Pop", firm_name: "Design Pop SRL", cui: "", email: "irina@designpop.ro", phone: "", specialty: "design", hourly_rate: "0.00", is_active: false },
  ] as CollaboratorRecord[],
  projectCollaborators: [{ id: 1, project_id: 1, collaborator_id: 1, role: "Instalații electrice" }] as ProjectCollaboratorRecord[],
}));

function who(req: StandinRequest) {
  const auth = requireAuth(req);
  return { user: auth.user, company: requireCompany(auth).id, db: store(req.state) };
}

const notFound = (detail: string) => new HttpError(404, detail, "not_found");
const bad = (detail: string) => new HttpError(400, detail, "validation_error");

function oneOf(value: unknown, allowed: string[], fallback: string, what: string): string {
  if (value === undefined || value === null || value === "") return fallback;
  if (typeof value !== "string" || !allowed.includes(value)) throw bad(`${what} invalid.`);
  return value;
}

function dateOrNull(value: unknown): string | null {
  if (value === null || value === undefined || value === "") return null;
  if (typeof value !== "string" || !/^\d{4}-\d{2}-\d{2}$/.test(value)) throw bad("Dată invalidă.");
  return value;
}

function decimal(value: unknown, what: string): string {
  const n = Number(value);
  if (!Number.isFinite(n) || n < 0) throw bad(`${what} invalid.`);
  return n.toFixed(2);
}

function projectOf(req: StandinRequest, id: unknown = req.params.id): ProjectRecord {
  const { company, db } = who(req);
  const found = db.projects.find((p) => p.id === Number(id) && p.company_id === company);
  if (!found) throw notFound("Proiectul nu a fost găsit.");
  return found;
}

function taskView(state: StandinState, t: TaskRecord) {
  const p = store(state).projects.find((x) => x.id === t.project_id);
  const { minutes: _m, billed_minutes: _b, ...rest } = t;
  const today = daysFromToday(0);
  return { ...rest, is_overdue: Boolean(t.due_date && t.due_date < today && t.status !== "done" && t.status !== "cancelled"), project_name: p?.name ?? "" };
}

function projectView(state: StandinState, p: ProjectRecord) {
  const tasks = store(state).tasks.filter((t) => t.project_id === p.id);
  const counted = tasks.filter((t) => t.status !== "cancelled");
  const done = counted.filter((t) => t.status === "done").length;
  const minutes = tasks.reduce((s, t) => s + t.minutes, 0);
  const unbilled = tasks.reduce((s, t) => s + t.minutes - t.billed_minutes, 0);
  const { company_id: _c, member_rates: _r, milestones: _m, ...rest } = p;
  return {
    ...rest,
    progress: counted.length ? Math.round((done / counted.length) * 100) : 0,
    task_count: counted.length,
    done_count: done,
    total_minutes: minutes,
    unbilled_minutes: unbilled,
  };
}

/** A project started from a won deal; answers its id. */
export function createProjectFromDeal(state: StandinState, company: number, name: string, clientName: string | null): { id: number; code: string } {
  const db = store(state);
  const p = project(db.next++, { company_id: company, name, client_name: clientName });
  db.projects.push(p);
  return { id: p.id, code: p.code };
}

function listProjects(req: StandinRequest): Reply {
  const { company, db } = who(req);
  const q = (req.query.get("q") ?? "").trim().toLowerCase();
  const status = req.query.get("status") ?? "";
  const rows = db.projects.filter(
    (p) => p.company_id === company && (!status || p.status === status) && (!q || p.name.toLowerCase().includes(q) || p.code.toLowerCase().includes(q) || (p.client_name ?? "").toLowerCase().includes(q)),
  );
  return json(rows.map((p) => projectView(req.state, p)));
}

function createProject(req: StandinRequest): Reply {
  const { company, db } = who(req);
  const b = bodyOf(req);
  const name = text(b.name).trim();
  if (!name) throw bad("Denumirea proiectului este obligatorie.");
  const p = project(db.next++, {
    company_id: company,
    name,
    description: text(b.description),
    priority: oneOf(b.priority, PRIORITIES, "medium", "Prioritate"),
    status: oneOf(b.status, PROJECT_STATUSES, "active", "Status"),
    due_date: dateOrNull(b.due_date),
  });
  db.projects.push(p);
  return json(projectView(req.state, p), 201);
}

function updateProject(req: StandinRequest): Reply {
  const p = projectOf(req);
  const b = bodyOf(req);
  if ("name" in b) {
    const name = text(b.name).trim();
    if (!name) throw bad("Denumirea proiectului este obligatorie.");
    p.name = name;
  }
  if ("description" in b) p.description = text(b.description);
  if ("status" in b) p.status = oneOf(b.status, PROJECT_STATUSES, p.status, "Status");
  if ("priority" in b) p.priority = oneOf(b.priority, PRIORITIES, p.priority, "Prioritate");
  if ("start_date" in b) p.start_date = dateOrNull(b.start_date);
  if ("due_date" in b) p.due_date = dateOrNull(b.due_date);
  if ("budget" in b) p.budget = decimal(b.budget, "Buget");
  if ("billing_mode" in b) p.billing_mode = oneOf(b.billing_mode, BILLING_MODES, p.billing_mode, "Mod de facturare");
  if ("hourly_rate" in b) p.hourly_rate = decimal(b.hourly_rate, "Tarif");
  if ("fixed_price" in b) p.fixed_price = decimal(b.fixed_price, "Preț");
  if ("client_id" in b) p.client_name = b.client_id === null ? null : clientNameOf(req, b.client_id);
  if ("manager_id" in b) p.manager = b.manager_id === null ? null : (p.members.find((m) => m.id === Number(b.manager_id)) ?? { id: Number(b.manager_id), name: `Utilizator ${b.manager_id}` });
  return json(projectView(req.state, p));
}

function clientNameOf(req: StandinRequest, id: unknown): string {
  const client = clientsOfCompany(req).find((c) => c.id === Number(id));
  if (!client) throw bad("Client necunoscut.");
  return client.name;
}

function invoiceProject(req: StandinRequest): Reply {
  const p = projectOf(req);
  if (!p.client_name) throw bad("Proiectul nu are client.");
  const tasks = store(req.state).tasks.filter((t) => t.project_id === p.id);
  let total = 0;
  if (p.billing_mode === "fixed") {
    if (p.fixed_billed) throw bad("Prețul fix a fost deja facturat.");
    total = Number(p.fixed_price);
    p.fixed_billed = true;
  } else if (p.billing_mode === "per_task") {
    for (const t of tasks.filter((x) => !x.billed && Number(x.billable_amount) > 0)) {
      total += Number(t.billable_amount);
      t.billed = true;
    }
  } else {
    for (const t of tasks) {
      const rate = p.billing_mode === "per_person" ? Number(p.member_rates[t.assignee?.id ?? 0] ?? 0) : Number(p.hourly_rate);
      total += ((t.minutes - t.billed_minutes) / 60) * rate;
      t.billed_minutes = t.minutes;
    }
  }
  if (total <= 0) throw bad("Nimic de facturat.");
  return json({ number: `FCT-${String(p.id).padStart(4, "0")}`, total: total.toFixed(2), currency: p.currency });
}

function createTask(req: StandinRequest): Reply {
  const p = projectOf(req);
  const b = bodyOf(req);
  const title = text(b.title).trim();
  if (!title) throw bad("Titlul sarcinii este obligatoriu.");
  const db = store(req.state);
  const t = task(db.next++, p.id, title, { status: oneOf(b.status, TASK_STATUSES, "todo", "Status") });
  db.tasks.push(t);
  return json(taskView(req.state, t), 201);
}

function taskOf(req: StandinRequest): TaskRecord {
  const { company, db } = who(req);
  const t = db.tasks.find((x) => x.id === Number(req.params.id));
  if (!t || !db.projects.some((p) => p.id === t.project_id && p.company_id === company)) throw notFound("Sarcina nu a fost găsită.");
  return t;
}

function listTasks(req: StandinRequest): Reply {
  const { user, company, db } = who(req);
  const mine = req.query.get("mine") !== "false";
  const status = req.query.get("status") ?? "";
  const projects = new Set(db.projects.filter((p) => p.company_id === company).map((p) => p.id));
  const rows = db.tasks.filter((t) => projects.has(t.project_id) && (!mine || t.assignee?.id === user.id) && (!status || t.status === status));
  return json(rows.map((t) => taskView(req.state, t)));
}

function updateTask(req: StandinRequest): Reply {
  const t = taskOf(req);
  const b = bodyOf(req);
  if ("status" in b) t.status = oneOf(b.status, TASK_STATUSES, t.status, "Status");
  if ("billable_amount" in b) t.billable_amount = decimal(b.billable_amount, "Suma");
  if ("assignee_id" in b) {
    const p = store(req.state).projects.find((x) => x.id === t.project_id);
    t.assignee = b.assignee_id === null ? null : (p?.members.find((m) => m.id === Number(b.assignee_id)) ?? { id: Number(b.assignee_id), name: `Utilizator ${b.assignee_id}` });
  }
  return json(taskView(req.state, t));
}

// Equipment

function equipmentView(state: StandinState, e: EquipmentRecord) {
  const db = store(state);
  const { company_id: _c, ...rest } = e;
  return {
    ...rest,
    assigned_project_name: db.projects.find((p) => p.id === e.assigned_project_id)?.name ?? null,
    assigned_task_title: db.tasks.find((t) => t.id === e.assigned_task_id)?.title ?? null,
    assigned_collaborator_name: db.collaborators.find((c) => c.id === e.assigned_collaborator_id)?.name ?? null,
  };
}

/** The items an employee holds, by the user account linked to the employee. */
export function equipmentOfUser(state: StandinState, company: number, userId: number | null) {
  if (userId === null) return [];
  return store(state)
    .equipment.filter((e) => e.company_id === company && e.assigned_user_id === userId)
    .map((e) => equipmentView(state, e));
}

function equipmentOf(req: StandinRequest): EquipmentRecord {
  const { company, db } = who(req);
  const e = db.equipment.find((x) => x.id === Number(req.params.id) && x.company_id === company);
  if (!e) throw notFound("Echipamentul nu a fost găsit.");
  return e;
}

function assignEquipment(req: StandinRequest): Reply {
  const e = equipmentOf(req);
  const { company, db } = who(req);
  const b = bodyOf(req);
  const id = (v: unknown) => (v === null || v === undefined || v === "" ? null : Number(v));
  const projectId = id(b.project_id);
  const taskId = id(b.task_id);
  const collaboratorId = id(b.collaborator_id);
  if (projectId !== null && !db.projects.some((p) => p.id === projectId && p.company_id === company)) throw bad("Proiect necunoscut.");
  if (taskId !== null && !db.tasks.some((t) => t.id === taskId && t.project_id === projectId)) throw bad("Sarcina nu aparține proiectului.");
  if (collaboratorId !== null && !db.collaborators.some((c) => c.id === collaboratorId && c.company_id === company)) throw bad("Colaborator necunoscut.");
  Object.assign(e, { assigned_project_id: projectId, assigned_task_id: taskId, assigned_collaborator_id: collaboratorId, assigned_user_id: null, assigned_user_name: null });
  e.status = projectId !== null || collaboratorId !== null ? "in_use" : e.status === "in_use" ? "available" : e.status;
  return json({ ok: true });
}

function releaseEquipment(req: StandinRequest): Reply {
  const e = equipmentOf(req);
  Object.assign(e, { assigned_project_id: null, assigned_task_id: null, assigned_collaborator_id: null, assigned_user_id: null, assigned_user_name: null });
  if (e.status === "in_use") e.status = "available";
  return json({ ok: true });
}

// Collaborators

function collaboratorFields(b: Record<string, unknown>) {
  const name = text(b.name).trim();
  if (!name) throw bad("Numele este obligatoriu.");
  return {
    name,
    firm_name: text(b.firm_name).trim(),
    cui: text(b.cui).trim(),
    email: text(b.email).trim(),
    phone: text(b.phone).trim(),
    specialty: text(b.specialty).trim(),
    hourly_rate: decimal(b.hourly_rate ?? 0, "Tarif"),
    is_active: b.is_active !== false,
  };
}

function collaboratorOf(req: StandinRequest): CollaboratorRecord {
  const { company, db } = who(req);
  const c = db.collaborators.find((x) => x.id === Number(req.params.id) && x.company_id === company);
  if (!c) throw notFound("Colaboratorul nu a fost găsit.");
  return c;
}

const collaboratorView = ({ company_id: _c, ...rest }: CollaboratorRecord) => rest;

function projectCollaborators(req: StandinRequest): Reply {
  const p = projectOf(req);
  const db = store(req.state);
  return json(
    db.projectCollaborators
      .filter((pc) => pc.project_id === p.id)
      .map((pc) => {
        const c = db.collaborators.find((x) => x.id === pc.collaborator_id);
        return { id: pc.id, collaborator_id: pc.collaborator_id, name: c?.name ?? "", firm_name: c?.firm_name ?? "", role: pc.role };
      }),
  );
}

function addProjectCollaborator(req: StandinRequest): Reply {
  const p = projectOf(req);
  const { company, db } = who(req);
  const b = bodyOf(req);
  const collaboratorId = Number(b.collaborator_id);
  if (!db.collaborators.some((c) => c.id === collaboratorId && c.company_id === company)) throw bad("Colaborator necunoscut.");
  if (db.projectCollaborators.some((pc) => pc.project_id === p.id && pc.collaborator_id === collaboratorId)) throw bad("Colaboratorul este deja pe proiect.");
  db.projectCollaborators.push({ id: db.next++, project_id: p.id, collaborator_id: collaboratorId, role: text(b.role).trim() });
  return json({ ok: true }, 201);
}

export function registerProjectRoutes(router: Router): void {
  router.get("/proiecte/stats", (req) => {
    const one = requireCompany(requireAuth(req)).id === 1;
    return json({ active_projects: one ? 2 : 0, my_open_tasks: one ? 4 : 0, overdue_tasks: one ? 1 : 0 });
  });
  router
    .get("/proiecte", listProjects)
    .post("/proiecte", createProject)
    .get("/proiecte/:id", (req) => json(projectView(req.state, projectOf(req))))
    .patch("/proiecte/:id", updateProject)
    .delete("/proiecte/:id", (req) => {
      const p = projectOf(req);
      const db = store(req.state);
      db.projects = db.projects.filter((x) => x !== p);
      db.tasks = db.tasks.filter((t) => t.project_id !== p.id);
      return noContent();
    })
    .post("/proiecte/:id/factureaza", invoiceProject)
    .get("/proiecte/:id/membri-tarife", (req) => {
      const p = projectOf(req);
      return json(p.members.map((m) => ({ user_id: m.id, name: m.name, hourly_rate: p.member_rates[m.id] ?? "0.00" })));
    })
    .post("/proiecte/:id/membri/:userId/tarif", (req) => {
      const p = projectOf(req);
      p.member_rates[Number(req.params.userId)] = decimal(bodyOf(req).hourly_rate, "Tarif");
      return json({ ok: true });
    })
    .post("/proiecte/:id/membri", (req) => {
      const p = projectOf(req);
      const auth = requireAuth(req);
      const userId = Number(req.query.get("user_id"));
      const member = auth.db.memberships.some((m) => m.user_id === userId && m.company_id === p.company_id) ? auth.db.users.find((u) => u.id === userId) : undefined;
      if (!member) throw bad("Utilizator necunoscut.");
      if (!p.members.some((m) => m.id === userId)) p.members.push({ id: userId, name: member.full_name });
      return json({ ok: true });
    })
    .delete("/proiecte/:id/membri/:userId", (req) => {
      const p = projectOf(req);
      p.members = p.members.filter((m) => m.id !== Number(req.params.userId));
      return noContent();
    })
    .get("/proiecte/:id/sarcini", (req) => {
      const p = projectOf(req);
      return json(store(req.state).tasks.filter((t) => t.project_id === p.id).map((t) => taskView(req.state, t)));
    })
    .post("/proiecte/:id/sarcini", createTask)
    .get("/proiecte/:id/jaloane", (req) => json(projectOf(req).milestones))
    .post("/proiecte/:id/jaloane", (req) => {
      const p = projectOf(req);
      const b = bodyOf(req);
      const name = text(b.name).trim();
      if (!name) throw bad("Denumirea jalonului este obligatorie.");
      const m = { id: store(req.state).next++, name, due_date: dateOrNull(b.due_date) };
      p.milestones.push(m);
      return json(m, 201);
    })
    .get("/proiecte/:id/echipament", (req) => {
      const p = projectOf(req);
      return json(store(req.state).equipment.filter((e) => e.assigned_project_id === p.id).map((e) => equipmentView(req.state, e)));
    })
    .get("/proiecte/:id/colaboratori", projectCollaborators)
    .post("/proiecte/:id/colaboratori", addProjectCollaborator)
    .delete("/proiecte/:id/colaboratori/:collaboratorId", (req) => {
      const p = projectOf(req);
      const db = store(req.state);
      const before = db.projectCollaborators.length;
      db.projectCollaborators = db.projectCollaborators.filter((pc) => !(pc.project_id === p.id && pc.collaborator_id === Number(req.params.collaboratorId)));
      if (db.projectCollaborators.length === before) throw notFound("Colaboratorul nu este pe proiect.");
      return noContent();
    });
  router
    .get("/sarcini", listTasks)
    .patch("/sarcini/:id", updateTask)
    .delete("/sarcini/:id", (req) => {
      const t = taskOf(req);
      const db = store(req.state);
      db.tasks = db.tasks.filter((x) => x !== t);
      return noContent();
    })
    .post("/sarcini/:id/timp", (req) => {
      const t = taskOf(req);
      const minutes = Number(bodyOf(req).minutes);
      if (!Number.isInteger(minutes) || minutes <= 0) throw bad("Minute invalide.");
      t.minutes += minutes;
      return json({ ok: true });
    });
  router
    .get("/echipament", (req) => {
      const { company, db } = who(req);
      const status = req.query.get("status") ?? "";
      const employee = req.query.get("employee_id");
      const rows = db.equipment.filter((e) => e.company_id === company && (!status || e.status === status));
      if (employee) return json(equipmentForEmployee(req, Number(employee)));
      return json(rows.map((e) => equipmentView(req.state, e)));
    })
    .post("/echipament", (req) => {
      const { company, db } = who(req);
      const b = bodyOf(req);
      const name = text(b.name).trim();
      if (!name) throw bad("Denumirea e obligatorie.");
      const e: EquipmentRecord = {
        id: db.next++,
        company_id: company,
        name,
        code: text(b.code).trim(),
        category: text(b.category).trim(),
        status: "available",
        assigned_project_id: null,
        assigned_task_id: null,
        assigned_user_id: null,
        assigned_user_name: null,
        assigned_collaborator_id: null,
      };
      db.equipment.push(e);
      return json(equipmentView(req.state, e), 201);
    })
    .patch("/echipament/:id", (req) => {
      const e = equipmentOf(req);
      const b = bodyOf(req);
      if ("name" in b) {
        const name = text(b.name).trim();
        if (!name) throw bad("Denumirea e obligatorie.");
        e.name = name;
      }
      if ("code" in b) e.code = text(b.code).trim();
      if ("category" in b) e.category = text(b.category).trim();
      if ("status" in b) e.status = oneOf(b.status, EQUIPMENT_STATUSES, e.status, "Status");
      return json(equipmentView(req.state, e));
    })
    .delete("/echipament/:id", (req) => {
      const e = equipmentOf(req);
      const db = store(req.state);
      db.equipment = db.equipment.filter((x) => x !== e);
      return noContent();
    })
    .post("/echipament/:id/asigneaza", assignEquipment)
    .post("/echipament/:id/elibereaza", releaseEquipment);
  router
    .get("/colaboratori", (req) => {
      const { company, db } = who(req);
      const q = (req.query.get("q") ?? "").trim().toLowerCase();
      const active = req.query.get("active");
      const rows = db.collaborators.filter(
        (c) => c.company_id === company && (active === null || c.is_active === (active === "true")) && (!q || c.name.toLowerCase().includes(q) || c.firm_name.toLowerCase().includes(q)),
      );
      return json(rows.map(collaboratorView));
    })
    .post("/colaboratori", (req) => {
      const { company, db } = who(req);
      const c: CollaboratorRecord = { id: db.next++, company_id: company, ...collaboratorFields(bodyOf(req)) };
      db.collaborators.push(c);
      return json(collaboratorView(c), 201);
    })
    .patch("/colaboratori/:id", (req) => {
      const c = collaboratorOf(req);
      Object.assign(c, collaboratorFields({ ...collaboratorView(c), ...bodyOf(req) }));
      return json(collaboratorView(c));
    })
    .delete("/colaboratori/:id", (req) => {
      const c = collaboratorOf(req);
      const db = store(req.state);
      db.collaborators = db.collaborators.filter((x) => x !== c);
      db.projectCollaborators = db.projectCollaborators.filter((pc) => pc.collaborator_id !== c.id);
      for (const e of db.equipment) if (e.assigned_collaborator_id === c.id) e.assigned_collaborator_id = null;
      return noContent();
    });
}

function equipmentForEmployee(req: StandinRequest, employeeId: number) {
  const company = who(req).company;
  return equipmentOfUser(req.state, company, linkedUserOf(req.state, company, employeeId));
}
