import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { DialogHost } from "@/components/ui/dialog-host";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { EmployeesPage } from "./EmployeesPage";

vi.mock("sonner", () => sonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

const person = (id: number, last: string, first: string, fields: Record<string, unknown> = {}) => ({
  id, first_name: first, last_name: last, full_name: `${last} ${first}`, cnp: "", email: "", phone: "", address: "", birth_date: null, hire_date: null,
  position: "", department: "", iban: "", is_active: true, notes: "", user_id: null, user_name: null, ...fields,
});

function serve() {
  const seen = { lists: [] as string[], links: [] as unknown[], patches: [] as unknown[], deleted: [] as string[] };
  service.use(
    http.get(`${BROWSER_API}/hr/alerte`, () =>
      HttpResponse.json(Array.from({ length: 11 }, (_, i) => ({ kind: i === 0 ? "birthday" : "doc_expiry", employee_name: `Alerta ${i}`, label: "CI expiră", days_left: i === 0 ? 0 : i + 3 }))),
    ),
    http.get(`${BROWSER_API}/hr/angajati`, ({ request }) => {
      seen.lists.push(new URL(request.url).search);
      return HttpResponse.json([
        person(1, "Popescu", "Ana", { user_id: 1, user_name: "Popescu Ana", email: "ana@firma.ro", address: "Str. 1", notes: "veche" }),
        person(2, "Ionescu", "Mihai"),
      ]);
    }),
    http.get(`${BROWSER_API}/hr/angajati/utilizatori`, () =>
      HttpResponse.json([
        { user_id: 1, name: "Popescu Ana", email: "ana@firma.ro", already_linked: true },
        { user_id: 2, name: "Ionescu Mihai", email: "mihai@firma.ro", already_linked: false },
      ]),
    ),
    http.post(`${BROWSER_API}/hr/angajati/:id/asociaza-user`, async ({ request, params }) => {
      seen.links.push([params.id, await request.json()]);
      return HttpResponse.json({});
    }),
    http.patch(`${BROWSER_API}/hr/angajati/:id`, async ({ request }) => {
      seen.patches.push(await request.json());
      return HttpResponse.json({});
    }),
    http.delete(`${BROWSER_API}/hr/angajati/:id`, ({ params }) => {
      seen.deleted.push(String(params.id));
      return new HttpResponse(null, { status: 204 });
    }),
  );
  return seen;
}

describe("the employees page", () => {
  it("shows the first nine alerts with their days, and unticking active-only sends no flag", async () => {
    const seen = serve();
    renderPage(<EmployeesPage />);
    const alerts = await screen.findAllByTestId("hr-alert");
    expect(alerts).toHaveLength(9);
    expect(within(alerts[0]).getByText("azi")).toHaveClass("font-bold");
    expect(within(alerts[4]).getByText("7z")).toHaveClass("font-bold");
    expect(within(alerts[5]).getByText("8z")).not.toHaveClass("font-bold");
    expect(seen.lists[0]).toBe("?active_only=true");
    await userEvent.click(screen.getByRole("checkbox", { name: "Doar activi" }));
    await waitFor(() => expect(seen.lists).toContain(""));
    expect(screen.getByRole("button", { name: "Cont ERP Popescu Ana" })).toHaveAttribute("title", "Cont ERP: Popescu Ana");
  });

  it("disables a user linked elsewhere, links one, and edits without sending the fields that start empty", async () => {
    const seen = serve();
    renderPage(
      <>
        <EmployeesPage />
        <DialogHost />
      </>,
    );
    await userEvent.click(await screen.findByRole("button", { name: "Cont ERP Ionescu Mihai" }));
    const dialog = await screen.findByRole("dialog", { name: "Cont ERP — Ionescu Mihai" });
    const select = await within(dialog).findByRole("combobox", { name: "Cont ERP" });
    expect(within(select).getByRole("option", { name: "Popescu Ana (ana@firma.ro) · deja asociat" })).toBeDisabled();
    expect(within(dialog).queryByRole("button", { name: "Dezasociază" })).toBeNull();
    await userEvent.selectOptions(select, "2");
    await userEvent.click(within(dialog).getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(seen.links).toEqual([["2", { user_id: 2 }]]));
    expect(toasts.success).toHaveBeenCalledWith("Asociere actualizată.");

    await userEvent.click(screen.getByRole("button", { name: "Modifică Popescu Ana" }));
    expect(screen.getByLabelText("Adresă")).toHaveValue("");
    await userEvent.type(screen.getByLabelText("IBAN"), "ro49 aaaa");
    expect(screen.getByLabelText("IBAN")).toHaveValue("RO49 AAAA");
    await userEvent.click(screen.getByRole("button", { name: "Actualizează" }));
    await waitFor(() => expect(seen.patches).toHaveLength(1));
    expect(seen.patches[0]).not.toHaveProperty("address");
    expect(seen.patches[0]).not.toHaveProperty("notes");
    expect(seen.patches[0]).toMatchObject({ first_name: "Ana", last_name: "Popescu", email: "ana@firma.ro", iban: "RO49 AAAA" });

    await userEvent.click(screen.getByRole("button", { name: "Dezactivează Ionescu Mihai" }));
    const confirm = await screen.findByRole("dialog");
    expect(confirm).toHaveTextContent('Dezactivezi angajatul „Ionescu Mihai"? Istoricul rămâne.');
    await userEvent.click(within(confirm).getByRole("button", { name: "Confirmă" }));
    await waitFor(() => expect(seen.deleted).toEqual(["2"]));
  });

  it("says the alerts could not be read, in place of the banner, and shows them after the retry", async () => {
    serve();
    let broken = true;
    service.use(
      http.get(`${BROWSER_API}/hr/alerte`, () =>
        broken ? HttpResponse.json({}, { status: 500 }) : HttpResponse.json([{ kind: "birthday", employee_name: "Popescu Ana", label: "Zi de naștere", days_left: 3 }]),
      ),
    );
    renderPage(<EmployeesPage />);
    const banner = await screen.findByRole("region", { name: "Alerte HR (30 zile)" });
    expect(await within(banner).findByRole("alert")).toBeInTheDocument();
    broken = false;
    await userEvent.click(within(banner).getByRole("button", { name: "Încearcă din nou" }));
    expect(await screen.findByTestId("hr-alert")).toHaveTextContent("Popescu Ana");
    expect(screen.queryByRole("alert")).toBeNull();
  });
});
