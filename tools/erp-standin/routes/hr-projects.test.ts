// @vitest-environment node
import { describe, expect, it } from "vitest";
import { pdfDocument } from "../pdf";
import { serveStandinForTests, signedInDesktopClient } from "../testing";

const harness = serveStandinForTests();
const { call, token } = signedInDesktopClient(harness);

const now = new Date();
const year = now.getFullYear();
const month = now.getMonth() + 1;

describe("stand-in HR family", () => {
  it("links users one employee at a time and answers the own page only to a linked user", async () => {
    const users = (await call("GET", "/hr/angajati/utilizatori")).json as Array<{ user_id: number; already_linked: boolean }>;
    expect(users.filter((u) => u.already_linked).map((u) => u.user_id)).toEqual([1]);
    expect((await call("POST", "/hr/angajati/3/asociaza-user", { user_id: 1 })).status).toBe(400);
    expect((await call("GET", "/hr/eu/profil")).json).toMatchObject({ full_name: "Popescu Ana Maria", contract_number: "CIM-001", has_active_contract: true });
    const slips = (await call("GET", "/hr/eu/fluturasi")).json as Array<{ id: number; year: number; month: number }>;
    expect(slips).toHaveLength(1);
    const pdf = await call("GET", `/hr/eu/fluturasi/${slips[0].id}/pdf`);
    expect(pdf.type).toBe("application/pdf");
    expect(pdf.text.startsWith("%PDF-")).toBe(true);
    expect((await call("POST", "/hr/angajati/1/asociaza-user", { user_id: null })).status).toBe(200);
    expect((await call("GET", "/hr/eu/profil")).status).toBe(409);
    expect((await call("GET", "/hr/eu/concedii")).status).toBe(409);
  });

  it("keeps the REGES password write-only and transmits only once configured", async () => {
    expect((await call("POST", "/hr/reges/contract/2/transmite", {})).status).toBe(400);
    const saved = await call("POST", "/hr/reges/config", { username: "api", author_id: "123e4567-e89b-12d3-a456-426614174000", token_url: "", environment: "test", password: " s3cret " });
    expect(saved.json).toEqual({ username: "api", author_id: "123e4567-e89b-12d3-a456-426614174000", token_url: "", environment: "test", configured: true, has_password: true });
    // Saving again without a password keeps the stored one.
    await call("POST", "/hr/reges/config", { username: "api2", author_id: "123e4567-e89b-12d3-a456-426614174000", token_url: "", environment: "prod" });
    const read = await call("GET", "/hr/reges/config");
    expect(read.text).not.toContain("s3cret");
    expect(read.json).toMatchObject({ username: "api2", configured: true, has_password: true, environment: "prod" });
    expect((await call("POST", "/hr/reges/contract/2/transmite", {})).json).toEqual({ environment: "prod" });
    const rows = (await call("GET", "/hr/revisal")).json as Array<{ contract_id: number; transmitted: boolean }>;
    expect(rows.find((r) => r.contract_id === 2)?.transmitted).toBe(true);
  });

  it("computes the payroll from the active contracts and the saved timesheet", async () => {
    const sheet = (await call("GET", `/hr/pontaj?year=${year}&month=${month}`)).json as Array<{ employee_id: number; working_days_in_month: number }>;
    expect(sheet.map((r) => r.employee_id)).toEqual([1, 2, 3]);
    const wd = sheet[0].working_days_in_month;
    expect((await call("POST", "/hr/pontaj", { employee_id: 2, year, month, working_days_in_month: wd, worked_days: wd + 1, leave_days: 0, medical_days: 0, unpaid_days: 0 })).status).toBe(400);
    expect((await call("POST", "/hr/pontaj", { employee_id: 2, year, month, working_days_in_month: 20, worked_days: 10, leave_days: 0, medical_days: 0, unpaid_days: 10 })).status).toBe(200);
    const rows = (await call("POST", "/hr/salarizare/run", { year, month })).json as Array<{ employee_name: string; gross_salary: string; net_salary: string }>;
    expect(rows.map((r) => [r.employee_name, r.gross_salary])).toEqual([
      ["Popescu Ana Maria", "9000.00"],
      ["Ionescu Mihai", "2250.00"],
      ["Dumitru Elena", "3000.50"],
    ]);
    expect((await call("GET", `/hr/salarizare?year=${year}&month=${month}`)).json).toHaveLength(3);
  });

  it("refuses an addendum without changes and answers PDFs under their names", async () => {
    expect((await call("POST", "/hr/documente/contract/2/act-aditional", { effective_date: "2026-12-01", changes: [] })).status).toBe(400);
    const addendum = await fetch(`${harness.base}/hr/documente/contract/2/act-aditional`, {
      method: "POST",
      headers: { Authorization: `Bearer ${token()}`, "Content-Type": "application/json" },
      body: JSON.stringify({ effective_date: "2026-12-01", changes: [{ label: "Timp de munca", old: "", new: "6h/zi" }] }),
    });
    expect(addendum.headers.get("content-disposition")).toContain("Act-aditional-2.pdf");
    const cert = await call("GET", "/hr/documente/angajat/2/adeverinta?purpose=banca&include_salary=true&income_year=2026");
    expect(cert.text.startsWith("%PDF-")).toBe(true);
  });

  it("accepts a PDF into the media library for the employee file", async () => {
    const form = new FormData();
    form.append("file", new Blob([new Uint8Array(pdfDocument("Diploma"))], { type: "application/pdf" }), "diploma.pdf");
    form.append("category", "contract");
    const up = await fetch(`${harness.base}/uploads`, { method: "POST", headers: { Authorization: `Bearer ${token()}` }, body: form });
    expect(up.status).toBe(201);
    const asset = await up.json();
    expect((await call("POST", "/hr/angajati/2/documente", { doc_type: "diploma", name: "diploma.pdf", media_asset_id: asset.id, expires_at: null })).status).toBe(201);
    const bad = new FormData();
    bad.append("file", new Blob(["just text"]), "notes.txt");
    expect((await fetch(`${harness.base}/uploads`, { method: "POST", headers: { Authorization: `Bearer ${token()}` }, body: bad })).status).toBe(400);
  });
});

describe("stand-in projects family", () => {
  it("starts a real project from a won deal, once", async () => {
    const deals = (await call("GET", "/oportunitati?limit=100")).json;
    const list = (Array.isArray(deals) ? deals : deals.items) as Array<{ id: number; client_id: number | null; title: string }>;
    const deal = list.find((d) => d.client_id);
    const started = (await call("POST", `/oportunitati/${deal!.id}/start-project`, {})).json as { project_id: number };
    const project = (await call("GET", `/proiecte/${started.project_id}`)).json;
    expect(project).toMatchObject({ id: started.project_id, name: deal!.title, status: "active" });
    expect((await call("POST", `/oportunitati/${deal!.id}/start-project`, {})).json.project_id).toBe(started.project_id);
  });

  it("lists my tasks or all, and assigns and releases equipment", async () => {
    const mine = (await call("GET", "/sarcini?mine=true")).json as unknown[];
    const all = (await call("GET", "/sarcini?mine=false")).json as unknown[];
    expect(all.length).toBeGreaterThan(mine.length);
    expect((await call("POST", "/echipament/3/asigneaza", { project_id: 1, task_id: 5, collaborator_id: null })).status).toBe(400);
    await call("POST", "/echipament/3/asigneaza", { project_id: 1, task_id: 2, collaborator_id: 1 });
    const onProject = (await call("GET", "/proiecte/1/echipament")).json as Array<{ id: number; assigned_task_title: string; assigned_collaborator_name: string; status: string }>;
    expect(onProject.find((e) => e.id === 3)).toMatchObject({ assigned_task_title: "Comandă structură metalică", assigned_collaborator_name: "Vasile Marin", status: "in_use" });
    await call("POST", "/echipament/3/elibereaza", {});
    expect(((await call("GET", "/echipament?status=available")).json as Array<{ id: number }>).map((e) => e.id)).toContain(3);
    // Ionescu Mihai's laptop, once his account is linked to his employee record.
    expect((await call("GET", "/echipament?employee_id=2")).json).toEqual([]);
  });
});
