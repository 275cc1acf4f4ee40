import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { BROWSER_API, DESKTOP_API, enterDesktop, resetWorld, setOfflineMode, signIn, startTestService } from "@/lib/api/testing";
import { countOutbox } from "@/lib/offline/outbox";
import { LeavePage } from "./LeavePage";
import { StructurePage } from "./StructurePage";

vi.mock("sonner", () => sonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

describe("the structure page", () => {
  it("sends the department's name with the chosen manager, and null for no manager", async () => {
    const patches: unknown[] = [];
    service.use(
      http.get(`${BROWSER_API}/hr/departamente`, () => HttpResponse.json([{ id: 4, name: "Vânzări", code: "VNZ", manager_id: 2, employee_count: 3 }])),
      http.get(`${BROWSER_API}/hr/posturi`, () => HttpResponse.json([])),
      http.get(`${BROWSER_API}/hr/angajati`, () => HttpResponse.json([{ id: 2, full_name: "Ionescu Mihai" }, { id: 3, full_name: "Dumitru Elena" }])),
      http.patch(`${BROWSER_API}/hr/departamente/4`, async ({ request }) => {
        patches.push(await request.json());
        return HttpResponse.json({});
      }),
    );
    renderPage(<StructurePage />);
    const select = await screen.findByRole("combobox", { name: "Manager Vânzări" });
    await within(select).findByRole("option", { name: "Dumitru Elena" });
    await userEvent.selectOptions(select, "3");
    await userEvent.selectOptions(select, "");
    await waitFor(() => expect(patches).toEqual([{ name: "Vânzări", manager_id: 3 }, { name: "Vânzări", manager_id: null }]));
    expect(screen.getByText("Niciun post.")).toBeInTheDocument();
  });

  it.each([
    ["Nume departament", "Adaugă departament"],
    ["Denumire post", "Adaugă post"],
  ])("keeps %s's add button off until a name is typed, blanks included", async (field, button) => {
    service.use(
      http.get(`${BROWSER_API}/hr/departamente`, () => HttpResponse.json([])),
      http.get(`${BROWSER_API}/hr/posturi`, () => HttpResponse.json([])),
      http.get(`${BROWSER_API}/hr/angajati`, () => HttpResponse.json([])),
    );
    renderPage(<StructurePage />);
    const input = await screen.findByLabelText(field);
    expect(screen.getByRole("button", { name: button })).toBeDisabled();
    await userEvent.type(input, "   ");
    expect(screen.getByRole("button", { name: button })).toBeDisabled();
    await userEvent.type(input, "Șofer");
    expect(screen.getByRole("button", { name: button })).toBeEnabled();
  });
});

describe("the structure page with device storage on and the service down", () => {
  it("says a new department waits in the outbox, and its button is free for the next one", async () => {
    enterDesktop();
    signIn();
    setOfflineMode(true);
    service.use(
      http.get(`${DESKTOP_API}/hr/departamente`, () => HttpResponse.json([])),
      http.get(`${DESKTOP_API}/hr/posturi`, () => HttpResponse.json([])),
      http.get(`${DESKTOP_API}/hr/angajati`, () => HttpResponse.json([])),
      http.post(`${DESKTOP_API}/hr/departamente`, () => HttpResponse.error()),
    );
    renderPage(<StructurePage />);
    await userEvent.type(await screen.findByLabelText("Nume departament"), "Logistică");
    await userEvent.click(screen.getByRole("button", { name: "Adaugă departament" }));
    await waitFor(() => expect(toasts.info).toHaveBeenCalledWith("Fără conexiune: departamentul se trimite când revine rețeaua."));
    expect(await countOutbox()).toBe(1);
    expect(toasts.error).not.toHaveBeenCalled();
    await userEvent.type(screen.getByLabelText("Nume departament"), "Depozit");
    expect(screen.getByRole("button", { name: "Adaugă departament" })).toBeEnabled();
  });
});

describe("the leave page", () => {
  it("decides only pending requests, shows an unknown status as pending, and keeps the delete for all", async () => {
    const leave = (id: number, status: string) => ({ id, employee_name: `Angajat ${id}`, leave_type: "co", start_date: "2026-12-01", end_date: "2026-12-03", days: 3, reason: "", status });
    const decisions: string[] = [];
    service.use(
      http.get(`${BROWSER_API}/hr/concedii`, () => HttpResponse.json([leave(1, "pending"), leave(2, "approved"), leave(3, "archived")])),
      http.post(`${BROWSER_API}/hr/concedii/:id/decizie`, ({ request, params }) => {
        decisions.push(`${params.id}${new URL(request.url).search}`);
        return HttpResponse.json({});
      }),
    );
    renderPage(<LeavePage />);
    const rows = await screen.findAllByTestId("leave-row");
    expect(rows.map((r) => within(r).queryAllByRole("button").map((b) => b.textContent))).toEqual([["Aprobă", "Respinge", "✕"], ["✕"], ["✕"]]);
    expect(rows[2]).toHaveTextContent("În așteptare");
    expect(rows[0]).toHaveTextContent("Concediu odihnă");
    expect(rows[0]).toHaveTextContent("2026-12-01 → 2026-12-03");
    await userEvent.click(within(rows[0]).getByRole("button", { name: "Respinge" }));
    await waitFor(() => expect(decisions).toEqual(["1?approve=false"]));
  });

  it.each([
    ["{}", {}, 200],
    ["null", null, 200],
    ["a 404", {}, 404],
  ])("a filter whose list answered %s says the read failed, never loading for good nor empty", async (_label, body, status) => {
    service.use(http.get(`${BROWSER_API}/hr/concedii`, ({ request }) => (new URL(request.url).searchParams.get("status") ? HttpResponse.json(body, { status }) : HttpResponse.json([]))));
    renderPage(<LeavePage />);
    await screen.findByText("Nicio cerere de concediu.");
    await userEvent.click(screen.getByRole("button", { name: "Aprobate" }));
    expect(await screen.findByRole("alert")).toBeInTheDocument();
    // A 404 can never be found by asking again: no retry for it.
    expect(screen.queryByRole("button", { name: "Încearcă din nou" }) !== null).toBe(status !== 404);
    expect(screen.queryByText("Se încarcă...")).toBeNull();
    expect(screen.queryByText("Nicio cerere de concediu.")).toBeNull();
  });
});
