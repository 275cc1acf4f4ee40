import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { CollaboratorsPage } from "./CollaboratorsPage";
import { EquipmentPage } from "./EquipmentPage";
import { ProjectsPage } from "./ProjectsPage";
import { TasksPage } from "./TasksPage";

vi.mock("sonner", () => sonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

const queryOf = (request: Request) => new URL(request.url).search;

describe("the project list", () => {
  it("asks without a query text, sends a spaces-only name, and sends the due date only once entered, null after clearing", async () => {
    const queries: string[] = [];
    const created: Array<Record<string, unknown>> = [];
    service.use(
      http.get(`${BROWSER_API}/proiecte`, ({ request }) => {
        queries.push(queryOf(request));
        return HttpResponse.json([]);
      }),
      http.post(`${BROWSER_API}/proiecte`, async ({ request }) => {
        created.push((await request.json()) as Record<string, unknown>);
        return HttpResponse.json({ id: 9 });
      }),
    );
    renderPage(<ProjectsPage />);
    await screen.findByText("Niciun proiect încă");
    expect(queries[0]).toBe("");

    await userEvent.click(screen.getAllByRole("button", { name: /Proiect nou/ })[0]);
    const dialog = await screen.findByRole("dialog", { name: "Proiect nou" });
    const create = within(dialog).getByRole("button", { name: "Creează proiect" });
    expect(create).toBeDisabled();
    await userEvent.type(within(dialog).getByLabelText("Denumire *"), "  ");
    expect(create).toBeEnabled();
    await userEvent.click(create);
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Proiect creat"));
    expect(created[0]).toEqual({ name: "  ", description: "", priority: "medium", status: "active" });

    await userEvent.click(screen.getAllByRole("button", { name: /Proiect nou/ })[0]);
    const again = await screen.findByRole("dialog", { name: "Proiect nou" });
    await userEvent.type(within(again).getByLabelText("Denumire *"), "Hală");
    const due = within(again).getByLabelText("Termen");
    await userEvent.type(due, "2027-01-15");
    await userEvent.clear(due);
    await userEvent.click(within(again).getByRole("button", { name: "Creează proiect" }));
    await waitFor(() => expect(created).toHaveLength(2));
    expect(created[1]).toMatchObject({ name: "Hală", due_date: null });
  });
});

describe("the task list", () => {
  it("sends mine=false for all tasks and moves a cancelled task to done, a done one back to todo", async () => {
    const queries: string[] = [];
    const updates: unknown[] = [];
    const task = (id: number, status: string) => ({ id, title: `T${id}`, status, priority: "low", assignee: null, due_date: null, is_overdue: false, billable_amount: "0", billed: false, project_id: 1, project_name: "Hală" });
    service.use(
      http.get(`${BROWSER_API}/sarcini`, ({ request }) => {
        queries.push(queryOf(request));
        return HttpResponse.json([task(1, "cancelled"), task(2, "done")]);
      }),
      http.patch(`${BROWSER_API}/sarcini/:id`, async ({ request, params }) => {
        updates.push([params.id, await request.json()]);
        return HttpResponse.json({});
      }),
    );
    renderPage(<TasksPage />);
    await screen.findByText("T1");
    await userEvent.click(screen.getByRole("button", { name: "Toate" }));
    await waitFor(() => expect(queries).toContain("?mine=false"));
    expect(queries[0]).toBe("?mine=true");
    await userEvent.click(screen.getByRole("button", { name: "Marchează finalizat: T1" }));
    await userEvent.click(screen.getByRole("button", { name: "Marchează finalizat: T2" }));
    await waitFor(() => expect(updates).toEqual([["1", { status: "done" }], ["2", { status: "todo" }]]));
    expect(screen.getAllByRole("link", { name: "Hală" })[0]).toHaveAttribute("href", "/proiecte/1");
  });
});

describe("the equipment register", () => {
  it("offers release only for an assigned item, clears the task with the project, and assigns three nulls when nothing is chosen", async () => {
    const assigned: unknown[] = [];
    const item = { id: 1, name: "Laptop", code: "L1", category: "laptop", status: "in_use", assigned_project_id: 5, assigned_project_name: "Hală", assigned_task_id: 7, assigned_task_title: "Fundație", assigned_user_id: null, assigned_user_name: null, assigned_collaborator_id: null, assigned_collaborator_name: null };
    const free = { ...item, id: 2, name: "Nivelă", status: "available", assigned_project_id: null, assigned_project_name: null, assigned_task_id: null, assigned_task_title: null };
    service.use(
      http.get(`${BROWSER_API}/echipament`, () => HttpResponse.json([item, free])),
      http.get(`${BROWSER_API}/proiecte`, () => HttpResponse.json([{ id: 5, code: "PRJ-5", name: "Hală" }, { id: 6, code: "PRJ-6", name: "Birouri" }])),
      http.get(`${BROWSER_API}/proiecte/:id/sarcini`, ({ params }) => HttpResponse.json(params.id === "5" ? [{ id: 7, title: "Fundație" }] : [])),
      http.get(`${BROWSER_API}/colaboratori`, () => HttpResponse.json([])),
      http.post(`${BROWSER_API}/echipament/:id/asigneaza`, async ({ request }) => {
        assigned.push(await request.json());
        return HttpResponse.json({});
      }),
    );
    renderPage(<EquipmentPage />);
    const rows = await screen.findAllByTestId("equipment-row");
    expect(rows[0]).toHaveTextContent("Proiect: Hală · Sarcină: Fundație");
    expect(within(rows[0]).getByRole("button", { name: /Eliberează/ })).toBeInTheDocument();
    expect(within(rows[1]).getByText("Neasignat")).toBeInTheDocument();
    expect(within(rows[1]).queryByRole("button", { name: /Eliberează/ })).toBeNull();

    await userEvent.click(within(rows[0]).getByRole("button", { name: /Asignează/ }));
    const dialog = await screen.findByRole("dialog", { name: "Asignează: Laptop" });
    const project = within(dialog).getByLabelText("Proiect");
    await within(project).findByText("PRJ-5 · Hală");
    await waitFor(() => expect(within(dialog).getByLabelText("Sarcină (opțional)")).toHaveValue("7"));
    await userEvent.selectOptions(project, "6");
    expect(within(dialog).getByLabelText("Sarcină (opțional)")).toHaveValue("");
    await userEvent.selectOptions(project, "");
    expect(within(dialog).queryByLabelText("Sarcină (opțional)")).toBeNull();
    await userEvent.click(within(dialog).getByRole("button", { name: "Asignează" }));
    await waitFor(() => expect(assigned).toEqual([{ project_id: null, task_id: null, collaborator_id: null }]));
  });

  it("holds the assignment while the chosen project's tasks cannot be read, and says so with a retry", async () => {
    const item = { id: 1, name: "Laptop", code: "L1", category: "laptop", status: "in_use", assigned_project_id: 5, assigned_project_name: "Hală", assigned_task_id: 7, assigned_task_title: "Fundație", assigned_user_id: null, assigned_user_name: null, assigned_collaborator_id: null, assigned_collaborator_name: null };
    let tasksFail = true;
    service.use(
      http.get(`${BROWSER_API}/echipament`, () => HttpResponse.json([item])),
      http.get(`${BROWSER_API}/proiecte`, () => HttpResponse.json([{ id: 5, code: "PRJ-5", name: "Hală" }])),
      http.get(`${BROWSER_API}/proiecte/:id/sarcini`, () => (tasksFail ? HttpResponse.json({ detail: "Sarcinile nu pot fi citite." }, { status: 500 }) : HttpResponse.json([{ id: 7, title: "Fundație" }]))),
      http.get(`${BROWSER_API}/colaboratori`, () => HttpResponse.json([])),
    );
    renderPage(<EquipmentPage />);
    await userEvent.click(within((await screen.findAllByTestId("equipment-row"))[0]).getByRole("button", { name: /Asignează/ }));
    const dialog = await screen.findByRole("dialog", { name: "Asignează: Laptop" });
    expect(await within(dialog).findByRole("alert", {}, { timeout: 5_000 })).toHaveTextContent("Sarcinile nu pot fi citite.");
    expect(within(dialog).getByRole("button", { name: "Asignează" })).toBeDisabled();
    tasksFail = false;
    await userEvent.click(within(dialog).getByRole("button", { name: "Încearcă din nou" }));
    await waitFor(() => expect(within(dialog).getByLabelText("Sarcină (opțional)")).toHaveValue("7"));
    expect(within(dialog).getByRole("button", { name: "Asignează" })).toBeEnabled();
  });
});

describe("the collaborator dialog", () => {
  it("overwrites the typed fields from a client, keeps a typed phone on the tax lookup, and sends an unparsable rate as 0", async () => {
    const saved: unknown[] = [];
    service.use(
      http.get(`${BROWSER_API}/colaboratori`, () => HttpResponse.json([])),
      http.get(`${BROWSER_API}/clienti`, ({ request }) => {
        expect(queryOf(request)).toBe("?is_active=true&limit=500");
        return HttpResponse.json({ items: [{ id: 3, type: "company", name: "Alfa", legal_name: "Alfa Distribution SRL", contact_person: "Ion Alfa", cui: "RO123", email: "ion@alfa.ro", phone: "+40711" }], count: 1 });
      }),
      http.post(`${BROWSER_API}/cui/lookup`, async ({ request }) => {
        expect(await request.json()).toEqual({ cui: "16000001", force: false, country: "RO" });
        return HttpResponse.json({ denumire: "DEMO CONSTRUCT SRL", cui: "16000001", telefon: "+40212000100" });
      }),
      http.post(`${BROWSER_API}/colaboratori`, async ({ request }) => {
        saved.push(await request.json());
        return HttpResponse.json({});
      }),
    );
    renderPage(<CollaboratorsPage />);
    await userEvent.click(await screen.findByRole("button", { name: /Adaugă colaborator/ }));
    const dialog = await screen.findByRole("dialog", { name: "Colaborator nou" });
    await userEvent.type(within(dialog).getByLabelText("Nume persoană *"), "Typed");
    await userEvent.type(within(dialog).getByLabelText("Email"), "typed@x.ro");
    const quick = within(dialog).getByLabelText("Preia rapid datele");
    await within(quick).findByText("Alfa");
    await userEvent.selectOptions(quick, "3");
    expect(within(dialog).getByLabelText("Nume persoană *")).toHaveValue("Ion Alfa");
    expect(within(dialog).getByLabelText("Firmă")).toHaveValue("Alfa Distribution SRL");
    expect(within(dialog).getByLabelText("Email")).toHaveValue("ion@alfa.ro");
    expect(within(dialog).getByLabelText("Telefon")).toHaveValue("+40711");

    await userEvent.clear(within(dialog).getByLabelText("CUI"));
    await userEvent.type(within(dialog).getByLabelText("CUI"), "16000001");
    await userEvent.click(within(dialog).getByRole("button", { name: "Caută în ANAF" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Date preluate din ANAF."));
    expect(within(dialog).getByLabelText("Firmă")).toHaveValue("DEMO CONSTRUCT SRL");
    expect(within(dialog).getByLabelText("Telefon")).toHaveValue("+40711");

    await userEvent.clear(within(dialog).getByLabelText("Tarif orar"));
    await userEvent.click(within(dialog).getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(saved).toHaveLength(1));
    expect(saved[0]).toEqual({ name: "Ion Alfa", firm_name: "DEMO CONSTRUCT SRL", cui: "16000001", email: "ion@alfa.ro", phone: "+40711", specialty: "", hourly_rate: 0, is_active: true });
  });
});
