import { randomBytes } from "node:crypto";
import { exact, fromCents, percentOf, plus, toCents, type Exact } from "../../../lib/sales/exact";
import catalogSnapshot from "../../../lib/vignette/catalog-snapshot.json";
import { accounts, send } from "../accounts/store";
import { allowedOrigin } from "../cors";
import { HttpError, bodyOf, json, noContent, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { vignetteSettings } from "./admin-vignette";
import { documentPath, newOrder, vignetteOrders, type VignetteOrderRecord } from "./vignette-orders";

const SLUGS: Record<string, string> = { BG: "bulgaria", RO: "romania", POD: "trecere-pod" };
const SIGN_IN_COOKIE = "lom_vig_account";
const DEMO_CODE = "123456";
export const SUPPORT_ADDRESS = "suport@lomtoll.ro";
/** The one plate whose VIN the stand-in's registry knows. */
export const KNOWN_VIN = { plate: "B100LOM", vin: "UU1HSDAG512345678" };

type Intent = { id: string; tokens: string[] };

const shop = defineSlice("public-vignette", () => ({
  nextIntent: 1,
  nextBundle: 1,
  intents: new Map<string, Intent>(),
  bundles: new Map<string, Intent>(),
  codes: new Map<string, string>(),
  sessions: new Map<string, string>(),
  claimed: new Map<string, Set<string>>(),
}));

const bad = (detail: string) => new HttpError(400, detail, "validation_error");
const money = (a: Exact) => {
  const cents = toCents(a);
  return `${cents / BigInt(100)}.${String(cents % BigInt(100)).padStart(2, "0")}`;
};
const round = (a: Exact) => fromCents(toCents(a));

type Config = Record<string, unknown> & { durations: { code: string; label: string; days: number; base_price: string }[] };

function configFor(req: StandinRequest, code: string): Config {
  const config = vignetteSettings(req.state).configs[code.toUpperCase()];
  if (!config) throw new HttpError(404, "Produs necunoscut.", "not_found");
  return config as Config;
}

/** One price row: the service's fee and, when the buyer bears it, the card fee, on top of the base price. */
function priceRow(config: Config, d: { code: string; label: string; days: number }, basePrice: string) {
  const base = exact(basePrice);
  const fee = config.service_fee_mode === "fixed" ? round(exact(String(config.service_fee_value))) : round(percentOf(exact(String(config.service_fee_value)), base));
  const card = config.pass_stripe_fee ? round(plus(percentOf(exact(String(config.stripe_fee_percent)), plus(base, fee)), exact(String(config.stripe_fee_fixed)))) : exact(0);
  return { code: d.code, label: d.label, days: d.days, base_price: money(base), service_fee: money(fee), stripe_fee: money(card), total_price: money(plus(plus(base, fee), card)) };
}

function catalogOf(req: StandinRequest, code: string) {
  const upper = code.toUpperCase();
  const config = configFor(req, upper);
  const categories = config.vehicle_categories as { code: string; label: string }[];
  const matrix = (config.price_matrix ?? {}) as Record<string, Record<string, string>>;
  const byCategory = !categories.some((c) => c.code === "car");
  const pricing: Record<string, ReturnType<typeof priceRow>[]> = {};
  if (byCategory) {
    for (const c of categories) {
      const rows = config.durations.filter((d) => (matrix[c.code]?.[d.code] ?? "") !== "").map((d) => priceRow(config, d, matrix[c.code][d.code]));
      if (rows.length) pricing[c.code] = rows;
    }
  }
  const rates = catalogSnapshot.BG;
  return {
    is_active: config.is_active === true,
    country_code: upper,
    country: String(config.country_name),
    flag: String(config.flag),
    kind: upper === "POD" ? "bridge" : "vignette",
    requires_vin: config.requires_vin === true,
    currency: String(config.currency),
    vehicle_categories: categories,
    durations: byCategory ? (pricing[categories[0]?.code] ?? []) : config.durations.map((d) => priceRow(config, d, d.base_price)),
    pricing,
    sms_confirmation_enabled: config.sms_confirmation_enabled === true,
    sms_confirmation_fee: money(exact(String(config.sms_confirmation_fee ?? "0"))),
    ron_rate: rates.ron_rate,
    try_rate: rates.try_rate,
    gbp_rate: rates.gbp_rate,
  };
}

/** The public record: every field text, "" where the desk keeps nothing yet. */
function publicOrder(o: VignetteOrderRecord) {
  return {
    token: o.token,
    status: o.status,
    country_code: o.country_code,
    duration_label: o.duration_label,
    plate_number: o.plate_number,
    valid_from: o.valid_from ?? "",
    valid_until: o.valid_until ?? "",
    provider_ref: o.provider_ref ?? "",
    total_price: o.total_price,
    currency: o.currency,
  };
}

const isEmail = (value: string) => /\S+@\S+\.\S+/.test(value);
const normalize = (plate: string) => plate.toUpperCase().replace(/[^A-Z0-9]/g, "");
const today = () => new Date().toISOString().slice(0, 10);
const addDays = (date: string, days: number) => new Date(Date.parse(`${date}T00:00:00Z`) + days * 86_400_000).toISOString().slice(0, 10);

type OrderInput = { code: string; duration_code: unknown; plate_number: unknown; plate_country: unknown; vehicle_category: unknown; vin?: unknown; start?: unknown };

function placeOrder(req: StandinRequest, input: OrderInput, buyer: { email: string; phone: string; sms: boolean; locale: string }): VignetteOrderRecord {
  const catalog = catalogOf(req, input.code);
  if (!catalog.is_active) throw new HttpError(409, `${catalog.country}: vânzarea este oprită momentan.`, "not_for_sale");
  const category = text(input.vehicle_category) || "car";
  if (!catalog.vehicle_categories.some((c) => c.code === category)) throw bad("Categorie de vehicul necunoscută.");
  const rows = catalog.pricing[category] ?? (catalog.vehicle_categories.some((c) => c.code === "car") ? catalog.durations : []);
  const row = rows.find((r) => r.code === text(input.duration_code));
  if (!row) throw bad("Durată indisponibilă pentru această categorie.");
  const plate = normalize(text(input.plate_number));
  if (plate.length < 3) throw bad("Numărul de înmatriculare lipsește.");
  if (catalog.requires_vin && text(input.vin).trim().length < 5) throw bad("Seria de șasiu (VIN) lipsește.");
  if (!isEmail(buyer.email)) throw bad("Adresa de email nu este validă.");
  const start = text(input.start) || today();
  const sms = buyer.sms && catalog.sms_confirmation_enabled && buyer.phone !== "";
  const db = vignetteOrders(req.state);
  const order = newOrder(db.nextId++, {
    status: "pending",
    country_code: catalog.country_code as VignetteOrderRecord["country_code"],
    plate_number: plate,
    plate_country: text(input.plate_country).toUpperCase() || "RO",
    vehicle_category: category,
    duration_label: row.label,
    valid_from: start,
    valid_until: addDays(start, Math.max(row.days - 1, 0)),
    base_price: row.base_price,
    service_fee: row.service_fee,
    stripe_fee: row.stripe_fee,
    total_price: sms ? money(plus(exact(row.total_price), exact(catalog.sms_confirmation_fee))) : row.total_price,
    currency: catalog.currency,
    buyer_name: null,
    buyer_email: buyer.email,
    buyer_phone: buyer.phone || null,
    sms_confirmation: sms,
    sms_confirmation_fee: sms ? catalog.sms_confirmation_fee : null,
    locale: buyer.locale || "ro",
    email_sent_at: null,
    created_at: new Date().toISOString(),
  });
  db.orders.unshift(order);
  return order;
}

function newIntent(req: StandinRequest, tokens: string[]): Intent {
  const s = shop(req.state);
  return { id: `pi_standin_${s.nextIntent++}_${randomBytes(4).toString("hex")}`, tokens };
}

const cardAnswer = (intent: Intent) => ({ client_secret: `${intent.id}_secret_standin`, publishable_key: "pk_test_standin" });

function orderOf(req: StandinRequest, token: string): VignetteOrderRecord {
  const order = vignetteOrders(req.state).orders.find((o) => o.token === token);
  if (!order) throw new HttpError(404, "Comanda nu a fost găsită.", "not_found");
  return order;
}

/** A confirmed card payment: paid, and issued at once when the partner integration is on. */
function markPaid(req: StandinRequest, order: VignetteOrderRecord): void {
  if (order.status !== "pending" && order.status !== "failed") return;
  order.status = "paid";
  order.paid_at = new Date().toISOString();
  if (vignetteSettings(req.state).api.api_enabled) {
    order.status = "emitted";
    order.provider = "vignette_id";
    order.provider_ref = `${order.country_code}-${Date.now().toString().slice(-8)}`;
    order.document_url = documentPath(order.token);
    order.admin_seen_at = order.paid_at;
  }
}

function confirmIntent(req: StandinRequest, intent: Intent | undefined): Reply {
  const b = bodyOf(req);
  if (!intent || text(b.payment_intent_id) !== intent.id) throw bad("Plata nu corespunde comenzii.");
  for (const token of intent.tokens) markPaid(req, orderOf({ ...req, params: {} }, token));
  return json({ ok: true });
}

function buyerOf(b: Record<string, unknown>) {
  return { email: text(b.buyer_email).trim(), phone: text(b.buyer_phone).trim(), sms: b.sms_confirmation === true, locale: text(b.locale) };
}

function createOrder(req: StandinRequest): Reply {
  const b = bodyOf(req);
  const order = placeOrder(req, { code: req.params.code, ...b } as OrderInput, buyerOf(b));
  const intent = newIntent(req, [order.token]);
  shop(req.state).intents.set(order.token, intent);
  return json({ token: order.token, ...cardAnswer(intent) }, 201);
}

function createBundle(req: StandinRequest): Reply {
  const b = bodyOf(req);
  const items = Array.isArray(b.items) ? (b.items as Record<string, unknown>[]) : [];
  if (!items.length) throw bad("Coșul este gol.");
  const buyer = buyerOf(b);
  const orders = items.map((item) => placeOrder(req, { ...item, code: text(item.country_code) } as OrderInput, buyer));
  const s = shop(req.state);
  const intent = newIntent(req, orders.map((o) => o.token));
  const id = `bnd_${s.nextBundle++}_${randomBytes(4).toString("hex")}`;
  s.bundles.set(id, intent);
  for (const o of orders) s.intents.set(o.token, intent);
  return json({ bundle_id: id, ...cardAnswer(intent) }, 201);
}

function serviceOrigin(req: StandinRequest): string {
  return `http://${req.headers.host ?? "127.0.0.1:8000"}`;
}

function repay(req: StandinRequest): Reply {
  const order = orderOf(req, req.params.token);
  if (order.status !== "pending" && order.status !== "failed") throw new HttpError(409, "Comanda nu mai așteaptă plata.", "invalid_status");
  const back = allowedOrigin(req.headers.origin) ?? "http://127.0.0.1:1430";
  return json({ token: order.token, checkout_url: `${serviceOrigin(req)}/api/public/vignette/checkout/${order.token}?return=${encodeURIComponent(back)}` });
}

/** The hosted payment page of the stand-in: paying is opening it. */
function checkoutPage(req: StandinRequest): Reply {
  const order = orderOf({ ...req, params: {} }, req.params.token);
  markPaid(req, order);
  const back = allowedOrigin(req.query.get("return") ?? "") ?? "http://127.0.0.1:1430";
  return { status: 302, headers: { Location: `${back}/${SLUGS[order.country_code]}/succes/?token=${encodeURIComponent(order.token)}` } };
}

function plateStatus(req: StandinRequest): Reply {
  const plate = normalize(req.query.get("plate") ?? "");
  const code = req.params.code.toUpperCase();
  const day = today();
  const mine = vignetteOrders(req.state).orders.filter((o) => o.plate_number === plate && o.status !== "cancelled");
  const isActive = (o: VignetteOrderRecord) => o.status === "emitted" && (!o.valid_until || o.valid_until >= day);
  const here = mine.filter((o) => o.country_code === code).sort((a, b) => Number(isActive(b)) - Number(isActive(a)) || b.created_at.localeCompare(a.created_at))[0];
  const others = [...new Set(mine.filter((o) => o.country_code !== code && isActive(o)).map((o) => o.country_code))].map((c) => {
    const o = mine.find((x) => x.country_code === c && isActive(x))!;
    return { country_code: c, country_name: String(configFor(req, c).country_name), slug: SLUGS[c], active: true, valid_until: o.valid_until ?? "" };
  });
  return json({
    found: Boolean(here),
    active: here ? isActive(here) : false,
    status: here?.status ?? "",
    valid_from: here?.valid_from ?? "",
    valid_until: here?.valid_until ?? "",
    country_code: here?.country_code ?? "",
    duration_label: here?.duration_label ?? "",
    document_url: here?.document_url ? `${serviceOrigin(req)}${here.document_url}` : "",
    other_countries: others,
  });
}

function support(req: StandinRequest): Reply {
  const b = bodyOf(req);
  const message = text(b.message).trim();
  if (message.length < 3) throw bad("Scrie mesajul.");
  const plate = normalize(text(b.plate)).slice(0, 12);
  send(accounts(req.state), {
    channel: "email",
    to: SUPPORT_ADDRESS,
    subject: `Semnal asistent ${req.params.code.toUpperCase()} · ${text(b.topic) || "general"}`,
    body: [message, `Contact: ${text(b.contact).trim() || "—"}`, `Număr: ${plate || "—"}`].join("\n"),
  });
  return noContent();
}

const isPhone = (contact: string) => !contact.includes("@");
const sameContact = (a: string, b: string) => a.trim().toLowerCase() === b.trim().toLowerCase();

function requestCode(req: StandinRequest): Reply {
  const contact = text(bodyOf(req).contact).trim();
  if (contact.length < 4 || (!isPhone(contact) && !isEmail(contact))) throw bad("Contact invalid.");
  shop(req.state).codes.set(contact.toLowerCase(), DEMO_CODE);
  const channel = isPhone(contact) ? "sms" : "email";
  send(accounts(req.state), { channel, to: contact, subject: "Codul tău de acces", body: `Codul tău: ${DEMO_CODE}`, code: DEMO_CODE });
  return json({ channel });
}

function verifyCode(req: StandinRequest): Reply {
  const b = bodyOf(req);
  const contact = text(b.contact).trim().toLowerCase();
  const s = shop(req.state);
  if (!contact || s.codes.get(contact) !== text(b.code).trim()) throw new HttpError(400, "Cod greșit sau expirat.", "invalid_code");
  s.codes.delete(contact);
  const session = randomBytes(16).toString("base64url");
  s.sessions.set(session, contact);
  return json({ ok: true }, 200, { "Set-Cookie": `${SIGN_IN_COOKIE}=${session}; Path=/; HttpOnly; SameSite=Lax; Max-Age=2592000` });
}

function signedIn(req: StandinRequest): { contact: string; session: string } {
  const session = req.cookies[SIGN_IN_COOKIE] ?? "";
  const contact = session ? shop(req.state).sessions.get(session) : undefined;
  if (!contact) throw new HttpError(401, "Nu ești conectat.", "not_authenticated");
  return { contact, session };
}

function accountOrders(req: StandinRequest): Reply {
  const { contact, session } = signedIn(req);
  const claimed = shop(req.state).claimed.get(session) ?? new Set<string>();
  const rows = vignetteOrders(req.state).orders.filter(
    (o) => claimed.has(o.token) || sameContact(o.buyer_email, contact) || (o.buyer_phone !== null && sameContact(o.buyer_phone, contact)),
  );
  return json(rows.map((o) => ({ ...publicOrder(o), document_url: o.document_url ?? "", created_at: o.created_at })));
}

export function registerPublicVignetteRoutes(router: Router): void {
  router
    .get("/public/vignette/marketing", (req) => {
      const m = vignetteSettings(req.state).marketing;
      return json({ fb_enabled: m.fb_enabled === true, fb_pixel_id: String(m.fb_pixel_id ?? ""), tiktok_enabled: m.tiktok_enabled === true, tiktok_pixel_id: String(m.tiktok_pixel_id ?? "") });
    })
    .get("/public/vignette/products", (req) =>
      json(
        Object.values(vignetteSettings(req.state).configs).map((c) => ({
          country_code: String(c.country_code),
          name: String(c.country_name),
          flag: String(c.flag),
          slug: SLUGS[String(c.country_code)],
          kind: c.country_code === "POD" ? "bridge" : "vignette",
        })),
      ),
    )
    .post("/public/vignette/bundle", createBundle)
    .post("/public/vignette/bundle/:id/confirm", (req) => confirmIntent(req, shop(req.state).bundles.get(req.params.id)))
    .get("/public/vignette/checkout/:token", checkoutPage)
    .post("/public/vignette/account/request-code", requestCode)
    .post("/public/vignette/account/verify-code", verifyCode)
    .get("/public/vignette/account/me", (req) => {
      const { contact } = signedIn(req);
      return json(isPhone(contact) ? { email: "", phone: contact } : { email: contact, phone: "" });
    })
    .post("/public/vignette/account/logout", (req) => {
      const session = req.cookies[SIGN_IN_COOKIE];
      if (session) shop(req.state).sessions.delete(session);
      return json({ ok: true }, 200, { "Set-Cookie": `${SIGN_IN_COOKIE}=; Path=/; HttpOnly; SameSite=Lax; Max-Age=0` });
    })
    .post("/public/vignette/account/claim", (req) => {
      const { session } = signedIn(req);
      const token = text(bodyOf(req).token);
      orderOf({ ...req, params: {} }, token);
      const s = shop(req.state);
      s.claimed.set(session, (s.claimed.get(session) ?? new Set()).add(token));
      return noContent();
    })
    .get("/public/vignette/account/orders", accountOrders)
    .get("/public/vignette/:code/catalog", (req) => json(catalogOf(req, req.params.code)))
    .post("/public/vignette/:code/order", createOrder)
    .get("/public/vignette/:code/order/:token", (req) => json(publicOrder(orderOf(req, req.params.token))))
    .post("/public/vignette/:code/order/:token/confirm", (req) => confirmIntent(req, shop(req.state).intents.get(orderOf(req, req.params.token).token)))
    .post("/public/vignette/:code/order/:token/repay", repay)
    .get("/public/vignette/:code/vin", (req) => {
      configFor(req, req.params.code);
      return json({ vin: normalize(req.query.get("plate") ?? "") === KNOWN_VIN.plate ? KNOWN_VIN.vin : "" });
    })
    .get("/public/vignette/:code/plate-status", plateStatus)
    .post("/public/vignette/:code/support", support);
}
