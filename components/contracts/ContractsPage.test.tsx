import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { location, navigationMock, renderPage, resetPageMocks, router, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { useAuthStore } from "@/lib/auth/store";
import { useDialogQueue } from "@/lib/ui/dialog-queue";
import { ContractsPage } from "./ContractsPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", async () => (await import("@/components/auth/test-support")).sonnerMock());

const service = startTestService();

const row = (id: string, over: Record<string, unknown> = {}) => ({
  id,
  number: `CTR-${id}`,
  name: `Contract ${id}`,
  kind: "contract",
  source_type: "digital",
  client_id: 1,
  client_name_snapshot: "Alfa SRL",
  issue_date: "2026-11-02",
  total_value: "1200.5",
  currency: "RON",
  status: "draft",
  client_portal_token: `tok-${id}`,
  addenda: [],
  ...over,
});

function serve(rows = [row("1")]) {
  const urls: string[] = [];
  service.use(
    http.get(`${BROWSER_API}/contracte`, ({ request }) => {
      urls.push(new URL(request.url).search);
      return HttpResponse.json({ items: rows, count: rows.length });
    }),
    // The customer dialog reads the company settings.
    http.get(`${BROWSER_API}/companies/current/settings`, () => HttpResponse.json({})),
    http.get(`${BROWSER_API}/clienti`, () => HttpResponse.json({ items: [{ id: 1, type: "company", name: "Alfa SRL", cui: "RO1" }], count: 1 })),
    http.get(`${BROWSER_API}/sabloane-contracte`, () =>
      HttpResponse.json({ items: [{ id: "tpl-web", name: "Contract website", category: "servicii_web", content: { type: "doc", content: [{ type: "heading" }] } }] }),
    ),
  );
  return urls;
}

function grant(...permissions: string[]) {
  useAuthStore.setState((s) => ({ companies: s.companies.map((c) => (c.id === s.selectedCompanyId ? { ...c, permissions } : c)) }));
}

beforeEach(async () => {
  await resetWorld();
  signIn();
  resetPageMocks();
  useDialogQueue.setState({ queue: [] });
});

describe("the contract list", () => {
  it("asks for the page, adds the search only when typed, and the trash's filters", async () => {
    grant("contracte:delete");
    const urls = serve();
    renderPage(<ContractsPage />);
    await screen.findAllByText("CTR-1");
    expect(urls[0]).toBe("?limit=25&offset=0");
    await userEvent.type(screen.getByLabelText("Caută contracte"), "web & co");
    await waitFor(() => expect(urls.at(-1)).toBe("?q=web%20%26%20co&limit=25&offset=0"));
    await userEvent.clear(screen.getByLabelText("Caută contracte"));
    await userEvent.click(screen.getByRole("button", { name: /Coș \(șterse\)/ }));
    await waitFor(() => expect(urls.at(-1)).toBe("?limit=25&offset=0&status=deleted&include_deleted=true"));
    expect(screen.getByRole("heading", { name: "Contracte — Coș" })).toBeInTheDocument();
  });

  it("shows an addendum in the narrow window's cards as in the table: whose part it is, and a link that opens it", async () => {
    serve([row("1", { addenda: [{ id: "7", number: "AA-1", name: "Prelungire", status: "draft" }] })]);
    renderPage(<ContractsPage />);
    const cards = await screen.findByRole("list", { name: "Contracte" });
    const addendum = await within(cards).findByTestId("addendum-card-row");
    expect(addendum).toHaveTextContent("parte din CTR-1");
    expect(within(addendum).getByRole("link", { name: "Deschide" })).toHaveAttribute("href", "/contracte/7");
  });

  it("without contracte:delete offers no trash and no delete", async () => {
    grant();
    serve();
    renderPage(<ContractsPage />);
    await screen.findAllByText("CTR-1");
    expect(screen.queryByRole("button", { name: /Coș/ })).toBeNull();
    expect(screen.queryByRole("button", { name: /Șterge/ })).toBeNull();
  });

  it("cancels after the exact confirmation and reloads the list", async () => {
    const urls = serve([row("7", { status: "signed_by_company" })]);
    let cancelled = false;
    service.use(http.delete(`${BROWSER_API}/contracte/7`, () => ((cancelled = true), HttpResponse.json({ ok: true }))));
    renderPage(<ContractsPage />);
    await userEvent.click(await screen.findByRole("button", { name: "Anulează CTR-7" }));
    await waitFor(() => expect(useDialogQueue.getState().queue[0]?.message).toBe("Anulezi contractul CTR-7?"));
    const head = useDialogQueue.getState().queue[0];
    useDialogQueue.getState().answer(head.id, true);
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Contract anulat."));
    expect(cancelled).toBe(true);
    await waitFor(() => expect(urls.length).toBeGreaterThan(1));
  });

  it("opens the form with ?template= chosen and its name, and creates with the template's document", async () => {
    location.search = "template=tpl-web";
    serve([]);
    let body: Record<string, unknown> = {};
    service.use(
      http.post(`${BROWSER_API}/contracte`, async ({ request }) => {
        body = (await request.json()) as Record<string, unknown>;
        return HttpResponse.json({ id: "55", number: "CTR-2026-0055" }, { status: 201 });
      }),
    );
    renderPage(<ContractsPage />);
    const form = await screen.findByRole("region", { name: "Contract nou" });
    await waitFor(() => expect(within(form).getByPlaceholderText("Ex: Contract servicii web 2026")).toHaveValue("Contract website"));
    expect(within(form).getByText("Conținutul șablonului se va copia în editor — îl poți edita acolo.")).toBeInTheDocument();
    await userEvent.click(within(form).getByRole("button", { name: "Creează și deschide editor" }));
    expect(toasts.error).toHaveBeenCalledWith("Client și Nume sunt obligatorii.");
    await screen.findByRole("option", { name: "Alfa SRL (RO1)" });
    await userEvent.selectOptions(within(form).getByLabelText("Client *"), "1");
    await userEvent.click(within(form).getByRole("button", { name: "Creează și deschide editor" }));
    await waitFor(() => expect(router.push).toHaveBeenCalledWith("/contracte/55/edit"));
    expect(body).toMatchObject({ client_id: 1, name: "Contract website", template_id: "tpl-web", content: { type: "doc", content: [{ type: "heading" }] } });
    expect(toasts.success).toHaveBeenCalledWith("Contract CTR-2026-0055 creat. Se deschide editorul...");
  });
});

describe("the scanned-contract dialog", () => {
  it("lists a file chosen twice once and starts empty after every close", async () => {
    serve();
    renderPage(<ContractsPage />);
    await userEvent.click(screen.getByRole("button", { name: /Încarcă contract scanat/ }));
    const dialog = await screen.findByRole("dialog");
    const pick = within(dialog).getByLabelText("Fișiere (PDF, JPG, PNG) *");
    const page1 = new File(["aaaa"], "pag1.pdf", { type: "application/pdf" });
    const page2 = new File(["bb"], "pag2.png", { type: "image/png" });
    await userEvent.upload(pick, [page1, page2]);
    await userEvent.upload(pick, [new File(["aaaa"], "pag1.pdf", { type: "application/pdf" })]);
    expect(within(within(dialog).getByRole("list", { name: "Fișiere alese" })).getAllByRole("listitem").map((li) => li.textContent)).toEqual([
      "1.pag1.pdf",
      "2.pag2.png",
    ]);
    await userEvent.type(within(dialog).getByPlaceholderText("Ex: CTR-2024-0042"), "CTR-2019-7");
    await userEvent.click(within(dialog).getByRole("button", { name: "Încarcă" }));
    expect(toasts.error).toHaveBeenCalledWith("Toate câmpurile cu * sunt obligatorii (inclusiv minim un fișier).");
    await userEvent.click(within(dialog).getByRole("button", { name: "Anulează" }));
    await userEvent.click(screen.getByRole("button", { name: /Încarcă contract scanat/ }));
    const again = await screen.findByRole("dialog");
    expect(within(again).getByPlaceholderText("Ex: CTR-2024-0042")).toHaveValue("");
    expect(within(again).queryByRole("list", { name: "Fișiere alese" })).toBeNull();
  });
});
