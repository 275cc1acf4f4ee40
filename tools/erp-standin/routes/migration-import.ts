import { normaliseCui, requireAuth, requireCompany } from "../accounts/store";
import { HttpError, json, type Reply, type StandinRequest } from "../http";
import { accountsOf, companyLedger, postEntry } from "../ledger/store";
import type { Router } from "../router";
import { csvRecords, readUploadForm, uploadedText } from "../uploads";
import { amountCents } from "./integrations";
import { findProductByCode } from "./products";
import { bookMovement, findWarehouse } from "./stock";
import { supplierByCui } from "./suppliers";

type Result = { created: number; errors: number; error_rows: string[] };

// Imports from another accounting program: suppliers, the opening trial balance and the opening stock.

async function rowsOf(req: StandinRequest): Promise<Record<string, string>[]> {
  return csvRecords((await uploadedText(await readUploadForm(req))).text);
}

function collector(): Result & { fail(row: number, why: string): void } {
  const result: Result = { created: 0, errors: 0, error_rows: [] };
  return Object.assign(result, {
    fail(row: number, why: string) {
      result.errors++;
      result.error_rows.push(`Rândul ${row}: ${why}`);
    },
  });
}

const answer = ({ created, errors, error_rows }: Result): Reply => json({ created, errors, error_rows });

async function importSuppliers(req: StandinRequest): Promise<Reply> {
  const company = requireCompany(requireAuth(req)).id;
  const result = collector();
  (await rowsOf(req)).forEach((row, i) => {
    const line = i + 2;
    const name = row.nume ?? "";
    const cui = (row.cui ?? "").trim();
    if (!name) return result.fail(line, "lipsește numele.");
    if (cui && !/^(RO)?\d{2,10}$/i.test(cui.replace(/\s/g, ""))) return result.fail(line, `CUI invalid („${cui}”).`);
    const iban = (row.iban ?? "").replace(/\s/g, "").toUpperCase();
    if (iban && !/^RO\d{2}[A-Z]{4}[A-Z0-9]{16}$/.test(iban)) return result.fail(line, `IBAN invalid („${row.iban}”).`);
    if (row.email && !/^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(row.email)) return result.fail(line, `email invalid („${row.email}”).`);
    supplierByCui(req.state, company, cui ? normaliseCui(cui) : "", name, { email: row.email ?? "", phone: row.telefon ?? "", address: row.adresa ?? "", iban });
    result.created++;
  });
  return answer(result);
}

async function importOpeningBalances(req: StandinRequest): Promise<Reply> {
  requireCompany(requireAuth(req));
  const date = req.query.get("data") ?? `${new Date().getFullYear()}-01-01`;
  if (!/^\d{4}-\d{2}-\d{2}$/.test(date) || Number.isNaN(Date.parse(date))) throw new HttpError(400, "Data soldurilor nu este validă.", "validation_error");
  const l = companyLedger(req);
  const known = new Set(accountsOf(l).map((a) => a.code));
  const result = collector();
  const lines: Array<{ code: string; debit: number; credit: number }> = [];
  (await rowsOf(req)).forEach((row, i) => {
    const line = i + 2;
    const code = (row.cont ?? "").trim();
    if (!code) return result.fail(line, "lipsește contul.");
    if (!known.has(code)) return result.fail(line, `contul ${code} nu există în planul de conturi.`);
    const debit = row.debit ? amountCents(row.debit) : 0;
    const credit = row.credit ? amountCents(row.credit) : 0;
    if (debit === null || debit < 0) return result.fail(line, `debit invalid („${row.debit}”).`);
    if (credit === null || credit < 0) return result.fail(line, `credit invalid („${row.credit}”).`);
    if (debit === 0 && credit === 0) return result.fail(line, "nici debit, nici credit.");
    lines.push({ code, debit, credit });
  });
  const debit = lines.reduce((s, x) => s + x.debit, 0);
  const credit = lines.reduce((s, x) => s + x.credit, 0);
  // A trial balance that does not balance is refused whole: half an opening balance would be worse.
  if (debit !== credit) {
    return answer({ created: 0, errors: result.errors + 1, error_rows: [...result.error_rows, `Balanța nu este echilibrată: debit ${(debit / 100).toFixed(2)}, credit ${(credit / 100).toFixed(2)}.`] });
  }
  if (lines.length > 0) {
    postEntry(l.db, l.companyId, {
      entry_date: date,
      description: "Solduri inițiale (import migrare)",
      reference: "IMPORT-SOLDURI",
      source: "import",
      lines: lines.map((x) => ({ code: x.code, debit: x.debit / 100, credit: x.credit / 100, description: "Sold inițial" })),
    });
  }
  return answer({ ...result, created: lines.length });
}

async function importInitialStock(req: StandinRequest): Promise<Reply> {
  const company = requireCompany(requireAuth(req)).id;
  const warehouse = findWarehouse(req.state, company, Number(req.query.get("warehouse_id")));
  if (!warehouse) throw new HttpError(400, "Alege gestiunea de destinație.", "validation_error");
  const result = collector();
  (await rowsOf(req)).forEach((row, i) => {
    const line = i + 2;
    const code = (row.cod ?? "").trim();
    const product = code ? findProductByCode(req.state, company, code) : undefined;
    if (!product) return result.fail(line, code ? `produsul cu codul ${code} nu există.` : "lipsește codul.");
    const quantity = Number((row.cantitate ?? "").replace(",", "."));
    if (!Number.isFinite(quantity) || quantity <= 0) return result.fail(line, `cantitate invalidă („${row.cantitate}”).`);
    const price = row.pret ? amountCents(row.pret) : 0;
    if (price === null || price < 0) return result.fail(line, `preț invalid („${row.pret}”).`);
    bookMovement(req.state, { company_id: company, warehouse_id: warehouse.id, product_id: product.id, movement_type: "adjustment_in", quantity, unit_price: price / 100, reference: "Stoc inițial (import)" });
    result.created++;
  });
  return answer(result);
}

export function registerMigrationImportRoutes(router: Router): void {
  router.post("/import/furnizori", importSuppliers).post("/import/solduri-initiale", importOpeningBalances).post("/import/stoc-initial", importInitialStock);
}
