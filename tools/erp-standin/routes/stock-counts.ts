import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice, type StandinState } from "../state";
import { catalogue, findProduct } from "./products";
import { averagePrice, bookMovement, companyWarehouses, computeBalances, findWarehouse, MOVEMENT_LABELS, productTotalStock, round, stockLedger } from "./stock";

type CountRecord = {
  id: number;
  company_id: number;
  number: string;
  count_date: string;
  warehouse_id: number;
  notes: string;
  status: "draft" | "done" | "cancelled";
  items: { id: number; product_id: number; system_quantity: number; counted_quantity: number | null }[];
};

const store = defineSlice("stock-counts", () => ({ counts: [] as CountRecord[], nextId: 1, nextLineId: 1, nextConsumption: 1 }));

function companyId(req: StandinRequest): number {
  return requireCompany(requireAuth(req)).id;
}

const page = (req: StandinRequest) => ({
  limit: Math.min(Number(req.query.get("limit") ?? 25) || 25, 500),
  offset: Number(req.query.get("offset") ?? 0) || 0,
});

function countAnswer(state: StandinState, c: CountRecord) {
  return {
    id: c.id,
    number: c.number,
    count_date: c.count_date,
    warehouse_id: c.warehouse_id,
    warehouse_code: findWarehouse(state, c.company_id, c.warehouse_id)?.code ?? "",
    notes: c.notes,
    status: c.status,
    items: c.items.map((i) => {
      const p = findProduct(state, c.company_id, i.product_id);
      return { id: i.id, product_id: i.product_id, product_code: p?.code ?? "", product_name: p?.name ?? "", unit: p?.unit ?? "buc", system_quantity: String(i.system_quantity), counted_quantity: i.counted_quantity === null ? null : String(i.counted_quantity) };
    }),
  };
}

function ownCount(req: StandinRequest): CountRecord {
  const company = companyId(req);
  const found = store(req.state).counts.find((c) => c.company_id === company && c.id === Number(req.params.id));
  if (!found) throw new HttpError(404, "Inventarierea nu a fost găsită.", "not_found");
  return found;
}

function openCount(req: StandinRequest): Reply {
  const company = companyId(req);
  const db = store(req.state);
  const body = bodyOf(req);
  const w = findWarehouse(req.state, company, Number(body.warehouse_id));
  if (!w) throw new HttpError(400, "Selectează gestiunea.", "validation_error");
  // The book quantities of the moment the count opens.
  const items = computeBalances(req.state, company)
    .filter((b) => b.warehouse_id === w.id && b.quantity !== 0)
    .map((b) => ({ id: db.nextLineId++, product_id: b.product_id, system_quantity: b.quantity, counted_quantity: null }));
  const record: CountRecord = { id: db.nextId++, company_id: company, number: `INV-${String(db.nextId - 1).padStart(4, "0")}`, count_date: new Date().toISOString().slice(0, 10), warehouse_id: w.id, notes: text(body.notes), status: "draft", items };
  db.counts.push(record);
  return json({ id: record.id, number: record.number }, 201);
}

function saveCount(req: StandinRequest): Reply {
  const c = ownCount(req);
  if (c.status !== "draft") throw new HttpError(409, "Inventarierea nu mai poate fi modificată.", "invalid_state");
  for (const raw of Array.isArray(bodyOf(req).items) ? (bodyOf(req).items as Record<string, unknown>[]) : []) {
    const line = c.items.find((i) => i.id === Number(raw.item_id));
    const n = Number(raw.counted_quantity);
    if (!line) throw new HttpError(400, "Linie necunoscută.", "validation_error");
    if (!Number.isFinite(n) || n < 0) throw new HttpError(400, "Cantitate invalidă.", "validation_error");
    line.counted_quantity = n;
  }
  return json(countAnswer(req.state, c));
}

function finalize(req: StandinRequest): Reply {
  const c = ownCount(req);
  if (c.status !== "draft") throw new HttpError(409, "Inventarierea este deja finalizată.", "invalid_state");
  for (const line of c.items) {
    if (line.counted_quantity === null) continue;
    const delta = round(line.counted_quantity - line.system_quantity, 4);
    if (delta === 0) continue;
    bookMovement(req.state, {
      company_id: c.company_id,
      warehouse_id: c.warehouse_id,
      product_id: line.product_id,
      movement_type: delta > 0 ? "adjustment_in" : "adjustment_out",
      quantity: delta,
      unit_price: averagePrice(req.state, c.company_id, c.warehouse_id, line.product_id),
      reference: c.number,
    });
  }
  c.status = "done";
  return json(countAnswer(req.state, c));
}

function adjust(req: StandinRequest): Reply {
  const company = companyId(req);
  const body = bodyOf(req);
  const product = findProduct(req.state, company, Number(body.product_id));
  const w = findWarehouse(req.state, company, Number(body.warehouse_id));
  if (!product || !w) throw new HttpError(400, "Selectează produsul și gestiunea.", "validation_error");
  const delta = Number(body.delta);
  if (!Number.isFinite(delta) || delta === 0) throw new HttpError(400, "Cantitate invalidă.", "validation_error");
  const price = delta > 0 ? Number(body.unit_price) || 0 : averagePrice(req.state, company, w.id, product.id);
  const movement = bookMovement(req.state, { company_id: company, warehouse_id: w.id, product_id: product.id, movement_type: delta > 0 ? "adjustment_in" : "adjustment_out", quantity: delta, unit_price: price, reference: text(body.reason) || "Ajustare rapidă" });
  return json({ id: movement.id }, 201);
}

function movements(req: StandinRequest): Reply {
  const company = companyId(req);
  const { limit, offset } = page(req);
  const product = Number(req.query.get("product_id") ?? "") || null;
  const warehouse = Number(req.query.get("warehouse_id") ?? "") || null;
  const type = req.query.get("movement_type");
  const rows = stockLedger(req.state)
    .movements.filter((m) => m.company_id === company && (product === null || m.product_id === product) && (warehouse === null || m.warehouse_id === warehouse) && (!type || m.movement_type === type))
    .slice()
    .reverse();
  return json({
    items: rows.slice(offset, offset + limit).map((m) => {
      const p = findProduct(req.state, company, m.product_id);
      return {
        id: m.id,
        movement_date: m.movement_date,
        movement_type: m.movement_type,
        movement_type_label: MOVEMENT_LABELS[m.movement_type] ?? m.movement_type,
        product_id: m.product_id,
        product_code: p?.code ?? "",
        product_name: p?.name ?? "",
        warehouse_code: findWarehouse(req.state, company, m.warehouse_id)?.code ?? "",
        quantity: String(m.quantity),
        unit_price: round(m.unit_price, 4).toFixed(4),
        reference: m.reference,
      };
    }),
    count: rows.length,
  });
}

function alerts(req: StandinRequest): Reply {
  const company = companyId(req);
  return json(
    catalogue(req.state)
      .filter((p) => p.company_id === company && p.is_active && !p.is_service && p.stock_min > 0)
      .map((p) => ({ p, stock: productTotalStock(req.state, company, p.id) }))
      .filter(({ p, stock }) => stock < p.stock_min)
      .map(({ p, stock }) => ({ product_id: p.id, product_code: p.code, product_name: p.name, total_stock: String(stock), stock_min: String(p.stock_min), unit: p.unit })),
  );
}

function valuation(req: StandinRequest): Reply {
  const company = companyId(req);
  const balances = computeBalances(req.state, company);
  const warehouses = companyWarehouses(req.state, company)
    .filter((w) => w.kind !== "logistics")
    .map((w) => ({
      warehouse_id: w.id,
      warehouse_code: w.code,
      warehouse_name: w.name,
      total_value: round(balances.filter((b) => b.warehouse_id === w.id && b.quantity > 0).reduce((s, b) => s + b.quantity * b.avg_purchase_price, 0)).toFixed(2),
    }))
    .filter((w) => Number(w.total_value) !== 0);
  return json({ warehouses, grand_total: warehouses.reduce((s, w) => s + Number(w.total_value), 0).toFixed(2) });
}

/** A consumption note: exits of goods used up inside the company. */
function consumption(req: StandinRequest): Reply {
  const company = companyId(req);
  const body = bodyOf(req);
  const w = findWarehouse(req.state, company, Number(body.warehouse_id));
  if (!w) throw new HttpError(400, "Selectează gestiunea.", "validation_error");
  const lines = (Array.isArray(body.items) ? body.items : []) as Record<string, unknown>[];
  if (lines.length === 0) throw new HttpError(400, "Adaugă cel puțin o linie.", "validation_error");
  const number = `BC-${String(store(req.state).nextConsumption++).padStart(4, "0")}`;
  for (const l of lines) {
    const p = findProduct(req.state, company, Number(l.product_id));
    const q = Number(l.quantity);
    if (!p || !(q > 0)) throw new HttpError(400, "Toate liniile trebuie să aibă produs și cantitate.", "validation_error");
    bookMovement(req.state, { company_id: company, warehouse_id: w.id, product_id: p.id, movement_type: "consumption_out", quantity: -q, unit_price: averagePrice(req.state, company, w.id, p.id), reference: number });
  }
  return json({ number }, 201);
}

export function registerStockCountRoutes(router: Router): void {
  router
    .get("/inventariere", (req) => {
      const company = companyId(req);
      const { limit, offset } = page(req);
      const rows = store(req.state).counts.filter((c) => c.company_id === company).slice().reverse();
      return json({ items: rows.slice(offset, offset + limit).map((c) => countAnswer(req.state, c)), count: rows.length });
    })
    .post("/inventariere", openCount)
    .get("/inventariere/:id", (req) => json(countAnswer(req.state, ownCount(req))))
    .patch("/inventariere/:id", saveCount)
    .post("/inventariere/:id/finalizare", finalize)
    .delete("/inventariere/:id", (req) => {
      const c = ownCount(req);
      if (c.status !== "draft") throw new HttpError(409, "Doar o inventariere în desfășurare se anulează.", "invalid_state");
      c.status = "cancelled";
      return json({ message: `Inventarierea ${c.number} a fost anulată.` });
    })
    .post("/stoc/ajustare", adjust)
    .get("/stoc/miscari", movements)
    .get("/stoc/alerte", alerts)
    .get("/stoc/valoare", valuation)
    .post("/stoc/bon-consum", consumption);
}
