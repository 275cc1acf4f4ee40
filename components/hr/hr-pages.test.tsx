import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import type { Employee } from "@/lib/api/hr";
import { NOT_FOUND_TEXT } from "@/components/ui/read-gate";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { ContractsDialog } from "./ContractsDialog";
import { RevisalPage } from "./RevisalPage";
import { SelfServicePage } from "./SelfServicePage";

vi.mock("sonner", () => sonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

const employee: Employee = {
  id: 2, first_name: "Mihai", last_name: "Ionescu", full_name: "Ionescu Mihai", cnp: null, email: null, phone: null, address: null, birth_date: null,
  hire_date: null, position: null, department: null, iban: null, is_active: true, notes: null, user_id: null, user_name: null,
};

describe("the contracts dialog", () => {
  it("saves an edited contract with its stored weekly hours and contract date, leaving out the empty end date", async () => {
    const patches: unknown[] = [];
    service.use(
      http.get(`${BROWSER_API}/hr/contracte`, () =>
        HttpResponse.json([
          { id: 7, employee_id: 2, contract_number: "CIM-7", contract_date: "2021-09-10", start_date: "2021-09-15", end_date: null, contract_type: "part_time", cor_code: "332203", gross_salary: "4500.00", working_hours_per_week: 20, dependents: 1, status: "active" },
        ]),
      ),
      http.patch(`${BROWSER_API}/hr/contracte/7`, async ({ request }) => {
        patches.push(await request.json());
        return HttpResponse.json({});
      }),
    );
    renderPage(<ContractsDialog employee={employee} companyId={1} onClose={() => {}} />);
    const row = await screen.findByTestId("contract-row");
    expect(row).toHaveTextContent("2021-09-15 – nedeterminat");
    await userEvent.click(within(row).getByRole("button", { name: /Modifică/ }));
    await userEvent.clear(screen.getByLabelText("Salariu brut (RON) *"));
    await userEvent.type(screen.getByLabelText("Salariu brut (RON) *"), "5000");
    await userEvent.click(screen.getByRole("button", { name: "Actualizează" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Contract actualizat."));
    expect(patches).toEqual([
      { employee_id: 2, contract_number: "CIM-7", contract_date: "2021-09-10", start_date: "2021-09-15", contract_type: "part_time", cor_code: "332203", gross_salary: 5000, working_hours_per_week: 20, dependents: 1, status: "active" },
    ]);
  });

  it("keeps the save disabled for a new contract until it has a number and a positive salary", async () => {
    service.use(http.get(`${BROWSER_API}/hr/contracte`, () => HttpResponse.json([])));
    renderPage(<ContractsDialog employee={employee} companyId={1} onClose={() => {}} />);
    await screen.findByText("Niciun contract înregistrat.");
    await userEvent.click(screen.getByRole("button", { name: /Adaugă contract/ }));
    expect(screen.getByLabelText("Ore / săptămână")).toHaveValue(40);
    const save = screen.getByRole("button", { name: "Salvează" });
    await userEvent.type(screen.getByLabelText("Nr. contract *"), "CIM-9");
    expect(save).toBeDisabled();
    await userEvent.clear(screen.getByLabelText("Salariu brut (RON) *"));
    await userEvent.type(screen.getByLabelText("Salariu brut (RON) *"), "4050");
    expect(save).toBeEnabled();
  });
});

describe("the contracts dialog whose list could not be read", () => {
  it.each([
    [500, "Încearcă din nou"],
    [404, null],
  ])("after a %s offers no new contract, and a retry only for what a retry can find", async (status, retry) => {
    service.use(http.get(`${BROWSER_API}/hr/contracte`, () => HttpResponse.json({}, { status })));
    renderPage(<ContractsDialog employee={employee} companyId={1} onClose={() => {}} />);
    const dialog = await screen.findByRole("dialog");
    await within(dialog).findByRole("alert");
    expect(within(dialog).queryByRole("button", { name: /Adaugă contract/ })).toBeNull();
    expect(within(dialog).queryByText("Niciun contract înregistrat.")).toBeNull();
    if (retry) expect(within(dialog).getByRole("button", { name: retry })).toBeInTheDocument();
    else expect(within(dialog).queryByRole("button", { name: "Încearcă din nou" })).toBeNull();
  });
});

const registryRow = { contract_id: 1, contract_number: "CIM-1", employee_name: "Popescu Ana", cor_code: null, gross_salary: "4000", start_date: "2026-01-05", status: "active", transmitted: false, transmitted_at: null };

describe("the labour registry page", () => {
  it("shows the settings' failed read with its panel closed, and the retry brings back the badge", async () => {
    let broken = true;
    service.use(
      http.get(`${BROWSER_API}/hr/revisal`, () => HttpResponse.json([])),
      http.get(`${BROWSER_API}/hr/reges/config`, () =>
        broken ? HttpResponse.json({ detail: "Configurarea nu poate fi citită." }, { status: 503 }) : HttpResponse.json({ username: "api", author_id: "", token_url: "", environment: "test", configured: true, has_password: true }),
      ),
    );
    renderPage(<RevisalPage />);
    expect(await screen.findByRole("alert")).toHaveTextContent("Configurarea nu poate fi citită.");
    broken = false;
    await userEvent.click(screen.getByRole("button", { name: "Încearcă din nou" }));
    expect(await screen.findByText("configurat · test")).toBeInTheDocument();
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("opens the preview on the message read, its failure with a retry in the dialog, and a missing contract with no retry", async () => {
    let broken = true;
    service.use(
      http.get(`${BROWSER_API}/hr/revisal`, () => HttpResponse.json([registryRow, { ...registryRow, contract_id: 2, contract_number: "CIM-2" }])),
      http.get(`${BROWSER_API}/hr/reges/config`, () => HttpResponse.json({ username: "", author_id: "", token_url: "", environment: "test", configured: false })),
      http.get(`${BROWSER_API}/hr/reges/contract/1/preview`, () => (broken ? HttpResponse.json({}, { status: 500 }) : HttpResponse.json({ Header: { Operatie: "Adaugare" } }))),
      http.get(`${BROWSER_API}/hr/reges/contract/2/preview`, () => HttpResponse.json({}, { status: 404 })),
    );
    renderPage(<RevisalPage />);
    const rows = await screen.findAllByTestId("revisal-row");
    await userEvent.click(within(rows[0]).getByRole("button", { name: /Preview/ }));
    let dialog = await screen.findByRole("dialog", { name: "Mesaj REGES (preview)" });
    expect(await within(dialog).findByRole("alert")).toHaveTextContent("Eroare.");
    broken = false;
    await userEvent.click(within(dialog).getByRole("button", { name: "Încearcă din nou" }));
    expect(await within(dialog).findByTestId("reges-preview")).toHaveTextContent('"Operatie": "Adaugare"');

    await userEvent.click(within(dialog).getByRole("button", { name: "Închide" }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    await userEvent.click(within(rows[1]).getByRole("button", { name: /Preview/ }));
    dialog = await screen.findByRole("dialog", { name: "Mesaj REGES (preview)" });
    expect(await within(dialog).findByRole("alert")).toHaveTextContent(NOT_FOUND_TEXT);
    expect(within(dialog).queryByRole("button", { name: "Încearcă din nou" })).toBeNull();
    expect(within(dialog).queryByTestId("reges-preview")).toBeNull();
  });
});

describe("the labour registry settings", () => {
  it("sends no password key when the field is left empty and enables the test only once configured", async () => {
    const saved: Array<Record<string, unknown>> = [];
    let stored = { username: "api", author_id: "", token_url: "", environment: "test", configured: false, has_password: true };
    service.use(
      http.get(`${BROWSER_API}/hr/revisal`, () => HttpResponse.json([])),
      http.get(`${BROWSER_API}/hr/reges/config`, () => HttpResponse.json(stored)),
      http.post(`${BROWSER_API}/hr/reges/config`, async ({ request }) => {
        const body = (await request.json()) as Record<string, unknown>;
        saved.push(body);
        stored = { ...stored, ...(body as object), configured: true };
        return HttpResponse.json(stored);
      }),
    );
    renderPage(<RevisalPage />);
    await userEvent.click(await screen.findByRole("button", { name: /Conectare REGES-ONLINE/ }));
    const password = screen.getByLabelText("Parolă API");
    expect(password).toHaveAttribute("placeholder", "•••• (setată — lasă gol)");
    expect(screen.getByRole("button", { name: "Testează conexiunea" })).toBeDisabled();
    await userEvent.type(screen.getByLabelText("Author ID (UUID angajator)"), "123e4567-e89b-12d3-a456-426614174000");
    await userEvent.click(screen.getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Config REGES salvat."));
    expect(saved[0]).not.toHaveProperty("password");
    await waitFor(() => expect(screen.getByRole("button", { name: "Testează conexiunea" })).toBeEnabled());

    await userEvent.type(password, "  nou ");
    await userEvent.click(screen.getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(saved).toHaveLength(2));
    expect(saved[1].password).toBe("nou");
    await waitFor(() => expect(password).toHaveValue(""));
  });

  it("keeps the typed user name when the settings are read again under it, and follows the rest", async () => {
    const saved: unknown[] = [];
    const stored = { username: "api", author_id: "", token_url: "", environment: "test", configured: false, has_password: false };
    service.use(
      http.get(`${BROWSER_API}/hr/revisal`, () => HttpResponse.json([])),
      http.get(`${BROWSER_API}/hr/reges/config`, () => HttpResponse.json(stored)),
      http.post(`${BROWSER_API}/hr/reges/config`, async ({ request }) => {
        saved.push(await request.json());
        return HttpResponse.json(stored);
      }),
    );
    renderPage(<RevisalPage />);
    await userEvent.click(await screen.findByRole("button", { name: /Conectare REGES-ONLINE/ }));
    const user = screen.getByLabelText("User API");
    await waitFor(() => expect(user).toHaveValue("api"));
    await userEvent.clear(user);
    await userEvent.type(user, "ana.hr");
    // Another user set the employer's id meanwhile; the window is focused again.
    stored.author_id = "123e4567-e89b-12d3-a456-426614174000";
    window.dispatchEvent(new Event("visibilitychange"));
    await waitFor(() => expect(screen.getByLabelText("Author ID (UUID angajator)")).toHaveValue(stored.author_id));
    expect(user).toHaveValue("ana.hr");
    await userEvent.click(screen.getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(saved).toHaveLength(1));
    expect(saved[0]).toMatchObject({ username: "ana.hr", author_id: stored.author_id });
  });
});

describe("the employee's own page", () => {
  it("shows only the notice on 409 and asks nothing else", async () => {
    const requests: string[] = [];
    service.events.on("request:start", ({ request }) => requests.push(new URL(request.url).pathname));
    service.use(http.get(`${BROWSER_API}/hr/eu/profil`, () => HttpResponse.json({ detail: "Contul nu este asociat." }, { status: 409 })));
    renderPage(<SelfServicePage />);
    await screen.findByText("Cont neasociat");
    expect(screen.queryByText("Fluturașii mei")).toBeNull();
    expect(requests).toEqual(["/api/hr/eu/profil"]);
    service.events.removeAllListeners();
  });

  it("refuses a leave request without both dates before asking the service", async () => {
    const posts: unknown[] = [];
    service.use(
      http.get(`${BROWSER_API}/hr/eu/profil`, () => HttpResponse.json({ full_name: "Popescu Ana", position: null, department: null, has_active_contract: false, contract_number: null, gross_salary: null, hire_date: null, iban: null })),
      http.get(`${BROWSER_API}/hr/eu/fluturasi`, () => HttpResponse.json([{ id: 3, year: 2026, month: 3, net_salary: "2632.00" }])),
      http.get(`${BROWSER_API}/hr/eu/concedii`, () => HttpResponse.json([])),
      http.get(`${BROWSER_API}/hr/eu/documente`, () => HttpResponse.json([])),
      http.post(`${BROWSER_API}/hr/eu/concedii`, async ({ request }) => {
        posts.push(await request.json());
        return HttpResponse.json({});
      }),
    );
    renderPage(<SelfServicePage />);
    await screen.findByText("Martie 2026");
    await userEvent.click(screen.getByRole("button", { name: /Cerere/ }));
    const dialog = await screen.findByRole("dialog", { name: "Cerere de concediu" });
    await userEvent.type(within(dialog).getByLabelText("De la"), "2026-04-01");
    await userEvent.click(within(dialog).getByRole("button", { name: "Depune cererea" }));
    expect(toasts.error).toHaveBeenCalledWith("Completează perioada.");
    expect(posts).toEqual([]);
  });
});
