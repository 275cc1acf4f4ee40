import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, json, type StandinRequest } from "../http";
import { companyLedger, debitBalance, linesOf, money, toCents } from "../ledger/store";
import type { Router } from "../router";
import { defineSlice } from "../state";

/**
 * The ledger's own view of the company's suppliers and cash accounts: the plain supplier list of
 * the pickers and the cash accounts with the ledger account each posts to. The purchasing and
 * payment families keep the full records; registered after them, their routes answer first.
 */
type SupplierRecord = { id: number; company_id: number; name: string; legal_name: string; cui: string; city: string; county: string; country: string; is_active: boolean };

type CashAccountRecord = {
  id: number;
  company_id: number;
  name: string;
  account_type: "cash" | "bank" | "card" | "ewallet" | "other";
  currency: string;
  iban: string;
  bank_name: string;
  opening_balance: string;
  is_active: boolean;
  is_default: boolean;
  notes: string;
};

const supplier = (id: number, company_id: number, name: string, cui: string, city = "București", county = "București"): SupplierRecord => ({
  id,
  company_id,
  name,
  legal_name: name,
  cui,
  city,
  county,
  country: "RO",
  is_active: true,
});

const store = defineSlice("ledger-partners", () => ({
  suppliers: [
    supplier(1, 1, "Materiale Construct SRL", "RO16000050"),
    supplier(2, 1, "Spații Birouri SRL", "RO16000060"),
    supplier(3, 2, "Semințe Ardeal SRL", "RO16000070", "Turda", "Cluj"),
  ],
  cash: [
    { id: 1, company_id: 1, name: "Casa sediu", account_type: "cash", currency: "RON", iban: "", bank_name: "", opening_balance: "0", is_active: true, is_default: false, notes: "" },
    { id: 2, company_id: 1, name: "BCR principal", account_type: "bank", currency: "RON", iban: "RO49RNCB0082000000000001", bank_name: "BCR", opening_balance: "0", is_active: true, is_default: true, notes: "" },
    { id: 3, company_id: 1, name: "Cont EUR", account_type: "bank", currency: "EUR", iban: "RO22RNCB0082000000000002", bank_name: "BCR", opening_balance: "0", is_active: false, is_default: false, notes: "" },
  ] as CashAccountRecord[],
}));

const companyOf = (req: StandinRequest) => requireCompany(requireAuth(req)).id;

/** A supplier's name for the partner statement; the ledger's own partner tags come first. */
export function supplierName(req: StandinRequest, id: number): string | undefined {
  const company = companyOf(req);
  return store(req.state).suppliers.find((s) => s.company_id === company && s.id === id)?.name;
}

/** The ledger account a cash or bank account posts to: 5311 cash, 5121 lei at the bank, 5124 currency. */
export function cashAccountLedgerCode(req: StandinRequest, id: number): string {
  const company = companyOf(req);
  const account = store(req.state).cash.find((a) => a.company_id === company && a.id === id);
  if (!Number.isInteger(id) || id <= 0) throw new HttpError(400, "Contul de casă este obligatoriu.", "validation_error");
  if (!account) return id === 1 ? "5311" : "5121";
  return account.account_type === "cash" ? (account.currency === "RON" ? "5311" : "5314") : account.currency === "RON" ? "5121" : "5124";
}

export function registerLedgerPartnerRoutes(router: Router): void {
  router
    .get("/furnizori", (req) => {
      const company = companyOf(req);
      const q = (req.query.get("q") ?? "").trim().toLowerCase();
      const rows = store(req.state).suppliers.filter((s) => s.company_id === company && (!q || s.name.toLowerCase().includes(q) || s.cui.toLowerCase().includes(q)));
      return json(rows.map(({ company_id: _c, ...s }) => s));
    })
    .get("/conturi-casa", (req) => {
      const company = companyOf(req);
      const active = req.query.get("is_active");
      const lines = linesOf(companyLedger(req));
      const items = store(req.state)
        .cash.filter((a) => a.company_id === company && (active === null || String(a.is_active) === active))
        .map(({ company_id: _c, ...a }) => ({
          ...a,
          current_balance: money((toCents(a.opening_balance) ?? 0) + debitBalance(lines, (c) => c === cashAccountLedgerCode(req, a.id))),
        }));
      return json({ items, count: items.length });
    });
}
