import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice, type StandinState } from "../state";
import { findClient } from "./clients";
import { productTotalStock } from "./stock";

const clientPriceListId = (req: StandinRequest, id: number) => findClient(req, id).price_list_id;

type ProductRecord = {
  id: number;
  company_id: number;
  code: string;
  name: string;
  description: string;
  unit: string;
  vat_rate: number;
  is_service: boolean;
  selling_price_no_vat: string;
  is_active: boolean;
  is_manufactured: boolean;
  kind: "goods" | "spare_part";
  weight_net_g: number;
  purchase_price: string;
  stock_min: number;
  /** Set only in the seed: the catalogue form has no field for it. */
  stock_max: number;
  is_sgr: boolean;
  barcode: string;
  kcal_100g: number;
  protein_100g: number;
  carbs_100g: number;
  fat_100g: number;
  allergens: string;
  currency: string;
};

type PriceListRecord = { id: number; company_id: number; name: string; prices: { product_id: number; price: string }[] };

function product(id: number, company_id: number, code: string, name: string, fields: Partial<ProductRecord>): ProductRecord {
  return {
    id,
    company_id,
    code,
    name,
    description: "",
    unit: "buc",
    vat_rate: 21,
    is_service: false,
    selling_price_no_vat: "0.00",
    is_active: true,
    is_manufactured: false,
    kind: "goods",
    weight_net_g: 0,
    purchase_price: "0.00",
    stock_min: 0,
    stock_max: 0,
    is_sgr: false,
    barcode: "",
    kcal_100g: 0,
    protein_100g: 0,
    carbs_100g: 0,
    fat_100g: 0,
    allergens: "",
    currency: "RON",
    ...fields,
  };
}

const store = defineSlice("products", () => ({
  products: [
    product(1, 1, "CIM-40", "Ciment Portland 40kg", { selling_price_no_vat: "32.50", description: "Sac 40 kg", purchase_price: "25.70", stock_min: 250, stock_max: 500, weight_net_g: 40000, barcode: "5940000000014" }),
    product(2, 1, "CAR-BCA", "Bloc BCA 60x25x20", { selling_price_no_vat: "11.50", purchase_price: "8.20", stock_min: 200 }),
    product(3, 1, "MAN-ORA", "Manoperă zidărie", { unit: "ora", is_service: true, selling_price_no_vat: "85.00", description: "Echipă de 2 persoane" }),
    product(4, 1, "TRN-KM", "Transport marfă", { unit: "km", is_service: true, vat_rate: 21, selling_price_no_vat: "4.20" }),
    product(5, 1, "CRT-PB", "Carte tehnică construcții", { vat_rate: 5, selling_price_no_vat: "120.00", purchase_price: "80.00", stock_min: 10, stock_max: 20 }),
    product(7, 1, "APA-05", "Apă plată 0,5L PET", { selling_price_no_vat: "2.50", purchase_price: "1.10", is_sgr: true, weight_net_g: 500, kcal_100g: 0 }),
    product(8, 1, "FLT-ULEI", "Filtru ulei utilitară", { kind: "spare_part", selling_price_no_vat: "140.00", purchase_price: "95.00", vat_rate: 0 }),
    product(10, 1, "FLT-AER", "Filtru aer camion", { kind: "spare_part", selling_price_no_vat: "60.00", purchase_price: "35.50" }),
    product(11, 1, "PLC-FRN", "Set plăcuțe frână", { kind: "spare_part", unit: "set", selling_price_no_vat: "620.00", purchase_price: "410.00" }),
    product(9, 1, "MRT-M10", "Mortar zidărie M10 25kg", { is_manufactured: true, selling_price_no_vat: "28.00", weight_net_g: 25000, vat_rate: 19 }),
    product(6, 2, "SEM-GR", "Semințe grâu", { unit: "kg", vat_rate: 9, selling_price_no_vat: "3.10" }),
  ],
  priceLists: [
    { id: 1, company_id: 1, name: "Parteneri", prices: [{ product_id: 1, price: "29.90" }, { product_id: 3, price: "75.00" }] },
    { id: 2, company_id: 1, name: "Revânzători", prices: [{ product_id: 2, price: "10.20" }] },
  ] as PriceListRecord[],
  /** Packages of deposit-return (SGR) goods sold, by day. */
  sgrSales: [
    { company_id: 1, product_id: 7, days_ago: 2, quantity: 48 },
    { company_id: 1, product_id: 7, days_ago: 40, quantity: 120 },
  ],
  nextId: 12,
}));

export function catalogue(state: StandinState): ProductRecord[] {
  return store(state).products;
}

export function findProduct(state: StandinState, company: number, id: number): ProductRecord | undefined {
  return store(state).products.find((p) => p.company_id === company && p.id === id);
}

export function findProductByCode(state: StandinState, company: number, code: string): ProductRecord | undefined {
  const wanted = code.trim().toLowerCase();
  return wanted ? store(state).products.find((p) => p.company_id === company && p.code.toLowerCase() === wanted) : undefined;
}

/** A product created on the fly (a receipt line that names an unknown code). */
export function addProduct(state: StandinState, company: number, fields: Partial<ProductRecord> & Pick<ProductRecord, "code" | "name">): ProductRecord {
  const db = store(state);
  const record = product(db.nextId++, company, fields.code, fields.name, fields);
  db.products.push(record);
  return record;
}

function publicProduct(state: StandinState, { company_id, stock_max: _m, ...p }: ProductRecord) {
  return { ...p, total_stock: p.is_service ? "0" : String(productTotalStock(state, company_id, p.id)) };
}

function companyId(req: StandinRequest): number {
  return requireCompany(requireAuth(req)).id;
}

/** The caller's company's active products, for the other families (the global search). */
export function activeProductsOfCompany(req: StandinRequest): ProductRecord[] {
  const id = companyId(req);
  return store(req.state).products.filter((p) => p.company_id === id && p.is_active);
}

function listProducts(req: StandinRequest): Reply {
  const id = companyId(req);
  const q = (req.query.get("q") ?? "").trim().toLowerCase();
  const service = req.query.get("is_service");
  const limit = Math.min(Number(req.query.get("limit") ?? 25) || 25, 500);
  const offset = Number(req.query.get("offset") ?? 0) || 0;
  const kind = req.query.get("kind");
  // Deactivated items stay listed (the catalogue shows them as "Inactiv"), after the active ones.
  const rows = store(req.state).products.filter(
    (p) =>
      p.company_id === id &&
      (service === null || String(p.is_service) === service) &&
      (!kind || (kind === "goods" ? p.kind === "goods" && !p.is_service : p.kind === kind)) &&
      (!q || p.name.toLowerCase().includes(q) || p.code.toLowerCase().includes(q) || p.barcode.toLowerCase().includes(q)),
  );
  rows.sort((a, b) => Number(b.is_active) - Number(a.is_active));
  return json({ items: rows.slice(offset, offset + limit).map((p) => publicProduct(req.state, p)), count: rows.length });
}

const NUMBER_FIELDS = ["weight_net_g", "vat_rate", "stock_min", "kcal_100g", "protein_100g", "carbs_100g", "fat_100g"] as const;

function readProduct(req: StandinRequest, current?: ProductRecord): Partial<ProductRecord> {
  const body = bodyOf(req);
  const code = text(body.code ?? current?.code).trim();
  const name = text(body.name ?? current?.name).trim();
  if (!code || !name) throw new HttpError(400, "Cod și nume obligatorii.", "validation_error");
  const out: Partial<ProductRecord> = { code, name };
  for (const key of NUMBER_FIELDS) {
    if (body[key] === undefined) continue;
    const n = Number(body[key]);
    if (!Number.isFinite(n) || n < 0) throw new HttpError(400, `Valoare invalidă pentru ${key}.`, "validation_error");
    out[key] = n;
  }
  for (const key of ["purchase_price", "selling_price_no_vat"] as const) {
    if (body[key] === undefined) continue;
    const n = Number(body[key]);
    if (!Number.isFinite(n) || n < 0) throw new HttpError(400, `Valoare invalidă pentru ${key}.`, "validation_error");
    out[key] = n.toFixed(2);
  }
  for (const key of ["unit", "barcode", "allergens", "description"] as const) if (body[key] !== undefined) out[key] = text(body[key]).trim();
  for (const key of ["is_service", "is_manufactured"] as const) if (body[key] !== undefined) out[key] = body[key] === true;
  if (body.kind !== undefined) out.kind = body.kind === "spare_part" ? "spare_part" : "goods";
  if (out.unit === "") out.unit = "buc";
  return out;
}

function ownProduct(req: StandinRequest): ProductRecord {
  const found = findProduct(req.state, companyId(req), Number(req.params.id));
  if (!found) throw new HttpError(404, "Produsul nu a fost găsit.", "not_found");
  return found;
}

function createProduct(req: StandinRequest): Reply {
  const company = companyId(req);
  const fields = readProduct(req);
  if (findProductByCode(req.state, company, fields.code!)) throw new HttpError(409, `Există deja un produs cu codul ${fields.code}.`, "duplicate");
  const record = addProduct(req.state, company, fields as ProductRecord);
  return json(publicProduct(req.state, record), 201);
}

function updateProduct(req: StandinRequest): Reply {
  const record = ownProduct(req);
  const fields = readProduct(req, record);
  const clash = findProductByCode(req.state, record.company_id, fields.code!);
  if (clash && clash.id !== record.id) throw new HttpError(409, `Există deja un produs cu codul ${fields.code}.`, "duplicate");
  Object.assign(record, fields);
  return json(publicProduct(req.state, record));
}

function sgrReport(req: StandinRequest): Reply {
  const company = companyId(req);
  const from = req.query.get("date_from") ?? "";
  const to = req.query.get("date_to") ?? "";
  const per = 0.5;
  const totals = new Map<number, number>();
  for (const s of store(req.state).sgrSales) {
    if (s.company_id !== company) continue;
    const day = new Date(Date.now() - s.days_ago * 86_400_000).toISOString().slice(0, 10);
    if ((from && day < from) || (to && day > to)) continue;
    totals.set(s.product_id, (totals.get(s.product_id) ?? 0) + s.quantity);
  }
  const rows = [...totals].map(([product_id, quantity]) => ({
    product_id,
    name: findProduct(req.state, company, product_id)?.name ?? "",
    quantity,
    guarantee_total: (quantity * per).toFixed(2),
  }));
  const total_quantity = rows.reduce((s, r) => s + r.quantity, 0);
  return json({ total_guarantee: (total_quantity * per).toFixed(2), total_quantity, guarantee_per_unit: per.toFixed(2), rows });
}

function replenishment(req: StandinRequest): Reply {
  const company = companyId(req);
  const rows = store(req.state)
    .products.filter((p) => p.company_id === company && p.is_active && !p.is_service && p.stock_min > 0)
    .map((p) => ({ p, stock: productTotalStock(req.state, company, p.id) }))
    .filter(({ p, stock }) => stock < p.stock_min)
    .map(({ p, stock }) => {
      const target = p.stock_max > p.stock_min ? p.stock_max : p.stock_min;
      const suggested = Math.max(target - stock, 0);
      return {
        product_id: p.id,
        code: p.code,
        name: p.name,
        current_stock: stock,
        stock_min: p.stock_min,
        stock_max: p.stock_max,
        suggested_qty: suggested,
        unit: p.unit,
        estimated_cost: (suggested * Number(p.purchase_price)).toFixed(2),
      };
    });
  const total = rows.reduce((s, r) => s + Number(r.estimated_cost), 0);
  return json({ count: rows.length, total_estimated_cost: total.toFixed(2), rows });
}

function priceList(req: StandinRequest): PriceListRecord {
  const id = companyId(req);
  const found = store(req.state).priceLists.find((l) => l.company_id === id && l.id === Number(req.params.id));
  if (!found) throw new HttpError(404, "Lista de prețuri nu a fost găsită.", "not_found");
  return found;
}

export function registerProductRoutes(router: Router): void {
  router
    .get("/produse", listProducts)
    .get("/produse/sgr-report", sgrReport)
    .get("/produse/aprovizionare", replenishment)
    .post("/produse", createProduct)
    .patch("/produse/:id", updateProduct)
    .delete("/produse/:id", (req) => {
      ownProduct(req).is_active = false;
      return json({ message: "Produs dezactivat." });
    })
    .get("/liste-preturi", (req) => {
      const id = companyId(req);
      return json(store(req.state).priceLists.filter((l) => l.company_id === id).map((l) => ({ id: l.id, name: l.name, items: l.prices.length })));
    })
    .post("/liste-preturi", (req) => {
      const company = companyId(req);
      const name = text(bodyOf(req).name).trim();
      if (!name) throw new HttpError(400, "Numele listei este obligatoriu.", "validation_error");
      const db = store(req.state);
      const list: PriceListRecord = { id: Math.max(0, ...db.priceLists.map((l) => l.id)) + 1, company_id: company, name, prices: [] };
      db.priceLists.push(list);
      return json({ id: list.id, name: list.name, items: 0 }, 201);
    })
    .post("/liste-preturi/:id/items", (req) => {
      const list = priceList(req);
      const b = bodyOf(req);
      const found = store(req.state).products.find((p) => p.company_id === list.company_id && p.id === Number(b.product_id));
      if (!found) throw new HttpError(404, "Produsul nu a fost găsit.", "not_found");
      const price = Number(b.price);
      if (!Number.isFinite(price) || price < 0) throw new HttpError(400, "Preț invalid.", "validation_error");
      const entry = { product_id: found.id, price: price.toFixed(2) };
      list.prices = [...list.prices.filter((p) => p.product_id !== found.id), entry];
      return json({ ...entry, product: found.name });
    })
    .get("/liste-preturi/pret", (req) => {
      const company = companyId(req);
      const db = store(req.state);
      const found = db.products.find((p) => p.company_id === company && p.id === Number(req.query.get("product_id")));
      if (!found) throw new HttpError(404, "Produsul nu a fost găsit.", "not_found");
      const listId = req.query.get("client_id") ? clientPriceListId(req, Number(req.query.get("client_id"))) : null;
      const listed = db.priceLists.find((l) => l.company_id === company && l.id === listId)?.prices.find((p) => p.product_id === found.id);
      return json(listed ? { price: listed.price, source: "price_list", price_list_id: listId } : { price: found.selling_price_no_vat, source: "standard" });
    })
    .get("/liste-preturi/:id/items", (req) => {
      const list = priceList(req);
      const products = store(req.state).products;
      return json(list.prices.map((p) => ({ ...p, product: products.find((x) => x.id === p.product_id)?.name ?? "" })));
    });
}

// The CSV import of the integrations page adds and updates products here.
export { store as productStore, product as buildProduct, type ProductRecord };
