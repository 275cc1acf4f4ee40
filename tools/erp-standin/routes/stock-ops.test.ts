// @vitest-environment node
import { describe, expect, it } from "vitest";
import { serveStandinForTests, signedInDesktopClient } from "../testing";

const harness = serveStandinForTests();
const { call } = signedInDesktopClient(harness);

async function own(code: string, warehouse: string): Promise<number> {
  const rows = (await call("GET", "/stoc/balante")).json as { product_code: string; warehouse_code: string; quantity: string }[];
  return Number(rows.find((r) => r.product_code === code && r.warehouse_code === warehouse)?.quantity ?? 0);
}

describe("stand-in stock operations", () => {
  it("opens a count with the book quantities and books the differences when finalized", async () => {
    const opened = (await call("POST", "/inventariere", { warehouse_id: 1, notes: "" })).json;
    const count = (await call("GET", `/inventariere/${opened.id}`)).json;
    const cement = count.items.find((i: { product_code: string }) => i.product_code === "CIM-40");
    expect(cement.system_quantity).toBe("200");
    await call("PATCH", `/inventariere/${opened.id}`, { items: [{ item_id: cement.id, counted_quantity: 195 }] });
    expect((await call("POST", `/inventariere/${opened.id}/finalizare`, {})).json.status).toBe("done");
    expect(await own("CIM-40", "PRINC")).toBe(195);
    const moves = (await call("GET", "/stoc/miscari?movement_type=adjustment_out")).json.items;
    expect(moves[0]).toMatchObject({ quantity: "-5", movement_type_label: "Ajustare ieșire", reference: opened.number });
    expect((await call("PATCH", `/inventariere/${opened.id}`, { items: [] })).status).toBe(409);
  });

  it("executes a production order: ingredients out of the source, the product into the destination", async () => {
    const order = (await call("POST", "/comenzi-productie", { recipe_id: 1, quantity_to_produce: 10, source_warehouse_id: 1, destination_warehouse_id: 2 })).json;
    expect((await call("POST", `/comenzi-productie/${order.id}/execute`, {})).json.number).toBe(order.number);
    // 60 kg of a 40 kg bag with 3 % waste: 1.545 bags per batch of 10.
    expect(await own("CIM-40", "PRINC")).toBeCloseTo(200 - 1.545, 4);
    expect(await own("MRT-M10", "MAG-1")).toBe(10);
    const types = (await call("GET", "/stoc/miscari")).json.items.slice(0, 2).map((m: { movement_type: string }) => m.movement_type);
    expect(types).toEqual(["production_in", "production_out"]);
    const recipe = (await call("GET", "/retete")).json.items[0];
    expect(recipe.ingredients.map((i: { convertible: boolean }) => i.convertible)).toEqual([true, false]);
  });

  it("keeps customers' goods out of the company's own stock and refuses delivering more than was received", async () => {
    const w = (await call("POST", "/gestiuni", { code: "3PL", name: "Depozit clienți", kind: "logistics", address: "", is_default: false })).json;
    const before = (await call("GET", "/stoc/balante")).json;
    await call("POST", "/logistica/receptie", { owner_id: 1, warehouse_id: w.id, reference: "AV-1", lines: [{ product_id: 2, quantity: 50, unit_price: 9 }] });
    await call("POST", "/logistica/livrare", { owner_id: 1, warehouse_id: w.id, reference: "L-1", lines: [{ product_id: 2, quantity: 20, unit_price: 9 }] });
    expect((await call("POST", "/logistica/livrare", { owner_id: 1, warehouse_id: w.id, reference: "", lines: [{ product_id: 2, quantity: 31, unit_price: 0 }] })).status).toBe(400);
    expect((await call("GET", "/logistica/stoc-clienti")).json).toEqual([expect.objectContaining({ owner_id: 1, quantity: "30", warehouse_code: "3PL" })]);
    expect((await call("GET", "/stoc/balante")).json).toEqual(before);
    expect((await call("POST", "/logistica/receptie", { owner_id: 1, warehouse_id: 1, reference: "", lines: [{ product_id: 2, quantity: 1, unit_price: 0 }] })).status).toBe(400);
  });

  it("sells on an open session and closes the day with the sum of its receipts", async () => {
    expect((await call("GET", "/pos/case")).status).toBe(403);
    await call("POST", "/pos/modul", { enabled: true });
    const register = (await call("POST", "/pos/case", { name: "Casa 1" })).json;
    const session = (await call("POST", "/pos/sesiuni/deschide", { register_id: register.id, opening_cash: 0 })).json;
    const sale = (await call("POST", "/pos/bonuri", { session_id: session.id, payment_method: "cash", lines: [{ name: "Cafea", quantity: 3, unit_price: 2.5, vat_rate: 19 }, { name: "Apă", quantity: 0.5, unit_price: 2.01, vat_rate: 19 }] })).json;
    expect(sale).toEqual({ receipt_number: 1, total: "8.51" });
    expect((await call("POST", `/pos/sesiuni/${session.id}/inchide`)).json).toEqual({ z_number: 1, total_sales: "8.51" });
    expect((await call("GET", "/pos/sesiuni?status=open")).json).toEqual([]);
  });

  it("lists the lots with stock expiring within 30 days or expired", async () => {
    const alerts = (await call("GET", "/loturi/alerte?days=30")).json as { lot_code: string; expiry_status: string }[];
    expect(alerts.map((l) => [l.lot_code, l.expiry_status])).toEqual([
      ["APA-2408-Z", "expired"],
      ["APA-2411-A", "expiring"],
      ["APA-2411-B", "expiring"],
    ]);
  });
});
