// @vitest-environment node
import { describe, expect, it } from "vitest";
import { serveStandinForTests, signedInDesktopClient } from "../testing";
import { parseCsvStatement, parseMt940 } from "./integrations";

const harness = serveStandinForTests();
const { call, token } = signedInDesktopClient(harness);

const collection = (fields: Record<string, unknown> = {}) => ({
  direction: "incoming",
  method: "cash",
  amount: "100.00",
  payment_date: "2026-12-18",
  currency: "RON",
  cash_account_id: 1,
  client_id: 1,
  invoice_id: 1,
  reference: "",
  notes: "",
  ...fields,
});

async function upload(path: string, fields: Record<string, string>, name: string, content: string) {
  const form = new FormData();
  for (const [k, v] of Object.entries(fields)) form.append(k, v);
  form.append("file", new Blob([content], { type: "text/csv" }), name);
  const res = await fetch(harness.base + path, { method: "POST", body: form, headers: { Authorization: `Bearer ${token()}`, "X-Client-Type": "desktop" } });
  return { status: res.status, json: await res.json() };
}

const balanceOf = async (id: number) => (await call("GET", "/conturi-casa")).json.items.find((a: { id: number }) => a.id === id).current_balance;

describe("stand-in payments and receipts", () => {
  it("allocates a cash collection to its invoice, issues a numbered receipt with a real PDF, and undoes it all on cancel and delete", async () => {
    const total = (await call("GET", "/facturi/1")).json.total;
    const created = await call("POST", "/plati", collection());
    expect(created.status).toBe(201);
    expect(created.json).toMatchObject({ amount: "100.00", status: "confirmed", receipt: { document_number: "CHT-0002", has_pdf: true }, allocations: [{ invoice_number: "FCT-0041", amount: "100.00" }] });
    expect((await call("GET", "/facturi/1")).json).toMatchObject({ paid_amount: "100.00", status: "partial_paid", has_receipts: true });
    expect(await balanceOf(1)).toBe("600.00");

    const pdf = await call("GET", `/chitante/${created.json.receipt.id}/download`);
    expect(pdf.type).toBe("application/pdf");
    expect(pdf.text.startsWith("%PDF-1.4")).toBe(true);
    expect(pdf.text).toContain("CHT-0002");

    const rest = (Number(total) - 100).toFixed(2);
    await call("POST", "/plati", collection({ method: "bank_transfer", cash_account_id: 2, amount: rest }));
    expect((await call("GET", "/facturi/1")).json).toMatchObject({ paid_amount: total, status: "paid" });

    const cancelled = await call("POST", `/plati/${created.json.id}/cancel`);
    expect(cancelled.json.receipt.is_cancelled).toBe(true);
    expect((await call("GET", "/facturi/1")).json).toMatchObject({ paid_amount: rest, status: "partial_paid" });
    expect(await balanceOf(1)).toBe("500.00");

    expect((await call("DELETE", `/plati/${created.json.id}`)).status).toBe(204);
    expect((await call("GET", "/facturi/1/receipts")).json.count).toBe(0);
  });

  it("keeps the seeded FCT-0042 collection as a real payment with receipt CHT-0001", async () => {
    const list = await call("GET", "/plati?direction=incoming&limit=50");
    expect(list.json.items).toEqual([expect.objectContaining({ amount: "500.00", receipt: expect.objectContaining({ document_number: "CHT-0001" }) })]);
    expect((await call("DELETE", `/chitante/1`)).status).toBe(204);
    expect((await call("GET", "/facturi/2")).json).toMatchObject({ paid_amount: "500.00", has_receipts: false });
  });

  it.each([
    ["cash in lei above the legal cap", { amount: "5000.01" }],
    ["an amount without two decimals", { amount: "12.5" }],
    ["a zero amount", { amount: "0.00" }],
    ["an unknown method", { method: "barter" }],
  ])("refuses %s", async (_, fields) => {
    expect((await call("POST", "/plati", collection(fields))).status).toBe(400);
  });

  it("takes cash in euro above 5,000 and cash in lei at exactly 5,000", async () => {
    expect((await call("POST", "/plati", collection({ amount: "6000.00", currency: "EUR", invoice_id: null }))).status).toBe(201);
    expect((await call("POST", "/plati", collection({ amount: "5000.00", invoice_id: null }))).status).toBe(201);
  });

  it("moves money between accounts: deposits, negative corrections, transfers; refuses a negative deposit and the same account twice", async () => {
    expect((await call("POST", "/conturi-casa/2/miscare", { kind: "deposit", amount: "-50", movement_date: "2026-12-18", notes: "" })).status).toBe(400);
    expect((await call("POST", "/conturi-casa/2/miscare", { kind: "adjustment", amount: "-50", movement_date: "2026-12-18", notes: "" })).status).toBe(201);
    expect((await call("POST", "/conturi-casa/2/miscare", { kind: "withdrawal", amount: "100", movement_date: "2026-12-18", notes: "" })).status).toBe(201);
    expect((await call("POST", "/conturi-casa/transfer", { from_account_id: 2, to_account_id: 2, amount: "10", movement_date: "2026-12-18" })).status).toBe(400);
    expect((await call("POST", "/conturi-casa/transfer", { from_account_id: 2, to_account_id: 1, amount: "250.50", movement_date: "2026-12-18" })).status).toBe(201);
    expect(await balanceOf(2)).toBe("9599.50");
    expect(await balanceOf(1)).toBe("750.50");
  });
});

describe("stand-in statements and imports", () => {
  it("parses a CSV statement, matches the transaction that names an open invoice with its exact rest, and skips duplicates", async () => {
    const invoice = (await call("GET", "/facturi/2")).json;
    const rest = (Number(invoice.total) - Number(invoice.paid_amount)).toFixed(2);
    const csv = `Data;Suma;Moneda;Contrapartida;Descriere\n18.12.2026;${rest.replace(".", ",")};RON;Beta Servicii SRL;Plata FCT-0042\n17.12.2026;-35,00;RON;Enel;Factura curent\n16.12.2026;100,00;RON;Alfa;Avans\n`;
    const first = await upload("/integrations/open-banking/import", { cash_account_id: "2", fmt: "csv" }, "extras.csv", csv);
    expect(first.json).toEqual({ new: 3, parsed: 3, auto_matched: 1 });
    expect((await call("GET", "/facturi/2")).json.status).toBe("paid");
    const again = await upload("/integrations/open-banking/import", { cash_account_id: "2", fmt: "csv" }, "extras.csv", csv);
    expect(again.json).toEqual({ new: 0, parsed: 3, auto_matched: 0 });
    const list = (await call("GET", "/integrations/open-banking/transactions?status=new&limit=200")).json;
    expect(list.map((t: { amount: string }) => t.amount).sort()).toEqual(["-35.00", "100.00"]);
  });

  it("reads a minimal MT940 and a CSV with debit and credit columns", () => {
    const mt940 = [":20:STMT1", ":25:RO49RNCB0082044187360001", ":60F:C261217RON1000,00", ":61:2612181218C1210,00NTRFNONREF", ":86:Plata FCT-0041", "Alfa Distribution", ":61:261218D35,50NTRFNONREF", ":86:?20Comision?32BCR", ":62F:C261218RON2174,50"].join("\n");
    expect(parseMt940(mt940)).toEqual([
      expect.objectContaining({ booking_date: "2026-12-18", cents: 121000, currency: "RON", description: "Plata FCT-0041 Alfa Distribution" }),
      expect.objectContaining({ cents: -3550, counterparty_name: "BCR", description: "Comision" }),
    ]);
    expect(parseCsvStatement('date,debit,credit,description\n2026-12-18,"1.000,00",,Chirie\n2026-12-19,,250.5,Incasare\n')).toEqual([
      expect.objectContaining({ cents: -100000, description: "Chirie" }),
      expect.objectContaining({ cents: 25050, description: "Incasare" }),
    ]);
  });

  it("imports products from a CSV, updating by code and reporting bad rows", async () => {
    const csv = 'cod,nume,um,pret_vanzare,pret_achizitie,tva\nCIM-40,Ciment Portland 40kg,buc,33.00,25,21\nNEW-1,"Adeziv, gresie",sac,45.5,30,21\n,,buc,1,1,21\nBAD,Produs,buc,abc,1,21\n';
    const result = await upload("/import/produse", {}, "produse.csv", csv);
    expect(result.json).toEqual({ created: 1, updated: 1, errors: 2, error_rows: ["Rândul 4: lipsește numele.", "Rândul 5: preț de vânzare invalid („abc”)."] });
    const found = (await call("GET", "/produse?q=adeziv")).json.items;
    expect(found).toEqual([expect.objectContaining({ name: "Adeziv, gresie", unit: "sac", selling_price_no_vat: "45.50" })]);
  });

  it("connects ANAF through the authorisation page, which sends the browser back to the settings", async () => {
    await call("POST", "/integrations/anaf/disconnect");
    expect((await call("GET", "/integrations/anaf/status")).json).toMatchObject({ connected: false, platform_configured: true, env: "test" });
    const { authorize_url } = (await call("GET", "/integrations/anaf/connect")).json;
    const res = await fetch(authorize_url, { redirect: "manual" });
    expect(res.status).toBe(302);
    expect(res.headers.get("location")).toBe("http://localhost:1430/setari/integrari?ok=anaf");
    expect((await call("GET", "/integrations/anaf/status")).json).toMatchObject({ connected: true, expires_at: expect.any(String) });
    expect((await fetch(authorize_url, { redirect: "manual" })).status).toBe(400);
  });
});
