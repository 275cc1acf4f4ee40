import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { ProjectCollaboratorsPanel, ProjectEquipmentPanel } from "./ProjectResourcePanels";

vi.mock("sonner", () => sonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

describe("the project's panels", () => {
  it("lists the project's equipment with its task and collaborator and releases an item", async () => {
    const released: string[] = [];
    service.use(
      http.get(`${BROWSER_API}/proiecte/5/echipament`, () =>
        HttpResponse.json([{ id: 1, name: "Multimetru", status: "in_use", assigned_task_title: "Fundație", assigned_collaborator_name: "Vasile" }]),
      ),
      http.post(`${BROWSER_API}/echipament/:id/elibereaza`, ({ params }) => {
        released.push(String(params.id));
        return HttpResponse.json({});
      }),
    );
    renderPage(<ProjectEquipmentPanel projectId={5} />);
    await screen.findByText("Echipament (1)");
    expect(screen.getByText(/· Fundație · Vasile/)).toBeInTheDocument();
    expect(screen.getByText("În folosință")).toBeInTheDocument();
    await userEvent.click(screen.getByTitle("Eliberează"));
    await waitFor(() => expect(released).toEqual(["1"]));
    expect(toasts.success).toHaveBeenCalledWith("Eliberat.");
  });

  it("loads the collaborators only once the form is open and adds one with its role", async () => {
    const listed: string[] = [];
    const added: unknown[] = [];
    service.use(
      http.get(`${BROWSER_API}/proiecte/5/colaboratori`, () => HttpResponse.json([])),
      http.get(`${BROWSER_API}/colaboratori`, ({ request }) => {
        listed.push(new URL(request.url).search);
        return HttpResponse.json([{ id: 3, name: "Irina Pop", firm_name: "Design Pop SRL", is_active: true }]);
      }),
      http.post(`${BROWSER_API}/proiecte/5/colaboratori`, async ({ request }) => {
        added.push(await request.json());
        return HttpResponse.json({});
      }),
    );
    renderPage(<ProjectCollaboratorsPanel projectId={5} />);
    await screen.findByText("Niciun colaborator extern pe proiect.");
    expect(listed).toEqual([]);
    await userEvent.click(screen.getByRole("button", { name: /Adaugă/ }));
    const pick = screen.getByRole("combobox", { name: "Colaborator" });
    await screen.findByRole("option", { name: "Irina Pop · Design Pop SRL" });
    expect(listed).toEqual(["?active=true"]);
    const add = screen.getAllByRole("button", { name: "Adaugă" }).at(-1)!;
    expect(add).toBeDisabled();
    await userEvent.selectOptions(pick, "3");
    await userEvent.type(screen.getByLabelText("Rol (opțional)"), "Design");
    await userEvent.click(add);
    await waitFor(() => expect(added).toEqual([{ collaborator_id: 3, role: "Design" }]));
    expect(toasts.success).toHaveBeenCalledWith("Colaborator adăugat.");
  });

  it("does not offer a collaborator who is already on the project", async () => {
    service.use(
      http.get(`${BROWSER_API}/proiecte/5/colaboratori`, () => HttpResponse.json([{ id: 11, collaborator_id: 3, name: "Irina Pop", firm_name: "Design Pop SRL", role: "Design" }])),
      http.get(`${BROWSER_API}/colaboratori`, () =>
        HttpResponse.json([
          { id: 3, name: "Irina Pop", firm_name: "Design Pop SRL", is_active: true },
          { id: 4, name: "Dan Ene", firm_name: "", is_active: true },
        ]),
      ),
    );
    renderPage(<ProjectCollaboratorsPanel projectId={5} />);
    await screen.findByText("Colaboratori (1)");
    await userEvent.click(screen.getByRole("button", { name: /Adaugă/ }));
    const pick = screen.getByRole("combobox", { name: "Colaborator" });
    await within(pick).findByRole("option", { name: "Dan Ene" });
    expect(within(pick).getAllByRole("option").map((o) => o.textContent)).toEqual(["Alege colaborator…", "Dan Ene"]);
  });
});
