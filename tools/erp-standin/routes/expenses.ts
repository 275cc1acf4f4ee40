import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice, type StandinState } from "../state";
import { findSupplier } from "./suppliers";

type ExpenseRecord = {
  id: number;
  company_id: number;
  description: string;
  category: string;
  expense_date: string;
  supplier_id: number | null;
  reference_document: string;
  amount_no_vat: number;
  vat_amount: number;
  amount_with_vat: number;
  currency: string;
  status: "draft" | "approved" | "paid" | "cancelled";
  paid_at: string | null;
  paid_account_id: number | null;
  paid_amount: number | null;
  is_recurring: boolean;
  recurrence_interval: "" | "monthly" | "annual";
  recurrence_active: boolean;
  document: { name: string; type: string; bytes: Buffer } | null;
};

const CATEGORIES = ["utilitati", "chirie", "salarii", "combustibil", "marketing", "software", "consultanta", "protocol", "transport", "delegatii", "altele"];
const MAX_PROOF = 8 * 1024 * 1024;

function daysAgo(days: number): string {
  return new Date(Date.now() - days * 86_400_000).toISOString().slice(0, 10);
}

function expense(id: number, fields: Partial<ExpenseRecord> & Pick<ExpenseRecord, "description" | "category" | "amount_no_vat" | "vat_amount">): ExpenseRecord {
  return {
    id,
    company_id: 1,
    expense_date: daysAgo(id * 3),
    supplier_id: null,
    reference_document: "",
    amount_with_vat: Math.round((fields.amount_no_vat + fields.vat_amount) * 100) / 100,
    currency: "RON",
    status: "approved",
    paid_at: null,
    paid_account_id: null,
    paid_amount: null,
    is_recurring: false,
    recurrence_interval: "",
    recurrence_active: false,
    document: null,
    ...fields,
  };
}

const store = defineSlice("expenses", () => ({
  rows: [
    expense(1, { description: "Chirie birou decembrie", category: "chirie", amount_no_vat: 2500, vat_amount: 475, is_recurring: true, recurrence_interval: "monthly", recurrence_active: true, reference_document: "CH-1201" }),
    expense(2, { description: "Motorină utilitară", category: "combustibil", amount_no_vat: 336.13, vat_amount: 63.87, supplier_id: 3, reference_document: "BF 00421", status: "paid", paid_at: new Date(Date.now() - 5 * 86_400_000).toISOString(), paid_amount: 400 }),
    expense(3, { description: "Abonament software contabilitate", category: "software", amount_no_vat: 100, vat_amount: 19, is_recurring: true, recurrence_interval: "annual", recurrence_active: true }),
    expense(4, { description: "Protocol întâlnire client", category: "protocol", amount_no_vat: 210, vat_amount: 39.9, status: "cancelled" }),
  ],
  nextId: 5,
}));

function companyId(req: StandinRequest): number {
  return requireCompany(requireAuth(req)).id;
}

/** What expenses paid from an account took out of it (the treasury balance subtracts it). */
export function expensesPaidFromAccount(state: StandinState, company: number, accountId: number): number {
  return store(state)
    .rows.filter((r) => r.company_id === company && r.status === "paid" && r.paid_account_id === accountId)
    .reduce((s, r) => s + (r.paid_amount ?? r.amount_with_vat), 0);
}

function answer(state: StandinState, r: ExpenseRecord) {
  return {
    id: r.id,
    description: r.description,
    category: r.category,
    expense_date: r.expense_date,
    supplier_id: r.supplier_id,
    supplier_name: r.supplier_id === null ? null : (findSupplier(state, r.company_id, r.supplier_id)?.name ?? null),
    reference_document: r.reference_document,
    amount_no_vat: r.amount_no_vat.toFixed(2),
    vat_amount: r.vat_amount.toFixed(2),
    amount_with_vat: r.amount_with_vat.toFixed(2),
    currency: r.currency,
    status: r.status,
    paid_at: r.paid_at,
    paid_account_id: r.paid_account_id,
    paid_amount: r.paid_amount === null ? null : r.paid_amount.toFixed(2),
    is_recurring: r.is_recurring,
    recurrence_interval: r.recurrence_interval || null,
    document_name: r.document?.name ?? null,
  };
}

function money(value: unknown, field: string): number {
  const n = Number(value ?? 0);
  if (!Number.isFinite(n) || n < 0) throw new HttpError(400, `Valoare invalidă pentru ${field}.`, "validation_error");
  return Math.round(n * 100) / 100;
}

function readExpense(req: StandinRequest, current?: ExpenseRecord): Partial<ExpenseRecord> {
  const company = companyId(req);
  const body = bodyOf(req);
  const out: Partial<ExpenseRecord> = {};
  if (body.description !== undefined) out.description = text(body.description).trim();
  if ((out.description ?? current?.description ?? "") === "") throw new HttpError(400, "Descrierea e obligatorie.", "validation_error");
  if (body.category !== undefined) out.category = CATEGORIES.includes(text(body.category)) ? text(body.category) : "altele";
  if (body.expense_date !== undefined) out.expense_date = text(body.expense_date) || new Date().toISOString().slice(0, 10);
  if (body.supplier_id !== undefined) {
    const s = body.supplier_id === null ? null : findSupplier(req.state, company, Number(body.supplier_id));
    if (body.supplier_id !== null && !s) throw new HttpError(400, "Furnizorul nu există.", "validation_error");
    out.supplier_id = s?.id ?? null;
  }
  if (body.reference_document !== undefined) out.reference_document = text(body.reference_document).trim();
  if (body.currency !== undefined) out.currency = ["RON", "EUR", "USD"].includes(text(body.currency)) ? text(body.currency) : "RON";
  if (body.amount_no_vat !== undefined) out.amount_no_vat = money(body.amount_no_vat, "amount_no_vat");
  if (body.vat_amount !== undefined) out.vat_amount = money(body.vat_amount, "vat_amount");
  if (body.amount_with_vat !== undefined) out.amount_with_vat = money(body.amount_with_vat, "amount_with_vat");
  if (body.status !== undefined) {
    const status = text(body.status);
    if (!["draft", "approved", "paid", "cancelled"].includes(status)) throw new HttpError(400, "Status necunoscut.", "validation_error");
    out.status = status as ExpenseRecord["status"];
  }
  if (body.is_recurring !== undefined) out.is_recurring = body.is_recurring === true;
  if (body.recurrence_interval !== undefined) out.recurrence_interval = body.recurrence_interval === "annual" ? "annual" : body.recurrence_interval === "monthly" ? "monthly" : "";
  if (body.recurrence_active !== undefined) out.recurrence_active = body.recurrence_active === true;
  // A photo expense sends only the total: it counts as without VAT detail.
  if (out.amount_with_vat !== undefined && out.amount_no_vat === undefined && !current) out.amount_no_vat = out.amount_with_vat;
  return out;
}

function own(req: StandinRequest): ExpenseRecord {
  const company = companyId(req);
  const found = store(req.state).rows.find((r) => r.company_id === company && r.id === Number(req.params.id));
  if (!found) throw new HttpError(404, "Cheltuiala nu a fost găsită.", "not_found");
  return found;
}

function list(req: StandinRequest): Reply {
  const company = companyId(req);
  const q = (req.query.get("q") ?? "").trim().toLowerCase();
  const category = req.query.get("category");
  const limit = Math.min(Number(req.query.get("limit") ?? 25) || 25, 500);
  const offset = Number(req.query.get("offset") ?? 0) || 0;
  const rows = store(req.state)
    .rows.filter((r) => r.company_id === company && (!category || r.category === category))
    .map((r) => answer(req.state, r))
    .filter((r) => !q || [r.description, r.reference_document, r.supplier_name ?? ""].some((v) => v.toLowerCase().includes(q)))
    .sort((a, b) => b.expense_date.localeCompare(a.expense_date) || b.id - a.id);
  return json({ items: rows.slice(offset, offset + limit), count: rows.length });
}

function create(req: StandinRequest): Reply {
  const db = store(req.state);
  const fields = readExpense(req);
  const record = expense(db.nextId++, { category: "altele", amount_no_vat: 0, vat_amount: 0, expense_date: new Date().toISOString().slice(0, 10), ...fields, description: fields.description! });
  record.company_id = companyId(req);
  if (fields.amount_with_vat === undefined) record.amount_with_vat = Math.round((record.amount_no_vat + record.vat_amount) * 100) / 100;
  db.rows.push(record);
  return json(answer(req.state, record), 201);
}

function markPaid(req: StandinRequest): Reply {
  const record = own(req);
  const body = bodyOf(req);
  if (record.status === "cancelled") throw new HttpError(409, "Cheltuiala este anulată.", "invalid_state");
  if (body.paid === true) {
    const paid = body.paid_amount === null || body.paid_amount === undefined ? null : money(body.paid_amount, "paid_amount");
    record.status = "paid";
    record.paid_at = new Date().toISOString();
    record.paid_account_id = body.account_id === null || body.account_id === undefined ? null : Number(body.account_id);
    record.paid_amount = paid;
  } else {
    record.status = "approved";
    record.paid_at = null;
    record.paid_account_id = null;
    record.paid_amount = null;
  }
  return json(answer(req.state, record));
}

async function uploadProof(req: StandinRequest): Promise<Reply> {
  const record = own(req);
  const type = String(req.headers["content-type"] ?? "");
  if (!type.startsWith("multipart/form-data")) throw new HttpError(400, "Trimite fișierul dovezii.", "validation_error");
  const form = await new Response(new Uint8Array(req.rawBody), { headers: { "Content-Type": type } }).formData();
  const file = form.get("file");
  if (!file || typeof file === "string") throw new HttpError(400, "Trimite fișierul dovezii.", "validation_error");
  if (file.size === 0) throw new HttpError(400, "Fișierul este gol.", "validation_error");
  if (file.size > MAX_PROOF) throw new HttpError(413, "Fișier prea mare (max 8 MB).", "payload_too_large");
  record.document = { name: file.name || "dovada", type: file.type || "application/octet-stream", bytes: Buffer.from(await file.arrayBuffer()) };
  return json(answer(req.state, record));
}

function proof(req: StandinRequest): Reply {
  const record = own(req);
  if (!record.document) throw new HttpError(404, "Cheltuiala nu are dovadă atașată.", "not_found");
  const ascii = record.document.name.replace(/[^\x20-\x7e]/g, "_").replace(/"/g, "");
  return {
    status: 200,
    body: record.document.bytes,
    headers: { "Content-Type": record.document.type, "Content-Disposition": `attachment; filename="${ascii}"; filename*=UTF-8''${encodeURIComponent(record.document.name)}` },
  };
}

export function registerExpenseRoutes(router: Router): void {
  router
    .get("/cheltuieli", list)
    .get("/cheltuieli/abonamente", (req) => {
      const company = companyId(req);
      return json(store(req.state).rows.filter((r) => r.company_id === company && r.is_recurring && r.status !== "cancelled").map((r) => answer(req.state, r)));
    })
    .post("/cheltuieli/genereaza-recurente", (req) => {
      companyId(req);
      return json({ generated: 0 });
    })
    .post("/cheltuieli", create)
    .patch("/cheltuieli/:id", (req) => {
      const record = own(req);
      Object.assign(record, readExpense(req, record));
      if (bodyOf(req).amount_with_vat === undefined) record.amount_with_vat = Math.round((record.amount_no_vat + record.vat_amount) * 100) / 100;
      return json(answer(req.state, record));
    })
    .delete("/cheltuieli/:id", (req) => {
      own(req).status = "cancelled";
      return json({ message: "Cheltuială anulată." });
    })
    .post("/cheltuieli/:id/paid", markPaid)
    .post("/cheltuieli/:id/document", uploadProof)
    .get("/cheltuieli/:id/document", proof);
}
