import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { findClient } from "./clients";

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
};

type PriceListRecord = { id: number; company_id: number; name: string; prices: { product_id: number; price: string }[] };

function product(id: number, company_id: number, code: string, name: string, fields: Partial<ProductRecord>): ProductRecord {
  return { id, company_id, code, name, description: "", unit: "buc", vat_rate: 21, is_service: false, selling_price_no_vat: "0.00", is_active: true, ...fields };
}

const store = defineSlice("products", () => ({
  products: [
    product(1, 1, "CIM-40", "Ciment Portland 40kg", { selling_price_no_vat: "32.50", description: "Sac 40 kg" }),
    product(2, 1, "CAR-BCA", "Bloc BCA 60x25x20", { selling_price_no_vat: "11.50" }),
    product(3, 1, "MAN-ORA", "Manoperă zidărie", { unit: "ora", is_service: true, selling_price_no_vat: "85.00", description: "Echipă de 2 persoane" }),
    product(4, 1, "TRN-KM", "Transport marfă", { unit: "km", is_service: true, vat_rate: 21, selling_price_no_vat: "4.20" }),
    product(5, 1, "CRT-PB", "Carte tehnică construcții", { vat_rate: 5, selling_price_no_vat: "120.00" }),
    product(6, 2, "SEM-GR", "Semințe grâu", { unit: "kg", vat_rate: 9, selling_price_no_vat: "3.10" }),
  ],
  priceLists: [
    { id: 1, company_id: 1, name: "Parteneri", prices: [{ product_id: 1, price: "29.90" }, { product_id: 3, price: "75.00" }] },
    { id: 2, company_id: 1, name: "Revânzători", prices: [{ product_id: 2, price: "10.20" }] },
  ] as PriceListRecord[],
}));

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
  const rows = store(req.state).products.filter(
    (p) =>
      p.company_id === id &&
      p.is_active &&
      (service === null || String(p.is_service) === service) &&
      (!q || p.name.toLowerCase().includes(q) || p.code.toLowerCase().includes(q)),
  );
  return json({ items: rows.slice(offset, offset + limit).map(({ company_id: _c, ...p }) => p), count: rows.length });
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
