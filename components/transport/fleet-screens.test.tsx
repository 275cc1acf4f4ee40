import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import type { MaintenancePlan } from "@/lib/api/maintenance";
import type { Shipment } from "@/lib/api/shipments";
import type { Vehicle } from "@/lib/api/vehicles";
import { useDialogQueue } from "@/lib/ui/dialog-queue";
import { FleetPage } from "./fleet/FleetPage";
import { VehicleCostsDrawer } from "./fleet/VehicleCostsDrawer";
import { TachographPage } from "./hours/TachographPage";
import { OrderImportPage } from "./planning/OrderImportPage";
import { PickPackShipPage } from "./shipments/PickPackShipPage";
import { ShipmentDialog } from "./shipments/ShipmentsPage";
import { CompletePlanDialog } from "./upkeep/FleetMaintenancePage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", async () => (await import("@/components/invoices/test-support")).invoiceSonnerMock());

const service = startTestService();
const API = BROWSER_API;

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  useDialogQueue.setState({ queue: [] });
  signIn();
});

const vehicle: Vehicle = { id: 4, plate_number: "B 44 ABC", vin: "", vehicle_type: "truck", make: "Volvo", model: "FH", fuel_type: "diesel", euro_class: "EURO 6", has_adr: false, notes: "", is_active: true };
const list = <T,>(items: T[]) => HttpResponse.json({ items, count: items.length });

describe("vehicle form", () => {
  it("sends the tracking choice on creation and never on an edit", async () => {
    const sent: Array<[string, unknown]> = [];
    service.use(
      http.get(`${API}/transport/vehicule`, () => list([vehicle])),
      http.post(`${API}/transport/vehicule`, async ({ request }) => {
        sent.push(["POST", await request.json()]);
        return HttpResponse.json(vehicle);
      }),
      http.patch(`${API}/transport/vehicule/4`, async ({ request }) => {
        sent.push(["PATCH", await request.json()]);
        return HttpResponse.json(vehicle);
      }),
    );
    renderPage(<FleetPage />);
    expect(await screen.findByText("1 vehicul")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Adaugă vehicul" }));
    fireEvent.change(await screen.findByLabelText("Nr. înmatriculare *"), { target: { value: "CJ 01 NEW" } });
    fireEvent.click(screen.getByLabelText("Activează GPS tracking pe acest vehicul (hartă live)"));
    fireEvent.click(screen.getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Vehicul adăugat."));
    fireEvent.click(screen.getAllByRole("button", { name: "Editează B 44 ABC" })[0]);
    expect(screen.queryByLabelText("Activează GPS tracking pe acest vehicul (hartă live)")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Vehicul actualizat."));
    const base = { vin: "", vehicle_type: "truck", make: "", model: "", fuel_type: "diesel", euro_class: "", has_adr: false, notes: "" };
    expect(sent[0]).toEqual(["POST", { ...base, plate_number: "CJ 01 NEW", gps_tracking_active: true }]);
    expect(sent[1]).toEqual(["PATCH", { ...base, plate_number: "B 44 ABC", make: "Volvo", model: "FH", euro_class: "EURO 6" }]);
  });
});

describe("costs drawer", () => {
  it("leaves the document number, supplier and date out until typed and disables a zero expense", async () => {
    const sent: unknown[] = [];
    service.use(
      http.get(`${API}/transport/vehicule/4/costuri`, () => HttpResponse.json({ grand_total: "0.00", cost_per_km: null, currency: "RON", by_category: [], distance_km: 0 })),
      http.get(`${API}/transport/conformitate`, () => HttpResponse.json([{ id: 1, compliance_type: "rca", vehicle_id: 9, valid_until: "2027-01-01", document_ref: "", cost: "0", days_left: 10 }])),
      http.get(`${API}/transport/cheltuieli`, () => HttpResponse.json([])),
      http.post(`${API}/transport/conformitate/document`, async ({ request }) => {
        sent.push(await request.json());
        return HttpResponse.json({});
      }),
      http.post(`${API}/transport/cheltuieli`, async ({ request }) => {
        sent.push(await request.json());
        return HttpResponse.json({});
      }),
    );
    renderPage(<VehicleCostsDrawer vehicle={vehicle} onClose={() => {}} />);
    expect(await screen.findByText("Niciun cost încă.")).toBeTruthy();
    fireEvent.click(screen.getByRole("tab", { name: "Documente" }));
    // Another vehicle's document is not this drawer's.
    expect(await screen.findByText("Niciun document. Adaugă ITP/RCA.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Adaugă" }));
    const saveDoc = screen.getByRole("button", { name: "Salvează" }) as HTMLButtonElement;
    expect(saveDoc.disabled).toBe(true);
    fireEvent.change(screen.getByLabelText("Valabil până la *"), { target: { value: "2027-03-01" } });
    fireEvent.click(saveDoc);
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Document adăugat."));

    fireEvent.click(screen.getByRole("tab", { name: "Cheltuieli" }));
    fireEvent.click(await screen.findByRole("button", { name: "Adaugă" }));
    const saveExpense = screen.getByRole("button", { name: "Salvează" }) as HTMLButtonElement;
    fireEvent.change(screen.getByLabelText("Sumă (RON)"), { target: { value: "0" } });
    expect(saveExpense.disabled).toBe(true);
    fireEvent.change(screen.getByLabelText("Sumă (RON)"), { target: { value: "150" } });
    fireEvent.click(saveExpense);
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Cheltuială adăugată."));
    expect(sent).toEqual([
      { compliance_type: "itp", vehicle_id: 4, valid_until: "2027-03-01", cost: 0 },
      { vehicle_id: 4, category: "insurance", amount: 150, description: "" },
    ]);
  });

  it("writes an expense's date alone when it has no supplier, and date · supplier otherwise", async () => {
    const expense = { vehicle_id: 4, category: "insurance", amount: "150.00", currency: "RON", description: "" };
    service.use(
      http.get(`${API}/transport/vehicule/4/costuri`, () => HttpResponse.json({ grand_total: "0.00", cost_per_km: null, currency: "RON", by_category: [], distance_km: 0 })),
      http.get(`${API}/transport/conformitate`, () => HttpResponse.json([])),
      http.get(`${API}/transport/cheltuieli`, () =>
        HttpResponse.json([
          { ...expense, id: 1, supplier_name: "", expense_date: "2026-12-18" },
          { ...expense, id: 2, supplier_name: "Allianz", expense_date: "2026-12-17" },
        ]),
      ),
    );
    renderPage(<VehicleCostsDrawer vehicle={vehicle} onClose={() => {}} />);
    fireEvent.click(await screen.findByRole("tab", { name: "Cheltuieli" }));
    const rows = await screen.findAllByTestId("drawer-expense");
    expect(rows.map((r) => r.querySelector("p.text-xs")?.textContent)).toEqual(["2026-12-18", "2026-12-17 · Allianz"]);
  });
});

describe("tachograph", () => {
  function mockTacho(config: () => void, parts: string[][]) {
    service.use(
      http.get(`${API}/transport/tahograf/status`, () => HttpResponse.json([])),
      http.get(`${API}/transport/tahograf/config`, () => {
        config();
        return HttpResponse.json({ instructions: "x", ingest_path: "/ingest", tenant_id: "1", secret_configured: false, driver_card_limit_days: 28, vehicle_unit_limit_days: 90 });
      }),
      http.get(`${API}/transport/vehicule`, () => list([vehicle])),
      http.post(`${API}/transport/tahograf/upload-manual`, async ({ request }) => {
        parts.push([...(await request.formData()).keys()]);
        return HttpResponse.json({ id: 1 });
      }),
    );
  }

  it("asks for the device settings only once the panel opens", async () => {
    const config = vi.fn();
    mockTacho(config, []);
    renderPage(<TachographPage />);
    expect(await screen.findByText("Niciun șofer/vehicul activ.")).toBeTruthy();
    expect(config).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole("button", { name: "Config FMC650" }));
    expect(await screen.findByText("Secret configurat: NU (setează TELEMATICS_INGEST_SECRET)")).toBeTruthy();
    expect(config).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["without the optional parts", false, ["file", "file_type", "downloaded_at"]],
    ["with a vehicle and a card", true, ["file", "file_type", "vehicle_id", "card_number", "downloaded_at"]],
  ])("uploads %s in the fixed order", async (_name, optional, expected) => {
    const parts: string[][] = [];
    mockTacho(() => {}, parts);
    renderPage(<TachographPage />);
    fireEvent.click(await screen.findByRole("button", { name: "Încarcă DDD manual" }));
    const upload = (await screen.findByRole("button", { name: "Încarcă" })) as HTMLButtonElement;
    expect(upload.disabled).toBe(true);
    if (optional) {
      await screen.findByRole("option", { name: "B 44 ABC" });
      fireEvent.change(screen.getByLabelText("Vehicul"), { target: { value: "4" } });
      fireEvent.change(screen.getByLabelText("Nr. card șofer (opțional)"), { target: { value: "RO123" } });
    }
    fireEvent.change(screen.getByLabelText("Fișier .ddd / .tgd / .v1b"), { target: { files: [new File([new Uint8Array([1, 2])], "C_1.ddd")] } });
    fireEvent.click(upload);
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Fișier DDD încărcat."));
    expect(parts).toEqual([expected]);
  });
});

const shipment: Shipment = {
  id: 3,
  code: "EXP-3",
  status: "open",
  notes: "",
  total_weight_kg: 0,
  total_pallets: 0,
  trip_codes: ["TR-A", "TR-FAR", "TR-GONE"],
  lines: [],
  costing: { total_trip_cost: "0.00", cost_per_ton: null, cost_per_pallet: null, currency: "RON" },
};

describe("shipment dialog", () => {
  it("sends an empty line as 0 and 0 and resolves a trip to detach by the picker, then by search", async () => {
    const lines: unknown[] = [];
    const detached: string[] = [];
    service.use(
      http.get(`${API}/transport/expeditii/3`, () => HttpResponse.json(shipment)),
      http.get(`${API}/transport/curse`, ({ request }) => {
        const q = new URL(request.url).searchParams.get("q");
        if (q === "TR-FAR") return list([{ id: 71, code: "TR-FAR-2" }, { id: 70, code: "TR-FAR" }]);
        if (q) return list([{ id: 72, code: "TR-GONE-OLD" }]);
        return list([{ id: 5, code: "TR-A" }]);
      }),
      http.post(`${API}/transport/expeditii/3/linii`, async ({ request }) => {
        lines.push(await request.json());
        return HttpResponse.json({});
      }),
      http.delete(`${API}/transport/expeditii/3/curse/:tripId`, ({ params }) => {
        detached.push(String(params.tripId));
        return new HttpResponse(null, { status: 204 });
      }),
    );
    renderPage(<ShipmentDialog row={shipment} onClose={() => {}} />);
    expect(screen.getAllByText("—")).toHaveLength(2);
    await screen.findByRole("option", { name: "TR-A" });
    fireEvent.change(screen.getByLabelText("kg"), { target: { value: "abc" } });
    fireEvent.click(screen.getByRole("button", { name: "Adaugă" }));
    await waitFor(() => expect(lines).toEqual([{ description: "", weight_kg: 0, pallets: 0 }]));

    fireEvent.click(screen.getByRole("button", { name: "Detașează TR-A" }));
    await waitFor(() => expect(detached).toEqual(["5"]));
    fireEvent.click(screen.getByRole("button", { name: "Detașează TR-FAR" }));
    await waitFor(() => expect(detached).toEqual(["5", "70"]));
    fireEvent.click(screen.getByRole("button", { name: "Detașează TR-GONE" }));
    await waitFor(() => expect(toasts.error).toHaveBeenCalledWith("Eroare."));
    expect(detached).toEqual(["5", "70"]);
  });
});

describe("pick-pack", () => {
  it("ships without a trip as null and offers no delete once shipped", async () => {
    let shipBody: unknown;
    let status = "packed";
    service.use(
      http.get(`${API}/transport/expeditii`, () => list([shipment])),
      http.get(`${API}/produse`, () => list([])),
      http.get(`${API}/gestiuni`, () => HttpResponse.json([])),
      http.get(`${API}/transport/curse`, () => list([{ id: 5, code: "TR-A" }])),
      http.get(`${API}/transport/expeditii/3/pick-tasks`, () =>
        HttpResponse.json([{ id: 8, product_code: "CIM-40", product_name: "Ciment", warehouse_code: "PRINC", quantity: 4, available_qty: 100, status }]),
      ),
      http.post(`${API}/transport/expeditii/3/pick-tasks/8/ship`, async ({ request }) => {
        shipBody = await request.json();
        status = "shipped";
        return HttpResponse.json({});
      }),
    );
    renderPage(<PickPackShipPage />);
    await screen.findByRole("option", { name: "EXP-3" });
    fireEvent.change(screen.getByLabelText("Expediție"), { target: { value: "3" } });
    fireEvent.click(await screen.findByRole("button", { name: "Expediază" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Expediat — stoc descărcat."));
    expect(shipBody).toEqual({ trip_id: null });
    expect(await screen.findByText("Stoc descărcat")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Șterge sarcina" })).toBeNull();
  });
});

describe("plan completion", () => {
  const plan: MaintenancePlan = { id: 2, vehicle_id: 4, vehicle_plate: "B 44 ABC", name: "Revizie", maintenance_type: "service", interval_km: 30000, interval_days: null, next_due_km: 1, next_due_at: null, km_remaining: -5, days_remaining: null, current_odometer_km: 120000, status: "overdue" };

  it("sends the exact lines' total as the parts cost and an empty note", async () => {
    let body: Record<string, unknown> = {};
    service.use(
      http.get(`${API}/gestiuni`, () => HttpResponse.json([{ id: 3, code: "SRV-1", name: "Service", kind: "service" }])),
      http.get(`${API}/transport/mentenanta/piese`, () => HttpResponse.json([{ id: 10, name: "Filtru aer", available: 8, unit: "buc", unit_cost: 0.1 }])),
      http.post(`${API}/transport/mentenanta/planuri/2/efectuat`, async ({ request }) => {
        body = (await request.json()) as Record<string, unknown>;
        return HttpResponse.json({});
      }),
    );
    renderPage(<CompletePlanDialog companyId={1} plan={plan} onClose={() => {}} />);
    fireEvent.change(screen.getByLabelText("Cost piese"), { target: { value: "500" } });
    fireEvent.change(screen.getByLabelText("Piese de schimb (notă)"), { target: { value: "ulei" } });
    await screen.findByRole("option", { name: "SRV-1 · Service" });
    fireEvent.change(screen.getByLabelText("Gestiune service"), { target: { value: "3" } });
    fireEvent.click(await screen.findByRole("button", { name: "Filtru aer · 8 buc" }));
    fireEvent.click(screen.getByRole("button", { name: "Piesă manuală" }));
    const costs = screen.getAllByLabelText("Cost unitar");
    fireEvent.change(costs[1], { target: { value: "0.2" } });
    expect(screen.queryByLabelText("Piese de schimb (notă)")).toBeNull();
    const shown = screen.getByLabelText("Cost piese (calculat din linii)") as HTMLInputElement;
    expect(shown.readOnly).toBe(true);
    expect(shown.value).toBe("0,30");
    fireEvent.click(screen.getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Mentenanță înregistrată."));
    expect(body).toEqual({
      odometer_km: 120000,
      labor_cost: 0,
      parts_cost: 0.3,
      parts_description: "",
      supplier_name: "",
      parts: [
        { product_id: 10, warehouse_id: 3, description: "Filtru aer", quantity: 1, unit_cost: 0.1 },
        { product_id: null, warehouse_id: null, description: "", quantity: 1, unit_cost: 0.2 },
      ],
    });
  });
});

describe("order import", () => {
  it("fills the box from a .txt file without sending, and sends a PDF at once as Base64 with the text", async () => {
    const sent: unknown[] = [];
    service.use(
      http.post(`${API}/transport/order-intake/extract`, async ({ request }) => {
        sent.push(await request.json());
        return HttpResponse.json({ draft: { client_name: "Alfa", weight_kg: 1200 }, model_id: "" });
      }),
    );
    renderPage(<OrderImportPage />);
    const picker = screen.getByLabelText("Încarcă PDF / fișier");
    fireEvent.change(picker, { target: { files: [new File(["Client: Beta"], "order.txt", { type: "text/plain" })] } });
    await waitFor(() => expect((screen.getByLabelText("Textul comenzii") as HTMLTextAreaElement).value).toBe("Client: Beta"));
    expect(sent).toEqual([]);
    const pdf = new File([new Uint8Array([0x25, 0x50, 0x44, 0x46, 0xff])], "order.pdf", { type: "application/pdf" });
    fireEvent.change(picker, { target: { files: [pdf] } });
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Comandă extrasă cu AI."));
    expect(sent).toEqual([{ pdf_base64: "JVBERv8=", text: "Client: Beta" }]);
    const panel = screen.getByText("Draft cursă extras").parentElement!;
    expect((within(panel).getByLabelText("Client") as HTMLInputElement).value).toBe("Alfa");
    expect((within(panel).getByLabelText("Greutate (kg)") as HTMLInputElement).value).toBe("1200");
    expect(within(panel).getAllByRole("textbox")).toHaveLength(14);
  });
});
