import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, type StandinRequest } from "../http";
import { defineSlice } from "../state";
import { STANDARD_CHART, type ChartAccount } from "./chart";

/**
 * One ledger per company: its chart, its journal and its periods. Amounts are whole cents, so
 * every sum is exact; the answers carry them as decimal strings.
 */
export type AccountRecord = {
  id: string;
  company_id: number;
  code: string;
  name: string;
  account_class: number;
  account_type: ChartAccount["type"];
  is_analytic: boolean;
  is_system: boolean;
  is_active: boolean;
};

export type LineRecord = { id: string; account_id: string; account_code: string; debit: number; credit: number; description: string };

export type PartnerTag = { kind: "client" | "supplier"; id: number; name: string; cui: string };

export type EntryRecord = {
  id: string;
  company_id: number;
  entry_number: string;
  entry_date: string;
  description: string;
  reference: string;
  lines: LineRecord[];
  source: string;
  /** What the worksheets read: the partner of an invoice or payment and the kind of document. */
  partner?: PartnerTag;
  doc_type?: string;
  /** The period a closing note belongs to ("YYYY-MM"). */
  closes?: string;
};

export type PeriodRecord = { id: string; company_id: number; year: number; month: number; status: string };

export type LedgerDb = {
  nextId: number;
  accounts: AccountRecord[];
  entries: EntryRecord[];
  periods: PeriodRecord[];
  entryCounter: Map<number, number>;
};

const pad = (n: number) => String(n).padStart(2, "0");
export const isoDate = (d: Date) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
export const today = () => isoDate(new Date());

/** Whole cents of a decimal text or number; null when it is not an amount with at most two decimals. */
export function toCents(value: unknown): number | null {
  const text = typeof value === "number" ? String(value) : typeof value === "string" ? value.trim() : "";
  const m = /^(-?)(\d+)(?:\.(\d{1,2}))?$/.exec(text);
  if (!m) {
    if (typeof value === "number" && Number.isFinite(value)) {
      const scaled = value * 100;
      const rounded = Math.round(scaled);
      return Math.abs(scaled - rounded) < 1e-6 ? rounded : null;
    }
    return null;
  }
  const cents = Number(m[2]) * 100 + Number((m[3] ?? "").padEnd(2, "0"));
  return m[1] ? -cents : cents;
}

/** Cents as "1234.50". */
export function money(cents: number): string {
  const sign = cents < 0 ? "-" : "";
  const abs = Math.abs(Math.round(cents));
  return `${sign}${Math.floor(abs / 100)}.${pad(abs % 100)}`;
}

function chartAccount(db: LedgerDb, companyId: number, a: ChartAccount): AccountRecord {
  return {
    id: `acc-${db.nextId++}`,
    company_id: companyId,
    code: a.code,
    name: a.name,
    account_class: Number(a.code[0]),
    account_type: a.type,
    is_analytic: a.analytic,
    is_system: true,
    is_active: true,
  };
}

/** Inserts the standard accounts the company lacks; answers how many were added. */
export function seedStandardChart(db: LedgerDb, companyId: number): number {
  const have = new Set(db.accounts.filter((a) => a.company_id === companyId).map((a) => a.code));
  let inserted = 0;
  for (const a of STANDARD_CHART) {
    if (have.has(a.code)) continue;
    db.accounts.push(chartAccount(db, companyId, a));
    inserted++;
  }
  return inserted;
}

export type PostLine = { code: string; debit?: number; credit?: number; description?: string };

/** Posts a balanced entry (the caller has checked it); the first entry of a month opens its period. */
export function postEntry(
  db: LedgerDb,
  companyId: number,
  fields: Omit<EntryRecord, "id" | "company_id" | "entry_number" | "lines"> & { lines: PostLine[] },
): EntryRecord {
  const number = (db.entryCounter.get(companyId) ?? 0) + 1;
  db.entryCounter.set(companyId, number);
  const lines = fields.lines.map((l) => {
    const account = db.accounts.find((a) => a.company_id === companyId && a.code === l.code);
    if (!account) throw new HttpError(400, `Contul ${l.code} lipsește din planul de conturi.`, "validation_error");
    return { id: `ln-${db.nextId++}`, account_id: account.id, account_code: account.code, debit: l.debit ?? 0, credit: l.credit ?? 0, description: l.description ?? "" };
  });
  const entry: EntryRecord = { ...fields, id: `nc-${db.nextId++}`, company_id: companyId, entry_number: `NC-${String(number).padStart(4, "0")}`, lines };
  db.entries.push(entry);
  const year = Number(entry.entry_date.slice(0, 4));
  const month = Number(entry.entry_date.slice(5, 7));
  if (!db.periods.some((p) => p.company_id === companyId && p.year === year && p.month === month)) {
    db.periods.push({ id: `per-${db.nextId++}`, company_id: companyId, year, month, status: "deschisă" });
  }
  return entry;
}

const ALFA: PartnerTag = { kind: "client", id: 1, name: "Alfa Distribution SRL", cui: "RO16000010" };
const BETA: PartnerTag = { kind: "client", id: 2, name: "Beta Servicii SRL", cui: "16000020" };
const MATERIALE: PartnerTag = { kind: "supplier", id: 1, name: "Materiale Construct SRL", cui: "RO16000050" };
const IMOBILIARE: PartnerTag = { kind: "supplier", id: 2, name: "Spații Birouri SRL", cui: "RO16000060" };

/** Demo Construct keeps a plan and a month of postings; Agro Demo starts with an empty chart. */
function seed(): LedgerDb {
  const db: LedgerDb = { nextId: 1, accounts: [], entries: [], periods: [], entryCounter: new Map() };
  seedStandardChart(db, 1);
  const now = new Date();
  const prev = isoDate(new Date(now.getFullYear(), now.getMonth() - 1, 1));
  const prevMid = isoDate(new Date(now.getFullYear(), now.getMonth() - 1, 15));
  const first = isoDate(new Date(now.getFullYear(), now.getMonth(), 1));
  const post = (date: string, description: string, reference: string, lines: PostLine[], extra: Pick<Partial<EntryRecord>, "source" | "partner" | "doc_type"> = {}) =>
    postEntry(db, 1, { entry_date: date, description, reference, lines, source: "manual", ...extra });

  post(prev, "Aport capital social", "", [{ code: "5121", debit: 1_000_000 }, { code: "1012", credit: 1_000_000 }]);
  post(prevMid, "Ridicare numerar pentru casierie", "CEC 0012", [{ code: "5311", debit: 200_000 }, { code: "5121", credit: 200_000 }]);
  post(first, "Factură mărfuri Alfa Distribution", "FCT-0041", [{ code: "4111", debit: 1_210_000 }, { code: "707", credit: 1_000_000 }, { code: "4427", credit: 210_000 }], { source: "invoice", partner: ALFA, doc_type: "Factură" });
  post(first, "Factură servicii Beta Servicii", "FCT-0042", [{ code: "4111", debit: 222_000 }, { code: "704", credit: 200_000 }, { code: "4427", credit: 22_000 }], { source: "invoice", partner: BETA, doc_type: "Factură" });
  post(first, "Recepție mărfuri din factura FF-7781", "FF-7781", [{ code: "371", debit: 400_000 }, { code: "4426", debit: 84_000 }, { code: "401", credit: 484_000 }], { source: "supplier_invoice", partner: MATERIALE, doc_type: "Factură furnizor" });
  post(first, "Chirie birou", "SB-2231", [{ code: "612", debit: 150_000 }, { code: "4426", debit: 28_500 }, { code: "401", credit: 178_500 }], { source: "supplier_invoice", partner: IMOBILIARE, doc_type: "Factură furnizor" });
  post(first, "Încasare parțială FCT-0041", "OP 118", [{ code: "5121", debit: 500_000 }, { code: "4111", credit: 500_000 }], { source: "payment", partner: ALFA, doc_type: "Încasare" });
  post(first, "Plată furnizor FF-7781", "OP 2044", [{ code: "401", debit: 484_000 }, { code: "5121", credit: 484_000 }], { source: "payment", partner: MATERIALE, doc_type: "Plată" });
  post(first, "Cheltuieli curierat", "BF 331", [{ code: "624", debit: 30_000 }, { code: "5311", credit: 30_000 }], { source: "expense", doc_type: "Bon fiscal" });
  return db;
}

export const ledger = defineSlice("ledger", seed);

export type CompanyLedger = { db: LedgerDb; companyId: number };

export function companyLedger(req: StandinRequest): CompanyLedger {
  const company = requireCompany(requireAuth(req));
  return { db: ledger(req.state), companyId: company.id };
}

export const accountsOf = ({ db, companyId }: CompanyLedger) => db.accounts.filter((a) => a.company_id === companyId);
export const entriesOf = ({ db, companyId }: CompanyLedger) => db.entries.filter((e) => e.company_id === companyId);

/** Every posted line with its entry, optionally within [from, to]. */
export function linesOf(l: CompanyLedger, from?: string, to?: string): Array<LineRecord & { entry: EntryRecord }> {
  return entriesOf(l)
    .filter((e) => (!from || e.entry_date >= from) && (!to || e.entry_date <= to))
    .flatMap((e) => e.lines.map((line) => ({ ...line, entry: e })));
}

/** Σ debit − Σ credit of the accounts whose code passes `match`. */
export function debitBalance(lines: Array<LineRecord & { entry: EntryRecord }>, match: (code: string) => boolean): number {
  return lines.filter((l) => match(l.account_code)).reduce((s, l) => s + l.debit - l.credit, 0);
}

/** The account's balance on its natural side: credit for liabilities, debit otherwise. */
export function naturalBalance(account: AccountRecord, debitMinusCredit: number): number {
  return account.account_type === "pasiv" ? -debitMinusCredit : debitMinusCredit;
}

export function monthRange(year: number, month: number): { from: string; to: string } {
  return { from: `${year}-${pad(month)}-01`, to: isoDate(new Date(year, month, 0)) };
}
