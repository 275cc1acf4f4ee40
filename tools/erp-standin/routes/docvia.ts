import { randomBytes } from "node:crypto";
import { accounts, requireAuth, requireCompany, send } from "../accounts/store";
import { hashPassword, verifyPassword, type PasswordHash } from "../accounts/passwords";
import { allowedOrigin } from "../cors";
import { HttpError, bodyOf, json, text, type Reply, type StandinRequest } from "../http";
import { money } from "../ledger/store";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { escapeXml } from "./declarations";
import { invoiceStore } from "./invoices";
import { zipArchive } from "../zip";

const CATEGORIES: Array<[string, string]> = [
  ["facturi_emise", "Facturi emise"],
  ["facturi_primite", "Facturi primite"],
  ["cheltuieli", "Cheltuieli"],
  ["casa", "Casă"],
  ["banca", "Bancă"],
  ["salarii", "Salarii"],
  ["registre", "Registre"],
  ["parteneri", "Parteneri"],
  ["imobilizari", "Imobilizări"],
];
const OTP_CODE = "123456";
const OTP_TTL_MS = 10 * 60_000;
const SESSION_TTL_MS = 2 * 3_600_000;
const DEFAULT_LIFETIME_MS = 90 * 86_400_000;
const LIST_LIMIT = 50;

type LinkRecord = {
  id: number;
  company_id: number;
  token: string;
  label: string;
  is_active: boolean;
  expires_at: string | null;
  allowed_categories: string[];
  accountant_email: string;
  accountant_phone: string;
  password: PasswordHash | null;
  otp_channels: Array<"email" | "sms">;
  auto_monthly: boolean;
  auto_day: number;
  last_accessed_at: string | null;
  access_count: number;
  created_at: string;
  origin: string;
};

const store = defineSlice("docvia", () => ({
  nextId: 1,
  links: [] as LinkRecord[],
  codes: new Map<number, { code: string; expires: number }>(),
  sessions: new Map<string, { link_id: number; token: string; expires: number }>(),
}));

const bad = (detail: string) => new HttpError(400, detail, "validation_error");
const newToken = () => randomBytes(24).toString("base64url");
const ISO = /^\d{4}-\d{2}-\d{2}$/;

function linkView(l: LinkRecord) {
  return {
    id: l.id,
    token: l.token,
    url: `${l.origin}/conta/${l.token}`,
    label: l.label,
    is_active: l.is_active,
    expires_at: l.expires_at,
    allowed_categories: l.allowed_categories,
    accountant_email: l.accountant_email,
    accountant_phone: l.accountant_phone,
    has_password: l.password !== null,
    otp_channels: l.otp_channels,
    auto_monthly: l.auto_monthly,
    auto_day: l.auto_day,
    last_accessed_at: l.last_accessed_at,
    access_count: l.access_count,
    created_at: l.created_at,
  };
}

function applyForm(l: LinkRecord, b: Record<string, unknown>, creating: boolean): void {
  l.label = text(b.label).trim();
  l.accountant_email = text(b.accountant_email).trim();
  l.accountant_phone = text(b.accountant_phone).trim();
  if (l.accountant_email && !/^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(l.accountant_email)) throw bad("Email invalid.");
  const channels = Array.isArray(b.otp_channels) ? b.otp_channels.filter((c): c is "email" | "sms" => c === "email" || c === "sms") : [];
  if (channels.includes("email") && !l.accountant_email) throw bad("Codul pe email cere emailul contabilului.");
  if (channels.includes("sms") && !l.accountant_phone) throw bad("Codul pe SMS cere telefonul contabilului.");
  l.otp_channels = [...new Set(channels)];
  const known = new Set(CATEGORIES.map(([k]) => k));
  l.allowed_categories = Array.isArray(b.allowed_categories) ? b.allowed_categories.filter((c): c is string => typeof c === "string" && known.has(c)) : [];
  l.auto_monthly = b.auto_monthly === true;
  const day = Number(b.auto_day ?? 5);
  if (!Number.isInteger(day) || day < 1 || day > 28) throw bad("Ziua trimiterii trebuie să fie între 1 și 28.");
  l.auto_day = day;
  if (b.never_expires === true) l.expires_at = null;
  else if (creating || l.expires_at === null) l.expires_at = new Date(Date.now() + DEFAULT_LIFETIME_MS).toISOString();
  // null keeps the password, "" removes it, a text sets it.
  if (typeof b.password === "string") l.password = b.password === "" ? null : hashPassword(b.password);
}

function companyLinks(req: StandinRequest): { company: number; links: LinkRecord[] } {
  const company = requireCompany(requireAuth(req)).id;
  return { company, links: store(req.state).links.filter((l) => l.company_id === company) };
}

function ownLink(req: StandinRequest): LinkRecord {
  const found = companyLinks(req).links.find((l) => String(l.id) === req.params.id);
  if (!found) throw new HttpError(404, "Linkul nu a fost găsit.", "not_found");
  return found;
}

// ---- the documents of a period ----

type Doc = { id: string; date: string; label: string; partner: string | null; amount: string | null; currency: string | null; files: Array<{ kind: string; label: string; on_demand: boolean }>; content: Record<string, string> };
type Table = { report: string; label: string; params: Record<string, string> };

const monthsOf = (from: string, to: string) => {
  const out: string[] = [];
  const d = new Date(Number(from.slice(0, 4)), Number(from.slice(5, 7)) - 1, 1);
  while (out.length < 24) {
    const key = `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}`;
    if (key > to.slice(0, 7)) break;
    out.push(key);
    d.setMonth(d.getMonth() + 1);
  }
  return out;
};

const pdf = (title: string) => `%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n% ${title}\ntrailer << /Root 1 0 R >>\n%%EOF\n`;
const ubl = (number: string, date: string, partner: string, amount: string) =>
  `<?xml version="1.0" encoding="UTF-8"?>\n<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2" xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2"><cbc:ID>${escapeXml(number)}</cbc:ID><cbc:IssueDate>${date}</cbc:IssueDate><cbc:Note>${escapeXml(partner)}</cbc:Note><cbc:PayableAmount currencyID="RON">${amount}</cbc:PayableAmount></Invoice>\n`;
/** A receipt scan rendered as HTML; its script must never run in the page that previews it. */
const receiptHtml = (label: string) =>
  `<!doctype html><html><head><meta charset="utf-8"><title>${escapeXml(label)}</title></head><body><h1>${escapeXml(label)}</h1><p>Bon fiscal scanat</p><script>try { window.top.__docviaMarker = "ran"; } catch (e) {} document.body.setAttribute("data-marker", "ran");</script></body></html>`;

function documentsOf(req: StandinRequest, company: number, from: string, to: string): Record<string, { items: Doc[]; tables: Table[] }> {
  const out: Record<string, { items: Doc[]; tables: Table[] }> = Object.fromEntries(CATEGORIES.map(([k]) => [k, { items: [], tables: [] }]));
  for (const i of invoiceStore(req.state).rows) {
    if (i.company_id !== company || i.document_type !== "invoice" || i.issue_date < from || i.issue_date > to) continue;
    out.facturi_emise.items.push({
      id: `inv-${i.id}`,
      date: i.issue_date,
      label: i.document_number,
      partner: i.client_name,
      amount: i.total,
      currency: i.currency,
      files: [
        { kind: "pdf", label: `${i.document_number}.pdf`, on_demand: false },
        { kind: "xml", label: `${i.document_number}.xml`, on_demand: true },
      ],
      content: { pdf: pdf(i.document_number), xml: ubl(i.document_number, i.issue_date, i.client_name, i.total) },
    });
  }
  if (company === 1) {
    for (const month of monthsOf(from, to)) {
      const day = (d: number) => `${month}-${String(d).padStart(2, "0")}`;
      const inRange = (d: string) => d >= from && d <= to;
      const ff = `FF-${month.replace("-", "")}`;
      if (inRange(day(5)))
        out.facturi_primite.items.push({
          id: `ff-${month}`,
          date: day(5),
          label: ff,
          partner: "Materiale Construct SRL",
          amount: "4840.00",
          currency: "RON",
          files: [
            { kind: "pdf", label: `${ff}.pdf`, on_demand: false },
            { kind: "xml", label: `${ff}.xml`, on_demand: false },
          ],
          content: { pdf: pdf(ff), xml: ubl(ff, day(5), "Materiale Construct SRL", "4840.00") },
        });
      if (inRange(day(12)))
        out.cheltuieli.items.push({
          id: `bf-${month}`,
          date: day(12),
          label: `Bon fiscal curierat ${month}`,
          partner: "Curier Rapid SRL",
          amount: "300.00",
          currency: "RON",
          files: [{ kind: "html", label: `bon-${month}.html`, on_demand: false }],
          content: { html: receiptHtml(`Bon fiscal curierat ${month}`) },
        });
    }
    out.casa.tables.push({ report: "registru_casa", label: "Registru de casă — Casa sediu", params: { account_id: "1" } });
    out.banca.tables.push({ report: "extras_banca", label: "Extras BCR principal", params: { account_id: "2" } });
  }
  out.facturi_emise.tables.push({ report: "jurnal_vanzari", label: "Jurnal de vânzări", params: {} });
  out.registre.tables.push({ report: "jurnal", label: "Registru jurnal", params: {} }, { report: "balanta", label: "Balanță de verificare", params: {} });
  out.parteneri.tables.push({ report: "parteneri", label: "Lista partenerilor", params: {} });
  return out;
}

function documentsAnswer(req: StandinRequest, company: number, from: string, to: string, allowed: string[]) {
  const all = documentsOf(req, company, from, to);
  const keys = CATEGORIES.filter(([k]) => allowed.length === 0 || allowed.includes(k));
  return {
    date_from: from,
    date_to: to,
    categories: Object.fromEntries(
      keys.map(([k, label]) => [
        k,
        {
          label,
          count: all[k].items.length,
          truncated: all[k].items.length > LIST_LIMIT,
          items: all[k].items.slice(0, LIST_LIMIT).map(({ content: _c, ...d }) => d),
          tables: all[k].tables,
        },
      ]),
    ),
  };
}

function period(req: StandinRequest): { from: string; to: string } {
  const from = req.query.get("date_from") ?? "";
  const to = req.query.get("date_to") ?? "";
  if (!ISO.test(from) || !ISO.test(to) || from > to) throw bad("Intervalul este invalid.");
  return { from, to };
}

const csvCell = (v: string | number) => {
  const s = String(v);
  return /[",\r\n;]/.test(s) ? `"${s.replace(/"/g, '""')}"` : s;
};
const csv = (rows: Array<Array<string | number>>) => rows.map((r) => r.map(csvCell).join(",")).join("\r\n") + "\r\n";

function tableCsv(req: StandinRequest, company: number, report: string, from: string, to: string): string {
  const docs = documentsOf(req, company, from, to);
  switch (report) {
    case "jurnal_vanzari":
      return csv([["Data", "Document", "Client", "Total", "Moneda"], ...docs.facturi_emise.items.map((d) => [d.date, d.label, d.partner ?? "", d.amount ?? "", d.currency ?? ""])]);
    case "registru_casa":
    case "extras_banca":
      return csv([["Data", "Descriere", "Intrare", "Iesire"], [from, "Sold initial", "0.00", "0.00"], ...docs.cheltuieli.items.map((d) => [d.date, d.label, "0.00", d.amount ?? "0.00"])]);
    case "parteneri":
      return csv([["Partener", "Tip"], ...[...new Set([...docs.facturi_emise.items, ...docs.facturi_primite.items].map((d) => `${d.partner}`))].map((p) => [p, "client/furnizor"])]);
    case "jurnal":
    case "balanta":
      return csv([["Cont", "Denumire", "Debit", "Credit"], ["4111", "Clienți", money(1_432_000), money(500_000)], ["5121", "Conturi la bănci în lei", money(1_500_000), money(684_000)]]);
    default:
      throw new HttpError(404, "Raportul nu există.", "not_found");
  }
}

const attachment = (disposition: string, name: string, type: string, body: Buffer | string): Reply => ({
  status: 200,
  body: typeof body === "string" ? Buffer.from(body, "utf8") : body,
  headers: { "Content-Type": type, "Content-Disposition": `${disposition === "inline" ? "inline" : "attachment"}; filename="${name}"` },
});

const FILE_TYPES: Record<string, string> = { pdf: "application/pdf", xml: "application/xml; charset=utf-8", html: "text/html; charset=utf-8" };

function fileReply(req: StandinRequest, company: number, allowed: string[]): Reply {
  const category = req.params.category;
  if (allowed.length && !allowed.includes(category)) throw new HttpError(403, "Categoria nu este permisă pe acest link.", "forbidden");
  const kind = req.query.get("kind") ?? "";
  // Any document of the last two years (the listing's reach).
  const d = new Date();
  const first = new Date(d.getFullYear(), d.getMonth() - 22, 1);
  const iso = (x: Date) => `${x.getFullYear()}-${String(x.getMonth() + 1).padStart(2, "0")}-${String(x.getDate()).padStart(2, "0")}`;
  const wide = documentsOf(req, company, iso(first), iso(new Date(d.getFullYear(), d.getMonth() + 1, 0)));
  const doc = wide[category]?.items.find((x) => x.id === req.params.id);
  const content = doc?.content[kind];
  if (!doc || content === undefined) throw new HttpError(404, "Fișierul nu a fost găsit.", "not_found");
  const file = doc.files.find((f) => f.kind === kind)!;
  return attachment(req.query.get("disposition") ?? "attachment", file.label, FILE_TYPES[kind] ?? "application/octet-stream", content);
}

function archiveReply(req: StandinRequest, company: number, allowed: string[]): Reply {
  const { from, to } = period(req);
  const wanted = (req.query.get("categories") ?? "").split(",").filter(Boolean);
  const docs = documentsOf(req, company, from, to);
  const files: Array<{ name: string; data: string }> = [];
  for (const [key, label] of CATEGORIES) {
    if ((allowed.length && !allowed.includes(key)) || (wanted.length && !wanted.includes(key))) continue;
    for (const d of docs[key].items) for (const f of d.files) files.push({ name: `${label}/${f.label}`, data: d.content[f.kind] });
    for (const t of docs[key].tables) files.push({ name: `${label}/${t.report}.csv`, data: tableCsv(req, company, t.report, from, to) });
  }
  files.push({ name: "index.csv", data: csv([["Fisier"], ...files.map((f) => [f.name])]) });
  return attachment("attachment", `docvia_${from}_${to}.zip`, "application/zip", zipArchive(files));
}

function sagaReply(req: StandinRequest, company: number, allowed: string[]): Reply {
  const { from, to } = period(req);
  const sources = (req.query.get("sources") ?? "emise,primite").split(",").filter((s) => s === "emise" || s === "primite");
  const docs = documentsOf(req, company, from, to);
  const files: Array<{ name: string; data: string }> = [];
  const index: Array<Array<string>> = [["Sursa", "Document", "Data", "Partener", "Total", "SPV"]];
  for (const source of sources) {
    const key = source === "emise" ? "facturi_emise" : "facturi_primite";
    if (allowed.length && !allowed.includes(key)) continue;
    for (const d of docs[key].items) {
      files.push({ name: `${source}/${d.label}.xml`, data: d.content.xml });
      index.push([source, d.label, d.date, d.partner ?? "", d.amount ?? "", "da"]);
    }
  }
  files.push({ name: "index_reconciliere_spv.csv", data: csv(index) });
  return attachment("attachment", `saga_${from}_${to}.zip`, "application/zip", zipArchive(files));
}

// ---- the accountant's public side ----

function usableLink(req: StandinRequest): LinkRecord {
  const link = store(req.state).links.find((l) => l.token === req.params.token);
  if (!link || !link.is_active || (link.expires_at !== null && Date.parse(link.expires_at) <= Date.now())) {
    throw new HttpError(404, "Linkul nu există, a expirat sau a fost revocat.", "not_found");
  }
  return link;
}

const isProtected = (l: LinkRecord) => l.password !== null || l.otp_channels.length > 0;

/** A protected link answers only with a live session of this very token. */
function publicLink(req: StandinRequest): LinkRecord {
  const link = usableLink(req);
  if (!isProtected(link)) return link;
  const s = store(req.state).sessions.get(req.query.get("s") ?? "");
  if (!s || s.link_id !== link.id || s.token !== link.token || s.expires <= Date.now()) {
    throw new HttpError(401, "Sesiunea a expirat. Deblochează din nou documentele.", "session_expired");
  }
  return link;
}

const mask = (email: string) => (email ? email.replace(/^(.).*(@.*)$/, "$1***$2") : "");
const maskPhone = (phone: string) => (phone ? `${phone.slice(0, 2)}** *** ${phone.slice(-3)}` : "");

export function registerDocviaRoutes(router: Router): void {
  router
    .get("/contabilitate/doc-via/links", (req) => json(companyLinks(req).links.map(linkView)))
    .post("/contabilitate/doc-via/links", (req) => {
      const { company } = companyLinks(req);
      const db = store(req.state);
      const origin = allowedOrigin(typeof req.headers.origin === "string" ? req.headers.origin : undefined) ?? "http://localhost:1430";
      const link: LinkRecord = {
        id: db.nextId++,
        company_id: company,
        token: newToken(),
        label: "",
        is_active: true,
        expires_at: null,
        allowed_categories: [],
        accountant_email: "",
        accountant_phone: "",
        password: null,
        otp_channels: [],
        auto_monthly: false,
        auto_day: 5,
        last_accessed_at: null,
        access_count: 0,
        created_at: new Date().toISOString(),
        origin,
      };
      applyForm(link, bodyOf(req), true);
      db.links.push(link);
      return json(linkView(link), 201);
    })
    .patch("/contabilitate/doc-via/links/:id", (req) => {
      const link = ownLink(req);
      const draft = { ...link };
      applyForm(draft, bodyOf(req), false);
      Object.assign(link, draft);
      return json(linkView(link));
    })
    .post("/contabilitate/doc-via/links/:id/toggle", (req) => {
      const link = ownLink(req);
      link.is_active = bodyOf(req).is_active === true;
      return json(linkView(link));
    })
    .post("/contabilitate/doc-via/links/:id/rotate", (req) => {
      const link = ownLink(req);
      link.token = newToken();
      return json(linkView(link));
    })
    .post("/contabilitate/doc-via/links/:id/notify", (req) => {
      const link = ownLink(req);
      const b = bodyOf(req);
      const url = `${link.origin}/conta/${link.token}?from=${text(b.date_from)}&to=${text(b.date_to)}`;
      const db = accounts(req.state);
      const email = Boolean(link.accountant_email);
      const sms = Boolean(link.accountant_phone);
      if (!email && !sms) throw bad("Linkul nu are email sau telefon.");
      if (email) send(db, { channel: "email", to: link.accountant_email, subject: "Documente contabile", body: url, link: url });
      if (sms) send(db, { channel: "sms", to: link.accountant_phone, subject: "Documente contabile", body: url, link: url });
      return json({ email, sms });
    })
    .get("/contabilitate/doc-via/categories", (req) => (requireAuth(req), json(CATEGORIES.map(([key, label]) => ({ key, label })))))
    .get("/contabilitate/doc-via/documents", (req) => {
      const { company } = companyLinks(req);
      const { from, to } = period(req);
      return json(documentsAnswer(req, company, from, to, (req.query.get("categories") ?? "").split(",").filter(Boolean)));
    })
    .get("/contabilitate/doc-via/file/:category/:id", (req) => fileReply(req, companyLinks(req).company, []))
    .get("/contabilitate/doc-via/table/:report", (req) => {
      const { company } = companyLinks(req);
      const { from, to } = period(req);
      return attachment("attachment", `${req.params.report}_${from}_${to}.csv`, "text/csv; charset=utf-8", tableCsv(req, company, req.params.report, from, to));
    })
    .get("/contabilitate/doc-via/archive", (req) => archiveReply(req, companyLinks(req).company, []))
    .get("/contabilitate/doc-via/saga", (req) => sagaReply(req, companyLinks(req).company, []))

    .get("/docvia/:token", (req) => {
      const link = usableLink(req);
      const company = accounts(req.state).companies.find((c) => c.id === link.company_id);
      return json({
        company_name: company?.name ?? "",
        label: link.label,
        allowed_categories: link.allowed_categories,
        protection: { password: link.password !== null, otp_channels: link.otp_channels, masked_email: mask(link.accountant_email), masked_phone: maskPhone(link.accountant_phone) },
      });
    })
    .post("/docvia/:token/otp/send", (req) => {
      const link = usableLink(req);
      if (link.otp_channels.length === 0) throw bad("Linkul nu folosește coduri.");
      store(req.state).codes.set(link.id, { code: OTP_CODE, expires: Date.now() + OTP_TTL_MS });
      const db = accounts(req.state);
      if (link.otp_channels.includes("email")) send(db, { channel: "email", to: link.accountant_email, subject: "Cod acces documente", body: `Codul tău: ${OTP_CODE}`, code: OTP_CODE });
      if (link.otp_channels.includes("sms")) send(db, { channel: "sms", to: link.accountant_phone, subject: "Cod acces documente", body: `Cod: ${OTP_CODE}`, code: OTP_CODE });
      return json({ sent: link.otp_channels });
    })
    .post("/docvia/:token/verify", (req) => {
      const link = usableLink(req);
      const b = bodyOf(req);
      const db = store(req.state);
      if (link.password && !verifyPassword(text(b.password), link.password)) throw bad("Parolă incorectă.");
      if (link.otp_channels.length > 0) {
        const pending = db.codes.get(link.id);
        if (!pending || pending.expires <= Date.now() || pending.code !== text(b.code)) throw bad("Cod incorect sau expirat.");
        db.codes.delete(link.id);
      }
      const session = randomBytes(24).toString("base64url");
      db.sessions.set(session, { link_id: link.id, token: link.token, expires: Date.now() + SESSION_TTL_MS });
      return json({ session });
    })
    .get("/docvia/:token/documents", (req) => {
      const link = publicLink(req);
      const { from, to } = period(req);
      link.access_count++;
      link.last_accessed_at = new Date().toISOString();
      return json(documentsAnswer(req, link.company_id, from, to, link.allowed_categories));
    })
    .get("/docvia/:token/file/:category/:id", (req) => {
      const link = publicLink(req);
      return fileReply(req, link.company_id, link.allowed_categories);
    })
    .get("/docvia/:token/table/:report", (req) => {
      const link = publicLink(req);
      const { from, to } = period(req);
      return attachment("attachment", `${req.params.report}_${from}_${to}.csv`, "text/csv; charset=utf-8", tableCsv(req, link.company_id, req.params.report, from, to));
    })
    .get("/docvia/:token/archive", (req) => {
      const link = publicLink(req);
      return archiveReply(req, link.company_id, link.allowed_categories);
    })
    .get("/docvia/:token/saga", (req) => {
      const link = publicLink(req);
      return sagaReply(req, link.company_id, link.allowed_categories);
    });
}
