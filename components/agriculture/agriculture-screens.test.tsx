import { act, fireEvent, screen, waitFor, within } from "@testing-library/react";
import jsQR from "jsqr";
import { http, HttpResponse } from "msw";
import { PNG } from "pngjs";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks } from "@/components/auth/test-support";
import type { CropCycle, HarvestLot, Parcel } from "@/lib/api/agriculture";
import { BROWSER_API, SERVICE_ORIGIN, enterDesktop, leaveDesktop, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { useDialogQueue } from "@/lib/ui/dialog-queue";
import { CropsPage } from "./CropsPage";
import { InputsPage } from "./InputsPage";
import { LotsPage } from "./LotsPage";
import { SatellitePage, WeatherPage } from "./MonitoringPages";
import { PassportPage } from "./PassportPage";
import { AgriDashboardPage, AgriReportsPage } from "./ReportsPages";
import { WorksPage } from "./WorksPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", async () => (await import("@/components/invoices/test-support")).invoiceSonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  useDialogQueue.setState({ queue: [] });
  signIn();
});

afterEach(() => {
  leaveDesktop();
  window.history.replaceState(null, "", "/");
});

const parcel = (id: number, fields: Partial<Parcel> = {}): Parcel =>
  ({ id, name: `P${id}`, code: "", farm_id: null, farm_name: null, area_ha: 1, soil_type: "other", county: "", locality: "", apia_block_code: "", centroid_lat: null, centroid_lon: null, boundary: null, notes: "", is_active: true, ...fields }) as Parcel;

describe("reports", () => {
  it("sends no season_year for all years, and the chosen year otherwise", async () => {
    const seen: string[] = [];
    service.use(
      http.get(`${BROWSER_API}/agricultura/rapoarte/dashboard`, () => HttpResponse.json({ parcels_count: 1, total_area_ha: 2, active_cycles: 1, operations_planned: 0, operations_done: 0, low_stock_inputs: 0, total_cost: 0, total_input_cost: 0 })),
      http.get(`${BROWSER_API}/agricultura/rapoarte/costuri-campanii`, ({ request }) => {
        seen.push(new URL(request.url).search);
        return HttpResponse.json([]);
      }),
    );
    renderPage(<AgriReportsPage />);
    expect(await screen.findByText("Nicio campanie de raportat.")).toBeTruthy();
    const year = new Date().getFullYear();
    const select = screen.getByLabelText("An") as HTMLSelectElement;
    expect([...select.options].map((o) => o.text)).toEqual(["Toți anii", ...Array.from({ length: 6 }, (_v, i) => String(year - i))]);
    fireEvent.change(select, { target: { value: String(year - 1) } });
    await waitFor(() => expect(seen).toEqual(["", `?season_year=${year - 1}`]));
  });
});

describe("a summary read failing on the reports and the dashboard", () => {
  const SUMMARY = { parcels_count: 1, total_area_ha: 2, active_cycles: 1, operations_planned: 0, operations_done: 0, low_stock_inputs: 0, total_cost: 0, total_input_cost: 0 };
  it.each([
    ["the reports' totals", () => <AgriReportsPage />, "/agricultura/rapoarte/dashboard", null],
    ["the dashboard's cost per campaign", () => <AgriDashboardPage />, "/agricultura/rapoarte/costuri-campanii", "Nicio campanie de raportat."],
  ])("%s say the read failed, with a retry that reads again", async (_name, page, failing, falseEmpty) => {
    let reads = 0;
    // The first handler for a path answers: the failing read before the others.
    service.use(
      http.get(`${BROWSER_API}${failing}`, () => {
        reads += 1;
        return HttpResponse.json({}, { status: 500 });
      }),
      http.get(`${BROWSER_API}/agricultura/rapoarte/dashboard`, () => HttpResponse.json(SUMMARY)),
      http.get(`${BROWSER_API}/agricultura/rapoarte/costuri-campanii`, () => HttpResponse.json([])),
      http.get(`${BROWSER_API}/agricultura/meteo/alerte`, () => HttpResponse.json([])),
      http.get(`${BROWSER_API}/agricultura/lucrari`, () => HttpResponse.json({ items: [], count: 0 })),
    );
    renderPage(page());
    const retry = await screen.findByRole("button", { name: "Încearcă din nou" });
    expect(screen.getByRole("alert").textContent).toBe("Eroare la încărcare.");
    if (falseEmpty) expect(screen.queryByText(falseEmpty)).toBeNull();
    const before = reads;
    fireEvent.click(retry);
    await waitFor(() => expect(reads).toBeGreaterThan(before));
  });
});

describe("weather", () => {
  it("chooses no parcel and asks for no forecast when none has a centroid", async () => {
    const forecast = vi.fn();
    service.use(
      http.get(`${BROWSER_API}/agricultura/parcele`, () => HttpResponse.json({ items: [parcel(1), parcel(2)], count: 2 })),
      http.get(`${BROWSER_API}/agricultura/meteo/alerte`, () => HttpResponse.json([])),
      http.get(`${BROWSER_API}/agricultura/meteo/prognoza`, () => {
        forecast();
        return HttpResponse.json({ alerts: [], days: [] });
      }),
    );
    renderPage(<WeatherPage />);
    expect(await screen.findByText("P1 (fără coordonate)")).toBeTruthy();
    expect(screen.getByText("Alege o parcelă pentru prognoză.")).toBeTruthy();
    expect(forecast).not.toHaveBeenCalled();
  });

  it("chooses the first parcel with a centroid and draws its days with their icons", async () => {
    const asked: string[] = [];
    service.use(
      http.get(`${BROWSER_API}/agricultura/parcele`, () => HttpResponse.json({ items: [parcel(1), parcel(2, { centroid_lat: 46, centroid_lon: 23 })], count: 2 })),
      http.get(`${BROWSER_API}/agricultura/meteo/alerte`, () => HttpResponse.json([])),
      http.get(`${BROWSER_API}/agricultura/meteo/prognoza`, ({ request }) => {
        asked.push(new URL(request.url).searchParams.get("parcel_id") ?? "");
        return HttpResponse.json({
          alerts: [{ level: "danger", message: "Îngheț" }],
          days: [
            { date: "2026-03-01", t_min: 0, t_max: 5.4, precip_mm: 12, wind_max: 10, et0: null },
            { date: "2026-03-02", t_min: 3, t_max: 9, precip_mm: 0, wind_max: 12.6, et0: 1.25 },
          ],
        });
      }),
    );
    renderPage(<WeatherPage />);
    const days = await screen.findAllByTestId("weather-day");
    expect(asked).toEqual(["2"]);
    expect(days.map((d) => d.getAttribute("data-icon"))).toEqual(["frost", "sun"]);
    expect(days[0].textContent).toContain("5° / 0°");
    expect(days[0].textContent).toContain("12,0 mm");
    expect(days[1].textContent).toContain("ET₀ 1,3");
  });

  it("writes the satellite's latest index with a decimal comma", async () => {
    const boundary = { type: "Polygon", coordinates: [[[23, 46], [23.01, 46], [23.01, 46.01], [23, 46]]] };
    service.use(
      http.get(`${BROWSER_API}/agricultura/satelit/status`, () => HttpResponse.json({ configured: true })),
      http.get(`${BROWSER_API}/agricultura/parcele`, () => HttpResponse.json({ items: [parcel(3, { boundary } as Partial<Parcel>)], count: 1 })),
      http.get(`${BROWSER_API}/agricultura/satelit/serie`, () => HttpResponse.json({ parcel_name: "P3", points: [{ date: "2026-05-01", mean: 0.5512 }] })),
    );
    renderPage(<SatellitePage />);
    expect((await screen.findByTestId("index-latest")).textContent).toBe("0,55");
  });
});

describe("campaign form", () => {
  const cycle = { id: 5, parcel_id: 1, parcel_name: "P1", crop_id: 1, crop_name: "Grâu", season_year: 2026, status: "growing", bbch_stage: 65, area_ha: 2, sowing_date: null, expected_harvest_date: null, harvest_date: null, expected_yield_kg: null, actual_yield_kg: null, notes: "" } as CropCycle;

  it("keeps a stage between the principal ones until another is picked, which is stored × 10", async () => {
    const sent: Array<Record<string, unknown>> = [];
    service.use(
      http.get(`${BROWSER_API}/agricultura/campanii`, () => HttpResponse.json({ items: [cycle], count: 1 })),
      http.get(`${BROWSER_API}/agricultura/parcele`, () => HttpResponse.json({ items: [parcel(1)], count: 1 })),
      http.get(`${BROWSER_API}/agricultura/culturi`, () => HttpResponse.json({ items: [{ id: 1, name: "Grâu", variety: "Glosa", category: "cereals", unit: "kg", is_active: true }], count: 1 })),
      http.patch(`${BROWSER_API}/agricultura/campanii/5`, async ({ request }) => {
        sent.push((await request.json()) as Record<string, unknown>);
        return HttpResponse.json(cycle);
      }),
    );
    renderPage(<CropsPage />);
    expect(await screen.findByText("BBCH 65 · Înflorire")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Editează Grâu" }));
    expect(await screen.findByText("Stadiu BBCH (BBCH 65 · Înflorire)")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(sent).toHaveLength(1));
    expect(sent[0].bbch_stage).toBe(65);
    fireEvent.click(screen.getByRole("button", { name: "Editează Grâu" }));
    fireEvent.change(await screen.findByLabelText("Stadiu BBCH (BBCH 65 · Înflorire)"), { target: { value: "6" } });
    expect(screen.getByText("Stadiu BBCH (BBCH 60 · Înflorire)")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(sent).toHaveLength(2));
    expect(sent[1].bbch_stage).toBe(60);
  });
});

describe("stock corrections", () => {
  it.each([
    ["2,5", "Corecție − stoc", -2.5],
    ["-3", "Corecție + stoc", null],
    ["2 kg", "Corecție + stoc", null],
  ])("the answer %j on %s sends %s", async (answer, button, delta) => {
    const sent: unknown[] = [];
    service.use(
      http.get(`${BROWSER_API}/agricultura/inputuri`, () => HttpResponse.json({ items: [{ id: 3, name: "Uree", category: "fertilizer", unit: "kg", unit_cost: 2, stock_qty: 10, min_stock: null, low_stock: false, is_active: true }], count: 1 })),
      http.post(`${BROWSER_API}/agricultura/inputuri/3/stoc`, async ({ request }) => {
        sent.push(await request.json());
        return HttpResponse.json({});
      }),
    );
    renderPage(<InputsPage />);
    fireEvent.click(within(await screen.findByTestId("input-row")).getByRole("button", { name: `${button} Uree` }));
    await waitFor(() => expect(useDialogQueue.getState().queue).toHaveLength(1));
    const prompt = useDialogQueue.getState().queue[0];
    expect(prompt.message).toBe(`${button.endsWith("+ stoc") ? "Adaugă în" : "Scade din"} stoc „Uree" (kg):`);
    await act(async () => useDialogQueue.getState().answer(prompt.id, answer));
    if (delta === null) expect(sent).toEqual([]);
    else await waitFor(() => expect(sent).toEqual([{ delta, note: "" }]));
  });
});

describe("inputs on a narrow screen", () => {
  it("shows each input as a card with its stock and unit cost per unit, and the row's actions", async () => {
    service.use(
      http.get(`${BROWSER_API}/agricultura/inputuri`, () =>
        HttpResponse.json({
          items: [
            { id: 3, name: "Uree", category: "fertilizer", unit: "kg", unit_cost: 2.5, stock_qty: 1234.5678, min_stock: 2000, low_stock: true, is_active: true, rating: 4 },
            { id: 4, name: "Motorină", category: "fuel", unit: "l", unit_cost: null, stock_qty: 0, min_stock: null, low_stock: false, is_active: true },
          ],
          count: 2,
        }),
      ),
    );
    renderPage(<InputsPage />);
    const cards = await screen.findAllByTestId("input-card");
    expect(cards.map((card) => card.querySelector("p:last-of-type")!.textContent)).toEqual(["Stoc: 1.234,568 kg ▼ sub minim · 2,50 RON/kg", "Stoc: 0 l · —/l"]);
    expect(within(cards[0]).getByTitle("Rating 4/5").textContent).toBe("★4");
    fireEvent.click(within(cards[0]).getByRole("button", { name: "Corecție + stoc Uree" }));
    await waitFor(() => expect(useDialogQueue.getState().queue[0]?.message).toBe('Adaugă în stoc „Uree" (kg):'));
  });

  it("says so when there is no input", async () => {
    service.use(http.get(`${BROWSER_API}/agricultura/inputuri`, () => HttpResponse.json({ items: [], count: 0 })));
    renderPage(<InputsPage />);
    expect(await screen.findByRole("list", { name: "Inputuri" })).toBeTruthy();
    await waitFor(() => expect(within(screen.getByRole("list", { name: "Inputuri" })).getByText("Niciun input. Adaugă primul.")).toBeTruthy());
  });
});

describe("product passport", () => {
  const passport = { crop_name: "Grâu", variety: "Glosa", lot_code: "LOT-1", company_name: "Agro", treatments_ok: false, parcel_name: "Lanul Mare", area_ha: 0, farm_name: null, locality: "", county: "Cluj", sowing_date: null, harvest_date: "2026-07-01", quantity_kg: 1000, unit: "kg", centroid_lat: 46.7, centroid_lon: 23.6, operations: [{ date: "2026-06-01", operation_type: "spraying", is_treatment: true, product: "Orius", active_substance: "tebuconazol", phi_days: 35, harvest_safe_date: "2026-07-06" }] };

  it("fetches with no header while a session exists and shows the verdict", async () => {
    let headers: Headers | null = null;
    service.use(
      http.get(`${BROWSER_API}/agricultura/trasabilitate-public/tok-9`, ({ request }) => {
        headers = request.headers;
        return HttpResponse.json(passport);
      }),
    );
    window.history.replaceState(null, "", "/t/tok-9");
    renderPage(<PassportPage />);
    expect(await screen.findByText("Verificare necesară")).toBeTruthy();
    expect(headers!.get("authorization")).toBeNull();
    expect(screen.getByText("Lanul Mare")).toBeTruthy();
    expect(screen.getByText(/PHI 35 zile \(recoltare sigură din 2026-07-06\)/)).toBeTruthy();
    expect(screen.getByText("Vezi parcela pe hartă").closest("a")!.getAttribute("href")).toBe("https://www.openstreetmap.org/?mlat=46.7&mlon=23.6#map=14/46.7/23.6");
  });

  it("sends a crafted token as one encoded segment and shows only the failure text", async () => {
    const paths: string[] = [];
    service.use(
      http.get(`${BROWSER_API}/*`, ({ request }) => {
        paths.push(new URL(request.url).pathname);
        return HttpResponse.json({ detail: "nu" }, { status: 404 });
      }),
    );
    window.history.replaceState(null, "", "/t/x%2F..%2F..%2Fcompanies");
    renderPage(<PassportPage />);
    expect(await screen.findByText("Pașaportul acestui lot nu este disponibil.")).toBeTruthy();
    expect(paths).toEqual(["/api/agricultura/trasabilitate-public/x%2F..%2F..%2Fcompanies"]);
    expect(screen.queryByText("Jurnal de cultură")).toBeNull();
  });
});

describe("lot QR", () => {
  const lot = { id: 1, crop_cycle_id: 3, code: "LOT-1", crop_name: "Grâu", parcel_name: "P1", season_year: 2026, harvest_date: null, quantity_kg: 5, unit: "kg", storage: "", status: "in_storage", notes: "", public_token: "tok-abc", is_active: true } as HarvestLot;

  async function decodedQr(api: string): Promise<string> {
    service.use(http.get(`${api}/agricultura/loturi`, () => HttpResponse.json({ items: [lot], count: 1 })));
    renderPage(<LotsPage />);
    fireEvent.click(await screen.findByRole("button", { name: "Cod QR / pașaport LOT-1" }));
    const img = (await screen.findByTestId("lot-qr", {}, { timeout: 5000 })) as HTMLImageElement;
    const png = PNG.sync.read(Buffer.from(img.src.split(",")[1], "base64"));
    expect(png.width).toBe(320);
    return jsQR(new Uint8ClampedArray(png.data), png.width, png.height)!.data;
  }

  it("encodes this page's origin in the browser", async () => {
    expect(await decodedQr(BROWSER_API)).toBe(`${window.location.origin}/t/tok-abc`);
  });

  it("encodes the service's origin inside the desktop program", async () => {
    enterDesktop();
    signIn();
    expect(await decodedQr(`${SERVICE_ORIGIN}/api`)).toBe(`${SERVICE_ORIGIN}/t/tok-abc`);
  });
});


describe("inputs consumed by a field work", () => {
  it("sends the chosen input's id as the number the service gave", async () => {
    signIn();
    const work = { id: 8, parcel_id: 1, parcel_name: "P1", crop_cycle_id: null, operation_type: "fertilization", status: "done", planned_date: null, done_date: "2026-04-01", area_ha: 2, equipment_id: null, operator_name: null, labor_cost: 0, fuel_cost: 0, notes: null, total_cost: 0 };
    const sent: unknown[] = [];
    service.use(
      http.get(`${BROWSER_API}/agricultura/lucrari`, () => HttpResponse.json({ items: [work], count: 1 })),
      http.get(`${BROWSER_API}/agricultura/lucrari/8`, () => HttpResponse.json({ ...work, inputs_cost: 0, inputs: [] })),
      http.get(`${BROWSER_API}/agricultura/inputuri`, () =>
        HttpResponse.json({ items: [{ id: 104, name: "Uree", category: "fertilizer", unit: "kg", unit_cost: 2, stock_qty: 10, min_stock: null, low_stock: false, is_active: true }], count: 1 }),
      ),
      http.post(`${BROWSER_API}/agricultura/lucrari/8/inputuri`, async ({ request }) => {
        sent.push(await request.json());
        return HttpResponse.json({ ...work, inputs_cost: 0, inputs: [] });
      }),
      http.get(`${BROWSER_API}/*`, () => HttpResponse.json({ items: [], count: 0 })),
    );
    renderPage(<WorksPage />);
    fireEvent.click(await screen.findByRole("button", { name: "Inputuri consumate" }));
    const picker = await screen.findByRole("combobox", { name: "Input" });
    await waitFor(() => expect(within(picker).getAllByRole("option").length).toBeGreaterThan(1));
    fireEvent.change(picker, { target: { value: "104" } });
    fireEvent.change(screen.getByRole("spinbutton", { name: "Cantitate" }), { target: { value: "2.5" } });
    fireEvent.click(screen.getByRole("button", { name: "Adaugă" }));
    await waitFor(() => expect(sent).toEqual([{ agri_input_id: 104, quantity: 2.5 }]));
  });
});
