import { randomBytes } from "node:crypto";
import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, noContent, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { csvRecords, readUploadForm, uploadedText } from "../uploads";
import { buildClient, clientStore } from "./clients";
import { setAnafConnected } from "./efactura";
import { invoiceStore } from "./invoices";
import { accountsOfCompany, recordPayment } from "./payments";
import { buildProduct, productStore } from "./products";

type StripeRecord = { connected: boolean; charges_enabled: boolean; details_submitted: boolean; account_id: string | null; mode: "connect" | "own" | null };

type ConnectionRecord = {
  id: number;
  company_id: number;
  institution_id: string;
  institution_name: string;
  status: "pending" | "linked" | "expired" | "revoked" | "error";
  state: string;
  consent_expires_at: string | null;
  last_sync_at: string | null;
  error_message: string | null;
  synced_once: boolean;
};

type TransactionRecord = {
  id: number;
  company_id: number;
  booking_date: string;
  cents: number;
  currency: string;
  counterparty_name: string | null;
  counterparty_iban: string | null;
  description: string | null;
  institution_name: string | null;
  account_iban: string | null;
  cash_account_id: number | null;
  status: "new" | "matched" | "ignored";
};

/** A pending browser authorisation: who asked and where to send the browser back. */
type Ticket = { kind: "anaf" | "stripe" | "bank"; company_id: number; back: string; connection_id?: number };

const INSTITUTIONS = [
  { id: "BCR_RNCBROBU", name: "Banca Comercială Română" },
  { id: "BT_BTRLRO22", name: "Banca Transilvania" },
  { id: "ING_INGBROBU", name: "ING Bank România" },
];

const store = defineSlice("integrations", () => ({
  tickets: new Map<string, Ticket>(),
  // The demo company takes card payments on its connected account.
  stripe: new Map<number, StripeRecord>([[1, { connected: true, charges_enabled: true, details_submitted: true, account_id: "acct_demo1standin", mode: "connect" }]]),
  nextConnectionId: 1,
  connections: [] as ConnectionRecord[],
  nextTransactionId: 1,
  transactions: [] as TransactionRecord[],
}));

const bad = (detail: string) => new HttpError(400, detail, "validation_error");
const money = (c: number) => (c / 100).toFixed(2);

function companyId(req: StandinRequest): number {
  return requireCompany(requireAuth(req)).id;
}

/** Only the web client's own loopback origins are sent back to; anything else gets the desktop window's. */
function callerSettingsUrl(req: StandinRequest): string {
  const origin = typeof req.headers.origin === "string" ? req.headers.origin : "";
  const safe = /^http:\/\/(localhost|127\.0\.0\.1)(:\d{1,5})?$/.test(origin) ? origin : "http://localhost:1430";
  return `${safe}/setari/integrari`;
}

function ownBase(req: StandinRequest): string {
  const host = typeof req.headers.host === "string" && /^[\w.-]+(:\d+)?$/.test(req.headers.host) ? req.headers.host : "127.0.0.1:8000";
  return `http://${host}/api`;
}

function newTicket(req: StandinRequest, kind: Ticket["kind"], extra: Partial<Ticket> = {}): string {
  const id = randomBytes(12).toString("hex");
  store(req.state).tickets.set(id, { kind, company_id: companyId(req), back: callerSettingsUrl(req), ...extra });
  return id;
}

function takeTicket(req: StandinRequest, kind: Ticket["kind"]): Ticket {
  const id = req.query.get("ticket") ?? "";
  const ticket = store(req.state).tickets.get(id);
  if (!ticket || ticket.kind !== kind) throw new HttpError(400, "Link de autorizare invalid sau expirat.", "invalid_ticket");
  store(req.state).tickets.delete(id);
  return ticket;
}

const redirect = (to: string): Reply => ({ status: 302, headers: { Location: to, "Cache-Control": "no-store" } });

// ——— ANAF ———

function anafAuthorize(req: StandinRequest): Reply {
  const ticket = takeTicket(req, "anaf");
  setAnafConnected(req, ticket.company_id, true);
  return redirect(`${ticket.back}?ok=anaf`);
}

// ——— Stripe ———

const stripeOf = (req: StandinRequest, company: number): StripeRecord => {
  const db = store(req.state);
  if (!db.stripe.has(company)) db.stripe.set(company, { connected: false, charges_enabled: false, details_submitted: false, account_id: null, mode: null });
  return db.stripe.get(company)!;
};

function stripeOnboard(req: StandinRequest): Reply {
  const ticket = takeTicket(req, "stripe");
  Object.assign(stripeOf(req, ticket.company_id), {
    connected: true,
    charges_enabled: true,
    details_submitted: true,
    account_id: `acct_demo${ticket.company_id}${randomBytes(4).toString("hex")}`,
    mode: "connect",
  });
  return redirect(`${ticket.back}?stripe=return`);
}

function stripeOwnKeys(req: StandinRequest): Reply {
  const b = bodyOf(req);
  const secret = typeof b.secret_key === "string" ? b.secret_key.trim() : "";
  const publishable = typeof b.publishable_key === "string" ? b.publishable_key.trim() : "";
  if (!/^(sk|rk)_(live|test)_\w+$/.test(secret)) throw bad("Cheia secretă Stripe este invalidă.");
  if (!/^pk_(live|test)_\w+$/.test(publishable)) throw bad("Cheia publicabilă Stripe este invalidă.");
  Object.assign(stripeOf(req, companyId(req)), { connected: true, charges_enabled: true, details_submitted: true, account_id: null, mode: "own" });
  return json({ webhook_registered: secret.includes("_live_") });
}

/** The card-payment state of a company: the public invoice page pays through it. */
export function stripeAccountOf(req: StandinRequest, company: number): StripeRecord {
  return stripeOf(req, company);
}

// ——— open banking ———

const connectionView = (req: StandinRequest, c: ConnectionRecord) => {
  const accounts = accountsOfCompany(req).filter((a) => a.account_type === "bank" && a.iban);
  return {
    id: c.id,
    institution_id: c.institution_id,
    institution_name: c.institution_name,
    status: c.status,
    accounts:
      c.status === "linked"
        ? accounts.map((a) => ({ id: a.id, iban: a.iban, name: a.name, currency: a.currency, cash_account_name: a.name }))
        : [],
    consent_expires_at: c.consent_expires_at,
    last_sync_at: c.last_sync_at,
    error_message: c.error_message,
  };
};

function bankStatus(req: StandinRequest) {
  const id = companyId(req);
  return { configured: true, connections: store(req.state).connections.filter((c) => c.company_id === id).map((c) => connectionView(req, c)) };
}

function link(c: ConnectionRecord): void {
  c.status = "linked";
  c.consent_expires_at = new Date(Date.now() + 90 * 86_400_000).toISOString();
}

function bankConnect(req: StandinRequest): Reply {
  const institution = INSTITUTIONS.find((i) => i.id === bodyOf(req).institution_id);
  if (!institution) throw bad("Banca aleasă nu este disponibilă.");
  const db = store(req.state);
  const connection: ConnectionRecord = {
    id: db.nextConnectionId++,
    company_id: companyId(req),
    institution_id: institution.id,
    institution_name: institution.name,
    status: "pending",
    state: randomBytes(8).toString("hex"),
    consent_expires_at: null,
    last_sync_at: null,
    error_message: null,
    synced_once: false,
  };
  db.connections.push(connection);
  const ticket = newTicket(req, "bank", { connection_id: connection.id });
  return json({ link: `${ownBase(req)}/integrations/open-banking/consent?ticket=${ticket}` });
}

/** The bank's consent page: consent is given at once, and the browser goes back with code and state. */
function bankConsent(req: StandinRequest): Reply {
  const ticket = takeTicket(req, "bank");
  const connection = store(req.state).connections.find((c) => c.id === ticket.connection_id);
  if (!connection) throw new HttpError(404, "Conexiunea nu mai există.", "not_found");
  link(connection);
  return redirect(`${ticket.back}?code=${randomBytes(6).toString("hex")}&state=${connection.state}`);
}

function bankFinalize(req: StandinRequest): Reply {
  const b = bodyOf(req);
  const id = companyId(req);
  const connection = store(req.state).connections.find((c) => c.company_id === id && c.state === b.state);
  if (!connection || typeof b.code !== "string" || !b.code) throw bad("Codul de autorizare este invalid.");
  if (connection.status === "pending") link(connection);
  return json(bankStatus(req));
}

function transactionsOf(req: StandinRequest): TransactionRecord[] {
  const id = companyId(req);
  return store(req.state).transactions.filter((t) => t.company_id === id);
}

const transactionView = ({ company_id: _c, cash_account_id: _a, cents, ...t }: TransactionRecord) => ({ ...t, amount: money(cents) });

/** An incoming transaction naming an open invoice and carrying exactly its rest becomes that invoice's collection. */
function autoMatch(req: StandinRequest, t: TransactionRecord): boolean {
  if (t.status !== "new" || t.cents <= 0) return false;
  const company = companyId(req);
  const text = `${t.description ?? ""} ${t.counterparty_name ?? ""}`.toUpperCase();
  const invoice = invoiceStore(req.state).rows.find((r) => {
    if (r.company_id !== company || r.document_type !== "invoice" || ["draft", "cancelled", "paid"].includes(r.status)) return false;
    const rest = Math.round(Number(r.total) * 100) - Math.round(Number(r.paid_amount) * 100);
    return rest === t.cents && r.currency === t.currency && text.includes(r.document_number.toUpperCase());
  });
  if (!invoice) return false;
  collect(req, t, invoice.id);
  return true;
}

function collect(req: StandinRequest, t: TransactionRecord, invoiceId: number): void {
  recordPayment(req, {
    direction: "incoming",
    method: "bank_transfer",
    amountText: money(t.cents),
    payment_date: t.booking_date,
    currency: t.currency,
    cash_account_id: t.cash_account_id,
    client_id: null,
    invoice_id: invoiceId,
    reference: t.description ?? "",
    notes: "",
    external_id: `TX-${t.id}`,
  });
  t.status = "matched";
}

function findTransaction(req: StandinRequest): TransactionRecord {
  const found = transactionsOf(req).find((t) => t.id === Number(req.params.id));
  if (!found) throw new HttpError(404, "Tranzacția nu a fost găsită.", "not_found");
  return found;
}

function bankSync(req: StandinRequest): Reply {
  const id = companyId(req);
  const db = store(req.state);
  let added = 0;
  let matched = 0;
  for (const c of db.connections.filter((x) => x.company_id === id && x.status === "linked")) {
    c.last_sync_at = new Date().toISOString();
    if (c.synced_once) continue;
    c.synced_once = true;
    const account = accountsOfCompany(req).find((a) => a.account_type === "bank" && a.iban);
    const t: TransactionRecord = {
      id: db.nextTransactionId++,
      company_id: id,
      booking_date: new Date().toISOString().slice(0, 10),
      cents: 25_000,
      currency: "RON",
      counterparty_name: "Ionescu Maria",
      counterparty_iban: "RO66BACX0000001234567890",
      description: "Plata servicii",
      institution_name: c.institution_name,
      account_iban: account?.iban ?? null,
      cash_account_id: account?.id ?? null,
      status: "new",
    };
    db.transactions.push(t);
    added++;
    if (autoMatch(req, t)) matched++;
  }
  return json({ new_transactions: added, auto_matched: matched });
}

// ——— statements ———

type ParsedLine = { booking_date: string; cents: number; currency: string | null; counterparty_name: string | null; counterparty_iban: string | null; description: string | null };

/** "1.210,50", "1210.50", "-35,00" → cents; null when unreadable. */
export function amountCents(text: string): number | null {
  let t = text.replace(/\s/g, "").replace(/^\+/, "");
  if (t === "") return null;
  if (/,\d{1,2}$/.test(t)) t = t.replace(/\./g, "").replace(",", ".");
  else t = t.replace(/,/g, "");
  if (!/^-?\d+(\.\d+)?$/.test(t)) return null;
  return Math.round(Number(t) * 100);
}

/** "18.12.2026", "18/12/2026" or "2026-12-18" → ISO; null when unreadable. */
export function statementDate(text: string): string | null {
  const t = text.trim();
  let m = /^(\d{4})-(\d{2})-(\d{2})/.exec(t);
  if (m) return `${m[1]}-${m[2]}-${m[3]}`;
  m = /^(\d{2})[./-](\d{2})[./-](\d{4})$/.exec(t);
  return m ? `${m[3]}-${m[2]}-${m[1]}` : null;
}

const pick = (row: Record<string, string>, names: string[]) => {
  for (const n of names) if (row[n] !== undefined && row[n] !== "") return row[n];
  return "";
};

/** A CSV statement: one transaction per row after the header; a signed amount or debit and credit columns. */
export function parseCsvStatement(text: string): ParsedLine[] {
  const out: ParsedLine[] = [];
  for (const row of csvRecords(text)) {
    const date = statementDate(pick(row, ["data", "booking_date", "data tranzactie", "data tranzacției", "date"]));
    let value = amountCents(pick(row, ["suma", "sumă", "amount"]));
    if (value === null) {
      const credit = amountCents(pick(row, ["credit"]));
      const debit = amountCents(pick(row, ["debit"]));
      if (credit !== null || debit !== null) value = (credit ?? 0) - Math.abs(debit ?? 0);
    }
    if (!date || value === null || value === 0) continue;
    out.push({
      booking_date: date,
      cents: value,
      currency: pick(row, ["moneda", "monedă", "valuta", "valută", "currency"]).toUpperCase() || null,
      counterparty_name: pick(row, ["contrapartida", "contrapartidă", "partener", "beneficiar / platitor", "counterparty", "nume"]) || null,
      counterparty_iban: pick(row, ["iban", "iban contrapartida", "counterparty_iban", "cont"]) || null,
      description: pick(row, ["descriere", "detalii", "explicatii", "description"]) || null,
    });
  }
  return out;
}

/** A minimal MT940: the :61: lines with their :86: texts; the currency from :60F:. */
export function parseMt940(text: string): ParsedLine[] {
  const out: ParsedLine[] = [];
  let currency: string | null = null;
  let last: ParsedLine | null = null;
  let inDetails = false;
  for (const raw of text.split(/\r?\n/)) {
    const line = raw.trimEnd();
    const opening = /^:60[FM]:[CD]\d{6}([A-Z]{3})/.exec(line);
    if (opening) currency = opening[1];
    const entry = /^:61:(\d{2})(\d{2})(\d{2})(?:\d{4})?(R?[CD])[A-Z]?(\d+,\d*)/.exec(line);
    if (entry) {
      const [, yy, mm, dd, mark, amount] = entry;
      const value = amountCents(amount) ?? 0;
      last = { booking_date: `20${yy}-${mm}-${dd}`, cents: mark.endsWith("D") ? -value : value, currency, counterparty_name: null, counterparty_iban: null, description: null };
      out.push(last);
      inDetails = false;
      continue;
    }
    if (line.startsWith(":86:") && last) {
      last.description = line.slice(4).trim();
      inDetails = true;
      continue;
    }
    if (line.startsWith(":")) inDetails = false;
    else if (inDetails && last && line.trim()) last.description = `${last.description ?? ""} ${line.trim()}`.trim();
  }
  for (const t of out) {
    const name = /\?32([^?]*)/.exec(t.description ?? "");
    if (name) t.counterparty_name = name[1].trim();
    const iban = /\?31([^?]*)/.exec(t.description ?? "");
    if (iban) t.counterparty_iban = iban[1].trim();
    const purpose = /\?2\d([^?]*)/g;
    const parts = [...(t.description ?? "").matchAll(purpose)].map((m) => m[1].trim());
    if (parts.length) t.description = parts.join(" ");
  }
  return out;
}

async function importStatement(req: StandinRequest): Promise<Reply> {
  const form = await readUploadForm(req);
  const account = accountsOfCompany(req).find((a) => a.id === Number(form.get("cash_account_id")));
  if (!account) throw bad("Alege contul de casă / bancă.");
  const fmt = form.get("fmt");
  if (fmt !== "csv" && fmt !== "mt940") throw bad("Format necunoscut: alege CSV sau MT940.");
  const { text } = await uploadedText(form);
  const lines = fmt === "csv" ? parseCsvStatement(text) : parseMt940(text);
  if (lines.length === 0) throw bad("Fișierul nu conține tranzacții recunoscute.");
  const db = store(req.state);
  const company = companyId(req);
  const existing = new Set(transactionsOf(req).map((t) => `${t.cash_account_id}|${t.booking_date}|${t.cents}|${t.description}`));
  let added = 0;
  let matched = 0;
  for (const l of lines) {
    const key = `${account.id}|${l.booking_date}|${l.cents}|${l.description}`;
    if (existing.has(key)) continue;
    existing.add(key);
    const t: TransactionRecord = {
      id: db.nextTransactionId++,
      company_id: company,
      ...l,
      currency: l.currency ?? account.currency,
      institution_name: account.bank_name || "Import extras",
      account_iban: account.iban || null,
      cash_account_id: account.id,
      status: "new",
    };
    db.transactions.push(t);
    added++;
    if (autoMatch(req, t)) matched++;
  }
  return json({ new: added, parsed: lines.length, auto_matched: matched });
}

// ——— CSV import of products and customers ———

type ImportResult = { created: number; updated: number; errors: number; error_rows: string[] };

async function importProducts(req: StandinRequest): Promise<Reply> {
  const company = companyId(req);
  const rows = csvRecords((await uploadedText(await readUploadForm(req))).text);
  const db = productStore(req.state);
  const result: ImportResult = { created: 0, updated: 0, errors: 0, error_rows: [] };
  rows.forEach((row, i) => {
    const fail = (why: string) => {
      result.errors++;
      result.error_rows.push(`Rândul ${i + 2}: ${why}`);
    };
    const name = row.nume ?? "";
    if (!name) return fail("lipsește numele.");
    const price = row.pret_vanzare ? amountCents(row.pret_vanzare) : 0;
    if (price === null || price < 0) return fail(`preț de vânzare invalid („${row.pret_vanzare}”).`);
    const vat = row.tva ? Number(row.tva.replace("%", "").replace(",", ".")) : 21;
    if (!Number.isFinite(vat) || vat < 0 || vat > 100) return fail(`cotă TVA invalidă („${row.tva}”).`);
    const code = row.cod ?? "";
    const existing = db.products.find((p) => p.company_id === company && (code ? p.code === code : p.name.toLowerCase() === name.toLowerCase()));
    const fields = { name, unit: row.um || "buc", vat_rate: vat, selling_price_no_vat: money(price), is_active: true };
    if (existing) {
      Object.assign(existing, fields, code ? { code } : {});
      result.updated++;
    } else {
      const id = Math.max(0, ...db.products.map((p) => p.id)) + 1;
      db.products.push(buildProduct(id, company, code || `IMP-${id}`, name, fields));
      result.created++;
    }
  });
  return json(result);
}

async function importClients(req: StandinRequest): Promise<Reply> {
  const company = companyId(req);
  const rows = csvRecords((await uploadedText(await readUploadForm(req))).text);
  const db = clientStore(req.state);
  const result: ImportResult = { created: 0, updated: 0, errors: 0, error_rows: [] };
  rows.forEach((row, i) => {
    const name = row.nume ?? "";
    if (!name) {
      result.errors++;
      result.error_rows.push(`Rândul ${i + 2}: lipsește numele.`);
      return;
    }
    const cui = (row.cui ?? "").toUpperCase();
    const fields = { name, legal_name: name, cui, email: row.email ?? "", phone: row.telefon ?? "", city: row.oras ?? "", county: row.judet ?? "", address: row.adresa ?? "" };
    const existing = db.rows.find((c) => c.company_id === company && (cui ? c.cui.toUpperCase() === cui : c.name.toLowerCase() === name.toLowerCase()));
    if (existing) {
      Object.assign(existing, fields);
      result.updated++;
    } else {
      db.rows.push(buildClient(db.nextId++, company, fields));
      result.created++;
    }
  });
  return json(result);
}

export function registerIntegrationRoutes(router: Router): void {
  router
    .get("/integrations/anaf/connect", (req) => json({ authorize_url: `${ownBase(req)}/integrations/anaf/authorize?ticket=${newTicket(req, "anaf")}` }))
    .get("/integrations/anaf/authorize", anafAuthorize)
    .post("/integrations/anaf/disconnect", (req) => (setAnafConnected(req, companyId(req), false), json({ connected: false })))
    .post("/integrations/stripe/connect", (req) => json({ onboarding_url: `${ownBase(req)}/integrations/stripe/onboard?ticket=${newTicket(req, "stripe")}` }))
    .get("/integrations/stripe/onboard", stripeOnboard)
    .get("/integrations/stripe/status", (req) => json(stripeOf(req, companyId(req))))
    .post("/integrations/stripe/disconnect", (req) => {
      Object.assign(stripeOf(req, companyId(req)), { connected: false, charges_enabled: false, details_submitted: false, account_id: null, mode: null });
      return json({ connected: false });
    })
    .post("/integrations/stripe/own-keys", stripeOwnKeys)
    .get("/integrations/open-banking/status", (req) => json(bankStatus(req)))
    .get("/integrations/open-banking/institutions", (req) => (companyId(req), json(INSTITUTIONS)))
    .post("/integrations/open-banking/connect", bankConnect)
    .get("/integrations/open-banking/consent", bankConsent)
    .post("/integrations/open-banking/finalize", bankFinalize)
    .post("/integrations/open-banking/sync", bankSync)
    .delete("/integrations/open-banking/connections/:id", (req) => {
      const id = companyId(req);
      const db = store(req.state);
      const index = db.connections.findIndex((c) => c.company_id === id && c.id === Number(req.params.id));
      if (index < 0) throw new HttpError(404, "Conexiunea nu a fost găsită.", "not_found");
      db.connections.splice(index, 1);
      return noContent();
    })
    .get("/integrations/open-banking/transactions", (req) => {
      const status = req.query.get("status");
      const limit = Math.min(Number(req.query.get("limit") ?? 200) || 200, 500);
      const rows = transactionsOf(req)
        .filter((t) => !status || t.status === status)
        .sort((a, b) => (a.booking_date === b.booking_date ? b.id - a.id : a.booking_date < b.booking_date ? 1 : -1));
      return json(rows.slice(0, limit).map(transactionView));
    })
    .post("/integrations/open-banking/transactions/:id/match", (req) => {
      const t = findTransaction(req);
      if (t.status !== "new") throw new HttpError(409, "Tranzacția a fost deja procesată.", "already_done");
      if (t.cents <= 0) throw bad("Doar încasările se pot asocia cu o factură.");
      const invoiceId = Number(bodyOf(req).invoice_id);
      if (!Number.isInteger(invoiceId)) throw bad("Alege factura.");
      collect(req, t, invoiceId);
      return json(transactionView(t));
    })
    .post("/integrations/open-banking/transactions/:id/ignore", (req) => {
      const t = findTransaction(req);
      if (t.status === "matched") throw new HttpError(409, "Tranzacția este deja asociată.", "already_done");
      t.status = "ignored";
      return json(transactionView(t));
    })
    .post("/integrations/open-banking/import", importStatement)
    .post("/import/produse", importProducts)
    .post("/import/clienti", importClients);
}
