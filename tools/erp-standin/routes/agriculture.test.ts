// @vitest-environment node
import { describe, expect, it } from "vitest";
import { serveStandinForTests, signedInDesktopClient, type CallAnswer } from "../testing";

const harness = serveStandinForTests();
const { call } = signedInDesktopClient(harness);

/** Calls as the demo farm (company 2). */
async function farm(): Promise<(method: string, path: string, body?: unknown) => Promise<CallAnswer>> {
  const token = (await call("POST", "/auth/select-company", { company_id: 2 })).json.access_token as string;
  return async (method, path, body) => {
    const res = await fetch(harness.base + path, { method, headers: { Authorization: `Bearer ${token}`, "Content-Type": "application/json" }, body: body === undefined ? undefined : JSON.stringify(body) });
    const text = await res.text();
    const isJson = res.headers.get("content-type")?.includes("json");
    return { status: res.status, json: isJson && text ? JSON.parse(text) : undefined, text, type: res.headers.get("content-type") };
  };
}

describe("stand-in agriculture", () => {
  it("keeps the module on for the demo farm only, with imagery only there", async () => {
    expect((await call("GET", "/agricultura/modul/status")).json.enabled).toBe(false);
    expect((await call("GET", "/agricultura/satelit/status")).json).toEqual({ configured: false });
    const f = await farm();
    expect((await f("GET", "/agricultura/modul/status")).json.enabled).toBe(true);
    expect((await f("GET", "/agricultura/satelit/status")).json).toEqual({ configured: true });
  });

  it("recomputes the weighted average cost, consumes at it and refuses beyond the stock", async () => {
    const f = await farm();
    const created = (await f("POST", "/agricultura/inputuri", { name: "Uree", category: "fertilizer", unit: "kg", unit_cost: 2, stock_qty: 100, n_pct: 46 })).json;
    const received = (await f("POST", `/agricultura/inputuri/${created.id}/receptie`, { quantity: 100, unit_cost: 3 })).json;
    expect(received).toMatchObject({ stock_qty: 200, unit_cost: 2.5 });
    const op = (await f("POST", "/agricultura/lucrari", { parcel_id: 1, operation_type: "fertilizing", labor_cost: 100, fuel_cost: 50 })).json;
    const refused = await f("POST", `/agricultura/lucrari/${op.id}/inputuri`, { agri_input_id: created.id, quantity: 250 });
    expect(refused.status).toBe(400);
    expect(refused.json.detail).toContain("Stoc insuficient");
    const detail = (await f("POST", `/agricultura/lucrari/${op.id}/inputuri`, { agri_input_id: created.id, quantity: 40 })).json;
    expect(detail).toMatchObject({ inputs_cost: 100, total_cost: 250 });
    expect(detail.inputs[0]).toMatchObject({ quantity: 40, unit_cost_snapshot: 2.5, total_cost: 100 });
    const journal = (await f("GET", `/agricultura/inputuri/${created.id}/jurnal`)).json.items;
    expect(journal.map((m: { movement_type: string }) => m.movement_type)).toEqual(["consumption", "receipt", "adjustment"]);
    const npk = (await f("GET", "/agricultura/rapoarte/npk-pe-parcela")).json;
    expect(npk.find((r: { parcel_name: string }) => r.parcel_name === "Lanul Mare")).toMatchObject({ n_kg: 18.4 });
    const back = (await f("DELETE", `/agricultura/lucrari/${op.id}/inputuri/${detail.inputs[0].id}`)).json;
    expect(back.inputs).toEqual([]);
    expect((await f("GET", "/agricultura/inputuri?q=Uree")).json.items[0].stock_qty).toBe(200);
  });

  it("computes safe-harvest dates, the passport verdict and reports filtered by season", async () => {
    const f = await farm();
    const register = (await f("GET", "/agricultura/rapoarte/registru-tratamente")).json;
    expect(register).toHaveLength(1);
    expect(register[0].harvest_safe_date > new Date().toISOString().slice(0, 10)).toBe(true);
    expect((await f("GET", "/agricultura/rapoarte/registru-tratamente?season_year=1990")).json).toEqual([]);
    const lot = (await f("POST", "/agricultura/loturi", { crop_cycle_id: 3, code: "LOT-X", harvest_date: new Date().toISOString().slice(0, 10), quantity_kg: 10, unit: "kg" })).json;
    const passport = await fetch(`${harness.base}/agricultura/trasabilitate-public/${lot.public_token}`);
    expect(passport.status).toBe(200);
    expect(await passport.json()).toMatchObject({ lot_code: "LOT-X", treatments_ok: false, company_name: "Agro Demo SRL" });
    expect((await fetch(`${harness.base}/agricultura/trasabilitate-public/nope`)).status).toBe(404);
    const detail = (await f("GET", "/agricultura/campanii/3/detaliu")).json;
    expect(detail.cost_per_ha).toBeCloseTo(detail.total_cost / 12.4, 2);
  });

  it("serves official tiles only with a bearer and refuses a forecast without coordinates", async () => {
    expect((await fetch(`${harness.base}/agricultura/harta/tile/apia_lpis/6/36/22`)).status).toBe(401);
    const f = await farm();
    const tile = await f("GET", "/agricultura/harta/tile/apia_lpis/6/36/22");
    expect([tile.status, tile.type]).toEqual([200, "image/png"]);
    expect((await f("GET", "/agricultura/meteo/prognoza?parcel_id=4")).status).toBe(400);
    expect((await f("GET", "/agricultura/meteo/prognoza?parcel_id=3")).json.days).toHaveLength(7);
    const imported = (await f("POST", "/agricultura/harta/import-parcele", { items: [{ name: "Lanul Mare", boundary: { type: "Polygon", coordinates: [[]] } }, { name: "Nouă", boundary: { type: "Polygon", coordinates: [[[1, 1], [2, 1], [2, 2], [1, 1]]] }, area_ha: 1 }] })).json;
    expect(imported).toEqual({ created: 1, skipped: 1 });
  });
});
