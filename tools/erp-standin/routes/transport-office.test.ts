// @vitest-environment node
import { describe, expect, it } from "vitest";
import { serveStandinForTests, signedInDesktopClient } from "../testing";

const harness = serveStandinForTests();
const { call } = signedInDesktopClient(harness);

async function asCompany2(method: string, path: string, body?: unknown) {
  const token = (await call("POST", "/auth/select-company", { company_id: 2 })).json.access_token as string;
  const res = await fetch(harness.base + path, {
    method,
    headers: { Authorization: `Bearer ${token}`, "Content-Type": "application/json", "X-Client-Type": "desktop" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await res.text();
  return { status: res.status, json: text ? JSON.parse(text) : undefined };
}

describe("stand-in transport office", () => {
  it("settles a per-diem against the advance and splits it at the company's ceiling", async () => {
    const created = await call("POST", "/transport/deconturi/settlements", { driver_id: 1, settlement_date: "2026-12-10", per_diem_days: 5, per_diem_rate: 200, advance_total: 1150, regime: "mobility", is_international: true, destination_country: "de" });
    expect(created.json).toMatchObject({ per_diem_amount: "1000.00", balance: "-150.00", destination_country: "DE", journal_entry_id: null });
    const split = await call("GET", `/transport/deconturi/settlements/${created.json.id}/mobilitate`);
    expect(split.json.tax_split).toEqual({ gross: "1000.00", daily_ceiling: "150.00", non_taxable: "750.00", taxable: "250.00" });
    const posted = await call("POST", `/transport/deconturi/settlements/${created.json.id}/post`);
    expect(posted.json.journal_entry_id).toEqual(expect.any(Number));
    expect((await call("POST", `/transport/deconturi/settlements/${created.json.id}/post`)).status).toBe(409);
  });

  it("issues a Bulgarian vignette at once for the company with a saved card and lists it on the order desk", async () => {
    const catalog = await call("GET", "/vignette/tenant/catalog?country=BG");
    const d = catalog.json.durations[0];
    expect(Number(d.total_price)).toBeCloseTo(Number(d.base_price) + Number(d.service_fee) + Number(d.stripe_fee), 2);
    const bought = await call("POST", "/vignette/tenant/order", { country_code: "BG", duration_code: d.code, plate_number: "B 101 LOM", vehicle_category: "car" });
    expect(bought.json).toMatchObject({ status: "emitted", needs_payment: false });
    const ro = await call("POST", "/vignette/tenant/order", { country_code: "RO", duration_code: "10d", plate_number: "B 202 LOM", vehicle_category: "car" });
    expect(ro.json.status).toBe("paid");
    const orders = await call("GET", "/vignette/tenant/orders");
    expect(orders.json[0]).toMatchObject({ country_code: "RO", status: "paid" });
    expect(orders.json[1].document_url).toMatch(/^\/api\/public\/vignette\/documents\/.+\.pdf$/);
  });

  it("enters every purchase in the compliance register, on the vehicle it was bought for", async () => {
    type Doc = { id: number; compliance_type: string; vehicle_id: number | null; document_ref: string; days_left: number };
    const register = async () => (await call("GET", "/transport/conformitate")).json as Doc[];
    const before = new Set((await register()).map((d) => d.id));
    const vignette = await call("POST", "/vignette/tenant/order", { country_code: "BG", duration_code: "7d", plate_number: "b-101-lom", vehicle_category: "car" });
    expect(vignette.json.status).toBe("emitted");
    const toll = await call("POST", "/transport/taxe/cumpara", { country_code: "AT", duration_code: "credit100", vehicle_id: 2 });
    const added = (await register()).filter((d) => !before.has(d.id));
    expect(added).toEqual(
      expect.arrayContaining([
        expect.objectContaining({ compliance_type: "vignette_eu", vehicle_id: 1, days_left: 7 }),
        expect.objectContaining({ compliance_type: "toll_eets", vehicle_id: 2, document_ref: toll.json.provider_ref, days_left: 365 }),
      ]),
    );
    expect(added).toHaveLength(2);
    const week = ((await call("GET", "/transport/conformitate?expiring_days=30")).json as Doc[]).map((d) => d.compliance_type);
    expect(week).toContain("vignette_eu");
    const detail = await call("GET", "/transport/vehicule/1/detaliu");
    expect(detail.json.documents.map((d: { label: string }) => d.label)).toContain("Vignetă EU");
  });

  it("asks the company without a card to pay, then issues on confirmation", async () => {
    const bought = await asCompany2("POST", "/vignette/tenant/order", { country_code: "BG", duration_code: "7d", plate_number: "CJ 10 AGR", vehicle_category: "car" });
    expect(bought.json).toMatchObject({ status: "pending", needs_payment: true, publishable_key: expect.stringMatching(/^pk_/) });
    const confirmed = await asCompany2("POST", `/vignette/tenant/order/${bought.json.token}/confirm`, { payment_intent_id: "pi_test_1" });
    expect(confirmed.json.status).toBe("emitted");
    expect((await asCompany2("GET", "/transport/deconturi/settlements")).json.items).toEqual([]);
  });

  it("keeps goods security off at start and answers the dossier as a PDF", async () => {
    expect((await call("GET", "/transport/modul/status")).json.features).toEqual({ cargo_security: false });
    const res = await fetch(`${harness.base}/transport/securitate/dosar-tapa`, { headers: { Authorization: `Bearer ${(await call("POST", "/auth/select-company", { company_id: 1 })).json.access_token}` } });
    expect(Buffer.from(await res.arrayBuffer()).subarray(0, 5).toString()).toBe("%PDF-");
  });

  it("counts the reefer's excursions from its readings", async () => {
    const now = new Date();
    const from = `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, "0")}-01`;
    const rows = (await call("GET", `/transport/cold-chain/abateri?date_from=${from}&date_to=2099-01-01`)).json.rows;
    expect(rows[0]).toMatchObject({ plate_number: "B 303 LOM", range: "-20…-16" });
    expect(rows[0].readings).toBeGreaterThan(0);
  });

  it("raises new alerts once per finding", async () => {
    const first = await call("POST", "/transport/notificari/scaneaza");
    expect(first.json.created).toBeGreaterThan(0);
    expect((await call("POST", "/transport/notificari/scaneaza")).json.created).toBe(0);
  });

  it("computes the dashboard from the trips, with a month at a loss", async () => {
    const report = (await call("GET", "/transport/rapoarte/dashboard?months=6")).json;
    expect(report.monthly).toHaveLength(6);
    expect(report.trips_total).toBe(report.by_status.reduce((s: number, b: { count: number }) => s + b.count, 0));
    expect(report.monthly.some((m: { profit: string }) => Number(m.profit) < 0)).toBe(true);
  });
});
