import { describe, expect, it } from "vitest";
import type { Payment } from "@/lib/api/payments";
import { exact } from "@/lib/sales/exact";
import { isOpenForMatch, lastFour, openInvoiceLabel, statementAccountLabel } from "./bank";
import {
  accountsForMethod,
  amountText,
  balanceText,
  canSaveCollection,
  centsText,
  exceedsCashCap,
  offeredCollectionMethods,
  preselectedAccount,
  restToCollect,
} from "./collection";
import { allocationTexts, matchesPaymentSearch, matchesReceiptSearch, paymentTotals, receiptCounters } from "./lists";
import { checkTransfer, isValidMovementAmount } from "./movements";

describe("the collection dialog", () => {
  it.each([
    [[], undefined, ["bank_transfer", "card", "cash", "treasury", "compensation", "check", "promissory_note", "cod", "postal_order", "other"], "bank_transfer"],
    [["cash", "card"], "card", ["card", "cash"], "card"],
    [["xyz"], "cash", ["bank_transfer", "card", "cash", "treasury", "compensation", "check", "promissory_note", "cod", "postal_order", "other"], "cash"],
    [["cash", "check"], "Transfer bancar", ["cash", "check"], "cash"],
  ])("enabled %j with default %j offers %j starting on %s", (enabled, defaultMethod, methods, selected) => {
    expect(offeredCollectionMethods(enabled, defaultMethod)).toEqual({ methods, selected });
  });

  const cashDesk = { id: 1, account_type: "cash", is_default: false };
  const bank = { id: 2, account_type: "bank", is_default: true };
  const pos = { id: 3, account_type: "card", is_default: false };
  const cashDefault = { id: 4, account_type: "cash", is_default: true };

  it.each([
    ["cash", [cashDesk, cashDefault, bank, pos], [1, 4], 4],
    ["bank_transfer", [cashDesk, bank, pos], [2], 2],
    ["card", [cashDesk, bank, pos], [2, 3], 2],
    ["compensation", [cashDesk, bank, pos], [1, 2, 3], 2],
    ["cash", [bank, pos], [2, 3], 2],
    ["cod", [pos], [3], 3],
    ["cash", [], [], null],
  ])("method %s over %j offers accounts %j with %j preselected", (method, accounts, offered, picked) => {
    expect(accountsForMethod(method, accounts).map((a) => a.id)).toEqual(offered);
    expect(preselectedAccount(method, accounts)?.id ?? null).toBe(picked);
  });

  it.each([
    ["cash", "RON", "5000.00", false, true],
    ["cash", "RON", "5000.01", true, false],
    ["cash", "RON", "5000.004", false, true],
    ["cash", null, "5000.01", true, false],
    ["cash", "EUR", "6000", false, true],
    ["bank_transfer", "RON", "9000", false, true],
    ["card", "RON", "0.004", false, false],
    ["card", "RON", "0.005", false, true],
    ["card", "RON", "0", false, false],
    ["card", "RON", "", false, false],
    ["card", "RON", "-5", false, false],
  ])("%s in %s of %j: capped %s, saveable %s", (method, currency, amount, capped, saveable) => {
    expect(exceedsCashCap(method, currency, amount)).toBe(capped);
    expect(canSaveCollection(method, currency, amount)).toBe(saveable);
  });

  it.each([
    [1210, 500, "710.00"],
    [100, 120, "0.00"],
    ["1545.17", "1545.17", "0.00"],
    ["0.3", "0.1", "0.20"],
  ])("the rest of %j with %j paid is %s", (total, paid, rest) => {
    expect(centsText(restToCollect(total, paid))).toBe(rest);
  });

  it.each([
    ["12.5", "12.50"],
    ["1.005", "1.01"],
    ["abc", "0.00"],
    [-12.5, "-12.50"],
    [0.004, "0.00"],
  ])("sends %j as %s", (typed, sent) => {
    expect(amountText(typed)).toBe(sent);
  });

  it("shows balances with two decimals and the currency, not grouped", () => {
    expect(balanceText("-12.5", "RON")).toBe("-12.50 RON");
    expect(balanceText("10000", "EUR")).toBe("10000.00 EUR");
    expect(centsText(exact("-0.004"))).toBe("0.00");
  });
});

const payment = (fields: Partial<Payment>): Payment => ({
  id: 1,
  direction: "incoming",
  method: "cash",
  amount: "0",
  currency: "RON",
  payment_date: "2026-12-18",
  status: "confirmed",
  allocations: [],
  receipt: null,
  ...fields,
});

describe("the payment and receipt lists", () => {
  const rows = [
    payment({ id: 1, amount: "100.10", client_name: "Alfa SRL", allocations: [{ id: 1, invoice_id: 1, invoice_number: "FCT-0041", amount: "100.1" }] }),
    payment({ id: 2, amount: "0.20", currency: null }),
    payment({ id: 3, amount: "500", currency: "EUR" }),
    payment({ id: 4, direction: "outgoing", amount: "40.05", supplier_name: "Furnizor X", reference: "OP 77" }),
    payment({ id: 5, amount: "999", status: "cancelled", receipt: { id: 9, document_number: "CHT-0009", has_pdf: true, is_cancelled: true } }),
    payment({ id: 6, direction: "outgoing", amount: "1", status: "draft", external_id: "TX-55" }),
  ];

  it("adds only confirmed payments in lei to the totals", () => {
    expect(paymentTotals(rows)).toEqual({ incoming: "100.30", outgoing: "40.05", net: "60.25" });
    expect(paymentTotals([])).toEqual({ incoming: "0.00", outgoing: "0.00", net: "0.00" });
  });

  it.each([
    ["alfa", [1]],
    ["FCT-0041", [1]],
    ["furnizor", [4]],
    ["op 77", [4]],
    ["tx-55", [6]],
    ["", [1, 2, 3, 4, 5, 6]],
  ])("the search %j finds %j", (text, ids) => {
    expect(rows.filter((p) => matchesPaymentSearch(p, text)).map((p) => p.id)).toEqual(ids);
  });

  it("finds receipts by their number too", () => {
    expect(rows.filter((p) => matchesReceiptSearch(p, "cht-0009")).map((p) => p.id)).toEqual([5]);
  });

  it("counts the cash payments with and without a receipt, and only lei in the collected sum", () => {
    const cash = [
      payment({ id: 1, amount: "200", receipt: { id: 1, document_number: "CHT-1", has_pdf: true } }),
      payment({ id: 2, amount: "50.5" }),
      payment({ id: 3, amount: "70", currency: "EUR", receipt: { id: 2, document_number: "CHT-2", has_pdf: true } }),
      payment({ id: 4, amount: "300", status: "cancelled", receipt: { id: 3, document_number: "CHT-3", has_pdf: true, is_cancelled: true } }),
    ];
    expect(receiptCounters(cash)).toEqual({ total: 3, withReceipt: 2, withoutReceipt: 1, collected: "250.50" });
  });

  it("shows where a payment is allocated", () => {
    expect(allocationTexts(rows[0])).toEqual(["FCT-0041 — 100.10"]);
    expect(allocationTexts(rows[1])).toEqual(["Nealocată"]);
  });
});

describe("treasury movements", () => {
  it.each([
    ["deposit", "100", true],
    ["deposit", "-50", false],
    ["deposit", "0", false],
    ["withdrawal", "0.01", true],
    ["adjustment", "-50", true],
    ["adjustment", "0.00", false],
    ["adjustment", "", false],
    ["deposit", "1e3", false],
  ] as const)("%s of %j is valid: %s", (kind, amount, valid) => {
    expect(isValidMovementAmount(kind, amount)).toBe(valid);
  });

  it.each([
    [1, 2, "10", "ok"],
    [1, 1, "10", "same_account"],
    [1, 2, "0", "bad_amount"],
    [1, 2, "-3", "bad_amount"],
    [null, 2, "10", "bad_amount"],
  ] as const)("a transfer %j → %j of %j is %s", (from, to, amount, result) => {
    expect(checkTransfer(from, to, amount)).toBe(result);
  });
});

describe("bank transaction matching", () => {
  it.each([
    [{ total: "1210.00", paid_amount: "500.00", status: "partial_paid" }, true],
    [{ total: "1210.00", paid_amount: "0", status: "issued" }, true],
    [{ total: "1210.00", paid_amount: "1210.00", status: "partial_paid" }, false],
    [{ total: "1210.00", paid_amount: "0", status: "paid" }, false],
    [{ total: "1210.00", paid_amount: "0", status: "cancelled" }, false],
    [{ total: "1210.00", paid_amount: "0", status: "draft" }, false],
  ])("%j is offered: %s", (invoice, offered) => {
    expect(isOpenForMatch(invoice)).toBe(offered);
  });

  it("labels an open invoice with its rest and accounts with the last four characters", () => {
    expect(openInvoiceLabel({ document_number: "FCT-0041", client_name: "Alfa", total: "1210", paid_amount: "500", currency: "RON" })).toBe("FCT-0041 · Alfa · 710.00 RON");
    expect(lastFour("RO49RNCB0082044187360001")).toBe("…0001");
    expect(lastFour(null)).toBe("");
    expect(statementAccountLabel({ name: "BCR", account_type: "bank", iban: "RO49RNCB0082044187360001" })).toBe("BCR (bank · …0001)");
    expect(statementAccountLabel({ name: "Casa", account_type: "cash", iban: "" })).toBe("Casa (cash)");
  });
});
