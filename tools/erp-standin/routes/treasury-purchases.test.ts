// @vitest-environment node
import { describe, expect, it } from "vitest";
import { serveStandinForTests, signedInDesktopClient } from "../testing";

const harness = serveStandinForTests();
const { call } = signedInDesktopClient(harness);

const balanceOf = async (id: number) => Number((await call("GET", "/conturi-casa")).json.items.find((a: { id: number }) => a.id === id).current_balance);

describe("stand-in payments meet the purchasing side", () => {
  it("lowers what is left to pay on a received invoice by its settlement", async () => {
    const list = await call("GET", "/facturi-furnizori?limit=100");
    const open = list.json.items.find((r: { status: string; total: string; paid_amount: string }) => r.status !== "paid" && Number(r.total) > Number(r.paid_amount));
    const account = (await call("GET", "/conturi-casa")).json.items.find((a: { account_type: string }) => a.account_type === "bank");
    const before = await balanceOf(account.id);
    const paid = await call("POST", "/plati", {
      direction: "outgoing",
      method: "bank_transfer",
      amount: "10.00",
      payment_date: "2026-12-18",
      currency: "RON",
      cash_account_id: account.id,
      supplier_invoice_id: open.id,
      reference: "OP 1",
      notes: "",
    });
    expect(paid.status).toBe(201);
    const after = (await call("GET", "/facturi-furnizori?limit=100")).json.items.find((r: { id: number }) => r.id === open.id);
    expect(Number(after.paid_amount)).toBeCloseTo(Number(open.paid_amount) + 10, 2);
    expect(await balanceOf(account.id)).toBeCloseTo(before - 10, 2);
  });

  it("takes an expense paid from an account off that account's balance", async () => {
    const account = (await call("GET", "/conturi-casa")).json.items[0];
    const before = await balanceOf(account.id);
    const expense = (await call("GET", "/cheltuieli?limit=100")).json.items.find((e: { status: string }) => e.status !== "paid" && e.status !== "cancelled");
    const marked = await call("POST", `/cheltuieli/${expense.id}/paid`, { paid: true, account_id: account.id, paid_amount: "25.50" });
    expect(marked.status).toBe(200);
    expect(await balanceOf(account.id)).toBeCloseTo(before - 25.5, 2);
  });

  it("pulls received invoices from SPV with a message for the integrations page", async () => {
    const pulled = await call("POST", "/integrations/anaf/sync-spv", { days: 30 });
    expect(pulled.json.message).toMatch(/^Sincronizare SPV finalizată: \d+ facturi primite noi în ultimele 30 zile\.$/);
  });
});
