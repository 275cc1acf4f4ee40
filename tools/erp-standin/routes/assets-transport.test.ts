// @vitest-environment node
import { describe, expect, it } from "vitest";
import { serveStandinForTests, signedInDesktopClient } from "../testing";
import { leasingSchedule } from "./fixed-assets";

const harness = serveStandinForTests();
const { call } = signedInDesktopClient(harness);

describe("stand-in fixed assets and leasing", () => {
  it("depreciates each active asset once per month and posts the note", async () => {
    const created = await call("POST", "/mijloace-fixe/assets", {
      inventory_number: "MF-0100",
      name: "Laptop",
      acquisition_date: "2026-01-05",
      commissioning_date: "2026-01-05",
      acquisition_value: 3600,
      residual_value: 0,
      useful_life_months: 36,
      method: "linear",
    });
    expect(created.json).toMatchObject({ monthly_amount: "100.00", remaining_value: "3600.00" });
    const first = await call("POST", "/mijloace-fixe/run-depreciation?year=2026&month=2");
    expect(first.json).toMatchObject({ year: 2026, month: 2, assets_depreciated: 2, total_amount: "2100.00" });
    const again = await call("POST", "/mijloace-fixe/run-depreciation?year=2026&month=2");
    expect(again.json).toMatchObject({ assets_depreciated: 0, total_amount: "0.00" });
    const journal = await call("GET", "/contabilitate/journal?date_from=2026-02-28&date_to=2026-02-28");
    expect(journal.json.items[0]).toMatchObject({ source: "depreciation", total_amount: "2100.00" });
  });

  it("revalues at fair value and marks the register row", async () => {
    const answer = await call("POST", "/mijloace-fixe/assets/1/revalue", { fair_value: 90000, event_date: "2026-12-18" });
    expect(answer.json).toEqual({ difference: "-8000.00" });
    const register = await call("GET", "/mijloace-fixe/registru-inventar?as_of=2026-12-18");
    expect(register.json.rows.find((r: { id: number }) => r.id === 1)).toMatchObject({ revalued_value: "90000.00", net_book_value: "90000.00" });
  });

  it("builds an annuity schedule whose principal sums to the financed amount", () => {
    const rows = leasingSchedule(5_400_000, 600_000, 8, 36, "2026-01-15");
    expect(rows).toHaveLength(36);
    expect(rows.reduce((s, r) => s + r.principal, 0)).toBe(5_400_000);
    const regular = new Set(rows.slice(0, -1).map((r) => r.total));
    expect(Math.max(...regular) - Math.min(...regular)).toBeLessThanOrEqual(1);
    expect(rows[0]).toMatchObject({ seq: 1, due_date: "2026-02-15", interest: 36_000 });
  });
});

describe("stand-in e-Transport", () => {
  it("submits a draft to pending, cancels only drafts, and refuses a goods line without a name", async () => {
    expect((await call("POST", "/etransport", { operation_type: "domestic", transport_date: "2026-12-18", vehicle_plate: "b 1 abc", goods: [{ product_name: " " }] })).status).toBe(400);
    const created = await call("POST", "/etransport", { operation_type: "domestic", transport_date: "2026-12-18", vehicle_plate: "b 1 abc", goods: [{ product_name: "Ciment", weight_kg: 1250.6 }] });
    expect(created.json).toMatchObject({ internal_number: "ETR-0003", vehicle_plate: "B 1 ABC", goods_weight_kg: "1250.600", status: "draft", uit_code: null });
    const submitted = await call("POST", `/etransport/${created.json.id}/submit`);
    expect(submitted.json.message).toContain("ETR-0003");
    expect((await call("GET", `/etransport/${created.json.id}`)).json.status).toBe("pending");
    expect((await call("DELETE", `/etransport/${created.json.id}`)).status).toBe(409);
    expect((await call("DELETE", "/etransport/2")).json.status).toBe("cancelled");
    const noUit = await call("GET", "/rapoarte/transporturi-fara-uit");
    expect(noUit.json.map((r: { internal_number: string }) => r.internal_number)).toEqual(["ETR-0003"]);
  });
});
