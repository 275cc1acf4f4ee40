import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, noContent, type Reply, type StandinRequest } from "../http";
import { pdfDocument } from "../pdf";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { clientStore } from "./clients";
import { expensesPaidFromAccount } from "./expenses";
import { invoiceStore, type InvoiceRecord } from "./invoices";
import { recordSupplierPayment } from "./supplier-invoices";

type AccountType = "cash" | "bank" | "card" | "ewallet" | "other";

type CashAccountRecord = {
  id: number;
  company_id: number;
  name: string;
  account_type: AccountType;
  currency: string;
  iban: string;
  bank_name: string;
  opening_balance: string;
  is_active: boolean;
  is_default: boolean;
  notes: string;
};

type MovementRecord = { id: number; company_id: number; account_id: number; kind: "deposit" | "withdrawal" | "adjustment" | "transfer_in" | "transfer_out"; cents: number; movement_date: string; notes: string };

type ReceiptRecord = { id: number; document_number: string; is_cancelled: boolean; has_pdf: boolean; issue_date: string };

type PaymentRecord = {
  id: number;
  company_id: number;
  direction: "incoming" | "outgoing";
  method: string;
  cents: number;
  currency: string;
  payment_date: string;
  status: "draft" | "confirmed" | "cancelled";
  cash_account_id: number | null;
  client_id: number | null;
  client_name: string | null;
  supplier_name: string | null;
  reference: string;
  external_id: string | null;
  notes: string;
  allocations: { id: number; invoice_id: number | null; invoice_number: string | null; supplier_invoice_number: string | null; cents: number }[];
  receipt: ReceiptRecord | null;
};

const METHODS = ["bank_transfer", "card", "cash", "treasury", "compensation", "check", "promissory_note", "cod", "postal_order", "other"];
const ACCOUNT_TYPES: AccountType[] = ["cash", "bank", "card", "ewallet", "other"];
const CURRENCIES = ["RON", "EUR", "USD"];
/** Legea 70/2015, in cents. */
const CASH_CAP_CENTS = 500_000;

const cents = (text: string) => Math.round(Number(text) * 100);
const money = (c: number) => (c / 100).toFixed(2);
const bad = (detail: string) => new HttpError(400, detail, "validation_error");

const store = defineSlice("payments", () => ({
  nextAccountId: 10,
  nextPaymentId: 10,
  nextAllocationId: 10,
  nextMovementId: 1,
  nextReceiptId: 10,
  /** The receipt series per company. */
  nextReceiptNumber: new Map<number, number>([[1, 2]]),
  accounts: [
    { id: 1, company_id: 1, name: "Casa Sediu", account_type: "cash", currency: "RON", iban: "", bank_name: "", opening_balance: "0.00", is_active: true, is_default: true, notes: "" },
    { id: 2, company_id: 1, name: "BCR principal", account_type: "bank", currency: "RON", iban: "RO49RNCB0082044187360001", bank_name: "BCR", opening_balance: "10000.00", is_active: true, is_default: false, notes: "" },
  ] as CashAccountRecord[],
  movements: [] as MovementRecord[],
  payments: [
    {
      id: 1,
      company_id: 1,
      direction: "incoming",
      method: "cash",
      cents: 50_000,
      currency: "RON",
      payment_date: "2026-12-10",
      status: "confirmed",
      cash_account_id: 1,
      client_id: 2,
      client_name: "Beta Servicii SRL",
      supplier_name: null,
      reference: "",
      external_id: null,
      notes: "",
      allocations: [{ id: 1, invoice_id: 2, invoice_number: "FCT-0042", supplier_invoice_number: null, cents: 50_000 }],
      receipt: { id: 1, document_number: "CHT-0001", is_cancelled: false, has_pdf: true, issue_date: "2026-12-10" },
    },
  ] as PaymentRecord[],
}));

function companyId(req: StandinRequest): number {
  return requireCompany(requireAuth(req)).id;
}

// ——— accounts ———

function balanceCents(req: StandinRequest, account: CashAccountRecord): number {
  const db = store(req.state);
  let total = cents(account.opening_balance);
  for (const p of db.payments) {
    if (p.cash_account_id !== account.id || p.status !== "confirmed") continue;
    total += p.direction === "incoming" ? p.cents : -p.cents;
  }
  // Expenses marked paid from the account leave it too.
  total -= Math.round(expensesPaidFromAccount(req.state, account.company_id, account.id) * 100);
  for (const m of db.movements) {
    if (m.account_id !== account.id) continue;
    total += m.kind === "withdrawal" || m.kind === "transfer_out" ? -Math.abs(m.cents) : m.kind === "adjustment" ? m.cents : Math.abs(m.cents);
  }
  return total;
}

const accountView = (req: StandinRequest, { company_id: _c, ...a }: CashAccountRecord) => ({ ...a, current_balance: money(balanceCents(req, { company_id: _c, ...a })) });

/** A company's bank accounts, for the public invoice page's transfer details. */
export function bankAccountsOf(req: StandinRequest, company: number): CashAccountRecord[] {
  return store(req.state).accounts.filter((a) => a.company_id === company && a.is_active && a.account_type === "bank" && a.iban);
}

export function accountsOfCompany(req: StandinRequest): CashAccountRecord[] {
  const id = companyId(req);
  return store(req.state).accounts.filter((a) => a.company_id === id);
}

function findAccount(req: StandinRequest, id: number): CashAccountRecord {
  const found = accountsOfCompany(req).find((a) => a.id === id);
  if (!found) throw new HttpError(404, "Contul nu a fost găsit.", "not_found");
  return found;
}

function readAccount(b: Record<string, unknown>, base: CashAccountRecord): CashAccountRecord {
  const next = { ...base };
  if (b.name !== undefined) {
    const name = typeof b.name === "string" ? b.name.trim() : "";
    if (name.length < 2) throw bad("Numele contului trebuie să aibă cel puțin 2 caractere.");
    next.name = name;
  }
  if (b.account_type !== undefined) {
    if (!ACCOUNT_TYPES.includes(b.account_type as AccountType)) throw bad("Tip de cont necunoscut.");
    next.account_type = b.account_type as AccountType;
  }
  if (b.currency !== undefined) {
    if (!CURRENCIES.includes(String(b.currency))) throw bad("Monedă necunoscută.");
    next.currency = String(b.currency);
  }
  for (const key of ["iban", "bank_name", "notes"] as const) {
    if (b[key] !== undefined && b[key] !== null) next[key] = String(b[key]).trim();
  }
  next.iban = next.iban.replace(/\s+/g, "").toUpperCase();
  if (b.opening_balance !== undefined) {
    const text = String(b.opening_balance).trim() || "0";
    if (!/^-?\d+(\.\d+)?$/.test(text)) throw bad("Soldul inițial este invalid.");
    next.opening_balance = money(cents(text));
  }
  if (typeof b.is_active === "boolean") next.is_active = b.is_active;
  if (typeof b.is_default === "boolean") next.is_default = b.is_default;
  return next;
}

function saveDefault(req: StandinRequest, account: CashAccountRecord): void {
  if (!account.is_default) return;
  for (const other of accountsOfCompany(req)) if (other.id !== account.id) other.is_default = false;
}

function listAccounts(req: StandinRequest): Reply {
  const active = req.query.get("is_active") === "true";
  const rows = accountsOfCompany(req).filter((a) => !active || a.is_active);
  return json({ items: rows.map((a) => accountView(req, a)), count: rows.length });
}

function createAccount(req: StandinRequest): Reply {
  const db = store(req.state);
  const b = bodyOf(req);
  if (b.name === undefined) throw bad("Numele contului trebuie să aibă cel puțin 2 caractere.");
  const blank: CashAccountRecord = { id: 0, company_id: companyId(req), name: "", account_type: "bank", currency: "RON", iban: "", bank_name: "", opening_balance: "0.00", is_active: true, is_default: false, notes: "" };
  const account = { ...readAccount(b, blank), id: db.nextAccountId++ };
  db.accounts.push(account);
  saveDefault(req, account);
  return json(accountView(req, account), 201);
}

function updateAccount(req: StandinRequest): Reply {
  const account = findAccount(req, Number(req.params.id));
  Object.assign(account, readAccount(bodyOf(req), account));
  saveDefault(req, account);
  return json(accountView(req, account));
}

function movementDate(value: unknown): string {
  if (typeof value !== "string" || !/^\d{4}-\d{2}-\d{2}$/.test(value)) throw bad("Data este invalidă.");
  return value;
}

function movementCents(value: unknown, allowNegative: boolean): number {
  const text = typeof value === "string" || typeof value === "number" ? String(value).trim() : "";
  if (!/^-?\d+(\.\d+)?$/.test(text)) throw bad("Suma este invalidă.");
  const c = cents(text);
  if (c === 0 || (!allowNegative && c < 0)) throw bad(allowNegative ? "Suma nu poate fi 0." : "Suma trebuie să fie mai mare decât 0.");
  return c;
}

function addMovement(req: StandinRequest): Reply {
  const account = findAccount(req, Number(req.params.id));
  const b = bodyOf(req);
  const kind = b.kind;
  if (kind !== "deposit" && kind !== "withdrawal" && kind !== "adjustment") throw bad("Tip de mișcare necunoscut.");
  const db = store(req.state);
  const movement: MovementRecord = {
    id: db.nextMovementId++,
    company_id: account.company_id,
    account_id: account.id,
    kind,
    cents: movementCents(b.amount, kind === "adjustment"),
    movement_date: movementDate(b.movement_date),
    notes: typeof b.notes === "string" ? b.notes : "",
  };
  db.movements.push(movement);
  return json({ id: movement.id, current_balance: money(balanceCents(req, account)) }, 201);
}

function transfer(req: StandinRequest): Reply {
  const b = bodyOf(req);
  const from = findAccount(req, Number(b.from_account_id));
  const to = findAccount(req, Number(b.to_account_id));
  if (from.id === to.id) throw bad("Alege două conturi diferite pentru transfer.");
  const amount = movementCents(b.amount, false);
  const date = movementDate(b.movement_date);
  const notes = typeof b.notes === "string" ? b.notes : "";
  const db = store(req.state);
  db.movements.push({ id: db.nextMovementId++, company_id: from.company_id, account_id: from.id, kind: "transfer_out", cents: amount, movement_date: date, notes });
  db.movements.push({ id: db.nextMovementId++, company_id: from.company_id, account_id: to.id, kind: "transfer_in", cents: amount, movement_date: date, notes });
  return json({ from_balance: money(balanceCents(req, from)), to_balance: money(balanceCents(req, to)) }, 201);
}

// ——— payments ———

function paymentView(req: StandinRequest, p: PaymentRecord) {
  const account = p.cash_account_id === null ? undefined : store(req.state).accounts.find((a) => a.id === p.cash_account_id);
  const { company_id: _c, cents: c, allocations, ...rest } = p;
  return {
    ...rest,
    amount: money(c),
    cash_account_name: account?.name ?? null,
    allocations: allocations.map(({ cents: a, ...al }) => ({ ...al, amount: money(a) })),
  };
}

function paymentsOfCompany(req: StandinRequest): PaymentRecord[] {
  const id = companyId(req);
  return store(req.state).payments.filter((p) => p.company_id === id);
}

function findPayment(req: StandinRequest): PaymentRecord {
  const found = paymentsOfCompany(req).find((p) => p.id === Number(req.params.id));
  if (!found) throw new HttpError(404, "Plata nu a fost găsită.", "not_found");
  return found;
}

/** The paid amount, status and receipts of an invoice, recomputed from its confirmed allocations. */
function recomputeInvoice(req: StandinRequest, invoiceId: number | null): void {
  if (invoiceId === null) return;
  const record = invoiceStore(req.state).rows.find((r) => r.id === invoiceId);
  if (!record) return;
  const db = store(req.state);
  let paid = 0;
  const receipts: InvoiceRecord["receipts"] = [];
  for (const p of db.payments) {
    const share = p.allocations.filter((a) => a.invoice_id === invoiceId).reduce((s, a) => s + a.cents, 0);
    if (share === 0) continue;
    if (p.status === "confirmed") paid += share;
    if (p.receipt) receipts.push({ receipt_id: p.receipt.id, document_number: p.receipt.document_number, amount: money(share) });
  }
  record.paid_amount = money(paid);
  record.receipts = receipts;
  if (["cancelled", "draft"].includes(record.status)) return;
  const total = cents(record.total);
  record.status = paid <= 0 ? "issued" : paid >= total ? "paid" : "partial_paid";
}

function issueReceipt(req: StandinRequest, p: PaymentRecord): ReceiptRecord {
  const db = store(req.state);
  const n = db.nextReceiptNumber.get(p.company_id) ?? 1;
  db.nextReceiptNumber.set(p.company_id, n + 1);
  p.receipt = { id: db.nextReceiptId++, document_number: `CHT-${String(n).padStart(4, "0")}`, is_cancelled: false, has_pdf: true, issue_date: p.payment_date };
  return p.receipt;
}

function listPayments(req: StandinRequest): Reply {
  const q = req.query;
  const limit = Math.min(Number(q.get("limit") ?? 50) || 50, 500);
  const offset = Number(q.get("offset") ?? 0) || 0;
  const rows = paymentsOfCompany(req)
    .filter(
      (p) =>
        (!q.get("direction") || p.direction === q.get("direction")) &&
        (!q.get("status") || p.status === q.get("status")) &&
        (!q.get("method") || p.method === q.get("method")) &&
        (!q.get("date_from") || p.payment_date >= q.get("date_from")!) &&
        (!q.get("date_to") || p.payment_date <= q.get("date_to")!),
    )
    .sort((a, b) => (a.payment_date === b.payment_date ? b.id - a.id : a.payment_date < b.payment_date ? 1 : -1));
  return json({ items: rows.slice(offset, offset + limit).map((p) => paymentView(req, p)), count: rows.length });
}

export interface NewPayment {
  direction: "incoming" | "outgoing";
  method: string;
  amountText: string;
  payment_date: string;
  currency: string;
  cash_account_id: number | null;
  client_id: number | null;
  invoice_id: number | null;
  reference: string;
  notes: string;
  external_id?: string | null;
  supplier_name?: string | null;
  /** A settlement of a received invoice: what is left to pay there goes down by the amount. */
  supplier_invoice_id?: number | null;
}

/**
 * Records a payment, allocates it to the invoice (up to its rest) and issues a receipt for cash
 * collections. `company` is given by callers without a session (the public invoice's card payment).
 */
export function recordPayment(req: StandinRequest, input: NewPayment, company = companyId(req)): ReturnType<typeof paymentView> {
  if (input.direction !== "incoming" && input.direction !== "outgoing") throw bad("Direcția plății este invalidă.");
  if (!METHODS.includes(input.method)) throw bad("Metodă de plată necunoscută.");
  if (!/^\d+\.\d{2}$/.test(input.amountText)) throw bad("Suma trebuie trimisă cu exact două zecimale.");
  const amount = cents(input.amountText);
  if (amount <= 0) throw bad("Suma trebuie să fie mai mare decât 0.");
  if (!/^\d{4}-\d{2}-\d{2}$/.test(input.payment_date)) throw bad("Data plății este invalidă.");
  const currency = input.currency || "RON";
  if (!CURRENCIES.includes(currency)) throw bad("Monedă necunoscută.");
  if (input.method === "cash" && currency === "RON" && amount > CASH_CAP_CENTS) {
    throw bad("Încasările în numerar sunt plafonate legal la 5.000 lei (Legea 70/2015).");
  }
  const db = store(req.state);
  if (input.cash_account_id !== null && !db.accounts.some((a) => a.company_id === company && a.id === input.cash_account_id)) {
    throw new HttpError(404, "Contul nu a fost găsit.", "not_found");
  }
  let invoice: InvoiceRecord | undefined;
  if (input.invoice_id !== null) {
    invoice = invoiceStore(req.state).rows.find((r) => r.company_id === company && r.id === input.invoice_id);
    if (!invoice) throw new HttpError(404, "Factura nu a fost găsită.", "not_found");
    if (invoice.status === "cancelled") throw bad("Factura este anulată.");
  }
  const clientId = input.client_id ?? invoice?.client_id ?? null;
  const client = clientId === null ? null : clientStore(req.state).rows.find((c) => c.company_id === company && c.id === clientId);
  if (clientId !== null && !client) throw new HttpError(404, "Clientul nu a fost găsit.", "not_found");
  const payment: PaymentRecord = {
    id: db.nextPaymentId++,
    company_id: company,
    direction: input.direction,
    method: input.method,
    cents: amount,
    currency,
    payment_date: input.payment_date,
    status: "confirmed",
    cash_account_id: input.cash_account_id,
    client_id: client?.id ?? null,
    client_name: client?.name ?? invoice?.client_name ?? null,
    supplier_name: input.supplier_name ?? null,
    reference: input.reference,
    external_id: input.external_id ?? null,
    notes: input.notes,
    allocations: [],
    receipt: null,
  };
  if (invoice) {
    const rest = Math.max(0, cents(invoice.total) - cents(invoice.paid_amount));
    const share = Math.min(rest, amount);
    if (share > 0) {
      payment.allocations.push({ id: db.nextAllocationId++, invoice_id: invoice.id, invoice_number: invoice.document_number, supplier_invoice_number: null, cents: share });
    }
  }
  if (input.supplier_invoice_id !== null && input.supplier_invoice_id !== undefined) {
    if (input.direction !== "outgoing") throw bad("O factură primită se achită doar cu o plată.");
    recordSupplierPayment(req.state, company, input.supplier_invoice_id, amount / 100);
  }
  if (payment.method === "cash" && payment.direction === "incoming") issueReceipt(req, payment);
  db.payments.push(payment);
  recomputeInvoice(req, invoice?.id ?? null);
  return paymentView(req, payment);
}

const nullableId = (value: unknown): number | null => (value === null || value === undefined || value === "" ? null : Number(value));

function createPayment(req: StandinRequest): Reply {
  const b = bodyOf(req);
  const view = recordPayment(req, {
    direction: b.direction as NewPayment["direction"],
    method: String(b.method ?? ""),
    amountText: typeof b.amount === "string" ? b.amount : "",
    payment_date: String(b.payment_date ?? ""),
    currency: typeof b.currency === "string" ? b.currency : "RON",
    cash_account_id: nullableId(b.cash_account_id),
    client_id: nullableId(b.client_id),
    invoice_id: nullableId(b.invoice_id),
    supplier_invoice_id: nullableId(b.supplier_invoice_id),
    reference: typeof b.reference === "string" ? b.reference : "",
    notes: typeof b.notes === "string" ? b.notes : "",
  });
  return json(view, 201);
}

const invoicesOf = (p: PaymentRecord) => [...new Set(p.allocations.map((a) => a.invoice_id))];

function cancelPayment(req: StandinRequest): Reply {
  const p = findPayment(req);
  if (p.status === "cancelled") throw new HttpError(409, "Plata este deja anulată.", "already_cancelled");
  p.status = "cancelled";
  if (p.receipt) p.receipt.is_cancelled = true;
  invoicesOf(p).forEach((id) => recomputeInvoice(req, id));
  return json(paymentView(req, p));
}

function deletePayment(req: StandinRequest): Reply {
  const p = findPayment(req);
  const db = store(req.state);
  db.payments.splice(db.payments.indexOf(p), 1);
  invoicesOf(p).forEach((id) => recomputeInvoice(req, id));
  return noContent();
}

function generateReceipt(req: StandinRequest): Reply {
  const p = findPayment(req);
  if (p.method !== "cash") throw bad("Chitanța se emite doar pentru plățile în numerar.");
  if (p.status !== "confirmed") throw bad("Plata nu este confirmată.");
  if (p.receipt) throw new HttpError(409, `Plata are deja chitanța ${p.receipt.document_number}.`, "has_receipt");
  const receipt = issueReceipt(req, p);
  invoicesOf(p).forEach((id) => recomputeInvoice(req, id));
  return json({ receipt });
}

// ——— receipts ———

function findReceipt(req: StandinRequest): { payment: PaymentRecord; receipt: ReceiptRecord } {
  for (const payment of paymentsOfCompany(req)) {
    if (payment.receipt && payment.receipt.id === Number(req.params.id)) return { payment, receipt: payment.receipt };
  }
  throw new HttpError(404, "Chitanța nu a fost găsită.", "not_found");
}

const receiptView = (req: StandinRequest, payment: PaymentRecord, receipt: ReceiptRecord) => ({ ...receipt, payment_id: payment.id, amount: money(payment.cents), currency: payment.currency, client_name: payment.client_name });

const pdfFile = (bytes: Buffer): Reply => ({ status: 200, body: bytes, headers: { "Content-Type": "application/pdf" } });

function receiptPdf(req: StandinRequest): Reply {
  const { payment, receipt } = findReceipt(req);
  const company = requireCompany(requireAuth(req));
  const invoices = payment.allocations.map((a) => a.invoice_number).filter(Boolean).join(", ");
  return pdfFile(
    pdfDocument(`CHITANȚĂ ${receipt.document_number}`, [
      `Emitent: ${company.name}`,
      `Data: ${receipt.issue_date}`,
      `Am primit de la: ${payment.client_name ?? "—"}`,
      `Suma: ${money(payment.cents)} ${payment.currency}`,
      `Reprezentand: ${invoices ? `contravaloare factura ${invoices}` : "avans"}`,
      receipt.is_cancelled ? "ANULATA" : "Casier: " + (paymentView(req, payment).cash_account_name ?? ""),
    ]),
  );
}

export function registerPaymentRoutes(router: Router): void {
  router
    .get("/conturi-casa", listAccounts)
    .post("/conturi-casa", createAccount)
    .post("/conturi-casa/transfer", transfer)
    .patch("/conturi-casa/:id", updateAccount)
    .delete("/conturi-casa/:id", (req) => {
      const account = findAccount(req, Number(req.params.id));
      account.is_active = false;
      account.is_default = false;
      return json(accountView(req, account));
    })
    .post("/conturi-casa/:id/miscare", addMovement)
    .get("/plati", listPayments)
    .post("/plati", createPayment)
    .get("/plati/:id", (req) => json(paymentView(req, findPayment(req))))
    .post("/plati/:id/cancel", cancelPayment)
    .post("/plati/:id/generate-receipt", generateReceipt)
    .delete("/plati/:id", deletePayment)
    .get("/chitante", (req) => {
      const rows = paymentsOfCompany(req).flatMap((p) => (p.receipt ? [receiptView(req, p, p.receipt)] : []));
      return json({ items: rows, count: rows.length });
    })
    .get("/chitante/:id", (req) => {
      const { payment, receipt } = findReceipt(req);
      return json(receiptView(req, payment, receipt));
    })
    .get("/chitante/:id/download", receiptPdf)
    .post("/chitante/:id/regenerate-pdf", (req) => {
      const { receipt } = findReceipt(req);
      receipt.has_pdf = true;
      return json({ ...receipt });
    })
    .delete("/chitante/:id", (req) => {
      const { payment } = findReceipt(req);
      payment.receipt = null;
      invoicesOf(payment).forEach((id) => recomputeInvoice(req, id));
      return noContent();
    });
}
