import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, type Reply, type StandinRequest } from "../http";
import { accountsOf, companyLedger, entriesOf, linesOf, money, monthRange } from "../ledger/store";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { profitAndLoss, vatDocuments } from "./accounting";
import { clientsOfCompany } from "./clients";

type ReturnRecord = { id: number; company_id: number; declaration_type: string; year: number; month: number; status: string; ready_at: number };
type SaftRecord = { id: number; company_id: number; date_from: string; date_to: string; account_count: number; warning_count: number; status: string };

/** The service builds a D390 in the background: its XML is ready a few seconds after generation. */
const D390_BUILD_MS = 4_000;
const GENERATED = new Set(["d300", "d390"]);
const CODES: Record<string, string> = { d100: "D100", d112: "D112", d300: "D300", d390: "D390", d394: "D394", d205: "D205" };

const store = defineSlice("declarations", () => {
  const now = new Date();
  const prev = new Date(now.getFullYear(), now.getMonth() - 1, 1);
  const year = prev.getFullYear();
  const month = prev.getMonth() + 1;
  const returns: ReturnRecord[] = [
    { id: 1, company_id: 1, declaration_type: "d300", year, month, status: "accepted", ready_at: 0 },
    { id: 2, company_id: 1, declaration_type: "d112", year, month, status: "submitted", ready_at: Infinity },
    { id: 3, company_id: 1, declaration_type: "d390", year, month, status: "generated", ready_at: Date.now() + D390_BUILD_MS },
  ];
  return { nextId: 10, returns, exports: [] as SaftRecord[] };
});

/** Intra-EU dispatches of the demo company (Intrastat and D390 read them). */
const INTRA_EU: Record<number, Array<{ nc_code: string; country: string; partner: string; vat_code: string; value: number; kg: number }>> = {
  1: [
    { nc_code: "73089098", country: "DE", partner: "Bau Handel GmbH", vat_code: "DE811234567", value: 4_562_000, kg: 2_350 },
    { nc_code: "68101100", country: "HU", partner: "Épitö Kft", vat_code: "HU12345678", value: 1_287_550, kg: 12_800 },
  ],
};

const pad = (n: number) => String(n).padStart(2, "0");
const bad = (detail: string) => new HttpError(400, detail, "validation_error");

function period(b: Record<string, unknown>): { year: number; month: number } {
  const year = Number(b.year);
  const month = Number(b.month);
  if (!Number.isInteger(year) || year < 2000 || year > 2100) throw bad("Anul este invalid.");
  if (!Number.isInteger(month) || month < 1 || month > 12) throw bad("Luna trebuie să fie între 1 și 12.");
  return { year, month };
}

function queryPeriod(req: StandinRequest) {
  const now = new Date();
  return period({ year: req.query.get("year") ?? now.getFullYear(), month: req.query.get("month") ?? now.getMonth() + 1 });
}

const visibleReturn = (r: ReturnRecord) => ({
  id: r.id,
  declaration_type: r.declaration_type,
  year: r.year,
  month: r.month,
  status: r.status,
  xml_ready: Date.now() >= r.ready_at,
});

function returnsOf(req: StandinRequest): ReturnRecord[] {
  const company = requireCompany(requireAuth(req));
  return store(req.state).returns.filter((r) => r.company_id === company.id);
}

/** The month's obligations: monthly returns fall due on the 25th of the next month, D394 at its end, D205 in February. */
function calendar(req: StandinRequest): Reply {
  const { year, month } = queryPeriod(req);
  const mine = returnsOf(req);
  const next = new Date(year, month, 25);
  const iso = (d: Date) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
  const types: Array<[string, string]> = [
    ["d100", iso(next)],
    ["d112", iso(next)],
    ["d300", iso(next)],
    ["d390", iso(next)],
    ["d394", iso(new Date(year, month + 1, 0))],
  ];
  if (month === 1) types.push(["d205", iso(new Date(year, 2, 0))]);
  return json(
    types.map(([type, due]) => ({
      declaration_type: type,
      due_date: due,
      submitted: mine.some((r) => r.declaration_type === type && r.year === year && r.month === month && ["submitted", "accepted"].includes(r.status)),
    })),
  );
}

function list(req: StandinRequest): Reply {
  const year = req.query.get("year");
  const type = req.query.get("declaration_type");
  const rows = returnsOf(req)
    .filter((r) => (!year || String(r.year) === year) && (!type || r.declaration_type === type))
    .sort((a, b) => b.year - a.year || b.month - a.month || a.declaration_type.localeCompare(b.declaration_type));
  return json(rows.map(visibleReturn));
}

function generate(req: StandinRequest): Reply {
  const company = requireCompany(requireAuth(req));
  const b = bodyOf(req);
  const type = String(b.declaration_type ?? "");
  if (!GENERATED.has(type)) throw bad(`Declarația ${CODES[type] ?? type} nu se generează din aplicație.`);
  const { year, month } = period(b);
  const db = store(req.state);
  const readyAt = type === "d390" ? Date.now() + D390_BUILD_MS : 0;
  let record = db.returns.find((r) => r.company_id === company.id && r.declaration_type === type && r.year === year && r.month === month);
  if (record && ["submitted", "accepted"].includes(record.status)) throw bad(`${CODES[type]} ${year}-${pad(month)} este deja depusă.`);
  if (record) Object.assign(record, { status: "generated", ready_at: readyAt });
  else {
    record = { id: db.nextId++, company_id: company.id, declaration_type: type, year, month, status: "generated", ready_at: readyAt };
    db.returns.push(record);
  }
  return json(visibleReturn(record), 201);
}

export function escapeXml(value: string | number): string {
  return String(value).replace(/[<>&"']/g, (c) => ({ "<": "&lt;", ">": "&gt;", "&": "&amp;", '"': "&quot;", "'": "&apos;" })[c]!);
}

const attrs = (pairs: Record<string, string | number>) =>
  Object.entries(pairs)
    .map(([k, v]) => ` ${k}="${escapeXml(v)}"`)
    .join("");

const lei = (cents: number) => String(Math.round(cents / 100));

function d300Xml(req: StandinRequest, year: number, month: number): string {
  const company = requireCompany(requireAuth(req));
  const l = companyLedger(req);
  const sales = vatDocuments(l, year, month, "sales");
  const purchases = vatDocuments(l, year, month, "purchases");
  const rate = (r: number) => sales.filter((d) => d.base && Math.round((d.vat * 100) / d.base) === r);
  const sum = (docs: typeof sales, k: "base" | "vat") => docs.reduce((s, d) => s + d[k], 0);
  const collected = sum(sales, "vat");
  const deductible = sum(purchases, "vat");
  return [
    `<?xml version="1.0" encoding="UTF-8"?>`,
    `<declaratie300 xmlns="mfp:anaf:dgti:d300:declaratie:v9"${attrs({
      luna: month,
      an: year,
      depusReprezentant: 0,
      bifa_interne: 0,
      temei: 0,
      cui: company.cui.replace(/^RO/i, ""),
      den: company.name,
      adresa: `${company.address}, ${company.city}`,
      tip_decont: "L",
      pro_rata: 100,
      bifa_cereale: "N",
      bifa_mob: "N",
      bifa_disp: "N",
      bifa_cons: "N",
      solicit_ramb: "N",
      R9_1: lei(sum(rate(21), "base")),
      R9_2: lei(sum(rate(21), "vat")),
      R10_1: lei(sum(rate(11), "base")),
      R10_2: lei(sum(rate(11), "vat")),
      R16_1: lei(sum(sales, "base")),
      R16_2: lei(collected),
      R24_1: lei(sum(purchases, "base")),
      R24_2: lei(deductible),
      R32_2: lei(deductible),
      R34_2: lei(Math.max(0, collected - deductible)),
      R35_2: lei(Math.max(0, deductible - collected)),
      totalPlata_A: lei(Math.max(0, collected - deductible)),
    })}/>`,
    "",
  ].join("\n");
}

function d390Xml(req: StandinRequest, year: number, month: number): string {
  const company = requireCompany(requireAuth(req));
  const rows = INTRA_EU[company.id] ?? [];
  const total = rows.reduce((s, r) => s + r.value, 0);
  return [
    `<?xml version="1.0" encoding="UTF-8"?>`,
    `<declaratie390 xmlns="mfp:anaf:dgti:d390:declaratie:v3"${attrs({ luna: month, an: year, cui: company.cui.replace(/^RO/i, ""), den: company.name, adresa: `${company.address}, ${company.city}`, totalPlata_A: lei(total) })}>`,
    `  <rezumat${attrs({ nr_pag: 1, nrOPI: rows.length, bazaL: lei(total), bazaT: 0, bazaA: 0, bazaP: 0, bazaS: 0, bazaR: 0, total_baza: lei(total) })}/>`,
    ...rows.map((r) => `  <operatie${attrs({ tip: "L", tara: r.country, codO: r.vat_code.slice(2), denO: r.partner, baza: lei(r.value) })}/>`),
    `</declaratie390>`,
    "",
  ].join("\n");
}

function returnXml(req: StandinRequest): Reply {
  const record = returnsOf(req).find((r) => String(r.id) === req.params.id);
  if (!record) throw new HttpError(404, "Declarația nu a fost găsită.", "not_found");
  if (Date.now() < record.ready_at) throw new HttpError(409, "XML-ul nu este încă gata.", "not_ready");
  const xml = record.declaration_type === "d390" ? d390Xml(req, record.year, record.month) : d300Xml(req, record.year, record.month);
  const name = `${CODES[record.declaration_type]}_${record.year}_${pad(record.month)}.xml`;
  return { status: 200, body: xml, headers: { "Content-Type": "application/xml; charset=utf-8", "Content-Disposition": `attachment; filename="${name}"` } };
}

function update(req: StandinRequest): Reply {
  const record = returnsOf(req).find((r) => String(r.id) === req.params.id);
  if (!record) throw new HttpError(404, "Declarația nu a fost găsită.", "not_found");
  const status = bodyOf(req).status;
  if (typeof status === "string" && ["draft", "generated", "validated", "submitted", "accepted", "rejected"].includes(status)) record.status = status;
  return json(visibleReturn(record));
}

function profitTax(req: StandinRequest): Reply {
  const l = companyLedger(req);
  const year = Number(req.query.get("year") ?? new Date().getFullYear());
  if (!Number.isInteger(year)) throw bad("Anul este invalid.");
  const pl = profitAndLoss(l, `${year}-01-01`, `${year}-12-31`);
  const n = (cents: number) => cents / 100;
  return json({
    total_revenue: n(pl.revenue),
    total_expense: n(pl.expense),
    gross_result: n(pl.gross),
    is_profit: pl.gross >= 0,
    rate: 0.16,
    profit_tax_estimate: n(Math.max(0, Math.round(pl.gross * 0.16))),
    note: "Estimare din rezultatul contabil; ajustările fiscale (cheltuieli nedeductibile, pierderi reportate) nu sunt incluse.",
  });
}

function intrastat(req: StandinRequest): Reply {
  const company = requireCompany(requireAuth(req));
  queryPeriod(req);
  const rows = INTRA_EU[company.id] ?? [];
  return json({
    total_value_ron: money(rows.reduce((s, r) => s + r.value, 0)),
    rows: rows.map((r) => ({ nc_code: r.nc_code, country: r.country, value_ron: money(r.value), net_mass_kg: r.kg })),
    note: rows.length ? "Pragul de declarare Intrastat la expedieri: 1.000.000 lei pe an." : null,
  });
}

// ---- SAF-T (D406) ----

function exportsOf(req: StandinRequest): SaftRecord[] {
  const company = requireCompany(requireAuth(req));
  return store(req.state).exports.filter((e) => e.company_id === company.id);
}

const visibleExport = ({ company_id: _c, ...e }: SaftRecord) => e;

function saftGenerate(req: StandinRequest): Reply {
  const company = requireCompany(requireAuth(req));
  const { year, month } = period(bodyOf(req));
  const l = companyLedger(req);
  const { from, to } = monthRange(year, month);
  // Customers without a tax id or an address fail the schema's business rules.
  const warnings = clientsOfCompany(req).filter((c) => (!c.cui && !c.tax_id) || !c.address).length + (accountsOf(l).length === 0 ? 1 : 0);
  const db = store(req.state);
  const record: SaftRecord = { id: db.nextId++, company_id: company.id, date_from: from, date_to: to, account_count: accountsOf(l).length, warning_count: warnings, status: "generated" };
  db.exports = db.exports.filter((e) => !(e.company_id === company.id && e.date_from === from));
  db.exports.push(record);
  return json(visibleExport(record), 201);
}

function saftXml(req: StandinRequest): Reply {
  const company = requireCompany(requireAuth(req));
  const record = exportsOf(req).find((e) => String(e.id) === req.params.id);
  if (!record) throw new HttpError(404, "Exportul SAF-T nu a fost găsit.", "not_found");
  const l = companyLedger(req);
  const el = (name: string, value: string | number) => `<${name}>${escapeXml(value)}</${name}>`;
  const periodLines = linesOf(l, record.date_from, record.date_to);
  const entries = [...new Set(periodLines.map((x) => x.entry))];
  const xml = [
    `<?xml version="1.0" encoding="UTF-8"?>`,
    `<n1:AuditFile xmlns:n1="mfp:anaf:dgti:d406:declaratie:v1" xmlns="mfp:anaf:dgti:d406:declaratie:v1">`,
    `<n1:Header>`,
    el("AuditFileVersion", "2.4.9"),
    el("AuditFileCountry", "RO"),
    el("AuditFileDateCreated", new Date().toISOString().slice(0, 10)),
    el("SoftwareCompanyName", "LOM"),
    el("SoftwareID", "LOM ERP"),
    el("SoftwareVersion", "1.0"),
    `<Company>${el("RegistrationNumber", company.cui.replace(/^RO/i, ""))}${el("Name", company.name)}<Address>${el("StreetName", company.address)}${el("City", company.city)}${el("PostalCode", company.postal_code)}${el("Country", "RO")}</Address></Company>`,
    el("DefaultCurrencyCode", "RON"),
    `<SelectionCriteria>${el("SelectionStartDate", record.date_from)}${el("SelectionEndDate", record.date_to)}</SelectionCriteria>`,
    el("HeaderComment", "L"),
    el("SegmentIndex", 1),
    el("TotalSegmentsInsequence", 1),
    el("TaxAccountingBasis", "A"),
    `</n1:Header>`,
    `<MasterFiles>`,
    `<GeneralLedgerAccounts>`,
    ...accountsOf(l).map((a) => `<Account>${el("AccountID", a.code)}${el("AccountDescription", a.name)}${el("StandardAccountID", a.code)}${el("AccountType", a.account_type === "pasiv" ? "Pasiv" : a.account_type === "activ" ? "Activ" : "Bifunctional")}</Account>`),
    `</GeneralLedgerAccounts>`,
    `<Customers>`,
    ...clientsOfCompany(req).map((c) => `<Customer><CompanyStructure>${el("RegistrationNumber", c.cui || c.tax_id || "0")}${el("Name", c.name)}</CompanyStructure>${el("CustomerID", c.id)}${el("AccountID", "4111")}</Customer>`),
    `</Customers>`,
    `<Suppliers>`,
    ...[...new Map(entriesOf(l).filter((e) => e.partner?.kind === "supplier").map((e) => [e.partner!.id, e.partner!])).values()].map((s) => `<Supplier><CompanyStructure>${el("RegistrationNumber", s.cui)}${el("Name", s.name)}</CompanyStructure>${el("SupplierID", s.id)}${el("AccountID", "401")}</Supplier>`),
    `</Suppliers>`,
    `<TaxTable><TaxTableEntry>${el("TaxType", "300")}${el("Description", "TVA")}${[21, 11, 0].map((r) => `<TaxCodeDetails>${el("TaxCode", `3${r}`)}${el("TaxPercentage", r)}${el("Country", "RO")}</TaxCodeDetails>`).join("")}</TaxTableEntry></TaxTable>`,
    `<UOMTable><UOMTableEntry>${el("UnitOfMeasure", "H87")}${el("Description", "bucată")}</UOMTableEntry></UOMTable>`,
    `<Products><Product>${el("ProductCode", "MARFA")}${el("Description", "Mărfuri")}${el("ProductCommodityCode", "0")}${el("UOMBase", "H87")}</Product></Products>`,
    `</MasterFiles>`,
    `<GeneralLedgerEntries>`,
    el("NumberOfEntries", entries.length),
    el("TotalDebit", money(periodLines.reduce((s, x) => s + x.debit, 0))),
    el("TotalCredit", money(periodLines.reduce((s, x) => s + x.credit, 0))),
    `<Journal>${el("JournalID", "NC")}${el("Description", "Note contabile")}${el("Type", "GL")}`,
    ...entries.map(
      (e) =>
        `<Transaction>${el("TransactionID", e.entry_number)}${el("Period", Number(e.entry_date.slice(5, 7)))}${el("PeriodYear", e.entry_date.slice(0, 4))}${el("TransactionDate", e.entry_date)}${el("Description", e.description)}${el("SystemEntryDate", e.entry_date)}${el("GLPostingDate", e.entry_date)}` +
        e.lines
          .map(
            (x) =>
              `<TransactionLine>${el("RecordID", x.id)}${el("AccountID", x.account_code)}${el("Description", x.description || e.description)}${
                x.debit > 0 ? `<DebitAmount>${el("Amount", money(x.debit))}</DebitAmount>` : `<CreditAmount>${el("Amount", money(x.credit))}</CreditAmount>`
              }</TransactionLine>`,
          )
          .join("") +
        `</Transaction>`,
    ),
    `</Journal>`,
    `</GeneralLedgerEntries>`,
    `<SourceDocuments/>`,
    `</n1:AuditFile>`,
    "",
  ].join("\n");
  const name = `SAF-T_${record.date_from.slice(0, 7)}_baza.xml`;
  return { status: 200, body: xml, headers: { "Content-Type": "application/xml; charset=utf-8", "Content-Disposition": `attachment; filename="${name}"` } };
}

export function registerDeclarationRoutes(router: Router): void {
  router
    .get("/declaratii/calendar", calendar)
    .get("/declaratii", list)
    .post("/declaratii/generate", generate)
    .get("/declaratii/impozit-profit", profitTax)
    .get("/declaratii/intrastat", intrastat)
    .get("/declaratii/:id/xml", returnXml)
    .patch("/declaratii/:id", update)
    .get("/saft", (req) => json(exportsOf(req).sort((a, b) => b.date_from.localeCompare(a.date_from)).map(visibleExport)))
    .post("/saft/generate", saftGenerate)
    .get("/saft/:id/xml", saftXml)
    .get("/saft/:id/issues", (req) => {
      const record = exportsOf(req).find((e) => String(e.id) === req.params.id);
      if (!record) throw new HttpError(404, "Exportul SAF-T nu a fost găsit.", "not_found");
      const items = clientsOfCompany(req)
        .filter((c) => (!c.cui && !c.tax_id) || !c.address)
        .map((c) => ({ severity: "warning", message: `Clientul ${c.name} nu are CUI/CNP sau adresă.` }));
      return json(items);
    });
}
