import { randomBytes } from "node:crypto";
import { accounts, requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, noContent, text, type Reply, type StandinRequest } from "../http";
import { pdfDocument } from "../pdf";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { clientStore, type ClientRecord } from "./clients";
import { invoiceStore } from "./invoices";
import { offerStore } from "./offers";
import { storedPortalLogo } from "./settings";

const INVITE_TTL_MS = 24 * 3600_000;

type PortalDb = {
  /** Portal passwords by customer id. */
  passwords: Map<number, string>;
  invites: Map<string, { client_id: number; expires: number }>;
  sessions: Map<string, number>;
  lastLogin: Map<number, string>;
};

// Alfa Distribution (customer 1) has portal access from the start: its e-mail and "Portal-2026!".
const store = defineSlice<PortalDb>("portal-client", () => ({
  passwords: new Map([[1, "Portal-2026!"]]),
  invites: new Map(),
  sessions: new Map(),
  lastLogin: new Map(),
}));

const COMPANY = { name: "Demo Construct SRL", address: "Str. Fabricii nr. 3", city: "București", county: "București", cui: "RO16000001", registration_number: "J40/1234/2020", is_vat_payer: true };
const BANK_ACCOUNTS = [
  { id: 1, bank_name: "Banca Transilvania", iban: "RO49BTRL0000000000000001", currency: "RON", is_default: true },
  { id: 2, bank_name: "ING Bank", iban: "RO66INGB0000999900000002", currency: "EUR", is_default: false },
];
const CONTRACTS = [
  { id: 1, number: "CTR-0007", kind: "contract", parent_number: null, name: "Contract de furnizare materiale", issue_date: "2026-03-01", valid_until: "2027-02-28", total_value: "48000.00", currency: "RON", status: "fully_signed", client_portal_token: "demo-contract-7" },
  { id: 2, number: "AA-0001", kind: "addendum", parent_number: "CTR-0007", name: "Prelungire termen livrare", issue_date: "2026-09-15", valid_until: null, total_value: "0.00", currency: "RON", status: "sent_to_client", client_portal_token: "demo-addendum-1" },
];
const PAYMENTS = [
  { id: 1, payment_date: "2026-11-20", method: "bank_transfer", reference: "OP 1842", allocations: [{ invoice_number: "FCT-0038" }], amount: "1250.00", currency: "RON", status: "confirmed" },
  { id: 2, payment_date: "2026-12-03", method: "card", reference: null, allocations: [], amount: "300.00", currency: "RON", status: "confirmed" },
];
const BRANDING: Record<string, { enabled: boolean; display_name: string | null; welcome_message: string | null; brand_color: string | null; has_logo: boolean }> = {
  "demo-construct": { enabled: true, display_name: "Demo Construct", welcome_message: "Facturile și contractele tale, într-un singur loc.", brand_color: "#0f766e", has_logo: true },
  "agro-demo": { enabled: false, display_name: "Agro Demo", welcome_message: null, brand_color: null, has_logo: false },
  "fara-brand": { enabled: true, display_name: null, welcome_message: null, brand_color: null, has_logo: false },
};
const LOGO = `<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64"><rect width="64" height="64" rx="12" fill="#0f766e"/><text x="32" y="42" text-anchor="middle" font-family="sans-serif" font-size="28" font-weight="700" fill="#fff">DC</text></svg>`;

const bad = (detail: string) => new HttpError(400, detail, "validation_error");

function customers(req: StandinRequest): ClientRecord[] {
  return clientStore(req.state).rows;
}

function portalCustomer(req: StandinRequest): ClientRecord {
  const bearer = /^Bearer\s+(.+)$/i.exec(String(req.headers.authorization ?? ""))?.[1] ?? "";
  const id = store(req.state).sessions.get(bearer);
  const found = id === undefined ? undefined : customers(req).find((c) => c.id === id && c.is_active);
  if (!found) throw new HttpError(401, "Sesiune expirată.", "not_authenticated");
  return found;
}

function me(req: StandinRequest, c: ClientRecord) {
  return {
    name: c.name,
    cui: c.cui,
    email: c.email,
    phone: c.phone,
    address: c.address,
    city: c.city,
    county: c.county,
    company: { name: COMPANY.name, cui: COMPANY.cui },
    portal_last_login_at: store(req.state).lastLogin.get(c.id) ?? null,
  };
}

function invoicesOf(req: StandinRequest, c: ClientRecord) {
  return invoiceStore(req.state).rows.filter((i) => i.company_id === c.company_id && i.client_id === c.id && i.document_type === "invoice" && !i.is_recurring_template);
}

const remaining = (i: { total: string; paid_amount: string }) => Math.max(0, Number(i.total) - Number(i.paid_amount)).toFixed(2);

function staffCustomer(req: StandinRequest): ClientRecord {
  const company = requireCompany(requireAuth(req)).id;
  const found = customers(req).find((c) => c.id === Number(bodyOf(req).client_id) && c.company_id === company);
  if (!found) throw new HttpError(404, "Clientul nu a fost găsit.", "not_found");
  if (!found.email) throw bad("Clientul nu are adresă de email.");
  return found;
}

function pageOrigin(req: StandinRequest): string {
  const origin = typeof req.headers.origin === "string" ? req.headers.origin : "";
  return /^http:\/\/(localhost|127\.0\.0\.1)(:\d+)?$/.test(origin) ? origin : "http://localhost:1430";
}

function invite(req: StandinRequest): Reply {
  const c = staffCustomer(req);
  const token = randomBytes(18).toString("base64url");
  store(req.state).invites.set(token, { client_id: c.id, expires: Date.now() + INVITE_TTL_MS });
  const link = `${pageOrigin(req)}/portal/setup-password?token=${token}`;
  accounts(req.state).outbox.push({ channel: "email", to: c.email, subject: "Invitație portal client", body: `Setează-ți parola pentru portalul ${COMPANY.name}: ${link}`, link });
  return json({ invite_url: link });
}

function setPassword(req: StandinRequest): Reply {
  const c = staffCustomer(req);
  const b = bodyOf(req);
  const password = text(b.password);
  if (password.length < 8) throw bad("Parola trebuie să aibă minim 8 caractere.");
  store(req.state).passwords.set(c.id, password);
  const send = b.send_email === true;
  if (send) accounts(req.state).outbox.push({ channel: "email", to: c.email, subject: "Acces portal client", body: `Parola ta pentru portalul ${COMPANY.name} a fost setată. Autentifică-te cu adresa ${c.email}.` });
  return json({ email_sent: send, email: c.email });
}

function login(req: StandinRequest): Reply {
  const b = bodyOf(req);
  const email = text(b.email).trim().toLowerCase();
  const db = store(req.state);
  const c = customers(req).find((x) => x.is_active && x.email && x.email.toLowerCase() === email);
  // Not 401: that status means an expired portal session to the client.
  if (!c || db.passwords.get(c.id) !== text(b.password)) throw bad("Email sau parolă incorectă.");
  const token = randomBytes(24).toString("base64url");
  db.sessions.set(token, c.id);
  const answer = { access_token: token, client: me(req, c) };
  db.lastLogin.set(c.id, new Date().toISOString());
  return json(answer);
}

function setupPassword(req: StandinRequest): Reply {
  const b = bodyOf(req);
  const db = store(req.state);
  const invitation = db.invites.get(text(b.token));
  if (!invitation || invitation.expires < Date.now()) throw bad("Link invalid sau expirat. Cere o nouă invitație.");
  if (text(b.password).length < 8) throw bad("Parolă minim 8 caractere.");
  db.passwords.set(invitation.client_id, text(b.password));
  db.invites.delete(text(b.token));
  return json({ ok: true });
}

function invoiceDetail(req: StandinRequest) {
  const c = portalCustomer(req);
  const inv = invoicesOf(req, c).find((i) => i.id === Number(req.params.id));
  if (!inv) throw new HttpError(404, "Factura nu a fost găsită.", "not_found");
  return { c, inv };
}

export function registerPortalClientRoutes(router: Router): void {
  router
    .post("/admin/portal-client/invite", invite)
    .post("/admin/portal-client/set-password", setPassword)
    .post("/portal-client/auth/login", login)
    .post("/portal-client/auth/setup-password", setupPassword)
    .post("/portal-client/auth/logout", (req) => {
      portalCustomer(req);
      const bearer = /^Bearer\s+(.+)$/i.exec(String(req.headers.authorization ?? ""))?.[1] ?? "";
      store(req.state).sessions.delete(bearer);
      return noContent();
    })
    .get("/portal-client/me", (req) => json(me(req, portalCustomer(req))))
    .get("/portal-client/dashboard", (req) => {
      const c = portalCustomer(req);
      const invoices = invoicesOf(req, c).filter((i) => i.status !== "cancelled");
      const unpaid = invoices.filter((i) => Number(remaining(i)) > 0);
      return json({
        invoices_count: invoices.length,
        invoices_unpaid_count: unpaid.length,
        invoices_unpaid_total: unpaid.reduce((s, i) => s + Number(remaining(i)), 0).toFixed(2),
        payments_total: PAYMENTS.filter((p) => p.status === "confirmed").reduce((s, p) => s + Number(p.amount), 0).toFixed(2),
        contracts_active_count: CONTRACTS.filter((k) => k.status === "fully_signed").length,
        // offers_open_count left out on purpose: the page counts a missing counter as 0.
      });
    })
    .get("/portal-client/facturi", (req) => {
      const c = portalCustomer(req);
      const status = req.query.get("status");
      return json(
        invoicesOf(req, c)
          .filter((i) => !status || i.status === status)
          .map((i) => ({ id: i.id, document_number: i.document_number, issue_date: i.issue_date, due_date: i.due_date, total: i.total, paid_amount: i.paid_amount, remaining: remaining(i), currency: i.currency, status: i.status })),
      );
    })
    .get("/portal-client/facturi/:id", (req) => {
      const { c, inv } = invoiceDetail(req);
      const { company_id: _c, receipts: _r, ...rest } = inv;
      return json({
        ...rest,
        client_address: [c.address, c.city, c.county].filter(Boolean).join(", "),
        items: inv.items.map((i) => ({ ...i, total: (Math.round(i.quantity * i.unit_price * (1 - i.discount_percent / 100) * (100 + i.vat_rate)) / 100).toFixed(2) })),
        company: COMPANY,
        bank_accounts: BANK_ACCOUNTS,
      });
    })
    // No card provider key in the stand-in: the page shows the form's not-configured text.
    .post("/portal-client/facturi/:id/pay-intent", (req) => {
      const { inv } = invoiceDetail(req);
      if (Number(remaining(inv)) <= 0) throw new HttpError(409, "Factura este deja achitată.", "conflict");
      return json({ client_secret: `pi_demo_${inv.id}_secret_${randomBytes(6).toString("hex")}`, publishable_key: "" });
    })
    .post("/portal-client/facturi/:id/checkout", (req) => {
      invoiceDetail(req);
      throw new HttpError(501, "Plata prin pagină externă nu este disponibilă.", "not_available");
    })
    .get("/portal-client/facturi/:id/pdf", (req) => {
      const { c, inv } = invoiceDetail(req);
      const lines = [`Client: ${c.name} (${c.cui})`, `Data: ${inv.issue_date}  Scadenta: ${inv.due_date ?? "-"}`, "", ...inv.items.map((i, n) => `${n + 1}. ${i.name}  ${i.quantity} x ${i.unit_price.toFixed(2)}  TVA ${i.vat_rate}%`), "", `Total: ${inv.total} ${inv.currency}`];
      return { status: 200, body: pdfDocument(`Factura ${inv.document_number}`, lines), headers: { "Content-Type": "application/pdf" } };
    })
    .get("/portal-client/contracte", (req) => {
      const c = portalCustomer(req);
      return json(c.id === 1 ? CONTRACTS : []);
    })
    .get("/portal-client/oferte", (req) => {
      const c = portalCustomer(req);
      return json(
        offerStore(req.state)
          .rows.filter((o) => o.company_id === c.company_id && o.client_id === c.id)
          .map((o) => ({ id: o.id, number: o.number, issue_date: o.issue_date, valid_until: o.valid_until, total: o.total, currency: o.currency, status: o.status })),
      );
    })
    .get("/portal-client/plati", (req) => {
      const c = portalCustomer(req);
      return json(c.id === 1 ? PAYMENTS : []);
    })
    .get("/portal-public/branding/:slug", (req) => {
      const found = BRANDING[req.params.slug];
      if (!found) throw new HttpError(404, "Portal inexistent.", "not_found");
      return json(found);
    })
    .get("/portal-public/branding/:slug/logo", (req) => {
      const uploaded = storedPortalLogo(req, req.params.slug);
      if (uploaded) return uploaded;
      const found = BRANDING[req.params.slug];
      if (!found?.has_logo) throw new HttpError(404, "Fără logo.", "not_found");
      return { status: 200, body: LOGO, headers: { "Content-Type": "image/svg+xml" } };
    });
}
