import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice, type StandinState } from "../state";
import { findProduct } from "./products";

type LotRecord = { id: number; company_id: number; product_id: number; lot_code: string; quantity: number; expiry_date: string | null; supplier_name: string; is_blocked: boolean; has_movements: boolean };

function inDays(days: number): string {
  return new Date(Date.now() + days * 86_400_000).toISOString().slice(0, 10);
}

const store = defineSlice("lots", () => {
  let id = 0;
  const lot = (product_id: number, lot_code: string, quantity: number, expiry: string | null, supplier_name = "", has_movements = true): LotRecord => ({ id: ++id, company_id: 1, product_id, lot_code, quantity, expiry_date: expiry, supplier_name, is_blocked: false, has_movements });
  return {
    lots: [
      lot(7, "APA-2411-A", 96, inDays(12), "Izvorul Demo SRL"),
      lot(7, "APA-2411-B", 144, inDays(25), "Izvorul Demo SRL"),
      lot(7, "APA-2408-Z", 6, inDays(-4), "Izvorul Demo SRL"),
      lot(1, "CIM-L2611", 80, inDays(200), "Materiale Construct SRL"),
      lot(2, "BCA-001", 0, inDays(10), "Materiale Construct SRL"),
      lot(5, "CRT-ED2", 6, null),
    ],
    nextId: id + 1,
  };
});

function companyId(req: StandinRequest): number {
  return requireCompany(requireAuth(req)).id;
}

function daysUntil(iso: string): number {
  const today = new Date().toISOString().slice(0, 10);
  return Math.round((Date.parse(iso) - Date.parse(today)) / 86_400_000);
}

/** "none" without a date, "expired" past it, "expiring" within 30 days, else "ok". */
function expiryStatus(lot: LotRecord): string {
  if (!lot.expiry_date) return "none";
  const days = daysUntil(lot.expiry_date);
  return days < 0 ? "expired" : days <= 30 ? "expiring" : "ok";
}

function answer(state: StandinState, l: LotRecord) {
  return { id: l.id, product_id: l.product_id, product_name: findProduct(state, l.company_id, l.product_id)?.name ?? "", lot_code: l.lot_code, quantity: String(l.quantity), expiry_date: l.expiry_date, supplier_name: l.supplier_name || null, expiry_status: expiryStatus(l), is_blocked: l.is_blocked };
}

function own(req: StandinRequest): LotRecord {
  const company = companyId(req);
  const found = store(req.state).lots.find((l) => l.company_id === company && l.id === Number(req.params.id));
  if (!found) throw new HttpError(404, "Lotul nu a fost găsit.", "not_found");
  return found;
}

export function registerLotRoutes(router: Router): void {
  router
    .get("/loturi", (req) => {
      const company = companyId(req);
      const product = Number(req.query.get("product_id") ?? "") || null;
      const inStock = req.query.get("only_in_stock") === "true";
      return json(
        store(req.state)
          .lots.filter((l) => l.company_id === company && (product === null || l.product_id === product) && (!inStock || l.quantity > 0))
          .map((l) => answer(req.state, l)),
      );
    })
    .get("/loturi/alerte", (req) => {
      const company = companyId(req);
      const days = Number(req.query.get("days") ?? 30) || 30;
      return json(
        store(req.state)
          .lots.filter((l) => l.company_id === company && l.quantity > 0 && l.expiry_date !== null && daysUntil(l.expiry_date) <= days)
          .sort((a, b) => (a.expiry_date ?? "").localeCompare(b.expiry_date ?? ""))
          .map((l) => answer(req.state, l)),
      );
    })
    .post("/loturi", (req): Reply => {
      const company = companyId(req);
      const body = bodyOf(req);
      const product = findProduct(req.state, company, Number(body.product_id));
      if (!product) throw new HttpError(400, "Alege un produs.", "validation_error");
      const code = text(body.lot_code).trim();
      if (!code) throw new HttpError(400, "Codul lotului e obligatoriu.", "validation_error");
      const db = store(req.state);
      if (db.lots.some((l) => l.company_id === company && l.product_id === product.id && l.lot_code === code)) throw new HttpError(409, `Lotul ${code} există deja pentru acest produs.`, "duplicate");
      const expiry = body.expiry_date === null || body.expiry_date === undefined || body.expiry_date === "" ? null : text(body.expiry_date);
      if (expiry !== null && !/^\d{4}-\d{2}-\d{2}$/.test(expiry)) throw new HttpError(400, "Data de expirare este invalidă.", "validation_error");
      const record: LotRecord = { id: db.nextId++, company_id: company, product_id: product.id, lot_code: code, quantity: 0, expiry_date: expiry, supplier_name: text(body.supplier_name).trim(), is_blocked: false, has_movements: false };
      db.lots.push(record);
      return json(answer(req.state, record), 201);
    })
    .patch("/loturi/:id", (req) => {
      const lot = own(req);
      const body = bodyOf(req);
      if (body.is_blocked !== undefined) lot.is_blocked = body.is_blocked === true;
      return json(answer(req.state, lot));
    })
    .delete("/loturi/:id", (req) => {
      const lot = own(req);
      if (lot.has_movements) throw new HttpError(409, "Lotul are mișcări de stoc și nu poate fi șters.", "has_movements");
      const db = store(req.state);
      db.lots.splice(db.lots.indexOf(lot), 1);
      return json({ message: "Lot șters." });
    });
}
