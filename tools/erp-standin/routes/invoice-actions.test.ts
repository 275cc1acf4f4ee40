// @vitest-environment node
import { describe, expect, it } from "vitest";
import { serveStandinForTests, signedInDesktopClient } from "../testing";

const harness = serveStandinForTests();
const { call, token } = signedInDesktopClient(harness);

const line = { name: "Abonament", description: "", unit: "buc", quantity: 1, unit_price: 100, vat_rate: 21, discount_percent: 0 };

async function issue(fields: Record<string, unknown> = {}) {
  const res = await call("POST", "/facturi", {
    document_type: "invoice",
    status: "issued",
    client_id: 1,
    series_id: 1,
    issue_date: "2026-12-18",
    due_date: "2027-01-02",
    currency: "RON",
    items: [line],
    discount_amount: 0,
    ...fields,
  });
  expect(res.status).toBe(201);
  return res.json;
}

describe("stand-in invoice list and actions", () => {
  it("lists newest first, pages, searches by number, customer or tax id and filters the unpaid ones", async () => {
    const fresh = await issue();
    const all = await call("GET", "/facturi?document_type=invoice&limit=2&offset=0");
    expect(all.json.count).toBe(3);
    expect(all.json.items.map((i: any) => i.id)).toEqual([fresh.id, 2]);
    expect((await call("GET", "/facturi?q=beta&document_type=invoice")).json.items.map((i: any) => i.id)).toEqual([2]);
    expect((await call("GET", "/facturi?q=RO16000010")).json.count).toBeGreaterThanOrEqual(2);
    await call("DELETE", `/facturi/${fresh.id}`);
    const unpaid = await call("GET", "/facturi?document_type=invoice&unpaid=true");
    expect(unpaid.json.items.map((i: any) => i.id).sort()).toEqual([1, 2]);
  });

  it("cancels keeping the number, restores, and refuses a second cancel", async () => {
    const fresh = await issue();
    expect((await call("DELETE", `/facturi/${fresh.id}`)).status).toBe(204);
    expect((await call("GET", `/facturi/${fresh.id}`)).json).toMatchObject({ status: "cancelled", document_number: fresh.document_number });
    expect((await call("DELETE", `/facturi/${fresh.id}`)).status).toBe(409);
    expect((await call("POST", `/facturi/${fresh.id}/restore`)).json.status).toBe("issued");
    const history = (await call("GET", `/facturi/${fresh.id}/istoric`)).json;
    expect(history.map((e: any) => e.action)).toEqual(["invoice.create", "invoice.cancel", "invoice.restore"]);
  });

  it("deletes for good only what was never reported or collected", async () => {
    const fresh = await issue();
    expect((await call("DELETE", "/facturi/2/permanent")).status).toBe(409);
    expect((await call("DELETE", `/facturi/${fresh.id}/permanent`)).status).toBe(204);
    expect((await call("GET", `/facturi/${fresh.id}`)).status).toBe(404);
  });

  it("storno issues a negative invoice that names the original and marks it", async () => {
    const storno = await call("POST", "/facturi/2/storno", { reason: "retur" });
    expect(storno.status).toBe(201);
    expect(storno.json).toMatchObject({ is_storno: true, storno_of_number: "FCT-0042", original_in_spv: true });
    // Invoice 2 has a document discount: the reversal negates every amount, the discount too.
    const original = (await call("GET", "/facturi/2")).json;
    expect(Number(original.discount_amount)).toBeGreaterThan(0);
    for (const field of ["subtotal", "discount_amount", "vat_total", "total"]) expect(storno.json[field]).toBe(`-${original[field]}`);
    expect(original.is_storned).toBe(true);
    expect((await call("POST", "/facturi/2/storno", {})).status).toBe(409);
  });

  it("duplicates as a draft with the next number", async () => {
    const copy = await call("POST", "/facturi/1/duplicate");
    expect(copy.json).toMatchObject({ status: "draft", efactura_status: "not_sent" });
    expect(copy.json.document_number).not.toBe("FCT-0041");
  });

  it("texts the customer the document and refuses one without an id", async () => {
    expect((await call("POST", "/notificari/document-sms", { doc_type: "invoice", doc_id: "1" })).json).toEqual({ to: "+40722100200" });
    expect((await call("POST", "/notificari/document-sms", { doc_type: "invoice", doc_id: "" })).status).toBe(400);
  });
});

describe("stand-in recurring templates", () => {
  it("creates a template from an invoice, links the invoice to it and generates once a day", async () => {
    const fresh = await issue();
    const created = await call("POST", "/facturi-recurente", {
      name: "Recurentă — Alfa",
      client_id: 1,
      series_id: 1,
      interval: "monthly",
      start_date: "2027-01-18",
      end_date: null,
      due_days: 10,
      send_email: true,
      send_sms: false,
      currency: "RON",
      items: [line],
      source_invoice_id: fresh.id,
    });
    expect(created.status).toBe(201);
    expect(created.json).toMatchObject({ series_code: "FCT", next_run_date: "2027-01-18", is_active: true, total_runs: 0 });
    expect((await call("GET", `/facturi/${fresh.id}`)).json.source_recurring_id).toBe(created.json.id);

    const generated = await call("POST", `/facturi-recurente/${created.json.id}/genereaza-acum`);
    expect(generated.status).toBe(201);
    expect((await call("GET", `/facturi/${generated.json.id}`)).json.source_recurring_id).toBe(created.json.id);
    expect((await call("POST", `/facturi-recurente/${created.json.id}/genereaza-acum`)).status).toBe(400);
    const [listed] = (await call("GET", "/facturi-recurente")).json;
    expect(listed.total_runs).toBe(1);

    await call("PATCH", `/facturi-recurente/${created.json.id}`, { is_active: false });
    expect((await call("POST", `/facturi-recurente/${created.json.id}/genereaza-acum`)).status).toBe(409);
    expect((await call("DELETE", `/facturi-recurente/${created.json.id}`)).status).toBe(204);
  });

  it("refuses a template without lines or with an unknown interval", async () => {
    const body = { client_id: 1, series_id: 1, interval: "monthly", start_date: "2027-01-18", items: [line], currency: "RON" };
    expect((await call("POST", "/facturi-recurente", { ...body, items: [] })).status).toBe(400);
    expect((await call("POST", "/facturi-recurente", { ...body, interval: "hourly" })).status).toBe(400);
  });
});

describe("stand-in e-invoicing", () => {
  it("sends an invoice, moves it through ANAF's states on request and offers the answer archive at the end", async () => {
    const fresh = await issue();
    const sent = await call("POST", `/integrations/anaf/invoices/${fresh.id}/send`);
    expect(sent.json.upload_id).toMatch(/^\d+$/);
    expect((await call("GET", `/integrations/anaf/invoices/${fresh.id}/status`)).json.efactura_status).toBe("pending");
    expect((await call("GET", `/integrations/anaf/invoices/${fresh.id}/download`)).status).toBe(404);
    expect((await call("GET", `/integrations/anaf/invoices/${fresh.id}/status?refresh=true`)).json.efactura_status).toBe("uploaded");
    expect((await call("GET", `/integrations/anaf/invoices/${fresh.id}/status?refresh=true`)).json.efactura_status).toBe("validated");
    const zip = await call("GET", `/integrations/anaf/invoices/${fresh.id}/download`);
    expect(zip).toMatchObject({ status: 200, type: "application/zip" });
    expect((await call("POST", `/integrations/anaf/invoices/${fresh.id}/send`)).status).toBe(409);
    expect((await call("DELETE", `/facturi/${fresh.id}/permanent`)).status).toBe(409);
  });

  it("keeps the automatic sending switch per company", async () => {
    expect((await call("GET", "/integrations/anaf/status")).json).toEqual({ connected: true, auto_send: false, platform_configured: true, env: "test", expires_at: expect.any(String) });
    expect((await call("POST", "/integrations/anaf/auto-send", { enabled: true })).json).toEqual({ auto_send: true });
    expect((await call("GET", "/integrations/anaf/status")).json.auto_send).toBe(true);
  });
});
