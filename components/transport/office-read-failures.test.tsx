import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks } from "@/components/auth/test-support";
import { NOT_FOUND_TEXT } from "@/components/ui/read-gate";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { useDialogQueue } from "@/lib/ui/dialog-queue";
import { CarriersPage } from "./CarriersPage";
import { TransportQuotesPage } from "./planning/TransportQuotesPage";
import { PickPackShipPage } from "./shipments/PickPackShipPage";
import { TollsInsurancePage } from "./taxes/TollsInsurancePage";
import { FuelPage } from "./upkeep/FuelPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", async () => (await import("@/components/invoices/test-support")).invoiceSonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  useDialogQueue.setState({ queue: [] });
  signIn();
});

const failing = (status: number) => () => HttpResponse.json({}, { status });

/** The carriers page's own reads, answered: a press is what fails. */
function carriersAnswer() {
  const carrier = { id: 1, name: "Rapid Trans SRL", cui: "RO1", rating: 4.5, contact_name: "", phone: "", email: "", fleet_size: 3, is_active: true };
  service.use(
    http.get(`${BROWSER_API}/transport/transportatori`, () => HttpResponse.json({ items: [carrier], count: 1 })),
    http.get(`${BROWSER_API}/transport/transportatori/performanta`, () => HttpResponse.json([])),
  );
}

describe("carriers: what a press reads, failing", () => {
  it.each([
    ["500", 500, true],
    ["404", 404, false],
  ])("the statistics dialog at %s shows the failure in place of its figures, never a loading line for good", async (_name, status, retry) => {
    carriersAnswer();
    service.use(http.get(`${BROWSER_API}/transport/transportatori/1/stats`, failing(status)));
    renderPage(<CarriersPage />);
    fireEvent.click((await screen.findAllByRole("button", { name: "Stats" }))[0]);
    const dialog = await screen.findByRole("dialog", { name: /Performanță · Rapid Trans SRL/ });
    const alert = await within(dialog).findByRole("alert");
    if (status === 404) expect(alert.textContent).toBe(NOT_FOUND_TEXT);
    expect(within(dialog).queryByRole("button", { name: "Încearcă din nou" }) !== null).toBe(retry);
    expect(within(dialog).queryByText("Se încarcă…")).toBeNull();
    expect(within(dialog).queryByText("Curse")).toBeNull();
  });

  it("the rates drawer at 500 shows the failure, not an empty list, and offers no new rate", async () => {
    carriersAnswer();
    service.use(http.get(`${BROWSER_API}/transport/transportatori/1/tarife`, failing(500)));
    renderPage(<CarriersPage />);
    fireEvent.click((await screen.findAllByRole("button", { name: "Tarife" }))[0]);
    const drawer = await screen.findByRole("dialog", { name: /Tarife · Rapid Trans SRL/ });
    await within(drawer).findByRole("alert");
    expect(within(drawer).getByRole("button", { name: "Încearcă din nou" })).toBeTruthy();
    expect(within(drawer).queryByText("Niciun tarif.")).toBeNull();
    expect(within(drawer).queryByRole("button", { name: "Adaugă tarif" })).toBeNull();
  });

  it("a failed comparison shows beside its box with a retry that lists the answer", async () => {
    let fail = true;
    carriersAnswer();
    service.use(
      http.get(`${BROWSER_API}/transport/transportatori/comparare`, ({ request }) =>
        fail
          ? HttpResponse.json({}, { status: 500 })
          : HttpResponse.json([{ carrier_id: 1, carrier_name: "Rapid Trans SRL", rate_name: "Standard UE", estimated_cost: "1600.00", currency: "RON", distance: new URL(request.url).searchParams.get("distance_km") }]),
      ),
    );
    renderPage(<CarriersPage />);
    fireEvent.click(await screen.findByRole("button", { name: "Compară" }));
    const box = screen.getByText("Comparare tarife").closest("section")!;
    await within(box).findByRole("alert");
    expect(within(box).queryByText(/Niciun tarif definit/)).toBeNull();
    fail = false;
    fireEvent.click(within(box).getByRole("button", { name: "Încearcă din nou" }));
    expect((await within(box).findByTestId("comparison-row")).textContent).toContain("Rapid Trans SRL (Standard UE)");
    expect(within(box).queryByRole("alert")).toBeNull();
  });
});

describe("fuel: the excise report", () => {
  it("shows its failure in the table, with no total", async () => {
    service.use(
      http.get(`${BROWSER_API}/transport/combustibil/carduri`, () => HttpResponse.json([])),
      http.get(`${BROWSER_API}/transport/vehicule`, () => HttpResponse.json({ items: [], count: 0 })),
      http.get(`${BROWSER_API}/transport/combustibil/rapoarte/acciza`, failing(500)),
    );
    renderPage(<FuelPage />);
    fireEvent.click(await screen.findByRole("tab", { name: "Recuperare acciză" }));
    await screen.findByRole("alert");
    expect(screen.getByRole("button", { name: "Încearcă din nou" })).toBeTruthy();
    expect(screen.queryByText(/Total estimat rambursabil/)).toBeNull();
  });
});

describe("pick · pack · ship", () => {
  it("says the trips could not be read and holds the shipping step until they are", async () => {
    let tripsFail = true;
    service.use(
      http.get(`${BROWSER_API}/transport/expeditii`, () => HttpResponse.json({ items: [{ id: 3, code: "EXP-3" }], count: 1 })),
      http.get(`${BROWSER_API}/produse`, () => HttpResponse.json({ items: [], count: 0 })),
      http.get(`${BROWSER_API}/gestiuni`, () => HttpResponse.json([])),
      http.get(`${BROWSER_API}/transport/curse`, () => (tripsFail ? HttpResponse.json({}, { status: 500 }) : HttpResponse.json({ items: [{ id: 5, code: "TR-A" }], count: 1 }))),
      http.get(`${BROWSER_API}/transport/expeditii/3/pick-tasks`, () =>
        HttpResponse.json([{ id: 8, product_code: "CIM-40", product_name: "Ciment", warehouse_code: "PRINC", quantity: 4, available_qty: 100, status: "packed" }]),
      ),
    );
    renderPage(<PickPackShipPage />);
    await screen.findByRole("alert");
    fireEvent.change(screen.getByLabelText("Expediție"), { target: { value: "3" } });
    const ship = await screen.findByRole("button", { name: "Expediază" });
    expect((ship as HTMLButtonElement).disabled).toBe(true);
    tripsFail = false;
    fireEvent.click(screen.getByRole("button", { name: "Încearcă din nou" }));
    await screen.findByRole("option", { name: "TR-A" });
    await waitFor(() => expect((screen.getByRole("button", { name: "Expediază" }) as HTMLButtonElement).disabled).toBe(false));
    expect(screen.queryByRole("alert")).toBeNull();
  });
});

describe("tolls and insurance: the buying tab", () => {
  it.each(["/vignette/tenant/countries", "/transport/taxe/catalog", "/transport/taxe/comenzi"])("shows %s failing alone within the tab's panel", async (path) => {
    service.use(
      http.get(`${BROWSER_API}/transport/conformitate`, () => HttpResponse.json([])),
      http.get(`${BROWSER_API}/transport/vehicule`, () => HttpResponse.json({ items: [], count: 0 })),
      http.get(`${BROWSER_API}/vignette/tenant/countries`, () => HttpResponse.json([])),
      http.get(`${BROWSER_API}/vignette/tenant/orders`, () => HttpResponse.json([])),
      http.get(`${BROWSER_API}/transport/taxe/catalog`, () => HttpResponse.json({ countries: [], is_demo: false, markup_pct: "0" })),
      http.get(`${BROWSER_API}/transport/taxe/comenzi`, () => HttpResponse.json([])),
    );
    service.use(http.get(`${BROWSER_API}${path}`, failing(500)));
    renderPage(<TollsInsurancePage />);
    fireEvent.click(await screen.findByRole("tab", { name: "Cumpără vignetă / taxă" }));
    const panel = await screen.findByRole("tabpanel");
    expect(await within(panel).findAllByRole("alert")).toHaveLength(1);
    expect(within(panel).getAllByRole("button", { name: "Încearcă din nou" })).toHaveLength(1);
  });
});

describe("a searched list", () => {
  it("shows a failed search as its failure, never the rows of the search before", async () => {
    const quote = { id: 1, code: "DV-1", origin_address: "Cluj", dest_address: "Arad", cargo_description: "Paleți", estimated_cost: "100", offered_price: "150", margin_pct: 33, currency: "RON", status: "draft" };
    service.use(
      http.get(`${BROWSER_API}/transport/devize`, ({ request }) =>
        new URL(request.url).searchParams.get("q") ? HttpResponse.json({}, { status: 400 }) : HttpResponse.json({ items: [quote], count: 1 }),
      ),
    );
    renderPage(<TransportQuotesPage />);
    expect((await screen.findAllByText("DV-1")).length).toBeGreaterThan(0);
    fireEvent.change(screen.getByLabelText("Caută devize"), { target: { value: "zz" } });
    await screen.findByRole("alert");
    expect(screen.getByRole("button", { name: "Încearcă din nou" })).toBeTruthy();
    expect(screen.queryByText("DV-1")).toBeNull();
  });
});
