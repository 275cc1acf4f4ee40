import { describe, expect, it } from "vitest";
import { historyActionLabel, invoiceActionLabels, visibleInvoiceActions } from "./invoice-actions";

const all = Object.keys(invoiceActionLabels);
const without = (...keys: string[]) => all.filter((k) => !keys.includes(k));

describe("the invoice action menu", () => {
  it("holds twenty entries in menu order", () => {
    expect(all).toHaveLength(20);
    expect(all[0]).toBe("copy_public_link");
    expect(all.at(-1)).toBe("istoric");
  });

  it.each([
    ["not sent, with receipts", { efactura_status: "not_sent", has_receipts: true }, all],
    ["not sent, no receipts", { efactura_status: "not_sent", has_receipts: false }, without("download_with_receipts")],
    ["no e-invoice state from the service", {}, without("download_with_receipts")],
    ["pending at ANAF", { efactura_status: "pending", has_receipts: true }, without("sterge_permanent")],
    ["uploaded to ANAF", { efactura_status: "uploaded" }, without("sterge_permanent", "download_with_receipts")],
    ["validated by ANAF", { efactura_status: "validated" }, without("sterge_permanent", "download_with_receipts")],
    ["rejected by ANAF", { efactura_status: "rejected" }, without("sterge_permanent", "download_with_receipts")],
    ["failed to send", { efactura_status: "error" }, without("sterge_permanent", "download_with_receipts")],
    ["an unknown state", { efactura_status: "archived" }, without("sterge_permanent", "download_with_receipts")],
  ])("%s", (_name, invoice, expected) => {
    expect(visibleInvoiceActions(invoice, { collections: true })).toEqual(expected);
  });

  it("leaves out the two collection entries while the page has no collection dialog", () => {
    const shown = visibleInvoiceActions({ efactura_status: "not_sent", has_receipts: true });
    expect(shown).toEqual(without("incaseaza", "incasari"));
  });
});

describe("history entries", () => {
  it.each([
    ["invoice.storno", "Stornare"],
    ["invoice.efactura.send", "Trimitere e-Factura"],
    ["invoice.paid", "invoice.paid"],
    ["toString", "toString"],
  ])("%s reads %s", (action, label) => {
    expect(historyActionLabel(action)).toBe(label);
  });
});
