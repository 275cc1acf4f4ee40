import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { EfacturaPage } from "./EfacturaPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

const invoice = (id: number, efactura_status: string, over: Record<string, unknown> = {}) => ({
  id,
  document_number: `FV-${String(id).padStart(4, "0")}`,
  client_name: "Client SRL",
  client_cui: "RO16000001",
  issue_date: "2026-12-01",
  total: "1210",
  currency: "RON",
  efactura_status,
  ...over,
});

function serve(items: ReturnType<typeof invoice>[], anaf = { connected: true, auto_send: false }) {
  const seen = { listQueries: [] as string[], refreshed: [] as string[], autoSend: [] as unknown[] };
  service.use(
    http.get(`${BROWSER_API}/facturi`, ({ request }) => {
      seen.listQueries.push(new URL(request.url).search);
      return HttpResponse.json({ items, count: items.length });
    }),
    http.get(`${BROWSER_API}/integrations/anaf/status`, () => HttpResponse.json(anaf)),
    http.post(`${BROWSER_API}/integrations/anaf/auto-send`, async ({ request }) => {
      const body = (await request.json()) as { enabled: boolean };
      seen.autoSend.push(body);
      return HttpResponse.json({ auto_send: body.enabled });
    }),
    http.get(`${BROWSER_API}/integrations/anaf/invoices/:id/status`, ({ params, request }) => {
      if (new URL(request.url).searchParams.get("refresh") === "true") seen.refreshed.push(String(params.id));
      if (params.id === "2") return HttpResponse.json({ detail: "ANAF indisponibil" }, { status: 502 });
      return HttpResponse.json({ efactura_status: "validated" });
    }),
  );
  return seen;
}

beforeEach(async () => {
  await resetWorld();
  signIn();
  resetPageMocks();
});

describe("the e-Factura page", () => {
  it("lists the newest 200 invoices with their state and the action each state allows", async () => {
    const seen = serve([invoice(1, "not_sent"), invoice(2, "pending"), invoice(3, "rejected"), invoice(4, "validated"), invoice(5, "archived")]);
    renderPage(<EfacturaPage />);
    const rows = await screen.findAllByTestId("efactura-row");
    expect(seen.listQueries[0]).toBe("?document_type=invoice&limit=200");
    expect(within(rows[0]).getByText("1210.00 RON")).toBeInTheDocument();
    expect(within(rows[0]).getByRole("button", { name: "Trimite" })).toBeInTheDocument();
    expect(within(rows[1]).getByText("În așteptare")).toBeInTheDocument();
    expect(within(rows[1]).queryByRole("button", { name: /Trimite/ })).not.toBeInTheDocument();
    expect(within(rows[2]).getByText("Respinsă")).toBeInTheDocument();
    expect(within(rows[2]).getByRole("button", { name: "Retrimite" })).toBeInTheDocument();
    expect(within(rows[3]).getByTitle("Vezi status ANAF / descarcă răspuns")).toBeInTheDocument();
    // An unknown state reads as not sent but offers no sending.
    expect(within(rows[4]).getByText("Netrimisă")).toBeInTheDocument();
    expect(within(rows[4]).queryByRole("button", { name: "Trimite" })).not.toBeInTheDocument();
    expect(within(rows[0]).getByRole("link", { name: "Vezi factura" })).toHaveAttribute("href", "/facturi?edit=1");
  });

  it("searches only the loaded rows by number, customer or tax id", async () => {
    const seen = serve([invoice(1, "not_sent", { client_name: "Alfa SRL" }), invoice(2, "not_sent", { client_name: "Beta SA", client_cui: "RO999" })]);
    renderPage(<EfacturaPage />);
    await screen.findAllByTestId("efactura-row");
    await userEvent.type(screen.getByPlaceholderText("Caută după număr, denumire sau CUI"), "ro999");
    expect(screen.getAllByTestId("efactura-row")).toHaveLength(1);
    expect(screen.getByText("Beta SA")).toBeInTheDocument();
    expect(seen.listQueries).toHaveLength(1);
  });

  it("syncs only the invoices ANAF is processing, ignoring one that fails", async () => {
    const seen = serve([invoice(1, "not_sent"), invoice(2, "pending"), invoice(3, "uploaded"), invoice(4, "validated")]);
    renderPage(<EfacturaPage />);
    await screen.findAllByTestId("efactura-row");
    await userEvent.click(screen.getByRole("button", { name: "Sincronizează status din ANAF" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Status actualizat din ANAF."));
    expect(seen.refreshed.sort()).toEqual(["2", "3"]);
    await waitFor(() => expect(seen.listQueries).toHaveLength(2));
  });

  it("a sync with nothing pending asks ANAF nothing and still reports success", async () => {
    const seen = serve([invoice(1, "validated")]);
    renderPage(<EfacturaPage />);
    await screen.findAllByTestId("efactura-row");
    await userEvent.click(screen.getByRole("button", { name: "Sincronizează status din ANAF" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Status actualizat din ANAF."));
    expect(seen.refreshed).toEqual([]);
  });

  it("says when ANAF is not connected and switches the automatic sending", async () => {
    const seen = serve([], { connected: false, auto_send: false });
    renderPage(<EfacturaPage />);
    expect(await screen.findByText(/Integrarea ANAF nu e conectată/)).toBeInTheDocument();
    expect(screen.getByText(/Nicio factură încă/)).toBeInTheDocument();
    await userEvent.click(screen.getByRole("switch"));
    await waitFor(() =>
      expect(toasts.success).toHaveBeenCalledWith("Auto-trimitere activată: facturile se trimit la ANAF în max 5 zile lucrătoare."),
    );
    expect(seen.autoSend).toEqual([{ enabled: true }]);
  });

  it("says the integration's state could not be read beside its switch, and reads it again on the retry", async () => {
    serve([]);
    let fail = true;
    service.use(http.get(`${BROWSER_API}/integrations/anaf/status`, () => (fail ? HttpResponse.json({}, { status: 500 }) : HttpResponse.json({ connected: true, auto_send: true }))));
    renderPage(<EfacturaPage />);
    await screen.findByRole("alert");
    expect((screen.getByRole("switch") as HTMLInputElement).disabled).toBe(true);
    fail = false;
    await userEvent.click(screen.getByRole("button", { name: "Încearcă din nou" }));
    await waitFor(() => expect((screen.getByRole("switch") as HTMLInputElement).checked).toBe(true));
    expect(screen.queryByRole("alert")).toBeNull();
  });
});
