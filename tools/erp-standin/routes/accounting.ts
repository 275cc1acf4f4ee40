import { HttpError, bodyOf, json, text, type Reply, type StandinRequest } from "../http";
import {
  accountsOf,
  companyLedger,
  debitBalance,
  entriesOf,
  linesOf,
  money,
  monthRange,
  naturalBalance,
  postEntry,
  seedStandardChart,
  toCents,
  today,
  type CompanyLedger,
  type EntryRecord,
  type PostLine,
} from "../ledger/store";
import { findClient } from "./clients";
import { cashAccountLedgerCode, supplierName } from "./ledger-partners";
import type { Router } from "../router";

const bad = (detail: string) => new HttpError(400, detail, "validation_error");
const ISO_DATE = /^\d{4}-\d{2}-\d{2}$/;

function dateParam(req: StandinRequest, name: string, fallback: string): string {
  const value = req.query.get(name);
  if (value === null || value === "") return fallback;
  if (!ISO_DATE.test(value)) throw bad(`Parametrul ${name} nu este o dată validă.`);
  return value;
}

function intParam(req: StandinRequest, name: string, fallback: number, min: number, max: number): number {
  const raw = req.query.get(name);
  if (raw === null || raw === "") return fallback;
  const n = Number(raw);
  if (!Number.isInteger(n) || n < min || n > max) throw bad(`Parametrul ${name} este invalid.`);
  return n;
}

function yearMonth(req: StandinRequest): { year: number; month: number } {
  const now = new Date();
  return { year: intParam(req, "year", now.getFullYear(), 2000, 2100), month: intParam(req, "month", now.getMonth() + 1, 1, 12) };
}

// ---- chart, journal, trial balance ----

function listAccounts(req: StandinRequest): Reply {
  const l = companyLedger(req);
  const q = (req.query.get("q") ?? "").trim().toLowerCase();
  const cls = req.query.get("account_class");
  const active = req.query.get("is_active");
  const limit = Math.min(Number(req.query.get("limit") ?? 100) || 100, 500);
  const balances = new Map<string, number>();
  for (const line of linesOf(l)) balances.set(line.account_id, (balances.get(line.account_id) ?? 0) + line.debit - line.credit);
  const rows = accountsOf(l)
    .filter(
      (a) =>
        (!q || a.code.startsWith(q) || a.name.toLowerCase().includes(q)) &&
        (!cls || String(a.account_class) === cls) &&
        (active === null || String(a.is_active) === active),
    )
    .sort((a, b) => a.code.localeCompare(b.code));
  const items = rows.slice(0, limit).map(({ company_id: _c, ...a }) => ({ ...a, current_balance: money(naturalBalance(a as never, balances.get(a.id) ?? 0)) }));
  return json({ items, count: rows.length });
}

function createAccount(req: StandinRequest): Reply {
  const l = companyLedger(req);
  const b = bodyOf(req);
  const code = text(b.code).trim();
  const name = text(b.name).trim();
  if (!/^[1-7]\d{2,}(\.\d+)?$/.test(code)) throw bad("Simbolul contului trebuie să înceapă cu clasa (1–7).");
  if (!name) throw bad("Denumirea contului este obligatorie.");
  if (accountsOf(l).some((a) => a.code === code)) throw bad(`Contul ${code} există deja.`);
  const type = b.account_type === "pasiv" || b.account_type === "bifunctional" ? b.account_type : "activ";
  const record = {
    id: `acc-${l.db.nextId++}`,
    company_id: l.companyId,
    code,
    name,
    account_class: Number(code[0]),
    account_type: type,
    is_analytic: b.is_analytic !== false,
    is_system: false,
    is_active: true,
  } as const;
  l.db.accounts.push({ ...record });
  const { company_id: _c, ...visible } = record;
  return json({ ...visible, current_balance: "0.00" }, 201);
}

function visibleEntry(e: EntryRecord) {
  const total = e.lines.reduce((s, l) => s + l.debit, 0);
  return {
    id: e.id,
    entry_number: e.entry_number,
    entry_date: e.entry_date,
    description: e.description,
    reference: e.reference || null,
    lines: e.lines.map((l) => ({ id: l.id, account_code: l.account_code, debit: money(l.debit), credit: money(l.credit), description: l.description })),
    total_amount: money(total),
    source: e.source,
  };
}

function listJournal(req: StandinRequest): Reply {
  const l = companyLedger(req);
  const from = dateParam(req, "date_from", "");
  const to = dateParam(req, "date_to", "");
  const limit = Math.min(Number(req.query.get("limit") ?? 25) || 25, 500);
  const offset = Number(req.query.get("offset") ?? 0) || 0;
  const rows = entriesOf(l)
    .filter((e) => (!from || e.entry_date >= from) && (!to || e.entry_date <= to))
    .sort((a, b) => b.entry_date.localeCompare(a.entry_date) || b.entry_number.localeCompare(a.entry_number));
  return json({ items: rows.slice(offset, offset + limit).map(visibleEntry), count: rows.length });
}

/** A manual entry: every line on an active analytic account, one side each, Σ debit = Σ credit > 0. */
function createJournalEntry(req: StandinRequest): Reply {
  const l = companyLedger(req);
  const b = bodyOf(req);
  const date = text(b.entry_date);
  if (!ISO_DATE.test(date) || Number.isNaN(new Date(date).getTime())) throw bad("Data articolului este invalidă.");
  const description = text(b.description).trim();
  if (!description) throw bad("Descrierea este obligatorie.");
  if (!Array.isArray(b.lines) || b.lines.length < 2) throw bad("Articolul trebuie să aibă cel puțin două linii.");
  const accounts = accountsOf(l);
  const lines: PostLine[] = b.lines.map((raw, i) => {
    const line = (raw ?? {}) as Record<string, unknown>;
    const account = accounts.find((a) => a.id === String(line.account_id ?? ""));
    if (!account) throw bad(`Linia ${i + 1}: contul nu există.`);
    if (!account.is_analytic || !account.is_active) throw bad(`Linia ${i + 1}: contul ${account.code} nu acceptă înregistrări (sintetic sau inactiv).`);
    const debit = toCents(line.debit ?? 0);
    const credit = toCents(line.credit ?? 0);
    if (debit === null || credit === null || debit < 0 || credit < 0) throw bad(`Linia ${i + 1}: sumele trebuie să fie pozitive, cu cel mult două zecimale.`);
    if (debit > 0 && credit > 0) throw bad(`Linia ${i + 1}: o linie are fie debit, fie credit.`);
    return { code: account.code, debit, credit, description: text(line.description).trim() };
  });
  const debit = lines.reduce((s, x) => s + (x.debit ?? 0), 0);
  const credit = lines.reduce((s, x) => s + (x.credit ?? 0), 0);
  if (debit !== credit || debit === 0) throw bad(`Articolul nu este echilibrat: debit ${money(debit)} ≠ credit ${money(credit)}.`);
  const entry = postEntry(l.db, l.companyId, { entry_date: date, description, reference: text(b.reference).trim(), lines, source: "manual" });
  return json(visibleEntry(entry), 201);
}

function trialBalance(req: StandinRequest): Reply {
  const l = companyLedger(req);
  const from = dateParam(req, "date_from", "");
  const to = dateParam(req, "date_to", "");
  const lines = linesOf(l, from || undefined, to || undefined);
  const rows = accountsOf(l)
    .map((a) => {
      const own = lines.filter((x) => x.account_id === a.id);
      const d = own.reduce((s, x) => s + x.debit, 0);
      const c = own.reduce((s, x) => s + x.credit, 0);
      return { a, d, c, moved: own.length > 0 };
    })
    .filter((r) => r.moved)
    .sort((x, y) => x.a.code.localeCompare(y.a.code))
    .map(({ a, d, c }) => ({
      account_id: a.id,
      account_code: a.code,
      account_name: a.name,
      account_type: a.account_type,
      total_debit: money(d),
      total_credit: money(c),
      balance: money(d - c),
    }));
  const totalDebit = lines.reduce((s, x) => s + x.debit, 0);
  const totalCredit = lines.reduce((s, x) => s + x.credit, 0);
  return json({ rows, total_debit: money(totalDebit), total_credit: money(totalCredit) });
}

// ---- periods and closings ----

function periods(req: StandinRequest): Reply {
  const l = companyLedger(req);
  const rows = l.db.periods
    .filter((p) => p.company_id === l.companyId)
    .sort((a, b) => b.year - a.year || b.month - a.month)
    .map(({ company_id: _c, ...p }) => p);
  return json(rows);
}

function findPeriod(req: StandinRequest) {
  const l = companyLedger(req);
  const period = l.db.periods.find((p) => p.company_id === l.companyId && p.id === req.params.id);
  if (!period) throw new HttpError(404, "Perioada nu a fost găsită.", "not_found");
  return { l, period, key: `${period.year}-${String(period.month).padStart(2, "0")}`, label: `${String(period.month).padStart(2, "0")}/${period.year}` };
}

/** Running a closing again replaces its earlier note, so the result is the same. */
function replaceClosing(l: CompanyLedger, source: string, key: string): void {
  l.db.entries = l.db.entries.filter((e) => !(e.company_id === l.companyId && e.source === source && e.closes === key));
}

function monthLines(l: CompanyLedger, year: number, month: number, excludeSource?: string) {
  const { from, to } = monthRange(year, month);
  return linesOf(l, from, to).filter((x) => x.entry.source !== excludeSource);
}

const lei = (cents: number) => `${money(cents)} lei`;

function closeVat(req: StandinRequest): Reply {
  const { l, period, key, label } = findPeriod(req);
  replaceClosing(l, "closing_vat", key);
  const lines = monthLines(l, period.year, period.month);
  const collected = -debitBalance(lines, (c) => c === "4427");
  const deductible = debitBalance(lines, (c) => c === "4426");
  if (collected === 0 && deductible === 0) return json({ message: `Nicio sumă TVA de închis pentru ${label}.` });
  const diff = collected - deductible;
  const post: PostLine[] = [];
  if (collected) post.push({ code: "4427", debit: collected });
  if (deductible) post.push({ code: "4426", credit: deductible });
  if (diff > 0) post.push({ code: "4423", credit: diff });
  if (diff < 0) post.push({ code: "4424", debit: -diff });
  const { to } = monthRange(period.year, period.month);
  postEntry(l.db, l.companyId, { entry_date: to, description: `Închidere TVA ${label}`, reference: "", lines: post, source: "closing_vat", closes: key });
  period.status = period.status === "închisă venituri/cheltuieli" || period.status === "închisă" ? "închisă" : "TVA închisă";
  return json({
    message: diff >= 0 ? `Închidere TVA ${label}: TVA de plată ${lei(diff)} (4423).` : `Închidere TVA ${label}: TVA de recuperat ${lei(-diff)} (4424).`,
  });
}

function closePl(req: StandinRequest): Reply {
  const { l, period, key, label } = findPeriod(req);
  replaceClosing(l, "closing_pl", key);
  const lines = monthLines(l, period.year, period.month);
  const byCode = new Map<string, number>();
  for (const x of lines) if (x.account_code[0] === "6" || x.account_code[0] === "7") byCode.set(x.account_code, (byCode.get(x.account_code) ?? 0) + x.debit - x.credit);
  const post: PostLine[] = [];
  let result = 0;
  for (const [code, dmc] of byCode) {
    if (dmc === 0) continue;
    result -= dmc;
    post.push(dmc > 0 ? { code, credit: dmc } : { code, debit: -dmc });
  }
  if (post.length === 0) return json({ message: `Niciun venit sau cheltuială de închis pentru ${label}.` });
  post.push(result >= 0 ? { code: "121", credit: result } : { code: "121", debit: -result });
  const { to } = monthRange(period.year, period.month);
  postEntry(l.db, l.companyId, { entry_date: to, description: `Închidere venituri și cheltuieli ${label}`, reference: "", lines: post, source: "closing_pl", closes: key });
  period.status = period.status === "TVA închisă" || period.status === "închisă" ? "închisă" : "închisă venituri/cheltuieli";
  return json({ message: `Închidere venituri/cheltuieli ${label}: ${result >= 0 ? "profit" : "pierdere"} ${lei(Math.abs(result))} (121).` });
}

// ---- worksheets derived from the ledger ----

type Doc = { date: string; number: string; partner: string; partner_cui: string; base: number; vat: number; total: number };

/** The sales (4427) or purchase (4426) documents of a month, as the VAT journal and D300 read them. */
export function vatDocuments(l: CompanyLedger, year: number, month: number, kind: "sales" | "purchases"): Doc[] {
  const { from, to } = monthRange(year, month);
  const vatCode = kind === "sales" ? "4427" : "4426";
  return entriesOf(l)
    .filter((e) => e.entry_date >= from && e.entry_date <= to && !e.source.startsWith("closing") && e.lines.some((x) => x.account_code === vatCode))
    .sort((a, b) => a.entry_date.localeCompare(b.entry_date))
    .map((e) => {
      const vat = e.lines.filter((x) => x.account_code === vatCode).reduce((s, x) => s + (kind === "sales" ? x.credit - x.debit : x.debit - x.credit), 0);
      const total =
        kind === "sales"
          ? e.lines.filter((x) => x.account_code.startsWith("411")).reduce((s, x) => s + x.debit, 0)
          : e.lines.filter((x) => x.account_code.startsWith("40")).reduce((s, x) => s + x.credit, 0);
      return { date: e.entry_date, number: e.reference || e.entry_number, partner: e.partner?.name ?? "", partner_cui: e.partner?.cui ?? "", base: total - vat, vat, total };
    });
}

function byRate(docs: Doc[]) {
  const rates = new Map<number, { base: number; vat: number }>();
  for (const d of docs) {
    const rate = d.base ? Math.round((d.vat * 100) / d.base) : 0;
    const r = rates.get(rate) ?? { base: 0, vat: 0 };
    r.base += d.base;
    r.vat += d.vat;
    rates.set(rate, r);
  }
  return [...rates.entries()].sort((a, b) => b[0] - a[0]).map(([vat_rate, r]) => ({ vat_rate, base: r.base, vat: r.vat }));
}

function d300(req: StandinRequest): Reply {
  const l = companyLedger(req);
  const { year, month } = yearMonth(req);
  const rates = byRate(vatDocuments(l, year, month, "sales"));
  const collected = rates.reduce((s, r) => s + r.vat, 0);
  const deductible = vatDocuments(l, year, month, "purchases").reduce((s, d) => s + d.vat, 0);
  const n = (cents: number) => cents / 100;
  return json({
    collected_by_rate: rates.map((r) => ({ vat_rate: r.vat_rate, base: n(r.base), vat: n(r.vat) })),
    total_collected: n(collected),
    total_deductible: n(deductible),
    tva_de_plata: n(Math.max(0, collected - deductible)),
    tva_de_recuperat: n(Math.max(0, deductible - collected)),
    note: "Calculat din articolele contabile ale lunii (4427 colectată, 4426 deductibilă).",
  });
}

function vatJournal(req: StandinRequest): Reply {
  const l = companyLedger(req);
  const { year, month } = yearMonth(req);
  const kind = req.query.get("kind") === "purchases" ? "purchases" : "sales";
  const docs = vatDocuments(l, year, month, kind);
  return json({
    rows: docs.map((d) => ({ ...d, base: money(d.base), vat: money(d.vat), total: money(d.total) })),
    total_base: money(docs.reduce((s, d) => s + d.base, 0)),
    total_vat: money(docs.reduce((s, d) => s + d.vat, 0)),
    total: money(docs.reduce((s, d) => s + d.total, 0)),
    by_rate: byRate(docs).map((r) => ({ vat_rate: r.vat_rate, base: money(r.base), vat: money(r.vat) })),
  });
}

/** Class 7 revenue and class 6 expense of a span, closing notes left out. */
export function profitAndLoss(l: CompanyLedger, from: string | undefined, to: string) {
  const lines = linesOf(l, from, to).filter((x) => x.entry.source !== "closing_pl");
  const revenue = -debitBalance(lines, (c) => c[0] === "7");
  const expense = debitBalance(lines, (c) => c[0] === "6" && c !== "691");
  return { revenue, expense, gross: revenue - expense };
}

function financialStatements(req: StandinRequest): Reply {
  const l = companyLedger(req);
  const asOf = dateParam(req, "as_of", today());
  const lines = linesOf(l, undefined, asOf);
  const accounts = accountsOf(l);
  const dmc = new Map<string, number>();
  for (const x of lines) dmc.set(x.account_code, (dmc.get(x.account_code) ?? 0) + x.debit - x.credit);
  let creante = 0;
  let datorii = 0;
  for (const a of accounts) {
    if (a.account_class !== 4) continue;
    const v = dmc.get(a.code) ?? 0;
    if (a.account_type === "activ" || (a.account_type === "bifunctional" && v > 0)) creante += v;
    else datorii -= v;
  }
  const cls = (k: string, skip?: string) => [...dmc.entries()].filter(([c]) => c[0] === k && c !== skip).reduce((s, [, v]) => s + v, 0);
  const activ = { imobilizari: cls("2"), stocuri: cls("3"), creante, disponibilitati: cls("5") };
  const activTotal = activ.imobilizari + activ.stocuri + activ.creante + activ.disponibilitati;
  const rezultat = -(dmc.get("121") ?? 0) - cls("7") - cls("6");
  const pasiv = { capitaluri_proprii: -cls("1", "121"), rezultat_exercitiu: rezultat, datorii };
  const pasivTotal = pasiv.capitaluri_proprii + pasiv.rezultat_exercitiu + pasiv.datorii;
  const yearStart = `${asOf.slice(0, 4)}-01-01`;
  const pl = profitAndLoss(l, yearStart, asOf);
  const tax = Math.max(0, Math.round(pl.gross * 0.16));
  return json({
    bilant: {
      activ: { ...Object.fromEntries(Object.entries(activ).map(([k, v]) => [k, money(v)])), total: money(activTotal) },
      pasiv: { ...Object.fromEntries(Object.entries(pasiv).map(([k, v]) => [k, money(v)])), total: money(pasivTotal) },
      balanced: activTotal === pasivTotal,
    },
    profit_pierdere: {
      venituri: money(pl.revenue),
      cheltuieli: money(pl.expense),
      rezultat_brut: money(pl.gross),
      impozit_estimat: money(tax),
      rezultat_net: money(pl.gross - tax),
      is_profit: pl.gross >= 0,
    },
    note: accounts.length ? "Situații de gestiune, neauditate; bilanțul cuprinde soldurile la data aleasă." : "Planul de conturi nu este inițializat.",
  });
}

function partnerStatement(req: StandinRequest): Reply {
  const l = companyLedger(req);
  const kind = req.query.get("kind") === "supplier" ? "supplier" : "client";
  const partnerId = Number(req.query.get("partner_id"));
  if (!Number.isInteger(partnerId)) throw bad("Partenerul este obligatoriu.");
  const from = dateParam(req, "date_from", `${today().slice(0, 4)}-01-01`);
  const to = dateParam(req, "date_to", today());
  const account = kind === "client" ? (c: string) => c.startsWith("411") : (c: string) => c.startsWith("40");
  const mine = entriesOf(l).filter((e) => e.partner?.kind === kind && e.partner.id === partnerId);
  const sign = kind === "client" ? 1 : -1;
  const before = mine.filter((e) => e.entry_date < from).flatMap((e) => e.lines);
  let balance = sign * before.filter((x) => account(x.account_code)).reduce((s, x) => s + x.debit - x.credit, 0);
  let totalDebit = 0;
  let totalCredit = 0;
  const rows = mine
    .filter((e) => e.entry_date >= from && e.entry_date <= to)
    .sort((a, b) => a.entry_date.localeCompare(b.entry_date))
    .map((e) => {
      const own = e.lines.filter((x) => account(x.account_code));
      const debit = own.reduce((s, x) => s + x.debit, 0);
      const credit = own.reduce((s, x) => s + x.credit, 0);
      totalDebit += debit;
      totalCredit += credit;
      balance += sign * (debit - credit);
      return { date: e.entry_date, type: e.doc_type ?? e.source, document: e.reference || e.entry_number, debit: money(debit), credit: money(credit), balance: money(balance) };
    });
  const tagged = mine.find((e) => e.partner)?.partner?.name;
  const name = tagged ?? (kind === "client" ? findClient(req, partnerId).name : supplierName(req, partnerId)) ?? `Furnizor ${partnerId}`;
  return json({ partner: name, rows, total_debit: money(totalDebit), total_credit: money(totalCredit), balance: money(balance) });
}

function cashBook(req: StandinRequest): Reply {
  const l = companyLedger(req);
  const code = cashAccountLedgerCode(req, Number(req.query.get("account_id")));
  const from = dateParam(req, "date_from", `${today().slice(0, 8)}01`);
  const to = dateParam(req, "date_to", today());
  const all = linesOf(l, undefined, to).filter((x) => x.account_code === code);
  const opening = all.filter((x) => x.entry.entry_date < from).reduce((s, x) => s + x.debit - x.credit, 0);
  let balance = opening;
  const inRange = all.filter((x) => x.entry.entry_date >= from).sort((a, b) => a.entry.entry_date.localeCompare(b.entry.entry_date));
  const rows = inRange.map((x) => {
    balance += x.debit - x.credit;
    return {
      date: x.entry.entry_date,
      type: x.debit > 0 ? "Intrare" : "Ieșire",
      description: x.entry.reference ? `${x.entry.description} (${x.entry.reference})` : x.entry.description,
      in: money(x.debit),
      out: money(x.credit),
      balance: money(balance),
    };
  });
  return json({
    opening_balance: money(opening),
    total_in: money(inRange.reduce((s, x) => s + x.debit, 0)),
    total_out: money(inRange.reduce((s, x) => s + x.credit, 0)),
    closing_balance: money(balance),
    rows,
  });
}

/** Receivables or payables by partner, aged from each open invoice's due date (30 days after it). */
function aging(req: StandinRequest): Reply {
  const l = companyLedger(req);
  const asOf = dateParam(req, "as_of", today());
  const kind = req.query.get("kind") === "payables" ? "supplier" : "client";
  const account = kind === "client" ? (c: string) => c.startsWith("411") : (c: string) => c.startsWith("40");
  const sign = kind === "client" ? 1 : -1;
  const buckets = ["current", "d1_30", "d31_60", "d61_90", "d90_plus"] as const;
  const byPartner = new Map<number, { partner: string; partner_cui: string; b: Record<(typeof buckets)[number], number> }>();
  for (const e of entriesOf(l).filter((x) => x.partner?.kind === kind && x.entry_date <= asOf)) {
    const p = e.partner!;
    const row = byPartner.get(p.id) ?? { partner: p.name, partner_cui: p.cui, b: { current: 0, d1_30: 0, d31_60: 0, d61_90: 0, d90_plus: 0 } };
    byPartner.set(p.id, row);
    const amount = sign * e.lines.filter((x) => account(x.account_code)).reduce((s, x) => s + x.debit - x.credit, 0);
    if (amount > 0) {
      const due = new Date(e.entry_date);
      due.setDate(due.getDate() + 30);
      const days = Math.floor((new Date(asOf).getTime() - due.getTime()) / 86_400_000);
      const bucket = days <= 0 ? "current" : days <= 30 ? "d1_30" : days <= 60 ? "d31_60" : days <= 90 ? "d61_90" : "d90_plus";
      row.b[bucket] += amount;
    } else {
      // A payment settles the oldest amounts first.
      let left = -amount;
      for (const k of [...buckets].reverse()) {
        const take = Math.min(left, row.b[k]);
        row.b[k] -= take;
        left -= take;
      }
    }
  }
  const rows = [...byPartner.values()]
    .map((r) => ({ partner: r.partner, partner_cui: r.partner_cui, ...Object.fromEntries(buckets.map((k) => [k, money(r.b[k])])), total: money(buckets.reduce((s, k) => s + r.b[k], 0)) }))
    .filter((r) => r.total !== "0.00");
  const totals = Object.fromEntries(buckets.map((k) => [k, money([...byPartner.values()].reduce((s, r) => s + r.b[k], 0))]));
  const grand = [...byPartner.values()].reduce((s, r) => s + buckets.reduce((t, k) => t + r.b[k], 0), 0);
  return json({ grand_total: money(grand), rows, totals });
}

/** Opening cash, open receivables collected over two weeks, payables paid in the first, fixed costs every week. */
function cashForecast(req: StandinRequest): Reply {
  const l = companyLedger(req);
  const weeks = intParam(req, "weeks", 8, 1, 52);
  const lines = linesOf(l, undefined, today());
  const opening = debitBalance(lines, (c) => c[0] === "5");
  const receivable = Math.max(0, debitBalance(lines, (c) => c.startsWith("411")));
  const payable = Math.max(0, -debitBalance(lines, (c) => c.startsWith("40")));
  const weekly = accountsOf(l).length ? 250_000 : 0;
  const monday = new Date();
  monday.setDate(monday.getDate() - ((monday.getDay() + 6) % 7));
  let balance = opening;
  let min = opening;
  const rows = Array.from({ length: weeks }, (_, i) => {
    const start = new Date(monday.getFullYear(), monday.getMonth(), monday.getDate() + 7 * i);
    const half = Math.floor(receivable / 2);
    const inflow = i === 0 ? half : i === 1 ? receivable - half : 0;
    const outflow = weekly + (i === 0 ? payable : 0);
    balance += inflow - outflow;
    min = Math.min(min, balance);
    const pad2 = (n: number) => String(n).padStart(2, "0");
    return {
      week_start: `${start.getFullYear()}-${pad2(start.getMonth() + 1)}-${pad2(start.getDate())}`,
      inflow: money(inflow),
      outflow: money(outflow),
      net: money(inflow - outflow),
      projected_balance: money(balance),
    };
  });
  return json({
    opening_balance: money(opening),
    closing_projected: money(balance),
    min_projected: money(min),
    rows,
    note: "Include salariile și chiria estimate (2.500,00 lei pe săptămână).",
  });
}

/** EUR receivables revalued at the BNR rate of the date (the demo's rate table). */
const FX_SEED: Record<number, Array<{ invoice_id: number; number: string; currency: string; remaining: number; rate_invoice: number }>> = {
  1: [
    { invoice_id: 9001, number: "FCT-E-0007", currency: "EUR", remaining: 250_000, rate_invoice: 4.9712 },
    { invoice_id: 9002, number: "FCT-E-0009", currency: "EUR", remaining: 120_000, rate_invoice: 4.9871 },
  ],
};
const BNR_RATE: Record<string, number> = { EUR: 4.9768 };

function fxRevaluation(req: StandinRequest): Reply {
  const l = companyLedger(req);
  dateParam(req, "as_of", today());
  let gain = 0;
  let loss = 0;
  const lines = (FX_SEED[l.companyId] ?? []).map((x) => {
    const rate = BNR_RATE[x.currency];
    const diff = Math.round((x.remaining * (Math.round(rate * 10_000) - Math.round(x.rate_invoice * 10_000))) / 10_000);
    if (diff >= 0) gain += diff;
    else loss -= diff;
    return {
      invoice_id: x.invoice_id,
      number: x.number,
      currency: x.currency,
      remaining_ccy: money(x.remaining),
      rate_invoice: x.rate_invoice.toFixed(4),
      rate_as_of: rate.toFixed(4),
      difference_ron: money(diff),
      kind: diff >= 0 ? "gain" : "loss",
    };
  });
  return json({
    total_gain_765: money(gain),
    total_loss_665: money(loss),
    net_ron: money(gain - loss),
    lines,
    note: lines.length ? "Cursul BNR al zilei alese; nota contabilă se înregistrează la închiderea lunii." : null,
  });
}

export function registerAccountingRoutes(router: Router): void {
  router
    .get("/contabilitate/accounts", listAccounts)
    .post("/contabilitate/accounts", createAccount)
    .post("/contabilitate/accounts/seed-default-plan", (req) => {
      const l = companyLedger(req);
      return json({ inserted: seedStandardChart(l.db, l.companyId) });
    })
    .get("/contabilitate/journal", listJournal)
    .post("/contabilitate/journal", createJournalEntry)
    .get("/contabilitate/trial-balance", trialBalance)
    .get("/contabilitate/periods", periods)
    .post("/contabilitate/periods/:id/close-vat", closeVat)
    .post("/contabilitate/periods/:id/close-pl", closePl)
    .get("/contabilitate/d300/detaliat", d300)
    .get("/contabilitate/jurnal-tva", vatJournal)
    .get("/contabilitate/diferente-curs", fxRevaluation)
    .get("/contabilitate/scadentar", aging)
    .get("/contabilitate/fisa-partener", partnerStatement)
    .get("/contabilitate/previziune-trezorerie", cashForecast)
    .get("/contabilitate/registru-casa", cashBook)
    .get("/contabilitate/situatii-financiare", financialStatements);
}
