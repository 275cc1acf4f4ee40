import { randomInt } from "node:crypto";
import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { recordHistory } from "./invoice-actions";
import { findInvoice, type InvoiceRecord } from "./invoices";

/** The demo company starts connected to ANAF (test environment); the others do not. */
const SEED_CONNECTED = [1];
const AUTHORISATION_DAYS = 90;

/** How long the imitated ANAF takes for each processing step when nobody asks it to hurry. */
export const ANAF_STEP_MS = 20_000;

type AnafDb = { autoSend: Map<number, boolean>; stepAt: Map<number, number>; connected: Map<number, { expires_at: string }> };

const expiry = () => new Date(Date.now() + AUTHORISATION_DAYS * 86_400_000).toISOString();

const anaf = defineSlice<AnafDb>("anaf", () => ({
  autoSend: new Map(),
  stepAt: new Map(),
  connected: new Map(SEED_CONNECTED.map((id) => [id, { expires_at: expiry() }])),
}));

/** Connects or disconnects a company (the authorisation round trip and its undoing). */
export function setAnafConnected(req: StandinRequest, company: number, on: boolean): void {
  if (on) anaf(req.state).connected.set(company, { expires_at: expiry() });
  else anaf(req.state).connected.delete(company);
}

function companyId(req: StandinRequest): number {
  return requireCompany(requireAuth(req)).id;
}

const SENDABLE = ["not_sent", "rejected", "error"];

function statusAnswer(record: InvoiceRecord) {
  return {
    efactura_status: record.efactura_status,
    efactura_upload_id: record.efactura_upload_id,
    efactura_sent_at: record.efactura_sent_at,
    is_storno: record.is_storno,
    ...(record.is_storno ? { original_in_spv: record.original_in_spv } : {}),
  };
}

/** pending → uploaded → validated; an invoice whose customer has no tax id is rejected at the last step. */
function advance(req: StandinRequest, record: InvoiceRecord): void {
  if (record.efactura_status === "pending") record.efactura_status = "uploaded";
  else if (record.efactura_status === "uploaded") record.efactura_status = record.client_cui.trim() ? "validated" : "rejected";
  anaf(req.state).stepAt.set(record.id, Date.now());
}

function send(req: StandinRequest): Reply {
  const company = companyId(req);
  const record = findInvoice(req);
  if (!anaf(req.state).connected.has(company)) throw new HttpError(400, "Integrarea ANAF nu este conectată.", "not_connected");
  if (!SENDABLE.includes(record.efactura_status)) throw new HttpError(409, "Factura a fost deja trimisă la ANAF.", "already_sent");
  if (record.document_type !== "invoice") throw new HttpError(400, "Doar facturile se trimit la e-Factura.", "not_invoice");
  if (record.items.length === 0) {
    record.efactura_status = "error";
    recordHistory(req, record.id, "invoice.efactura.send", false);
    throw new HttpError(400, "Factura nu are articole.", "missing_data");
  }
  const uploadId = String(randomInt(4_000_000_000, 4_999_999_999));
  record.efactura_status = "pending";
  record.efactura_upload_id = uploadId;
  record.efactura_sent_at = new Date().toISOString();
  anaf(req.state).stepAt.set(record.id, Date.now());
  recordHistory(req, record.id, "invoice.efactura.send");
  return json({ upload_id: uploadId });
}

function status(req: StandinRequest): Reply {
  const record = findInvoice(req);
  const waiting = record.efactura_status === "pending" || record.efactura_status === "uploaded";
  if (waiting) {
    const last = anaf(req.state).stepAt.get(record.id) ?? 0;
    if (req.query.get("refresh") === "true" || Date.now() - last >= ANAF_STEP_MS) advance(req, record);
  }
  return json(statusAnswer(record));
}

/** An empty ZIP archive stands for ANAF's answer. */
const EMPTY_ZIP = Buffer.from([0x50, 0x4b, 0x05, 0x06, ...new Array(18).fill(0)]);

function download(req: StandinRequest): Reply {
  const record = findInvoice(req);
  if (record.efactura_status !== "validated" && record.efactura_status !== "rejected") {
    throw new HttpError(404, "ANAF nu a trimis încă un răspuns pentru această factură.", "no_answer");
  }
  return { status: 200, body: EMPTY_ZIP, headers: { "Content-Type": "application/zip" } };
}

export function registerEfacturaRoutes(router: Router): void {
  router
    .get("/integrations/anaf/status", (req) => {
      const company = companyId(req);
      const connection = anaf(req.state).connected.get(company);
      return json({
        connected: connection !== undefined,
        auto_send: anaf(req.state).autoSend.get(company) ?? false,
        platform_configured: true,
        env: "test",
        expires_at: connection?.expires_at ?? null,
      });
    })
    .post("/integrations/anaf/auto-send", (req) => {
      const company = companyId(req);
      const enabled = bodyOf(req).enabled;
      if (typeof enabled !== "boolean") throw new HttpError(400, "Câmpul enabled trebuie să fie adevărat sau fals.", "validation_error");
      anaf(req.state).autoSend.set(company, enabled);
      return json({ auto_send: enabled });
    })
    .post("/integrations/anaf/invoices/:id/send", send)
    .get("/integrations/anaf/invoices/:id/status", status)
    .get("/integrations/anaf/invoices/:id/download", download);
}

