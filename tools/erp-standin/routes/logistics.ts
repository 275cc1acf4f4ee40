import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { clientsOfCompany } from "./clients";
import { findProduct } from "./products";
import { findWarehouse } from "./stock";

/** Customers' goods in logistics warehouses: a ledger of its own, never the company's stock. */
type OwnerMovement = { id: number; company_id: number; owner_id: number; warehouse_id: number; product_id: number; quantity: number; unit_price: number; reference: string; date: string };

const store = defineSlice("logistics", () => ({ movements: [] as OwnerMovement[], nextId: 1 }));

function companyId(req: StandinRequest): number {
  return requireCompany(requireAuth(req)).id;
}

function balances(req: StandinRequest, company: number) {
  const map = new Map<string, { owner_id: number; warehouse_id: number; product_id: number; quantity: number }>();
  for (const m of store(req.state).movements.filter((x) => x.company_id === company)) {
    const key = `${m.owner_id}:${m.warehouse_id}:${m.product_id}`;
    const b = map.get(key) ?? { owner_id: m.owner_id, warehouse_id: m.warehouse_id, product_id: m.product_id, quantity: 0 };
    b.quantity = Math.round((b.quantity + m.quantity) * 10_000) / 10_000;
    map.set(key, b);
  }
  return [...map.values()].filter((b) => b.quantity !== 0);
}

function book(req: StandinRequest, sign: 1 | -1): Reply {
  const company = companyId(req);
  const body = bodyOf(req);
  const owner = clientsOfCompany(req).find((c) => c.id === Number(body.owner_id));
  const w = findWarehouse(req.state, company, Number(body.warehouse_id));
  if (!owner || !w) throw new HttpError(400, "Alege clientul și depozitul.", "validation_error");
  if (w.kind !== "logistics") throw new HttpError(400, "Depozitul nu este de tip logistică.", "validation_error");
  const lines = (Array.isArray(body.lines) ? body.lines : []) as Record<string, unknown>[];
  if (lines.length === 0) throw new HttpError(400, "Adaugă cel puțin o linie de marfă.", "validation_error");
  const parsed = lines.map((l) => ({ product: findProduct(req.state, company, Number(l.product_id)), quantity: Number(l.quantity), unit_price: Number(l.unit_price) || 0 }));
  if (parsed.some((l) => !l.product || !(l.quantity > 0))) throw new HttpError(400, "Fiecare linie are nevoie de produs și cantitate.", "validation_error");
  if (sign < 0) {
    const held = balances(req, company);
    for (const l of parsed) {
      const have = held.find((b) => b.owner_id === owner.id && b.warehouse_id === w.id && b.product_id === l.product!.id)?.quantity ?? 0;
      if (l.quantity > have + 1e-9) throw new HttpError(400, `Stoc insuficient pentru ${l.product!.code} al clientului ${owner.name}: disponibil ${have}.`, "insufficient_stock");
    }
  }
  const db = store(req.state);
  const reference = text(body.reference).trim();
  for (const l of parsed) {
    db.movements.push({ id: db.nextId++, company_id: company, owner_id: owner.id, warehouse_id: w.id, product_id: l.product!.id, quantity: sign * l.quantity, unit_price: l.unit_price, reference, date: new Date().toISOString().slice(0, 10) });
  }
  return json({ lines: parsed.length }, 201);
}

export function registerLogisticsRoutes(router: Router): void {
  router
    .post("/logistica/receptie", (req) => book(req, 1))
    .post("/logistica/livrare", (req) => book(req, -1))
    .get("/logistica/stoc-clienti", (req) => {
      const company = companyId(req);
      const owner = Number(req.query.get("owner_id") ?? "") || null;
      const warehouse = Number(req.query.get("warehouse_id") ?? "") || null;
      const clients = clientsOfCompany(req);
      return json(
        balances(req, company)
          .filter((b) => (owner === null || b.owner_id === owner) && (warehouse === null || b.warehouse_id === warehouse))
          .map((b) => {
            const p = findProduct(req.state, company, b.product_id);
            return { ...b, quantity: String(b.quantity), owner_name: clients.find((c) => c.id === b.owner_id)?.name ?? "", product_name: p?.name ?? "", product_code: p?.code ?? "", warehouse_code: findWarehouse(req.state, company, b.warehouse_id)?.code ?? "" };
          }),
      );
    })
    .get("/logistica/sumar-clienti", (req) => {
      const company = companyId(req);
      const warehouse = Number(req.query.get("warehouse_id") ?? "") || null;
      const clients = clientsOfCompany(req);
      const rows = new Map<number, { owner_id: number; owner_name: string; products: Set<number>; total_quantity: number }>();
      for (const b of balances(req, company).filter((x) => warehouse === null || x.warehouse_id === warehouse)) {
        const r = rows.get(b.owner_id) ?? { owner_id: b.owner_id, owner_name: clients.find((c) => c.id === b.owner_id)?.name ?? "", products: new Set(), total_quantity: 0 };
        r.products.add(b.product_id);
        r.total_quantity += b.quantity;
        rows.set(b.owner_id, r);
      }
      return json([...rows.values()].map((r) => ({ owner_id: r.owner_id, owner_name: r.owner_name, sku_count: r.products.size, total_quantity: String(Math.round(r.total_quantity * 10_000) / 10_000) })));
    });
}
