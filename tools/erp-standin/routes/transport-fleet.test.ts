// @vitest-environment node
import { describe, expect, it } from "vitest";
import { pdfDocument } from "../pdf";
import { serveStandinForTests, signedInDesktopClient } from "../testing";

const harness = serveStandinForTests();
const { call, token } = signedInDesktopClient(harness);
type Rows = Array<Record<string, unknown>>;

describe("stand-in fleet", () => {
  it("shows a vehicle created with tracking among the live positions and moves the moving ones", async () => {
    const created = await call("POST", "/transport/vehicule", { plate_number: "B <9> X", vin: "", vehicle_type: "van", make: "", model: "", fuel_type: "diesel", euro_class: "", has_adr: false, notes: "", gps_tracking_active: true });
    expect(created.status).toBe(201);
    const first = (await call("GET", "/transport/flota/live")).json as Rows;
    const second = (await call("GET", "/transport/flota/live")).json as Rows;
    expect(first.find((r) => r.vehicle_id === created.json.id)).toMatchObject({ plate_number: "B <9> X", speed_kph: 0 });
    expect(first.some((r) => r.lat === null)).toBe(true);
    expect(second.find((r) => r.vehicle_id === 1)!.lat).not.toBe(first.find((r) => r.vehicle_id === 1)!.lat);
    expect((await call("DELETE", `/transport/vehicule/${created.json.id}`)).status).toBe(204);
    expect((await call("DELETE", `/transport/vehicule/${created.json.id}`)).status).toBe(409);
  });

  it("lists documents within a horizon and sums the drawer's costs", async () => {
    const days = ((await call("GET", "/transport/conformitate?expiring_days=30")).json as Rows).filter((d) => d.vehicle_id === 1).map((d) => d.days_left);
    expect(days).toEqual([-1, 0, 30]);
    expect((await call("POST", "/transport/cheltuieli", { vehicle_id: 1, category: "fine", amount: 0, description: "" })).status).toBe(400);
    const summary = (await call("GET", "/transport/vehicule/1/costuri?months=12")).json;
    expect(Number(summary.grand_total)).toBeGreaterThan(0);
  });

  it("imports a semicolon statement, skipping duplicates and flagging a tank overflow", async () => {
    const csv = "Data;Țară;Stație;Produs;Litri;Preț;Total;Card;Km\n2026-12-10 08:15;RO;OMV Sibiu;Diesel;400;7,5;3000;7000123400001;412000\n2026-12-10 09:00;HU;MOL;Diesel;950;1,6;1520;7000123400001;\n";
    expect((await call("POST", "/transport/combustibil/import", { content: csv, profile: "generic" })).json).toEqual({ created: 2, skipped: 0, suspects: 1 });
    expect((await call("POST", "/transport/combustibil/import", { content: csv, profile: "generic" })).json).toEqual({ created: 0, skipped: 2, suspects: 0 });
  });

  it("reads an order PDF by its text and refuses what is not a PDF", async () => {
    const pdf = pdfDocument("Comanda transport", ["Client: Alfa Logistic SRL", "Încărcare: Arad, RO", "Descărcare: Linz, AT", "Preț: 1850 EUR"]);
    const answer = await call("POST", "/transport/order-intake/extract", { pdf_base64: pdf.toString("base64"), text: "" });
    expect(answer.status).toBe(200);
    expect(answer.json.draft).toMatchObject({ client_name: "Alfa Logistic SRL", origin_city: "Arad", dest_country: "AT", price: "1850", currency: "EUR" });
    expect((await call("POST", "/transport/order-intake/extract", { pdf_base64: Buffer.from("hello").toString("base64"), text: "" })).status).toBe(422);
  });

  it("orders a trip's stops nearest-next offline", async () => {
    const answer = (await call("POST", "/transport/curse/5/optimizeaza-ruta", {})).json;
    expect(answer.provider).toBe("offline");
    expect(answer.legs.map((l: { to_label: string }) => l.to_label)).toEqual(["Bacău, Depozit Est", "Iași, Str. Păcurari 80"]);
  });

  it("books a stock exit when a pick task ships and advances a plan on completion", async () => {
    const task = (await call("POST", "/transport/expeditii/2/pick-tasks", { product_id: 2, warehouse_id: 1, quantity: 10 })).json;
    for (const stepName of ["pick", "pack"]) expect((await call("POST", `/transport/expeditii/2/pick-tasks/${task.id}/${stepName}`, {})).status).toBe(200);
    const shipped = (await call("POST", `/transport/expeditii/2/pick-tasks/${task.id}/ship`, { trip_id: null })).json;
    expect(shipped).toMatchObject({ status: "shipped", available_qty: task.available_qty - 10 });
    expect((await call("DELETE", `/transport/expeditii/2/pick-tasks/${task.id}`)).status).toBe(409);

    const before = ((await call("GET", "/transport/mentenanta/planuri")).json as Rows).find((p) => p.id === 1)!;
    expect(before.status).toBe("overdue");
    const done = await call("POST", "/transport/mentenanta/planuri/1/efectuat", { odometer_km: 412_400, labor_cost: 100, parts_cost: 999, parts_description: "", supplier_name: "", parts: [{ product_id: 10, warehouse_id: 3, description: "x", quantity: 2, unit_cost: 35.5 }] });
    expect(done.json).toMatchObject({ parts_cost: "71.00", total_cost: "171.00", parts: [{ description: "Filtru aer camion", from_stock: true }] });
    const after = ((await call("GET", "/transport/mentenanta/planuri")).json as Rows).find((p) => p.id === 1)!;
    expect(after).toMatchObject({ next_due_km: 442_400, status: "ok" });
  });

  it("takes a tachograph file as multipart and refuses other extensions", async () => {
    const send = async (name: string) => {
      const form = new FormData();
      form.append("file", new Blob([new Uint8Array([0x76, 0x01, 0x02])]), name);
      form.append("file_type", "driver_card");
      form.append("downloaded_at", new Date().toISOString());
      return fetch(`${harness.base}/transport/tahograf/upload-manual`, { method: "POST", headers: { Authorization: `Bearer ${token()}`, "X-Client-Type": "desktop" }, body: form });
    };
    expect((await send("C_20261218.ddd")).status).toBe(201);
    expect((await send("notes.txt")).status).toBe(422);
  });
});

describe("stand-in excise", () => {
  it("adds the default rates once and estimates the refund from them", async () => {
    const before = (await call("GET", "/transport/combustibil/rapoarte/acciza")).json;
    expect(before.total_refund).toBe("0.00");
    expect((await call("POST", "/transport/combustibil/acciza/seed")).json).toEqual({ created: 4 });
    expect((await call("POST", "/transport/combustibil/acciza/seed")).json).toEqual({ created: 0 });
    const after = (await call("GET", "/transport/combustibil/rapoarte/acciza")).json;
    expect(after.lines.find((l: { country: string }) => l.country === "HU")).toMatchObject({ liters: 380, refund_per_1000l: "110.00", refund_amount: "41.80" });
  });
});
