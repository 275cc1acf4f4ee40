import { describe, expect, it, vi } from "vitest";
import { ApiError } from "@/lib/api/api-error";
import type { Invoice } from "@/lib/api/invoices";
import { provisionalAnswer } from "@/lib/offline/outbox-entry";
import { issueInvoice, saveInvoice, type InvoiceFormPayload, type InvoiceWrites } from "./invoice-save";

const line = { name: "Abonament", description: "", unit: "buc", quantity: 1, unit_price: 100, vat_rate: 21, discount_percent: 0 };
const extra = { ...line, name: "Instalare" };

const payload = (over: Partial<InvoiceFormPayload> = {}): InvoiceFormPayload => ({
  client_id: 3,
  series_id: 1,
  items: [line, extra],
  issue_date: "2026-01-31",
  due_date: "2026-02-15",
  currency: "RON",
  notes: "",
  sales_agent_id: null,
  discount_amount: 0,
  recurrence: {
    enabled: false,
    interval: "monthly",
    end_date: null,
    due_days: 15,
    send_email: true,
    send_sms: true,
    items: [line],
  },
  ...over,
});

const issued = { id: 41, document_number: "FV-0042" } as Invoice;

function writes(over: Partial<InvoiceWrites> = {}): InvoiceWrites {
  return {
    create: vi.fn(async () => issued),
    update: vi.fn(async () => ({})),
    replaceItems: vi.fn(async () => issued),
    get: vi.fn(async () => issued),
    createTemplate: vi.fn(async () => ({ id: 7 })),
    updateTemplate: vi.fn(async () => ({})),
    ...over,
  };
}

const recurring = (over = {}) => payload({ recurrence: { ...payload().recurrence!, enabled: true, ...over } });

describe("issuing an invoice", () => {
  it.each([
    ["FV-0042", 42],
    ["abc", undefined],
    ["0", undefined],
    [undefined, undefined],
  ])("a typed number %j is sent as %j", async (typed, number) => {
    const w = writes();
    await issueInvoice(w, payload({ number: typed }), "Client SRL");
    const body = vi.mocked(w.create).mock.calls[0][0];
    expect(body).toMatchObject({ document_type: "invoice", status: "issued", client_id: 3 });
    expect(body.number).toBe(number);
    expect(body).not.toHaveProperty("recurrence");
  });

  it("a plain invoice is issued without a template", async () => {
    const w = writes();
    expect(await issueInvoice(w, payload(), "Client SRL")).toMatchObject({ kind: "issued", message: "Factură FV-0042 emisă." });
    expect(w.createTemplate).not.toHaveBeenCalled();
  });

  it("a recurring invoice makes a template that starts one interval after the issue date, with the recurrence lines only", async () => {
    const w = writes();
    const outcome = await issueInvoice(w, recurring(), "Client SRL");
    expect(outcome).toMatchObject({ kind: "issued", message: "Factură FV-0042 emisă + șablon recurent creat." });
    expect(w.createTemplate).toHaveBeenCalledWith({
      name: "Recurentă — Client SRL",
      client_id: 3,
      series_id: 1,
      interval: "monthly",
      start_date: "2026-02-28",
      end_date: null,
      due_days: 15,
      send_email: true,
      send_sms: true,
      currency: "RON",
      items: [line],
      source_invoice_id: 41,
    });
  });

  it("a recurrence switched on without lines makes no template; an unknown customer names it Factură recurentă", async () => {
    const w = writes();
    await issueInvoice(w, recurring({ items: [] }), "Client SRL");
    expect(w.createTemplate).not.toHaveBeenCalled();
    await issueInvoice(w, recurring(), null);
    expect(vi.mocked(w.createTemplate).mock.calls[0][0].name).toBe("Factură recurentă");
  });

  it("a refused invoice keeps the form open with the service's reason", async () => {
    const w = writes({ create: vi.fn(async () => Promise.reject(new ApiError(400, "x", "Numărul 42 este deja folosit în serie."))) });
    expect(await issueInvoice(w, recurring(), "Client SRL")).toEqual({ kind: "failed", message: "Numărul 42 este deja folosit în serie." });
    expect(w.createTemplate).not.toHaveBeenCalled();
    const offline = writes({ create: vi.fn(async () => Promise.reject(new TypeError("fetch failed"))) });
    expect(await issueInvoice(offline, payload(), null)).toEqual({ kind: "failed", message: "Eroare la emitere." });
  });

  it("an invoice issued whose template fails says so and reports the invoice as issued, so it is not issued twice", async () => {
    const w = writes({ createTemplate: vi.fn(async () => Promise.reject(new ApiError(500, null, "Serviciu indisponibil"))) });
    const outcome = await issueInvoice(w, recurring(), "Client SRL");
    expect(outcome).toEqual({
      kind: "issued_without_template",
      invoice: issued,
      message: "Factură FV-0042 emisă, dar șablonul recurent nu a putut fi creat: Serviciu indisponibil. Deschide factura și salvează din nou pentru a-l crea.",
    });
    expect(w.create).toHaveBeenCalledOnce();
  });
});

describe("saving an opened invoice", () => {
  const opened = { id: 41, document_number: "FV-0042", source_recurring_id: null };

  it("patches the header, replaces the lines and answers the saved number", async () => {
    const w = writes();
    const outcome = await saveInvoice(w, opened, payload({ number: "FV-0050", notes: "n" }), "Client SRL");
    expect(outcome).toEqual({ ok: true, invoice: issued, message: "Factura FV-0042 a fost actualizată." });
    expect(w.update).toHaveBeenCalledWith(41, { issue_date: "2026-01-31", due_date: "2026-02-15", notes: "n", number: 50 });
    expect(w.replaceItems).toHaveBeenCalledWith(41, [line, extra], 0);
    expect(w.createTemplate).not.toHaveBeenCalled();
    expect(w.updateTemplate).not.toHaveBeenCalled();
  });

  it("enabling the recurrence on an invoice without a template creates one starting one interval after its issue date", async () => {
    const w = writes();
    await saveInvoice(w, opened, recurring({ interval: "quarterly" }), "Client SRL");
    expect(w.createTemplate).toHaveBeenCalledWith(expect.objectContaining({ start_date: "2026-04-30", source_invoice_id: 41, interval: "quarterly" }));
  });

  it("an invoice made from a template updates that template, and disabling the recurrence pauses it", async () => {
    const w = writes();
    const fromTemplate = { ...opened, source_recurring_id: 7 };
    await saveInvoice(w, fromTemplate, recurring({ interval: "weekly" }), "Client SRL");
    expect(w.updateTemplate).toHaveBeenCalledWith(7, expect.objectContaining({ interval: "weekly", items: [line], is_active: true }));
    await saveInvoice(w, fromTemplate, payload(), "Client SRL");
    expect(w.updateTemplate).toHaveBeenLastCalledWith(7, { is_active: false });
    expect(w.createTemplate).not.toHaveBeenCalled();
  });

  it("a failed step reports the service's reason or the fallback", async () => {
    const w = writes({ replaceItems: vi.fn(async () => Promise.reject(new ApiError(409, null, "Factura a fost transmisă"))) });
    expect(await saveInvoice(w, opened, payload(), null)).toEqual({ ok: false, message: "Factura a fost transmisă" });
    const w2 = writes({ update: vi.fn(async () => Promise.reject(new Error("x"))) });
    expect(await saveInvoice(w2, opened, payload(), null)).toEqual({ ok: false, message: "Eroare la actualizare." });
  });
});

describe("offline, with the write kept in the outbox", () => {
  const queued = (body: object) => provisionalAnswer({ id: "u1", method: "POST", body }) as Invoice;

  it.each([
    ["an issue says it waits for the network", payload(), "Fără conexiune: factura se trimite când revine rețeaua."],
    [
      "an issue with a repeat makes no template that would name a temporary id",
      recurring(),
      "Fără conexiune: factura se trimite când revine rețeaua. Șablonul recurent îl creezi apoi din factura emisă.",
    ],
  ])("%s", async (_label, form, message) => {
    const w = writes({ create: vi.fn(async (body) => queued(body)) });
    const outcome = await issueInvoice(w, form, "Alfa SRL");
    expect(outcome).toEqual({ kind: "queued", message });
    expect(w.createTemplate).not.toHaveBeenCalled();
  });

  it("a save says the change waits, naming the invoice by its known number", async () => {
    const w = writes({ update: vi.fn(async (_id, body) => queued(body)), replaceItems: vi.fn(async () => queued({ items: [] })) });
    const outcome = await saveInvoice(w, { id: 41, document_number: "FV-0042", source_recurring_id: null }, payload(), null);
    expect(outcome).toMatchObject({ ok: true, queued: true, message: "Fără conexiune: modificarea facturii FV-0042 se trimite când revine rețeaua." });
    expect(outcome.message).not.toContain("undefined");
  });
});
