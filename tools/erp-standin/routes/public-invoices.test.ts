// @vitest-environment node
import { describe, expect, it } from "vitest";
import { serveStandinForTests, signedInDesktopClient } from "../testing";

const harness = serveStandinForTests();
const { call } = signedInDesktopClient(harness);

const anonymous = async (method: string, path: string, body?: unknown) => {
  const res = await fetch(harness.base + path, { method, headers: { "Content-Type": "application/json" }, body: body === undefined ? undefined : JSON.stringify(body) });
  const text = await res.text();
  return { status: res.status, text, type: res.headers.get("content-type"), json: (() => { try { return JSON.parse(text); } catch { return null; } })() };
};

describe("stand-in public documents", () => {
  it("shows a document by its link without a session, with the company's bank accounts and what is left to pay", async () => {
    const shown = await anonymous("GET", "/factura-publica/demo-public-2");
    expect(shown.status).toBe(200);
    expect(shown.json).toMatchObject({ document_number: "FCT-0042", company_name: "Demo Construct SRL", paid_amount: "500.00", bank_accounts: [{ iban: "RO49RNCB0082044187360001" }] });
    expect(Number(shown.json.amount_due)).toBeCloseTo(Number(shown.json.total) - 500, 2);
    expect((await anonymous("GET", "/factura-publica/unknown")).status).toBe(404);
    const pdf = await anonymous("GET", "/factura-publica/demo-public-2/pdf");
    expect(pdf.type).toBe("application/pdf");
    expect(pdf.text.startsWith("%PDF")).toBe(true);
  });

  it("pays by card once: the intent names the connected account and the customer, and a second confirm records nothing more", async () => {
    const intent = await anonymous("POST", "/factura-publica/demo-public-1/pay-intent", {});
    expect(intent.json).toMatchObject({ publishable_key: "pk_test_standin", stripe_account: "acct_demo1standin", customer_email: "contabilitate@alfa-distribution.ro" });
    const id = intent.json.client_secret.split("_secret_")[0];
    expect((await anonymous("POST", "/factura-publica/demo-public-1/confirm", { payment_intent_id: id })).json).toMatchObject({ status: "paid", amount_due: "0.00" });
    await anonymous("POST", "/factura-publica/demo-public-1/confirm", { payment_intent_id: id });
    const payments = (await call("GET", "/plati?method=card")).json.items;
    expect(payments).toEqual([expect.objectContaining({ method: "card", client_name: "Alfa Distribution SRL", allocations: [expect.objectContaining({ invoice_number: "FCT-0041" })] })]);
    expect((await anonymous("POST", "/factura-publica/demo-public-1/pay-intent", {})).status).toBe(409);
    expect((await anonymous("POST", "/factura-publica/demo-public-2/confirm", { payment_intent_id: id })).status).toBe(404);
  });

  it("converts a proforma into an invoice, answers the new invoice and closes the source", async () => {
    const proforma = await call("POST", "/facturi", {
      document_type: "proforma",
      status: "issued",
      client_id: 1,
      series_id: 3,
      issue_date: "2026-12-18",
      due_date: null,
      currency: "RON",
      items: [{ name: "Ciment", quantity: 1, unit_price: 100, vat_rate: 21 }],
    });
    expect(proforma.status).toBe(201);
    const converted = await call("POST", `/facturi/${proforma.json.id}/convert-to-invoice`);
    expect(converted.json.new_invoice).toMatchObject({ document_type: "invoice", total: "121.00" });
    expect((await call("GET", `/facturi/${proforma.json.id}`)).json.status).toBe("cancelled");
    expect((await call("POST", `/facturi/${proforma.json.id}/convert-to-invoice`)).status).toBe(409);
  });
});
