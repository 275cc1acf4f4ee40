import { randomBytes } from "node:crypto";
import { accounts } from "../accounts/store";
import { HttpError, bodyOf, json, type Reply, type StandinRequest } from "../http";
import { pdfDocument } from "../pdf";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { clientStore } from "./clients";
import { stripeAccountOf } from "./integrations";
import { invoiceStore, type InvoiceRecord } from "./invoices";
import { bankAccountsOf, recordPayment } from "./payments";

/** Card payments started from a public link: intent id → what it pays. */
const intents = defineSlice("public-invoice-intents", () => new Map<string, { token: string; cents: number; confirmed: boolean }>());

const cents = (text: string) => Math.round(Number(text) * 100);
const money = (c: number) => (c / 100).toFixed(2);

function byToken(req: StandinRequest): InvoiceRecord {
  const token = req.params.token;
  const found = invoiceStore(req.state).rows.find((r) => r.public_token === token && !r.is_recurring_template);
  if (!found) throw new HttpError(404, "Link invalid sau document inexistent.", "not_found");
  return found;
}

const amountDue = (r: InvoiceRecord) => Math.max(0, cents(r.total) - cents(r.paid_amount));

function view(req: StandinRequest, r: InvoiceRecord) {
  const company = accounts(req.state).companies.find((c) => c.id === r.company_id);
  const client = clientStore(req.state).rows.find((c) => c.id === r.client_id);
  return {
    document_type: r.document_type,
    document_number: r.document_number,
    issue_date: r.issue_date,
    due_date: r.due_date,
    status: r.status,
    logo_data_uri: "",
    company_name: company?.name ?? "",
    company_cui: company?.cui ?? "",
    company_registration_number: company?.registration_number ?? "",
    company_address: company?.address ?? "",
    company_city: company?.city ?? "",
    company_county: company?.county ?? "",
    client_name: r.client_name,
    client_cui: r.client_cui,
    client_address: client?.address ?? "",
    items: r.items.map((i) => {
      const net = i.quantity * i.unit_price * (1 - i.discount_percent / 100);
      return { name: i.name, description: i.description, quantity: i.quantity, unit: i.unit, unit_price: money(Math.round(i.unit_price * 100)), vat_rate: i.vat_rate, total: money(Math.round(net * 100)) };
    }),
    subtotal: r.subtotal,
    vat_total: r.vat_total,
    total: r.total,
    paid_amount: r.paid_amount,
    amount_due: money(amountDue(r)),
    currency: r.currency,
    bank_accounts: bankAccountsOf(req, r.company_id).map((a) => ({ id: a.id, bank_name: a.bank_name, iban: a.iban, currency: a.currency, is_default: a.is_default })),
  };
}

function pdf(req: StandinRequest): Reply {
  const r = byToken(req);
  const v = view(req, r);
  const bytes = pdfDocument(`${r.document_type === "invoice" ? "FACTURA" : r.document_type === "proforma" ? "PROFORMA" : "AVIZ"} ${r.document_number}`, [
    `Furnizor: ${v.company_name} (CUI ${v.company_cui})`,
    `Client: ${v.client_name} (CUI ${v.client_cui})`,
    `Data: ${r.issue_date}  Scadenta: ${r.due_date ?? "-"}`,
    "",
    ...v.items.map((i) => `${i.name} - ${i.quantity} ${i.unit} x ${i.unit_price} - TVA ${i.vat_rate}% - ${i.total} ${r.currency}`),
    "",
    `Subtotal: ${r.subtotal} ${r.currency}`,
    `TVA: ${r.vat_total} ${r.currency}`,
    `Total: ${r.total} ${r.currency}`,
    `De plata: ${v.amount_due} ${r.currency}`,
  ]);
  return { status: 200, body: bytes, headers: { "Content-Type": "application/pdf" } };
}

function payIntent(req: StandinRequest): Reply {
  const r = byToken(req);
  if (r.status === "cancelled" || r.status === "draft") throw new HttpError(400, "Documentul nu mai poate fi plătit.", "not_payable");
  const due = amountDue(r);
  if (due <= 0) throw new HttpError(409, "Documentul este deja achitat.", "already_paid");
  const stripe = stripeAccountOf(req, r.company_id);
  if (!stripe.connected || !stripe.charges_enabled) throw new HttpError(400, "Plata cu cardul nu este activată de furnizor.", "card_disabled");
  const id = `pi_standin_${randomBytes(8).toString("hex")}`;
  intents(req.state).set(id, { token: r.public_token, cents: due, confirmed: false });
  const client = clientStore(req.state).rows.find((c) => c.id === r.client_id);
  return json({
    client_secret: `${id}_secret_${randomBytes(6).toString("hex")}`,
    publishable_key: "pk_test_standin",
    stripe_account: stripe.account_id ?? "",
    customer_email: client?.email ?? "",
  });
}

/** The provider's confirmation is imitated: a known intent of this link is paid; a second confirm changes nothing. */
function confirm(req: StandinRequest): Reply {
  const r = byToken(req);
  const id = bodyOf(req).payment_intent_id;
  const intent = typeof id === "string" ? intents(req.state).get(id) : undefined;
  if (!intent || intent.token !== r.public_token) throw new HttpError(404, "Plata nu a fost găsită.", "not_found");
  if (!intent.confirmed) {
    intent.confirmed = true;
    recordPayment(
      req,
      {
        direction: "incoming",
        method: "card",
        amountText: money(intent.cents),
        payment_date: new Date().toISOString().slice(0, 10),
        currency: r.currency,
        cash_account_id: null,
        client_id: null,
        invoice_id: r.id,
        reference: String(id),
        notes: "Plată online cu cardul",
        external_id: String(id),
      },
      r.company_id,
    );
  }
  return json({ status: r.status, paid_amount: r.paid_amount, amount_due: money(amountDue(r)) });
}

export function registerPublicInvoiceRoutes(router: Router): void {
  router
    .get("/factura-publica/:token", (req) => json(view(req, byToken(req))))
    .get("/factura-publica/:token/pdf", pdf)
    .post("/factura-publica/:token/pay-intent", payIntent)
    .post("/factura-publica/:token/confirm", confirm);
}
