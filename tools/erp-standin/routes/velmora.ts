import { accounts, requireAuth, requireCompany, requirePlatformAdmin } from "../accounts/store";
import { HttpError, bodyOf, json, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";

type Imported = { order: string; client: string; invoice: "issued" | "draft" | null };
type Shop = { connected: boolean; base_url: string; vat_rate: number; shop_slug: string; api_key: string; webhook_secret: string; imported: Imported[] };

// The shop's paid orders, as its interface would answer them.
const SHOP_ORDERS = [
  { order: "VM-1001", client: "Ana Ionescu" },
  { order: "VM-1002", client: "Mihai Pop" },
  { order: "VM-1003", client: "Ana Ionescu" },
  { order: "VM-1004", client: "Ioana Dinu" },
  { order: "VM-1005", client: "Radu Marin" },
];

// Only company 1 may use the webshop; three of its orders came in already, the first one invoiced.
const store = defineSlice("velmora", () => ({
  allowed: new Set<number>([1]),
  shops: new Map<number, Shop>([
    [
      1,
      {
        connected: false,
        base_url: "",
        vat_rate: 9,
        shop_slug: "velmora",
        api_key: "",
        webhook_secret: "",
        imported: [
          { order: "VM-1001", client: "Ana Ionescu", invoice: "issued" },
          { order: "VM-1002", client: "Mihai Pop", invoice: "draft" },
          { order: "VM-1003", client: "Ana Ionescu", invoice: null },
        ],
      },
    ],
  ]),
}));

function shopOf(req: StandinRequest): Shop {
  const company = requireCompany(requireAuth(req)).id;
  const s = store(req.state);
  if (!s.allowed.has(company)) throw new HttpError(403, "Integrarea Velmora nu este activată pentru firmă.", "forbidden");
  let shop = s.shops.get(company);
  if (!shop) {
    shop = { connected: false, base_url: "", vat_rate: 9, shop_slug: "velmora", api_key: "", webhook_secret: "", imported: [] };
    s.shops.set(company, shop);
  }
  return shop;
}

function connectedShop(req: StandinRequest): Shop {
  const shop = shopOf(req);
  if (!shop.connected) throw new HttpError(400, "Magazinul nu este conectat.", "validation_error");
  return shop;
}

function status(req: StandinRequest): Reply {
  const company = requireCompany(requireAuth(req)).id;
  if (!store(req.state).allowed.has(company)) return json({ available: false, connected: false, base_url: null, vat_rate: null });
  const shop = shopOf(req);
  return json({ available: true, connected: shop.connected, base_url: shop.connected ? shop.base_url : null, vat_rate: shop.connected ? shop.vat_rate : null });
}

function connect(req: StandinRequest): Reply {
  const shop = shopOf(req);
  const body = bodyOf(req);
  const base = text(body.base_url).trim();
  const key = text(body.api_key).trim();
  const secret = text(body.webhook_secret).trim();
  if (!/^https?:\/\/[^\s/]+/i.test(base)) return json({ detail: "URL-ul magazinului nu este valid." }, 422);
  if (!key || !secret) return json({ detail: "Cheia API și secretul webhook sunt obligatorii." }, 422);
  const vat = Number(body.vat_rate);
  if (!Number.isFinite(vat) || vat < 0 || vat > 100) return json({ detail: "Cota TVA trebuie să fie între 0 și 100." }, 422);
  Object.assign(shop, { connected: true, base_url: base.replace(/\/+$/, ""), vat_rate: vat, shop_slug: text(body.shop_slug).trim() || "velmora", api_key: key, webhook_secret: secret });
  return json({ available: true, connected: true, base_url: shop.base_url, vat_rate: shop.vat_rate });
}

/** What a clean-up takes away: imported orders without an issued invoice, their drafts and their customers left with nothing else. */
function cleanup(shop: Shop, dryRun: boolean) {
  const removable = shop.imported.filter((i) => i.invoice !== "issued");
  const kept = shop.imported.filter((i) => i.invoice === "issued");
  const keptClients = new Set(kept.map((k) => k.client));
  const clients = new Set(removable.map((r) => r.client).filter((c) => !keptClients.has(c)));
  const answer = { orders: removable.length, draft_invoices: removable.filter((r) => r.invoice === "draft").length, clients: clients.size, skipped_issued: kept.map((k) => ({ order: k.order })) };
  if (!dryRun) shop.imported = kept;
  return answer;
}

// The operators switch the integration per company.
function accessList(req: StandinRequest): Reply {
  requirePlatformAdmin(req);
  const allowed = store(req.state).allowed;
  return json(accounts(req.state).companies.map((c) => ({ company_id: c.id, name: c.name, available: allowed.has(c.id) })));
}

function setAccess(req: StandinRequest): Reply {
  requirePlatformAdmin(req);
  const body = bodyOf(req);
  const id = Number(body.company_id);
  if (typeof body.enabled !== "boolean") throw new HttpError(422, "Câmpul „enabled” lipsește.", "validation_error");
  if (!accounts(req.state).companies.some((c) => c.id === id)) throw new HttpError(404, "Firma nu există.", "not_found");
  const allowed = store(req.state).allowed;
  if (body.enabled) allowed.add(id);
  else allowed.delete(id);
  return json({ company_id: id, available: body.enabled });
}

export function registerVelmoraRoutes(router: Router): void {
  router
    .get("/admin/integrations/velmora/access", accessList)
    .post("/admin/integrations/velmora/access", setAccess)
    .get("/integrations/velmora/status", status)
    .post("/integrations/velmora/connect", connect)
    .post("/integrations/velmora/test", (req) => {
      const shop = connectedShop(req);
      return json({ ok: true, message: `Conexiune reușită cu ${shop.base_url}.` });
    })
    .post("/integrations/velmora/disconnect", (req) => {
      const shop = shopOf(req);
      Object.assign(shop, { connected: false, api_key: "", webhook_secret: "" });
      return json({ connected: false });
    })
    .post("/integrations/velmora/reconcile", (req) => {
      const shop = connectedShop(req);
      const known = new Set(shop.imported.map((i) => i.order));
      const fresh = SHOP_ORDERS.filter((o) => !known.has(o.order));
      shop.imported.push(...fresh.map((o) => ({ ...o, invoice: null })));
      return json({ imported: fresh.length, fetched: SHOP_ORDERS.length });
    })
    .post("/integrations/velmora/cleanup-imports", (req) => {
      const shop = shopOf(req);
      const dry = req.query.get("dry_run");
      if (dry !== "true" && dry !== "false") return json({ detail: "Parametrul dry_run lipsește." }, 422);
      return json(cleanup(shop, dry === "true"));
    });
}
