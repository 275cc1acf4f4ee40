// @vitest-environment node
import { describe, expect, it } from "vitest";
import { serveStandinForTests, signedInDesktopClient } from "../testing";

const harness = serveStandinForTests();
const { call, token } = signedInDesktopClient(harness);

const invoice = (fields: Record<string, unknown> = {}) => ({
  document_type: "invoice",
  status: "issued",
  client_id: 1,
  series_id: 1,
  issue_date: "2026-12-18",
  due_date: "2027-01-02",
  currency: "RON",
  notes: "",
  sales_agent_id: null,
  discount_amount: 25,
  items: [
    { name: "Ciment", description: "", unit: "buc", quantity: 2, unit_price: 100, vat_rate: 21, discount_percent: 0 },
    { name: "Transport <b>", description: "", unit: "km", quantity: 1, unit_price: 50, vat_rate: 9, discount_percent: 0 },
  ],
  ...fields,
});

describe("stand-in sales documents", () => {
  it("answers each invoice with its series code and number beside the document number", async () => {
    const list = await call("GET", "/facturi?q=FCT-0042");
    const row = (list.json as { items: Record<string, unknown>[] }).items[0];
    expect(row).toMatchObject({ document_number: "FCT-0042", series: "FCT", number: "0042" });
    const one = await call("GET", `/facturi/${String(row.id)}`);
    expect(one.json).toMatchObject({ series: "FCT", number: "0042" });
  });

  it("issues an invoice in the series with the next number and the totals of the document", async () => {
    const created = await call("POST", "/facturi", invoice());
    expect(created.status).toBe(201);
    expect(created.json).toMatchObject({ document_number: "FCT-0043", subtotal: "250.00", discount_amount: "25.00", vat_total: "41.85", total: "266.85", client_name: "Alfa Distribution SRL" });
    const series = await call("GET", "/serii?document_type=invoice");
    expect(series.json.find((s: { id: number }) => s.id === 1).next_number).toBe(44);
    expect((await call("GET", `/facturi/${created.json.id}`)).json.items).toHaveLength(2);
  });

  it("refuses a number already used in the series and accepts a free one", async () => {
    expect((await call("POST", "/facturi", invoice({ number: 41 }))).json).toMatchObject({ code: "number_taken" });
    expect((await call("POST", "/facturi", invoice({ number: 90 }))).json.document_number).toBe("FCT-0090");
  });

  it.each([
    ["no lines", { items: [] }],
    ["a zero quantity", { items: [{ name: "A", quantity: 0, unit_price: 1, vat_rate: 21 }] }],
    ["a series of another kind", { series_id: 3 }],
    ["a customer of another company", { client_id: 5 }],
  ])("refuses %s", async (_n, fields) => {
    expect((await call("POST", "/facturi", invoice(fields))).status).toBeGreaterThanOrEqual(400);
  });

  it("the preview is HTML with the customer's text escaped", async () => {
    const created = await call("POST", "/facturi", invoice());
    const preview = await call("GET", `/facturi/${created.json.id}/preview`);
    expect(preview.type).toContain("text/html");
    expect(preview.text).toContain("Transport &lt;b&gt;");
    expect(preview.text).not.toContain("Transport <b>");
  });

  it("an invoice sent to e-Factura cannot be changed", async () => {
    expect((await call("PUT", "/facturi/2/items", { items: invoice().items, discount_amount: 0 })).status).toBe(409);
  });
});

describe("stand-in settings and series", () => {
  it("patches one section and keeps the others", async () => {
    const saved = await call("PATCH", "/companies/current/settings", { invoicing: { default_due_days: 10, vat_rates: [0, 9] } });
    expect(saved.json.invoicing).toMatchObject({ default_due_days: 10, vat_rates: [0, 9], default_currency: "RON" });
    expect(saved.json.branding.invoice_template).toBe("coral_pro");
    expect((await call("PATCH", "/companies/current/settings", { invoicing: { default_due_days: -1 } })).status).toBe(400);
    expect((await call("PATCH", "/companies/current/settings", { other: {} })).status).toBe(400);
  });

  it("a new default series takes the default from the others of its kind", async () => {
    const created = await call("POST", "/serii", { document_type: "invoice", code: "web", number_prefix: "", next_number: 1, number_padding: 4, is_default: true });
    expect(created.json).toMatchObject({ code: "WEB", is_default: true });
    const invoices = (await call("GET", "/serii?document_type=invoice")).json;
    expect(invoices.filter((s: { is_default: boolean }) => s.is_default).map((s: { code: string }) => s.code)).toEqual(["WEB"]);
  });

  it("finds customers and register companies", async () => {
    expect((await call("GET", "/clienti?is_active=true&limit=500")).json.count).toBe(3);
    expect((await call("GET", "/cui/search?q=demo")).json.map((c: { cui: string }) => c.cui)).toEqual(["16000001", "16000002", "16000003"]);
    expect((await call("POST", "/clienti", { name: "X" })).status).toBe(400);
  });
});
