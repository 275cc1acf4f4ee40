import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import type { Project, ProjectTask } from "@/lib/api/projects";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { ProjectBoardPage } from "./ProjectBoardPage";

vi.mock("sonner", () => sonnerMock());
vi.mock("next/navigation", () => navigationMock());
vi.mock("@/lib/ui/use-path-segment", () => ({ usePathSegment: () => "5" }));

const service = startTestService();

const project = (fields: Partial<Project> = {}): Project => ({
  id: 5, code: "PRJ-5", name: "Hală", description: "", status: "active", priority: "medium", client_name: null, manager: null, members: [],
  start_date: null, due_date: null, budget: "0.00", currency: "RON", progress: 50, task_count: 2, done_count: 1, total_minutes: 125, unbilled_minutes: 0,
  billing_mode: "per_task", hourly_rate: "0.00", fixed_price: "0.00", fixed_billed: false, ...fields,
});
const task = (id: number, status: string, billable_amount = "0.00"): ProjectTask => ({
  id, title: `Sarcina ${id}`, status, priority: "medium", assignee: null, due_date: null, is_overdue: false, billable_amount, billed: false, project_id: 5, project_name: "Hală",
});

let patches: Array<{ id: string; body: unknown }>;
let rateReads: number;

function serve(p: Project) {
  let current = p;
  service.use(
    http.get(`${BROWSER_API}/proiecte/5`, () => HttpResponse.json(current)),
    http.patch(`${BROWSER_API}/proiecte/5`, async ({ request }) => {
      current = { ...current, ...((await request.json()) as Partial<Project>) };
      return HttpResponse.json(current);
    }),
    http.get(`${BROWSER_API}/proiecte/5/sarcini`, () => HttpResponse.json([task(1, "todo", "150.00"), task(2, "cancelled"), task(3, "done")])),
    http.get(`${BROWSER_API}/proiecte/5/membri-tarife`, () => {
      rateReads++;
      return HttpResponse.json([]);
    }),
    http.get(`${BROWSER_API}/team/members`, () => HttpResponse.json([])),
    http.get(`${BROWSER_API}/legaturi/project/5/related`, () => HttpResponse.json([])),
    http.get(`${BROWSER_API}/legaturi/project/5/timeline`, () => HttpResponse.json([])),
    http.get(`${BROWSER_API}/proiecte/5/echipament`, () => HttpResponse.json([])),
    http.get(`${BROWSER_API}/proiecte/5/colaboratori`, () => HttpResponse.json([])),
    http.patch(`${BROWSER_API}/sarcini/:id`, async ({ request, params }) => {
      patches.push({ id: String(params.id), body: await request.json() });
      return HttpResponse.json({});
    }),
  );
}

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
  patches = [];
  rateReads = 0;
});

describe("the project page", () => {
  it("shows the hours, leaves cancelled tasks off the board and blocks invoicing without a client", async () => {
    serve(project());
    renderPage(<ProjectBoardPage />);
    expect(await screen.findByTestId("project-hours")).toHaveTextContent("2.1h");
    expect(screen.getByText("1/2 sarcini finalizate")).toBeInTheDocument();
    expect(screen.getAllByTestId("task-card")).toHaveLength(2);
    expect(screen.queryByText("Sarcina 2")).not.toBeInTheDocument();
    const invoice = screen.getByRole("button", { name: "Facturează" });
    expect(invoice).toBeDisabled();
    expect(invoice).toHaveAttribute("title", "Proiectul nu are client");
  });

  it("saves a per-task price on blur only when its number changes; a cleared field sends 0", async () => {
    serve(project());
    renderPage(<ProjectBoardPage />);
    const price = await screen.findByLabelText("Preț Sarcina 1");
    expect(price).toHaveValue(150);
    fireEvent.change(price, { target: { value: "150.0" } });
    fireEvent.blur(price);
    const other = screen.getByLabelText("Preț Sarcina 3");
    expect(other).toHaveValue(null);
    fireEvent.blur(other);
    expect(patches).toEqual([]);
    fireEvent.change(price, { target: { value: "" } });
    fireEvent.blur(price);
    await waitFor(() => expect(patches).toEqual([{ id: "1", body: { billable_amount: 0 } }]));
  });

  it("loads member rates only in the per-person mode", async () => {
    serve(project({ billing_mode: "hourly", client_name: "Alfa" }));
    renderPage(<ProjectBoardPage />);
    await screen.findByLabelText("Tarif orar (RON)");
    expect(screen.getByText("fără ore nefacturate")).toBeInTheDocument();
    expect(rateReads).toBe(0);
    await userEvent.selectOptions(screen.getByLabelText("Mod de facturare"), "per_person");
    expect(await screen.findByText("Adaugă membri pe proiect ca să le setezi tarifele.")).toBeInTheDocument();
    expect(rateReads).toBe(1);
    expect(screen.getByRole("button", { name: "Facturează" })).toBeEnabled();
  });

  it("edits the project: a blank name sends nothing, empty dates go as null, the kept client sends no client_id", async () => {
    const sent: unknown[] = [];
    serve(project({ client_name: "Alfa", start_date: "2026-12-01" }));
    service.use(
      http.get(`${BROWSER_API}/clienti`, () => HttpResponse.json({ items: [{ id: 9, name: "Beta SRL" }], count: 1 })),
      http.patch(`${BROWSER_API}/proiecte/5`, async ({ request }) => {
        sent.push(await request.json());
        return HttpResponse.json(project());
      }),
    );
    renderPage(<ProjectBoardPage />);
    await userEvent.click(await screen.findByRole("button", { name: "Editează" }));
    const dialog = await screen.findByRole("dialog", { name: "Editează proiectul" });
    expect(within(dialog).getByRole("option", { name: "Activ" })).toBeInTheDocument();
    const name = within(dialog).getByLabelText("Nume");
    await userEvent.clear(name);
    await userEvent.type(name, "   ");
    await userEvent.click(within(dialog).getByRole("button", { name: "Salvează" }));
    expect(toasts.error).toHaveBeenCalledWith("Numele e obligatoriu.");
    expect(sent).toEqual([]);
    await userEvent.clear(name);
    await userEvent.type(name, "Hală nouă");
    fireEvent.change(within(dialog).getByLabelText("Început"), { target: { value: "" } });
    expect(within(dialog).getByLabelText("Client (schimbă)")).toHaveDisplayValue("Păstrează: Alfa");
    await userEvent.click(within(dialog).getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(sent).toHaveLength(1));
    expect(sent[0]).toMatchObject({ name: "Hală nouă", start_date: null, due_date: null, manager_id: null });
    expect(sent[0]).not.toHaveProperty("client_id");
  });
});
