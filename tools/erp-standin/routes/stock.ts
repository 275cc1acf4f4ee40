import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice, type StandinState } from "../state";
import { catalogue, type ProductRecord } from "./products";

export type WarehouseKind = "commerce" | "service" | "logistics";

export type WarehouseRecord = {
  id: number;
  company_id: number;
  code: string;
  name: string;
  kind: WarehouseKind;
  address: string;
  is_default: boolean;
  is_active: boolean;
};

/** One line of the stock ledger; the quantity is signed (exits negative). */
export type MovementRecord = {
  id: number;
  company_id: number;
  warehouse_id: number;
  product_id: number;
  movement_type: string;
  quantity: number;
  unit_price: number;
  movement_date: string;
  reference: string;
};

type TransferRecord = {
  id: number;
  company_id: number;
  number: string;
  transfer_date: string;
  from_warehouse_id: number;
  to_warehouse_id: number;
  notes: string;
  items: { product_id: number; quantity: number }[];
  status: string;
};

export const MOVEMENT_LABELS: Record<string, string> = {
  purchase_in: "Intrare achiziție",
  sale_out: "Ieșire vânzare",
  transfer_in: "Transfer intrare",
  transfer_out: "Transfer ieșire",
  adjustment_in: "Ajustare intrare",
  adjustment_out: "Ajustare ieșire",
  production_in: "Producție finalizată",
  production_out: "Consum producție",
  consumption_out: "Bon de consum",
};

const UNITS = {
  units: [
    { key: "count", label: "Bucăți", units: ["buc", "set", "pereche", "porție", "pachet", "cutie"] },
    { key: "mass", label: "Masă", units: ["g", "kg", "mg", "t"] },
    { key: "volume", label: "Volum", units: ["ml", "cl", "dl", "l", "mc"] },
    { key: "length", label: "Lungime / suprafață", units: ["m", "mp", "ml liniar"] },
    { key: "time", label: "Timp", units: ["ora", "zi", "luna"] },
  ],
};

function daysAgo(days: number): string {
  const d = new Date(Date.now() - days * 86_400_000);
  return d.toISOString().slice(0, 10);
}

function warehouse(id: number, company_id: number, code: string, name: string, fields: Partial<WarehouseRecord> = {}): WarehouseRecord {
  return { id, company_id, code, name, kind: "commerce", address: "", is_default: false, is_active: true, ...fields };
}

const store = defineSlice("stock", () => {
  const movements: MovementRecord[] = [];
  let id = 0;
  const seed = (warehouse_id: number, product_id: number, quantity: number, unit_price: number, days: number, reference: string) =>
    movements.push({ id: ++id, company_id: 1, warehouse_id, product_id, movement_type: "purchase_in", quantity, unit_price, movement_date: daysAgo(days), reference });
  seed(1, 1, 120, 24.5, 40, "Stoc inițial");
  seed(1, 2, 800, 8.2, 40, "Stoc inițial");
  seed(1, 5, 6, 80, 30, "Stoc inițial");
  seed(1, 1, 80, 25.7, 12, "NIR-0001");
  seed(2, 1, 15, 25, 20, "Stoc inițial");
  seed(2, 7, 240, 1.1, 10, "Stoc inițial");
  seed(2, 8, 3, 95, 10, "Stoc inițial");
  seed(3, 8, 12, 95, 15, "Stoc inițial");
  seed(3, 10, 8, 35.5, 15, "Stoc inițial");
  seed(3, 11, 4, 410, 15, "Stoc inițial");
  return {
    warehouses: [
      warehouse(1, 1, "PRINC", "Depozit principal", { is_default: true, address: "Str. Exemplului nr. 10, București" }),
      warehouse(2, 1, "MAG-1", "Magazin Centru", { address: "Bd. Unirii nr. 4, București" }),
      warehouse(3, 1, "SRV-1", "Service flotă", { kind: "service", address: "Str. Atelierului nr. 2, București" }),
    ],
    movements,
    transfers: [] as TransferRecord[],
    nextWarehouseId: 4,
    nextMovementId: id + 1,
    nextTransferId: 1,
  };
});

export const stockLedger = store;

function companyId(req: StandinRequest): number {
  return requireCompany(requireAuth(req)).id;
}

export function companyWarehouses(state: StandinState, company: number): WarehouseRecord[] {
  return store(state).warehouses.filter((w) => w.company_id === company);
}

export function findWarehouse(state: StandinState, company: number, id: number): WarehouseRecord | undefined {
  return companyWarehouses(state, company).find((w) => w.id === id);
}

export function warehouseByCode(state: StandinState, company: number, code: string): WarehouseRecord | undefined {
  const wanted = code.trim().toUpperCase();
  return companyWarehouses(state, company).find((w) => w.code.toUpperCase() === wanted);
}

/** Books one movement; the caller signs the quantity. */
export function bookMovement(state: StandinState, movement: Omit<MovementRecord, "id" | "movement_date"> & { movement_date?: string }): MovementRecord {
  const db = store(state);
  const record = { movement_date: new Date().toISOString().slice(0, 10), ...movement, id: db.nextMovementId++ };
  db.movements.push(record);
  return record;
}

export type Balance = { warehouse_id: number; product_id: number; quantity: number; avg_purchase_price: number };

/**
 * Balances replayed from the ledger in booking order: every entry moves the weighted average
 * price, exits leave it as it is.
 */
export function computeBalances(state: StandinState, company: number): Balance[] {
  const map = new Map<string, Balance>();
  for (const m of store(state).movements) {
    if (m.company_id !== company) continue;
    const key = `${m.warehouse_id}:${m.product_id}`;
    const b = map.get(key) ?? { warehouse_id: m.warehouse_id, product_id: m.product_id, quantity: 0, avg_purchase_price: 0 };
    if (m.quantity > 0) {
      const held = Math.max(b.quantity, 0);
      const total = held + m.quantity;
      b.avg_purchase_price = total > 0 ? (held * b.avg_purchase_price + m.quantity * m.unit_price) / total : m.unit_price;
    }
    b.quantity = round(b.quantity + m.quantity, 4);
    map.set(key, b);
  }
  return [...map.values()];
}

export function round(value: number, digits = 2): number {
  const f = 10 ** digits;
  return Math.round((value + Number.EPSILON) * f) / f;
}

export function averagePrice(state: StandinState, company: number, warehouseId: number, productId: number): number {
  return computeBalances(state, company).find((b) => b.warehouse_id === warehouseId && b.product_id === productId)?.avg_purchase_price ?? 0;
}

/** Stock of the company's own warehouses (logistics ones hold customers' goods). */
export function productTotalStock(state: StandinState, company: number, productId: number): number {
  const own = new Set(companyWarehouses(state, company).filter((w) => w.kind !== "logistics").map((w) => w.id));
  return round(
    computeBalances(state, company)
      .filter((b) => b.product_id === productId && own.has(b.warehouse_id))
      .reduce((s, b) => s + b.quantity, 0),
    4,
  );
}

function readWarehouse(req: StandinRequest, current?: WarehouseRecord) {
  const body = bodyOf(req);
  const code = text(body.code ?? current?.code).trim();
  const name = text(body.name ?? current?.name).trim();
  if (!code || !name) throw new HttpError(400, "Cod și nume obligatorii.", "validation_error");
  const kind = text(body.kind ?? current?.kind) as WarehouseKind;
  if (!["commerce", "service", "logistics"].includes(kind)) throw new HttpError(400, "Tip de gestiune necunoscut.", "validation_error");
  return { code: code.toUpperCase(), name, kind, address: text(body.address ?? current?.address), is_default: body.is_default === undefined ? Boolean(current?.is_default) : body.is_default === true };
}

function publicWarehouse({ company_id: _c, ...w }: WarehouseRecord) {
  return w;
}

function listWarehouses(req: StandinRequest): Reply {
  const company = companyId(req);
  const q = (req.query.get("q") ?? "").trim().toLowerCase();
  const kind = req.query.get("kind");
  const rows = companyWarehouses(req.state, company).filter(
    (w) => (!kind || w.kind === kind) && (!q || w.code.toLowerCase().includes(q) || w.name.toLowerCase().includes(q)),
  );
  return json(rows.map(publicWarehouse));
}

function createWarehouse(req: StandinRequest): Reply {
  const company = companyId(req);
  const db = store(req.state);
  const fields = readWarehouse(req);
  if (warehouseByCode(req.state, company, fields.code)) throw new HttpError(409, `Există deja o gestiune cu codul ${fields.code}.`, "duplicate");
  if (fields.is_default) companyWarehouses(req.state, company).forEach((w) => (w.is_default = false));
  const record: WarehouseRecord = { id: db.nextWarehouseId++, company_id: company, is_active: true, ...fields };
  db.warehouses.push(record);
  return json(publicWarehouse(record), 201);
}

function ownWarehouse(req: StandinRequest): WarehouseRecord {
  const found = findWarehouse(req.state, companyId(req), Number(req.params.id));
  if (!found) throw new HttpError(404, "Gestiunea nu a fost găsită.", "not_found");
  return found;
}

function updateWarehouse(req: StandinRequest): Reply {
  const record = ownWarehouse(req);
  const fields = readWarehouse(req, record);
  const clash = warehouseByCode(req.state, record.company_id, fields.code);
  if (clash && clash.id !== record.id) throw new HttpError(409, `Există deja o gestiune cu codul ${fields.code}.`, "duplicate");
  if (fields.is_default) companyWarehouses(req.state, record.company_id).forEach((w) => (w.is_default = false));
  Object.assign(record, fields);
  return json(publicWarehouse(record));
}

function deleteWarehouse(req: StandinRequest): Reply {
  const record = ownWarehouse(req);
  const db = store(req.state);
  if (db.movements.some((m) => m.warehouse_id === record.id)) {
    record.is_active = false;
    record.is_default = false;
    return json({ message: `Gestiunea ${record.code} are istoric de stoc și a fost dezactivată.` });
  }
  db.warehouses.splice(db.warehouses.indexOf(record), 1);
  return json({ message: `Gestiunea ${record.code} a fost ștearsă.` });
}

function productOf(state: StandinState, company: number, id: number): ProductRecord | undefined {
  return catalogue(state).find((p) => p.company_id === company && p.id === id);
}

function balances(req: StandinRequest): Reply {
  const company = companyId(req);
  const warehouseId = Number(req.query.get("warehouse_id") ?? "") || null;
  const q = (req.query.get("q") ?? "").trim().toLowerCase();
  const rows = computeBalances(req.state, company)
    .filter((b) => warehouseId === null || b.warehouse_id === warehouseId)
    .map((b) => {
      const w = findWarehouse(req.state, company, b.warehouse_id);
      const p = productOf(req.state, company, b.product_id);
      return {
        product_id: b.product_id,
        warehouse_id: b.warehouse_id,
        warehouse_code: w?.code ?? "",
        product_code: p?.code ?? "",
        product_name: p?.name ?? "",
        quantity: b.quantity.toFixed(4).replace(/\.?0+$/, "") || "0",
        avg_purchase_price: round(b.avg_purchase_price, 4).toFixed(4),
        warehouse_kind: w?.kind,
      };
    })
    .filter((r) => r.warehouse_kind !== "logistics" && r.quantity !== "0")
    .filter((r) => !q || r.product_name.toLowerCase().includes(q) || r.product_code.toLowerCase().includes(q))
    .sort((a, b) => a.warehouse_code.localeCompare(b.warehouse_code) || a.product_code.localeCompare(b.product_code))
    .map(({ warehouse_kind: _k, ...r }) => r);
  return json(rows);
}

function transferAnswer(state: StandinState, t: TransferRecord) {
  const code = (id: number) => findWarehouse(state, t.company_id, id)?.code ?? "";
  return {
    id: t.id,
    number: t.number,
    transfer_date: t.transfer_date,
    from_warehouse_id: t.from_warehouse_id,
    to_warehouse_id: t.to_warehouse_id,
    from_warehouse_code: code(t.from_warehouse_id),
    to_warehouse_code: code(t.to_warehouse_id),
    notes: t.notes,
    items: t.items.map((i) => ({ ...i, product_name: productOf(state, t.company_id, i.product_id)?.name ?? "" })),
    status: t.status,
  };
}

function listTransfers(req: StandinRequest): Reply {
  const company = companyId(req);
  const limit = Math.min(Number(req.query.get("limit") ?? 25) || 25, 200);
  const offset = Number(req.query.get("offset") ?? 0) || 0;
  const rows = store(req.state).transfers.filter((t) => t.company_id === company).reverse();
  return json({ items: rows.slice(offset, offset + limit).map((t) => transferAnswer(req.state, t)), count: rows.length });
}

function createTransfer(req: StandinRequest): Reply {
  const company = companyId(req);
  const db = store(req.state);
  const body = bodyOf(req);
  const from = findWarehouse(req.state, company, Number(body.from_warehouse_id));
  const to = findWarehouse(req.state, company, Number(body.to_warehouse_id));
  if (!from || !to) throw new HttpError(400, "Selectează ambele gestiuni.", "validation_error");
  if (from.id === to.id) throw new HttpError(400, "Gestiunea sursă și destinație trebuie să difere.", "validation_error");
  const items = (Array.isArray(body.items) ? body.items : []).map((i) => ({
    product_id: Number((i as Record<string, unknown>).product_id),
    quantity: Number((i as Record<string, unknown>).quantity),
  }));
  if (items.length === 0 || items.some((i) => !productOf(req.state, company, i.product_id) || !(i.quantity > 0))) {
    throw new HttpError(400, "Toate liniile trebuie să aibă produs și cantitate.", "validation_error");
  }
  const held = computeBalances(req.state, company);
  for (const i of items) {
    const have = held.find((b) => b.warehouse_id === from.id && b.product_id === i.product_id)?.quantity ?? 0;
    const wanted = items.filter((x) => x.product_id === i.product_id).reduce((s, x) => s + x.quantity, 0);
    if (wanted > have + 1e-9) {
      const p = productOf(req.state, company, i.product_id)!;
      throw new HttpError(400, `Stoc insuficient pentru ${p.code} în ${from.code}: disponibil ${have}.`, "insufficient_stock");
    }
  }
  const number = `TR-${String(db.nextTransferId).padStart(4, "0")}`;
  const date = text(body.transfer_date) || new Date().toISOString().slice(0, 10);
  const record: TransferRecord = { id: db.nextTransferId++, company_id: company, number, transfer_date: date, from_warehouse_id: from.id, to_warehouse_id: to.id, notes: text(body.notes), items, status: "done" };
  db.transfers.push(record);
  for (const i of items) {
    const price = averagePrice(req.state, company, from.id, i.product_id);
    bookMovement(req.state, { company_id: company, warehouse_id: from.id, product_id: i.product_id, movement_type: "transfer_out", quantity: -i.quantity, unit_price: price, movement_date: date, reference: number });
    bookMovement(req.state, { company_id: company, warehouse_id: to.id, product_id: i.product_id, movement_type: "transfer_in", quantity: i.quantity, unit_price: price, movement_date: date, reference: number });
  }
  return json(transferAnswer(req.state, record), 201);
}

export function registerStockRoutes(router: Router): void {
  router
    .get("/gestiuni", listWarehouses)
    .post("/gestiuni", createWarehouse)
    .patch("/gestiuni/:id", updateWarehouse)
    .delete("/gestiuni/:id", deleteWarehouse)
    .get("/stoc/balante", balances)
    .get("/stoc/unitati", (req) => {
      requireAuth(req);
      return json(UNITS);
    })
    .get("/transferuri", listTransfers)
    .post("/transferuri", createTransfer);
}
