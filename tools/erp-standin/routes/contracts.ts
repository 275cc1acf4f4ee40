// Contracts, their templates, versions and comments, and the customer's public page.
import { X509Certificate, createHash, randomBytes, verify } from "node:crypto";
import { accounts, requireAuth, requireCompany } from "../accounts/store";
import { allowedOrigin } from "../cors";
import { HttpError, bodyOf, json, noContent, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { clientsOfCompany } from "./clients";
import { onePagePdf, readMultipart } from "./contract-files";

type Status =
  | "draft"
  | "pending_company_signature"
  | "signed_by_company"
  | "sent_to_client"
  | "signed_by_client"
  | "fully_signed"
  | "cancelled"
  | "expired"
  | "deleted";

type Doc = { type: string; content?: Doc[]; text?: string; attrs?: Record<string, unknown> };

export type ContractRecord = {
  id: string;
  company_id: number;
  number: string;
  name: string;
  kind: "contract" | "addendum";
  parent_contract_id: string | null;
  parent_number: string | null;
  source_type: "digital" | "scanned_upload";
  client_id: number | null;
  client_name_snapshot: string;
  client_email_snapshot: string;
  issue_date: string;
  valid_until: string | null;
  total_value: string;
  currency: string;
  notes: string;
  content: Doc;
  variables: Record<string, string>;
  company_role_label: string;
  client_role_label: string;
  status: Status;
  signature_company_format: string;
  signature_client_format: string;
  signed_company_at: string | null;
  signed_client_at: string | null;
  sent_to_client_at: string | null;
  client_portal_token: string;
  pdf_unsigned_path: string | null;
  pdf_company_signed_path: string | null;
  pdf_fully_signed_path: string | null;
  scanned_pages: number;
};

type TemplateRecord = {
  id: string;
  name: string;
  description: string;
  category: string;
  preview_text: string;
  usage_count: number;
  default_variables: Record<string, string>;
  content: Doc;
  is_active: boolean;
};

type VersionRecord = {
  id: string;
  contract_id: string;
  version_number: number;
  summary: string;
  auto_saved: boolean;
  created_at: string;
  created_by_name: string;
  content: Doc;
};

type CommentRecord = {
  id: string;
  contract_id: string;
  body: string;
  anchor_text: string;
  anchor_offset: number;
  resolved: boolean;
  author_name_snapshot: string;
  is_from_client: boolean;
  created_at: string;
};

type NativeSession = { contract_id: string; cert_b64: string; data: Buffer; role: string; portal: boolean };

type ContractsDb = {
  contracts: ContractRecord[];
  templates: TemplateRecord[];
  versions: VersionRecord[];
  comments: CommentRecord[];
  sessions: Map<string, NativeSession>;
  next: { contract: number; version: number; comment: number };
};

const paragraph = (value: string): Doc => ({ type: "paragraph", content: value ? [{ type: "text", text: value }] : [] });
const heading = (value: string): Doc => ({ type: "heading", attrs: { level: 2 }, content: [{ type: "text", text: value }] });
const doc = (...content: Doc[]): Doc => ({ type: "doc", content });

const signatureBlock = (): Doc[] => [
  { type: "signaturePlaceholder", attrs: { role: "company", label: "Furnizor" } },
  { type: "signaturePlaceholder", attrs: { role: "client", label: "Beneficiar" } },
];

function template(id: string, name: string, category: string, description: string, lines: string[]): TemplateRecord {
  return {
    id,
    name,
    description,
    category,
    preview_text: lines.join(" ").slice(0, 160),
    usage_count: 0,
    default_variables: {},
    content: doc(heading(name.toUpperCase()), ...lines.map(paragraph), ...signatureBlock()),
    is_active: true,
  };
}

function seedTemplates(): TemplateRecord[] {
  return [
    template("tpl-servicii", "Contract prestări servicii", "prestari_servicii", "Prestări servicii generale, cu plată lunară.", [
      "Între {{company.name}}, în calitate de Prestator, și {{client.name}}, în calitate de Beneficiar, s-a încheiat prezentul contract.",
      "Obiectul contractului îl constituie prestarea serviciilor descrise în anexa 1.",
      "Valoarea contractului este de {{contract.total_value}} {{contract.currency}}.",
    ]),
    template("tpl-web", "Contract dezvoltare website", "servicii_web", "Proiectare, dezvoltare și găzduire website.", [
      "Prestatorul realizează website-ul Beneficiarului conform specificației agreate.",
      "Termenul de livrare este de 60 de zile de la semnare.",
    ]),
    template("tpl-nda", "Acord de confidențialitate (NDA)", "nda", "Acord reciproc de confidențialitate.", [
      "Părțile se obligă să păstreze confidențialitatea informațiilor primite.",
      "Obligația rămâne în vigoare 3 ani de la încetarea colaborării.",
    ]),
    template("tpl-abonament", "Contract abonament mentenanță", "abonament", "Mentenanță lunară cu abonament.", [
      "Beneficiarul plătește un abonament lunar pentru mentenanță.",
    ]),
    template("tpl-marketing", "Contract servicii marketing", "marketing", "Campanii de promovare online.", [
      "Prestatorul gestionează campaniile de promovare ale Beneficiarului.",
    ]),
  ];
}

const today = () => new Date().toISOString().slice(0, 10);
const nowIso = () => new Date().toISOString();

function contract(id: string, company_id: number, fields: Partial<ContractRecord> & Pick<ContractRecord, "number" | "name">): ContractRecord {
  return {
    id,
    company_id,
    kind: "contract",
    parent_contract_id: null,
    parent_number: null,
    source_type: "digital",
    client_id: 1,
    client_name_snapshot: "Alfa Distribution SRL",
    client_email_snapshot: "contabilitate@alfa-distribution.ro",
    issue_date: "2026-11-02",
    valid_until: null,
    total_value: "0.00",
    currency: "RON",
    notes: "",
    content: doc(paragraph(fields.name)),
    variables: {},
    company_role_label: "Furnizor",
    client_role_label: "Beneficiar",
    status: "draft",
    signature_company_format: "none",
    signature_client_format: "none",
    signed_company_at: null,
    signed_client_at: null,
    sent_to_client_at: null,
    client_portal_token: `ctok-${id}`,
    pdf_unsigned_path: `contracte/${id}/unsigned.pdf`,
    pdf_company_signed_path: null,
    pdf_fully_signed_path: null,
    scanned_pages: 0,
    ...fields,
  };
}

function seedContracts(): ContractRecord[] {
  const body = (title: string) =>
    doc(
      heading(title.toUpperCase()),
      paragraph("Între Demo Construct SRL, în calitate de Furnizor, și Alfa Distribution SRL, în calitate de Beneficiar."),
      paragraph("Obiectul contractului îl constituie prestarea serviciilor de consultanță."),
      paragraph("Plata se face lunar, în 15 zile de la emiterea facturii."),
      ...signatureBlock(),
    );
  return [
    contract("101", 1, { number: "CTR-2026-0001", name: "Contract consultanță 2026", total_value: "12000.00", content: body("Contract consultanță") }),
    contract("102", 1, {
      number: "CTR-2026-0002",
      name: "Contract mentenanță",
      total_value: "4800.00",
      status: "signed_by_company",
      signature_company_format: "image",
      signed_company_at: "2026-11-10T09:00:00Z",
      pdf_company_signed_path: "contracte/102/company.pdf",
      content: body("Contract mentenanță"),
    }),
    contract("103", 1, {
      number: "CTR-2026-0003",
      name: "Contract dezvoltare website",
      total_value: "9500.00",
      currency: "EUR",
      status: "sent_to_client",
      signature_company_format: "pades",
      signed_company_at: "2026-11-12T10:00:00Z",
      sent_to_client_at: "2026-11-12T10:05:00Z",
      pdf_company_signed_path: "contracte/103/company.pdf",
      client_id: 2,
      client_name_snapshot: "Beta Servicii SRL",
      client_email_snapshot: "",
      content: body("Contract dezvoltare website"),
    }),
    contract("104", 1, {
      number: "CTR-2025-0042",
      name: "Contract închiriere utilaje",
      source_type: "scanned_upload",
      status: "fully_signed",
      issue_date: "2025-03-14",
      total_value: "30000.00",
      scanned_pages: 2,
      pdf_fully_signed_path: "contracte/104/scan.pdf",
      content: doc(),
    }),
    contract("105", 1, {
      number: "CTR-2026-0001-AA1",
      name: "Act adițional prelungire",
      kind: "addendum",
      parent_contract_id: "101",
      parent_number: "CTR-2026-0001",
      content: doc(paragraph("Se prelungește durata contractului cu 12 luni.")),
    }),
  ];
}

const contractsDb = defineSlice<ContractsDb>("contracts", () => ({
  contracts: seedContracts(),
  templates: seedTemplates(),
  versions: [
    {
      id: "v-101-1",
      contract_id: "101",
      version_number: 1,
      summary: "Prima variantă",
      auto_saved: false,
      created_at: "2026-11-02T08:00:00Z",
      created_by_name: "Popescu Ana Maria",
      content: doc(heading("CONTRACT CONSULTANȚĂ"), paragraph("Prima variantă a contractului.")),
    },
  ],
  comments: [],
  sessions: new Map(),
  next: { contract: 200, version: 100, comment: 1 },
}));

/** The caller, their company and whether they may delete contracts. */
function caller(req: StandinRequest) {
  const auth = requireAuth(req);
  const company = requireCompany(auth);
  const membership = accounts(req.state).memberships.find((m) => m.user_id === auth.user.id && m.company_id === company.id);
  return { auth, company, canDelete: Boolean(membership?.permissions.includes("contracte:delete")) };
}

function findContract(req: StandinRequest, id = req.params.id): ContractRecord {
  const { company } = caller(req);
  const found = contractsDb(req.state).contracts.find((c) => c.id === id && c.company_id === company.id);
  if (!found) throw new HttpError(404, "Contractul nu a fost găsit.", "not_found");
  return found;
}

function byToken(req: StandinRequest): ContractRecord {
  const found = contractsDb(req.state).contracts.find((c) => c.client_portal_token === req.params.token && c.status !== "deleted");
  if (!found) throw new HttpError(404, "Link invalid sau expirat.", "not_found");
  return found;
}

function refuse(detail: string): never {
  throw new HttpError(400, detail, "invalid_transition");
}

function view(req: StandinRequest, c: ContractRecord) {
  const db = contractsDb(req.state);
  const { scanned_pages: _pages, company_id: _company, ...rest } = c;
  void _pages;
  void _company;
  return {
    ...rest,
    addenda: db.contracts
      .filter((a) => a.parent_contract_id === c.id && a.status !== "deleted")
      .map((a) => ({ id: a.id, number: a.number, name: a.name, status: a.status })),
  };
}

const COMPANY_SIGNABLE_BLOCKED: Status[] = ["fully_signed", "cancelled", "expired", "deleted"];

/** The company's signature: refused where the transition table refuses it. */
function companySigns(c: ContractRecord, format: string): void {
  if (c.source_type === "scanned_upload") refuse("Un contract scanat nu se semnează în platformă.");
  if (COMPANY_SIGNABLE_BLOCKED.includes(c.status)) refuse("Contractul nu mai poate fi semnat.");
  c.signature_company_format = format;
  c.signed_company_at = nowIso();
  c.pdf_company_signed_path = `contracte/${c.id}/company.pdf`;
  if (c.signed_client_at) {
    c.status = "fully_signed";
    c.pdf_fully_signed_path = `contracte/${c.id}/full.pdf`;
  } else {
    c.status = "signed_by_company";
  }
}

/** The customer's signature: fully signed once the company has signed. */
function clientSigns(c: ContractRecord, format: string): void {
  if (c.status === "fully_signed") refuse("Contractul este deja semnat de ambele părți.");
  if (c.status === "cancelled" || c.status === "expired") refuse("Contractul nu mai poate fi semnat.");
  c.signature_client_format = format;
  c.signed_client_at = nowIso();
  if (c.signed_company_at) {
    c.status = "fully_signed";
    c.pdf_fully_signed_path = `contracte/${c.id}/full.pdf`;
  } else {
    c.status = "signed_by_client";
  }
}

function nextNumber(db: ContractsDb, companyId: number): string {
  const year = new Date().getFullYear();
  const used = new Set(db.contracts.filter((c) => c.company_id === companyId && c.status !== "deleted").map((c) => c.number));
  for (let n = 1; ; n++) {
    const candidate = `CTR-${year}-${String(n).padStart(4, "0")}`;
    if (!used.has(candidate)) return candidate;
  }
}

function ensureFreeNumber(db: ContractsDb, companyId: number, number: string, except?: string): void {
  if (db.contracts.some((c) => c.company_id === companyId && c.number === number && c.status !== "deleted" && c.id !== except)) {
    throw new HttpError(400, `Numărul ${number} este deja folosit.`, "duplicate_number");
  }
}

function clientSnapshot(req: StandinRequest, companyId: number, clientId: unknown) {
  const id = Number(clientId);
  const found = clientsOfCompany(req).find((c) => c.id === id && c.company_id === companyId);
  if (!found) throw new HttpError(400, "Clientul nu există.", "validation_error");
  return { client_id: found.id, client_name_snapshot: found.name, client_email_snapshot: found.email };
}

const money = (value: unknown): string => {
  const n = typeof value === "number" ? value : Number.parseFloat(String(value ?? "0"));
  return (Number.isFinite(n) ? n : 0).toFixed(2);
};

const isDate = (value: unknown): value is string => typeof value === "string" && /^\d{4}-\d{2}-\d{2}$/.test(value);

function isDoc(value: unknown): value is Doc {
  return Boolean(value && typeof value === "object" && !Array.isArray(value) && typeof (value as Doc).type === "string");
}

/** The document as plain lines, for the PDF and the preview. */
export function docLines(node: Doc | undefined, variables: Record<string, string> = {}): string[] {
  const lines: string[] = [];
  const inline = (n: Doc): string => {
    if (n.type === "text") return n.text ?? "";
    if (n.type === "hardBreak") return "\n";
    if (n.type === "variable") return variables[String(n.attrs?.key ?? "")] ?? `{{${String(n.attrs?.key ?? "")}}}`;
    return (n.content ?? []).map(inline).join("");
  };
  const walk = (n: Doc) => {
    if (n.type === "paragraph" || n.type === "heading") lines.push(...inline(n).split("\n"));
    else if (n.type === "signaturePlaceholder") lines.push(`Semnătura ${String(n.attrs?.label ?? n.attrs?.role ?? "")}: ______________`);
    else if (n.type === "pageBreak") lines.push("");
    else (n.content ?? []).forEach(walk);
  };
  if (node) walk(node);
  return lines;
}

function contractPdf(c: ContractRecord): Reply {
  const lines = [`${c.number} - ${c.name}`, `Client: ${c.client_name_snapshot}`, `Status: ${c.status}`, "", ...docLines(c.content, c.variables)];
  if (c.signed_company_at) lines.push("", `Semnat de firma la ${c.signed_company_at} (${c.signature_company_format})`);
  if (c.signed_client_at) lines.push(`Semnat de client la ${c.signed_client_at} (${c.signature_client_format})`);
  return {
    status: 200,
    body: onePagePdf(lines),
    headers: { "Content-Type": "application/pdf", "Content-Disposition": `inline; filename="contract-${c.id}.pdf"` },
  };
}

async function multipart(req: StandinRequest): Promise<FormData> {
  const type = req.headers["content-type"];
  if (!type || !type.startsWith("multipart/form-data")) throw new HttpError(400, "Se așteaptă un formular multipart.", "validation_error");
  return readMultipart(req.rawBody, type);
}

const fileOf = (value: FormDataEntryValue | null): File | null => (value && typeof value !== "string" ? value : null);

async function signedPdfFormat(req: StandinRequest): Promise<string> {
  const form = await multipart(req);
  const file = fileOf(form.get("file"));
  if (!file || file.size === 0) throw new HttpError(400, "Fișierul PDF lipsește.", "validation_error");
  const head = Buffer.from(await file.slice(0, 5).arrayBuffer()).toString("latin1");
  if (head !== "%PDF-") throw new HttpError(400, "Fișierul nu este un PDF.", "validation_error");
  return text(form.get("signature_format")) || "upload_pdf";
}

async function imageSignature(req: StandinRequest, allowAssets: boolean): Promise<void> {
  const form = await multipart(req);
  const drawn = fileOf(form.get("signature_file"));
  const assetId = text(form.get("signature_asset_id"));
  if (drawn) {
    const head = Buffer.from(await drawn.slice(0, 8).arrayBuffer());
    if (head.readUInt32BE(0) !== 0x89504e47) throw new HttpError(400, "Semnătura trebuie să fie PNG.", "validation_error");
    return;
  }
  if (allowAssets && assetId) return;
  throw new HttpError(400, "Semnătura lipsește.", "validation_error");
}

/** Bytes the token signs: a digest of the contract as it stands, with a fresh nonce. */
function dataToSign(c: ContractRecord): Buffer {
  return createHash("sha256").update(JSON.stringify(c.content)).update(c.id).update(randomBytes(16)).digest();
}

function prepareNative(req: StandinRequest, c: ContractRecord, portal: boolean): Reply {
  const b = bodyOf(req);
  const cert = text(b.cert_b64);
  if (!cert) throw new HttpError(400, "Certificatul lipsește.", "validation_error");
  try {
    new X509Certificate(Buffer.from(cert, "base64"));
  } catch {
    throw new HttpError(400, "Certificat invalid.", "validation_error");
  }
  const sessionId = randomBytes(12).toString("hex");
  const data = dataToSign(c);
  contractsDb(req.state).sessions.set(sessionId, { contract_id: c.id, cert_b64: cert, data, role: text(b.role) || "company", portal });
  return json({ data_to_sign_b64: data.toString("base64"), session_id: sessionId });
}

function finalizeNative(req: StandinRequest, c: ContractRecord, portal: boolean): Reply {
  const b = bodyOf(req);
  const db = contractsDb(req.state);
  const session = db.sessions.get(text(b.session_id));
  if (!session || session.contract_id !== c.id || session.portal !== portal) throw new HttpError(400, "Sesiune de semnare invalidă.", "invalid_session");
  const signature = Buffer.from(text(b.signature_b64), "base64");
  let valid = false;
  try {
    const key = new X509Certificate(Buffer.from(session.cert_b64, "base64")).publicKey;
    valid = verify("sha256", session.data, key, signature);
  } catch {
    valid = false;
  }
  if (!valid) throw new HttpError(400, "Semnătura nu corespunde certificatului.", "invalid_signature");
  db.sessions.delete(text(b.session_id));
  if (portal || session.role === "client") clientSigns(c, "pades");
  else companySigns(c, "pades");
  return json({ ok: true, status: c.status });
}

const DESKTOP_ORIGIN = "http://localhost:1430";

/**
 * The remote-signing provider's page for one party. The provider sends the browser back to the
 * contract's own page in the client, on the calling page's origin (a loopback one; a Referer cannot
 * serve, a browser cuts it to the origin across origins).
 */
function adesRedirect(req: StandinRequest, c: ContractRecord, party: "company" | "client"): Reply {
  const host = typeof req.headers.host === "string" ? req.headers.host : "127.0.0.1:8000";
  const origin = allowedOrigin(typeof req.headers.origin === "string" ? req.headers.origin : undefined) ?? DESKTOP_ORIGIN;
  const path = `/contracte-ades/${encodeURIComponent(c.client_portal_token)}/${party}`;
  return json({ redirect_url: `http://${host}/api${path}?origin=${encodeURIComponent(origin)}` });
}

/** Where remote signing returns: the company's contract page, or the customer's public one, with signed=ok. */
function returnTarget(c: ContractRecord, party: string, origin: string | null): string {
  const base = allowedOrigin(origin ?? undefined) ?? DESKTOP_ORIGIN;
  const path = party === "client" ? `/c/${encodeURIComponent(c.client_portal_token)}` : `/contracte/${encodeURIComponent(c.id)}`;
  return `${base}${path}?signed=ok`;
}

function list(req: StandinRequest): Reply {
  const { company } = caller(req);
  const db = contractsDb(req.state);
  const q = (req.query.get("q") ?? "").trim().toLowerCase();
  const status = req.query.get("status") ?? "";
  const includeDeleted = req.query.get("include_deleted") === "true";
  const limit = Math.min(Math.max(Number(req.query.get("limit") ?? 25) || 25, 1), 500);
  const offset = Math.max(Number(req.query.get("offset") ?? 0) || 0, 0);
  let rows = db.contracts.filter((c) => c.company_id === company.id);
  rows = includeDeleted ? rows : rows.filter((c) => c.status !== "deleted");
  if (status) rows = rows.filter((c) => c.status === status);
  // Addenda show under their contract, except in the trash.
  if (status !== "deleted") rows = rows.filter((c) => c.kind === "contract");
  if (q) rows = rows.filter((c) => [c.number, c.name, c.client_name_snapshot].some((v) => v.toLowerCase().includes(q)));
  rows = [...rows].sort((a, b) => b.number.localeCompare(a.number));
  return json({ items: rows.slice(offset, offset + limit).map((c) => view(req, c)), count: rows.length });
}

function create(req: StandinRequest): Reply {
  const { company } = caller(req);
  const db = contractsDb(req.state);
  const b = bodyOf(req);
  const name = text(b.name).trim();
  if (!name) throw new HttpError(400, "Numele contractului este obligatoriu.", "validation_error");
  const snapshot = clientSnapshot(req, company.id, b.client_id);
  const number = text(b.number).trim() || nextNumber(db, company.id);
  ensureFreeNumber(db, company.id, number);
  const tpl = db.templates.find((t) => t.id === text(b.template_id));
  if (tpl) tpl.usage_count += 1;
  const id = String(db.next.contract++);
  const record = contract(id, company.id, {
    number,
    name,
    ...snapshot,
    issue_date: isDate(b.issue_date) ? b.issue_date : today(),
    valid_until: isDate(b.valid_until) ? b.valid_until : null,
    total_value: money(b.total_value),
    currency: ["RON", "EUR", "USD"].includes(text(b.currency)) ? text(b.currency) : "RON",
    notes: text(b.notes),
    content: isDoc(b.content) ? b.content : tpl?.content ?? doc(paragraph("")),
    variables: b.variables && typeof b.variables === "object" ? (b.variables as Record<string, string>) : {},
    client_portal_token: randomBytes(16).toString("hex"),
  });
  db.contracts.push(record);
  return json({ id, number }, 201);
}

async function uploadScanned(req: StandinRequest): Promise<Reply> {
  const { company } = caller(req);
  const db = contractsDb(req.state);
  const form = await multipart(req);
  const files = form.getAll("files").filter((f): f is File => typeof f !== "string");
  const number = text(form.get("number")).trim();
  const issueDate = text(form.get("issue_date"));
  const name = text(form.get("name")).trim();
  if (files.length === 0 || !number || !isDate(issueDate) || !name) {
    throw new HttpError(400, "Toate câmpurile obligatorii trebuie completate.", "validation_error");
  }
  ensureFreeNumber(db, company.id, number);
  const snapshot = clientSnapshot(req, company.id, form.get("client_id"));
  const id = String(db.next.contract++);
  db.contracts.push(
    contract(id, company.id, {
      number,
      name,
      ...snapshot,
      source_type: "scanned_upload",
      status: "fully_signed",
      issue_date: issueDate,
      valid_until: isDate(form.get("valid_until")) ? text(form.get("valid_until")) : null,
      total_value: money(form.get("total_value")),
      currency: text(form.get("currency")) || "RON",
      notes: text(form.get("notes")),
      content: doc(),
      scanned_pages: files.length,
      pdf_unsigned_path: null,
      pdf_fully_signed_path: `contracte/${id}/scan.pdf`,
      client_portal_token: randomBytes(16).toString("hex"),
    }),
  );
  return json({ id, number }, 201);
}

function update(req: StandinRequest): Reply {
  const c = findContract(req);
  if (!["draft", "pending_company_signature"].includes(c.status) || c.source_type !== "digital") {
    refuse("Contractul nu mai poate fi modificat.");
  }
  const b = bodyOf(req);
  if (b.client_id !== undefined && b.client_id !== null) Object.assign(c, clientSnapshot(req, c.company_id, b.client_id));
  if (typeof b.name === "string" && b.name.trim()) c.name = b.name.trim();
  if (isDoc(b.content)) c.content = b.content;
  if (b.variables && typeof b.variables === "object") c.variables = b.variables as Record<string, string>;
  if (isDate(b.issue_date)) c.issue_date = b.issue_date;
  if (isDate(b.valid_until)) c.valid_until = b.valid_until;
  if (b.total_value !== undefined) c.total_value = money(b.total_value);
  if (typeof b.currency === "string" && b.currency) c.currency = b.currency;
  if (typeof b.notes === "string") c.notes = b.notes;
  if (typeof b.company_role_label === "string") c.company_role_label = b.company_role_label;
  if (typeof b.client_role_label === "string") c.client_role_label = b.client_role_label;
  return json(view(req, c));
}

function updateMeta(req: StandinRequest): Reply {
  const c = findContract(req);
  const db = contractsDb(req.state);
  const b = bodyOf(req);
  if (b.client_id !== undefined && b.client_id !== null && b.client_id !== "") Object.assign(c, clientSnapshot(req, c.company_id, b.client_id));
  if (typeof b.number === "string" && b.number.trim()) {
    ensureFreeNumber(db, c.company_id, b.number.trim(), c.id);
    c.number = b.number.trim();
  }
  if (typeof b.name === "string" && b.name.trim()) c.name = b.name.trim();
  if (isDate(b.issue_date)) c.issue_date = b.issue_date;
  if (b.valid_until === null) c.valid_until = null;
  else if (isDate(b.valid_until)) c.valid_until = b.valid_until;
  if (b.total_value !== undefined) c.total_value = money(b.total_value);
  if (typeof b.currency === "string" && b.currency) c.currency = b.currency;
  if (typeof b.notes === "string") c.notes = b.notes;
  return json(view(req, c));
}

function transition(change: (c: ContractRecord, req: StandinRequest) => void) {
  return (req: StandinRequest): Reply => {
    const c = findContract(req);
    change(c, req);
    return json(view(req, c));
  };
}

const sendToClient = transition((c) => {
  if (c.status !== "signed_by_company") refuse("Doar un contract semnat de firmă poate fi trimis clientului.");
  c.status = "sent_to_client";
  c.sent_to_client_at = nowIso();
});

const cancel = transition((c) => {
  if (c.status === "fully_signed" || c.status === "cancelled") refuse("Contractul nu poate fi anulat.");
  c.status = "cancelled";
});

const unsign = transition((c) => {
  if (!["signed_by_company", "sent_to_client", "signed_by_client"].includes(c.status)) refuse("Contractul nu are semnături de eliminat.");
  c.status = "draft";
  c.signature_company_format = "none";
  c.signature_client_format = "none";
  c.signed_company_at = null;
  c.signed_client_at = null;
  c.sent_to_client_at = null;
  c.pdf_company_signed_path = null;
  c.pdf_fully_signed_path = null;
});

function softDelete(req: StandinRequest): Reply {
  const { canDelete } = caller(req);
  if (!canDelete) throw new HttpError(403, "Nu ai dreptul de a șterge contracte.", "forbidden");
  const c = findContract(req);
  if (c.status === "deleted") refuse("Contractul este deja în Coș.");
  c.status = "deleted";
  return json(view(req, c));
}

function hardDelete(req: StandinRequest): Reply {
  const { canDelete } = caller(req);
  if (!canDelete) throw new HttpError(403, "Nu ai dreptul de a șterge contracte.", "forbidden");
  const c = findContract(req);
  if (c.status !== "deleted") refuse("Doar contractele din Coș pot fi șterse definitiv.");
  const db = contractsDb(req.state);
  db.contracts = db.contracts.filter((x) => x.id !== c.id);
  db.versions = db.versions.filter((v) => v.contract_id !== c.id);
  db.comments = db.comments.filter((v) => v.contract_id !== c.id);
  return noContent();
}

function createAddendum(req: StandinRequest): Reply {
  const parent = findContract(req);
  if (parent.kind !== "contract" || ["cancelled", "expired", "deleted"].includes(parent.status)) refuse("Nu se poate adăuga un act adițional.");
  const db = contractsDb(req.state);
  const count = db.contracts.filter((c) => c.parent_contract_id === parent.id).length;
  const id = String(db.next.contract++);
  const number = `${parent.number}-AA${count + 1}`;
  db.contracts.push(
    contract(id, parent.company_id, {
      number,
      name: `Act adițional ${count + 1} la ${parent.number}`,
      kind: "addendum",
      parent_contract_id: parent.id,
      parent_number: parent.number,
      client_id: parent.client_id,
      client_name_snapshot: parent.client_name_snapshot,
      client_email_snapshot: parent.client_email_snapshot,
      issue_date: today(),
      currency: parent.currency,
      content: doc(heading(`ACT ADIȚIONAL NR. ${count + 1}`), paragraph(`la contractul ${parent.number}`), paragraph("")),
      client_portal_token: randomBytes(16).toString("hex"),
    }),
  );
  return json({ id, number }, 201);
}

async function replaceWithScanned(req: StandinRequest): Promise<Reply> {
  const c = findContract(req);
  if (c.source_type !== "digital" || COMPANY_SIGNABLE_BLOCKED.includes(c.status)) refuse("Contractul nu poate fi înlocuit cu un scan.");
  const form = await multipart(req);
  const files = form.getAll("files").filter((f): f is File => typeof f !== "string");
  if (files.length === 0) throw new HttpError(400, "Adaugă cel puțin un fișier.", "validation_error");
  c.source_type = "scanned_upload";
  c.status = "fully_signed";
  c.scanned_pages = files.length;
  c.pdf_fully_signed_path = `contracte/${c.id}/scan.pdf`;
  return json({ number: c.number });
}

function roleSuggestions(req: StandinRequest): Reply {
  caller(req);
  const q = (req.query.get("q") ?? "").toLowerCase();
  const roles = ["Furnizor", "Beneficiar", "Prestator", "Client", "Vânzător", "Cumpărător", "Locator", "Locatar", "Antreprenor"];
  return json(roles.filter((r) => r.toLowerCase().includes(q)));
}

// Versions and comments.

function saveVersion(req: StandinRequest, c: ContractRecord, summary: string, autoSaved: boolean): VersionRecord {
  const db = contractsDb(req.state);
  const number = Math.max(0, ...db.versions.filter((v) => v.contract_id === c.id).map((v) => v.version_number)) + 1;
  const version: VersionRecord = {
    id: `v-${c.id}-${db.next.version++}`,
    contract_id: c.id,
    version_number: number,
    summary,
    auto_saved: autoSaved,
    created_at: nowIso(),
    created_by_name: caller(req).auth.user.full_name,
    content: structuredClone(c.content),
  };
  db.versions.push(version);
  return version;
}

function findVersion(req: StandinRequest): { version: VersionRecord; contract: ContractRecord } {
  const version = contractsDb(req.state).versions.find((v) => v.id === req.params.id);
  if (!version) throw new HttpError(404, "Versiunea nu a fost găsită.", "not_found");
  return { version, contract: findContract(req, version.contract_id) };
}

const publicComment = ({ ...c }: CommentRecord) => c;

export function registerContractRoutes(router: Router): void {
  router
    .get("/contracte", list)
    .post("/contracte", create)
    .get("/contracte/role-suggestions", roleSuggestions)
    .post("/contracte/scanned/upload", uploadScanned)
    .get("/contracte/:id", (req) => json(view(req, findContract(req))))
    .patch("/contracte/:id", update)
    .delete("/contracte/:id", cancel)
    .patch("/contracte/:id/meta", updateMeta)
    .post("/contracte/:id/unsign", unsign)
    .post("/contracte/:id/soft-delete", softDelete)
    .delete("/contracte/:id/permanent", hardDelete)
    .post("/contracte/:id/act-aditional", createAddendum)
    .post("/contracte/:id/generate-pdf", (req) => {
      const c = findContract(req);
      c.pdf_unsigned_path = `contracte/${c.id}/unsigned.pdf`;
      return json({ ok: true, pdf_unsigned_path: c.pdf_unsigned_path });
    })
    .get("/contracte/:id/download", (req) => contractPdf(findContract(req)))
    .post("/contracte/:id/upload-signed-pdf", async (req) => {
      const c = findContract(req);
      companySigns(c, await signedPdfFormat(req));
      return json(view(req, c));
    })
    .post("/contracte/:id/sign-with-image", async (req) => {
      const c = findContract(req);
      await imageSignature(req, true);
      companySigns(c, "image");
      return json(view(req, c));
    })
    .post("/contracte/:id/replace-with-scanned", replaceWithScanned)
    .post("/contracte/:id/send-to-client", sendToClient)
    .post("/contracte/:id/sign-native/prepare", (req) => {
      const c = findContract(req);
      if (c.source_type === "scanned_upload" || COMPANY_SIGNABLE_BLOCKED.includes(c.status)) refuse("Contractul nu mai poate fi semnat.");
      return prepareNative(req, c, false);
    })
    .post("/contracte/:id/sign-native/finalize", (req) => finalizeNative(req, findContract(req), false))
    .post("/contracte/:id/ades/start", (req) => {
      const c = findContract(req);
      if (c.source_type === "scanned_upload" || COMPANY_SIGNABLE_BLOCKED.includes(c.status)) refuse("Contractul nu mai poate fi semnat.");
      return adesRedirect(req, c, "company");
    })
    // The remote-signing provider's return: signs and sends the browser back.
    .get("/contracte-ades/:token/:party", (req) => {
      const c = byToken(req);
      if (req.params.party === "client") clientSigns(c, "ades");
      else companySigns(c, "ades");
      return { status: 302, headers: { Location: returnTarget(c, req.params.party, req.query.get("origin")) } };
    })
    .get("/sabloane-contracte", (req) => {
      caller(req);
      const category = req.query.get("category") ?? "";
      const active = req.query.get("is_active");
      const items = contractsDb(req.state).templates.filter(
        (t) => (!category || t.category === category) && (active === null || String(t.is_active) === active),
      );
      return json({ items });
    })
    .get("/sabloane-contracte/:id", (req) => {
      caller(req);
      const found = contractsDb(req.state).templates.find((t) => t.id === req.params.id);
      if (!found) throw new HttpError(404, "Șablonul nu a fost găsit.", "not_found");
      return json(found);
    })
    .get("/contracte-versiuni/contract/:id", (req) => {
      const c = findContract(req);
      const items = contractsDb(req.state)
        .versions.filter((v) => v.contract_id === c.id)
        .sort((a, b) => b.version_number - a.version_number)
        .map(({ content: _content, ...v }) => (void _content, v));
      return json({ items });
    })
    .get("/contracte-versiuni/:id", (req) => json(findVersion(req).version))
    .post("/contracte-versiuni", (req) => {
      const b = bodyOf(req);
      const c = findContract(req, text(b.contract_id));
      const version = saveVersion(req, c, text(b.summary), b.auto_saved === true);
      return json({ id: version.id, version_number: version.version_number }, 201);
    })
    .post("/contracte-versiuni/:id/restore", (req) => {
      const { version, contract: c } = findVersion(req);
      if (!["draft", "pending_company_signature"].includes(c.status)) refuse("Contractul nu mai poate fi modificat.");
      // The text being replaced is kept as an automatic version first.
      saveVersion(req, c, `Înainte de restaurarea v${version.version_number}`, true);
      c.content = structuredClone(version.content);
      const restored = saveVersion(req, c, `Restaurat din v${version.version_number}`, false);
      return json({ restored_from_version: version.version_number, new_version_number: restored.version_number });
    })
    .get("/contracte-comentarii/contract/:id", (req) => {
      const c = findContract(req);
      const include = req.query.get("include_resolved") !== "false";
      const items = contractsDb(req.state)
        .comments.filter((m) => m.contract_id === c.id && (include || !m.resolved))
        .map(publicComment);
      return json({ items });
    })
    .post("/contracte-comentarii", (req) => {
      const b = bodyOf(req);
      const c = findContract(req, text(b.contract_id));
      const body = text(b.body).trim();
      if (!body) throw new HttpError(400, "Comentariul este gol.", "validation_error");
      const db = contractsDb(req.state);
      const comment: CommentRecord = {
        id: `m-${db.next.comment++}`,
        contract_id: c.id,
        body,
        anchor_text: text(b.anchor_text),
        anchor_offset: typeof b.anchor_offset === "number" ? b.anchor_offset : 0,
        resolved: false,
        author_name_snapshot: caller(req).auth.user.full_name,
        is_from_client: false,
        created_at: nowIso(),
      };
      db.comments.push(comment);
      return json(comment, 201);
    })
    .patch("/contracte-comentarii/:id", (req) => {
      const db = contractsDb(req.state);
      const comment = db.comments.find((m) => m.id === req.params.id);
      if (!comment) throw new HttpError(404, "Comentariul nu a fost găsit.", "not_found");
      findContract(req, comment.contract_id);
      comment.resolved = bodyOf(req).resolved === true;
      return json(comment);
    })
    .delete("/contracte-comentarii/:id", (req) => {
      const db = contractsDb(req.state);
      const comment = db.comments.find((m) => m.id === req.params.id);
      if (!comment) throw new HttpError(404, "Comentariul nu a fost găsit.", "not_found");
      findContract(req, comment.contract_id);
      db.comments = db.comments.filter((m) => m.id !== comment.id);
      return noContent();
    })
    // The customer's page: the token is the only key.
    .get("/portal/contracte/:token", (req) => {
      const c = byToken(req);
      const company = accounts(req.state).companies.find((x) => x.id === c.company_id);
      return json({
        name: c.name,
        number: c.number,
        issue_date: c.issue_date,
        valid_until: c.valid_until,
        status: c.status,
        fully_signed: c.status === "fully_signed",
        company_name: company?.name ?? "",
        client_name: c.client_name_snapshot,
      });
    })
    .get("/portal/contracte/:token/download", (req) => contractPdf(byToken(req)))
    .get("/portal/contracte/:token/preview", (req) => {
      const c = byToken(req);
      const escape = (s: string) => s.replace(/[&<>"]/g, (ch) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" })[ch] ?? ch);
      const body = docLines(c.content, c.variables)
        .map((line) => `<p>${escape(line)}</p>`)
        .join("");
      // The marker script lets a test prove the preview never runs service scripts.
      const html = `<!doctype html><html><head><meta charset="utf-8"><title>${escape(c.number)}</title></head><body><h1>${escape(c.name)}</h1>${body}<script>window.parent.__contractPreviewScriptRan = true; document.body.dataset.scriptRan = "yes";</script></body></html>`;
      return { status: 200, body: html, headers: { "Content-Type": "text/html; charset=utf-8" } };
    })
    .post("/portal/contracte/:token/upload-signed", async (req) => {
      const c = byToken(req);
      clientSigns(c, await signedPdfFormat(req));
      return json({ ok: true, status: c.status });
    })
    .post("/portal/contracte/:token/sign-with-image", async (req) => {
      const c = byToken(req);
      await imageSignature(req, false);
      clientSigns(c, "image");
      return json({ ok: true, status: c.status });
    })
    .post("/portal/contracte/:token/ades/start", (req) => {
      const c = byToken(req);
      if (c.status === "fully_signed") refuse("Contractul este deja semnat de ambele părți.");
      return adesRedirect(req, c, "client");
    })
    .post("/portal/contracte/:token/sign-native/prepare", (req) => {
      const c = byToken(req);
      if (c.status === "fully_signed") refuse("Contractul este deja semnat de ambele părți.");
      return prepareNative(req, c, true);
    })
    .post("/portal/contracte/:token/sign-native/finalize", (req) => finalizeNative(req, byToken(req), true));
}
