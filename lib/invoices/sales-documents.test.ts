import { describe, expect, it } from "vitest";
import type { DocumentFormPayload } from "@/lib/sales/document-payload";
import { plainAmount, salesDocumentActionLabel, salesDocumentActions, salesDocumentCountText, salesDocumentCreateBody, salesDocumentStatusLabel } from "./sales-documents";

describe("proformas and delivery notes", () => {
  it.each([
    ["proforma", "cancelled", "Convertită"],
    ["proforma", "draft", "Ciornă"],
    ["proforma", "issued", "Trimisă"],
    ["proforma", undefined, "Trimisă"],
    ["delivery_note", "cancelled", "Convertit"],
    ["delivery_note", "draft", "Activ"],
    ["delivery_note", "issued", "Activ"],
  ] as const)("a %s with status %j is labelled %s", (kind, status, label) => {
    expect(salesDocumentStatusLabel(kind, status)).toBe(label);
  });

  it.each([
    ["proforma", 0, "Nicio proformă"],
    ["proforma", 1, "1 proformă"],
    ["proforma", 3, "3 proforme"],
    ["delivery_note", 0, "Niciun aviz"],
    ["delivery_note", 1, "1 aviz"],
    ["delivery_note", 3, "3 avize"],
  ] as const)("%s count %i reads %s", (kind, n, text) => {
    expect(salesDocumentCountText(kind, n)).toBe(text);
  });

  it.each([
    ["proforma", "issued", ["Vizualizare", "Descarcă PDF", "Copiază link public", "Convertește proforma în factură", "Trimite SMS clientului", "Șterge (anulează)", "Șterge definitiv"]],
    ["proforma", "cancelled", ["Vizualizare", "Descarcă PDF", "Copiază link public", "Trimite SMS clientului", "Șterge (anulează)", "Șterge definitiv"]],
    ["delivery_note", "issued", ["Vizualizare", "Descarcă PDF", "Copiază link public", "Convertește avizul în factură", "Șterge (anulează)", "Șterge definitiv"]],
    ["delivery_note", "cancelled", ["Vizualizare", "Descarcă PDF", "Copiază link public", "Șterge (anulează)", "Șterge definitiv"]],
  ] as const)("the %s menu when %s", (kind, status, labels) => {
    expect(salesDocumentActions(kind, status).map((a) => salesDocumentActionLabel(kind, a))).toEqual(labels);
    // The comma-below Ș (U+0218), not the invoice menu's cedilla Ş.
    expect(salesDocumentActionLabel(kind, "sterge").codePointAt(0)).toBe(0x218);
  });

  const payload: DocumentFormPayload = {
    client_id: 1,
    series_id: 3,
    items: [{ name: "Ciment", quantity: 2, unit_price: 10, vat_rate: 21 }],
    issue_date: "2026-12-18",
    due_date: null,
    currency: "RON",
    notes: "",
    sales_agent_id: null,
    discount_amount: 0,
    recurrence: { enabled: true, interval: "monthly", end_date: null, due_days: 15, send_email: false, send_sms: false, items: [] },
  };

  it.each([
    ["PRF-0007", { number: 7 }],
    ["0", {}],
    ["abc", {}],
    [undefined, {}],
  ])("a typed number %j sends %j, never a repeat", (typed, extra) => {
    const body = salesDocumentCreateBody("proforma", { ...payload, number: typed });
    expect(body).toEqual({
      client_id: 1,
      series_id: 3,
      items: payload.items,
      issue_date: "2026-12-18",
      due_date: null,
      currency: "RON",
      notes: "",
      sales_agent_id: null,
      discount_amount: 0,
      document_type: "proforma",
      status: "issued",
      ...extra,
    });
  });

  it("shows amounts with a point, two decimals and no grouping", () => {
    expect(plainAmount("1234.5", "RON")).toBe("1234.50 RON");
    expect(plainAmount(1000000, "EUR")).toBe("1000000.00 EUR");
  });
});
