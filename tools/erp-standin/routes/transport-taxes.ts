import { randomBytes } from "node:crypto";
import { requireAuth } from "../accounts/store";
import { bodyOf, HttpError, json, text, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { operatorConfig } from "./admin-vignette";
import { registerDocument } from "./transport-compliance";
import { companyOf, money, transportStore } from "./transport-trips";
import { documentPath, newOrder, vignetteOrders, type VignetteOrderRecord } from "./vignette-orders";

type Duration = { code: string; label: string; days: number; base_price: string };

// Company 1 keeps a card on the platform, so its purchases are charged at once; company 2 pays each order by card.
const SAVED_CARD = new Set([1]);
// Bulgaria is issued through the issuer's API; Romania is issued by an operator from the order desk.
const AUTOMATIC: Record<string, boolean> = { BG: true, RO: false };
const COUNTRY_NAMES: Record<string, string> = { BG: "Bulgaria", RO: "România" };

const dayFromToday = (d: number) => new Date(Date.now() + d * 86_400_000).toISOString().slice(0, 10);
const bad = (detail: string) => new HttpError(400, detail, "validation_error");

type TollOrderRecord = {
  id: number;
  company_id: number;
  created_at: string;
  country_code: string;
  product_type: string;
  duration_label: string;
  plate_number: string;
  vehicle_id: number | null;
  provider_ref: string;
  is_demo: boolean;
  valid_until: string | null;
  total_price: string;
  currency: string;
};

const TOLL_COUNTRIES = [
  { country_code: "BG", country: "Bulgaria", name: "Vignetă electronică", flag: "🇧🇬", currency: "EUR", product_type: "vignette", durations: [{ code: "w", label: "Săptămână", days: 7, base: "15.00" }] },
  { country_code: "RO", country: "România", name: "Rovinietă", flag: "🇷🇴", currency: "EUR", product_type: "vignette", durations: [{ code: "m", label: "30 zile", days: 30, base: "28.00" }] },
  {
    country_code: "HU",
    country: "Ungaria",
    name: "e-Matrica",
    flag: "🇭🇺",
    currency: "EUR",
    product_type: "vignette",
    durations: [
      { code: "d10", label: "10 zile", days: 10, base: "18.00" },
      { code: "m1", label: "Lunar", days: 30, base: "29.00" },
    ],
  },
  { country_code: "AT", country: "Austria", name: "GO-Box (taxă drum)", flag: "🇦🇹", currency: "EUR", product_type: "toll", durations: [{ code: "credit100", label: "Credit 100 km", days: 365, base: "42.00" }] },
  { country_code: "CZ", country: "Cehia", name: "Dálniční známka", flag: "🇨🇿", currency: "EUR", product_type: "vignette", durations: [{ code: "d30", label: "30 zile", days: 30, base: "17.50" }] },
];
const MARKUP_PCT = 5;

const store = defineSlice("transport-taxes", () => ({
  tollOrders: [
    {
      id: 1,
      company_id: 1,
      created_at: new Date(Date.now() - 5 * 86_400_000).toISOString(),
      country_code: "HU",
      product_type: "vignette",
      duration_label: "Lunar",
      plate_number: "B 202 LOM",
      vehicle_id: 2,
      provider_ref: "DEMO-HU-100001",
      is_demo: true,
      valid_until: dayFromToday(25),
      total_price: "30.45",
      currency: "EUR",
    },
    {
      id: 2,
      company_id: 1,
      created_at: new Date(Date.now() - 9 * 86_400_000).toISOString(),
      country_code: "RO",
      product_type: "vignette",
      duration_label: "30 zile",
      plate_number: "B 101 LOM",
      vehicle_id: 1,
      provider_ref: "DEMO-RO-100002",
      is_demo: true,
      valid_until: dayFromToday(21),
      total_price: "29.40",
      currency: "EUR",
    },
  ] as TollOrderRecord[],
  nextToll: 100,
}));

// Every purchase lands in the compliance register, where the fleet's drawer and the register read it.
function addDocument(req: StandinRequest, doc: { company_id: number; compliance_type: "vignette_eu" | "toll_eets"; vehicle_id: number | null; valid_until: string; document_ref: string; cost: string }): void {
  registerDocument(req, { ...doc, driver_id: null });
}

// Priced as the public shop prices: the operator's base price, its service fee and the card processing fee.
function priced(config: Record<string, unknown>, d: Duration) {
  const matrix = (config.price_matrix ?? {}) as Record<string, Record<string, string>>;
  const base = Number(matrix.A?.[d.code] || d.base_price);
  const feeValue = Number(config.service_fee_value ?? 0);
  const service = config.service_fee_mode === "fixed" ? feeValue : (base * feeValue) / 100;
  const card = config.pass_stripe_fee ? ((base + service) * Number(config.stripe_fee_percent ?? 0)) / 100 + Number(config.stripe_fee_fixed ?? 0) : 0;
  const r = (n: number) => Math.round(n * 100) / 100;
  return { code: d.code, label: d.label, days: d.days, base_price: money(r(base)), service_fee: money(r(service)), stripe_fee: money(r(card)), total_price: money(r(base) + r(service) + r(card)) };
}

function catalog(req: StandinRequest, code: string) {
  if (!(code in COUNTRY_NAMES)) throw new HttpError(404, "Țară necunoscută.", "not_found");
  const config = operatorConfig(req, code);
  const durations = (config.durations as Duration[]).map((d) => priced(config, d)).filter((d) => Number(d.base_price) > 0);
  return {
    is_active: config.is_active === true,
    api_enabled: AUTOMATIC[code],
    country_code: code,
    country: COUNTRY_NAMES[code],
    flag: String(config.flag ?? ""),
    currency: String(config.currency ?? "RON"),
    vehicle_categories: [{ code: "car", label: "Autoturism" }],
    durations,
  };
}

function answer(order: VignetteOrderRecord, needsPayment: boolean) {
  return {
    token: order.token,
    order_id: order.id,
    status: order.status,
    needs_payment: needsPayment,
    client_secret: needsPayment ? `pi_demo_${order.id}_secret_${order.token.slice(0, 8)}` : "",
    publishable_key: needsPayment ? "pk_test_lom_demo" : "",
  };
}

// A paid order: Bulgaria is issued at once, Romania waits on the operators' desk.
function settle(req: StandinRequest, order: VignetteOrderRecord): void {
  order.paid_at = new Date().toISOString();
  if (AUTOMATIC[order.country_code]) {
    order.status = "emitted";
    order.provider = "bg_api";
    order.provider_ref = `${order.country_code}-${new Date().getFullYear()}-${String(700000 + order.id)}`;
    order.document_url = documentPath(order.token);
  } else {
    order.status = "paid";
  }
  addDocument(req, {
    company_id: order.company_id ?? 0,
    compliance_type: "vignette_eu",
    vehicle_id: transportStore(req.state).vehicles.find((v) => v.company_id === order.company_id && v.plate.toUpperCase().replace(/[^A-Z0-9]/g, "") === order.plate_number)?.id ?? null,
    valid_until: order.valid_until ?? "",
    document_ref: order.provider_ref ?? `Comanda ${order.id}`,
    cost: order.total_price,
  });
}

function buyVignette(req: StandinRequest) {
  const company = companyOf(req);
  const b = bodyOf(req);
  const code = text(b.country_code).toUpperCase();
  const cat = catalog(req, code);
  if (!cat.is_active) throw new HttpError(409, "Vânzarea de viniete este momentan indisponibilă.", "conflict");
  const d = cat.durations.find((x) => x.code === text(b.duration_code));
  if (!d) throw bad("Durată necunoscută.");
  const plate = text(b.plate_number).toUpperCase().replace(/[^A-Z0-9]/g, "");
  if (plate.length < 4) throw bad("Număr de înmatriculare invalid.");
  const db = vignetteOrders(req.state);
  const order = newOrder(db.nextId++, {
    token: randomBytes(12).toString("base64url"),
    company_id: company,
    country_code: code as VignetteOrderRecord["country_code"],
    plate_number: plate,
    vehicle_category: "car",
    duration_label: d.label,
    valid_from: dayFromToday(0),
    valid_until: dayFromToday(d.days),
    base_price: d.base_price,
    service_fee: d.service_fee,
    stripe_fee: d.stripe_fee,
    total_price: d.total_price,
    currency: cat.currency,
    buyer_name: null,
    buyer_email: requireAuth(req).user.email,
    buyer_phone: null,
    start_reminder_enabled: false,
    email_sent_at: null,
    created_at: new Date().toISOString(),
  });
  db.orders.unshift(order);
  if (!SAVED_CARD.has(company)) return json(answer(order, true), 201);
  settle(req, order);
  return json(answer(order, false), 201);
}

function confirmVignette(req: StandinRequest) {
  const company = companyOf(req);
  const order = vignetteOrders(req.state).orders.find((o) => o.company_id === company && o.token === req.params.token);
  if (!order) throw new HttpError(404, "Comanda nu a fost găsită.", "not_found");
  if (!text(bodyOf(req).payment_intent_id).startsWith("pi_")) throw bad("Plata nu a fost confirmată.");
  if (order.status === "pending") settle(req, order);
  return json(answer(order, false));
}

function tollQuote(req: StandinRequest) {
  const b = bodyOf(req);
  const country = TOLL_COUNTRIES.find((c) => c.country_code === text(b.country_code).toUpperCase());
  const d = country?.durations.find((x) => x.code === text(b.duration_code));
  if (!country || !d) throw bad("Produs necunoscut.");
  const base = Number(d.base);
  const markup = Math.round(base * MARKUP_PCT) / 100;
  return { country, d, quote: { base_price: money(base), markup_amount: money(markup), total_price: money(base + markup), currency: country.currency, valid_from: dayFromToday(0), valid_until: dayFromToday(d.days) } };
}

function buyToll(req: StandinRequest) {
  const company = companyOf(req);
  const b = bodyOf(req);
  const { country, d, quote } = tollQuote(req);
  let vehicleId: number | null = null;
  let plate = text(b.plate_number).trim().toUpperCase();
  if (b.vehicle_id != null) {
    const v = transportStore(req.state).vehicles.find((x) => x.company_id === company && x.id === Number(b.vehicle_id));
    if (!v) throw bad("Vehicul necunoscut.");
    vehicleId = v.id;
    plate = v.plate;
  }
  if (!plate) throw bad("Alege vehicul sau introdu numărul.");
  const db = store(req.state);
  const id = db.nextToll++;
  const order: TollOrderRecord = {
    id,
    company_id: company,
    created_at: new Date().toISOString(),
    country_code: country.country_code,
    product_type: country.product_type,
    duration_label: d.label,
    plate_number: plate,
    vehicle_id: vehicleId,
    provider_ref: `DEMO-${country.country_code}-${100000 + id}`,
    is_demo: true,
    valid_until: quote.valid_until,
    total_price: quote.total_price,
    currency: quote.currency,
  };
  db.tollOrders.unshift(order);
  addDocument(req, { company_id: company, compliance_type: country.product_type === "vignette" ? "vignette_eu" : "toll_eets", vehicle_id: vehicleId, valid_until: quote.valid_until, document_ref: order.provider_ref, cost: order.total_price });
  const { company_id: _company, vehicle_id: _vehicle, ...row } = order;
  return json(row, 201);
}

export function registerTransportTaxRoutes(router: Router): void {
  router
    .get("/vignette/tenant/countries", (req) => {
      companyOf(req);
      return json(
        Object.keys(COUNTRY_NAMES)
          .map((code) => catalog(req, code))
          .filter((c) => c.is_active)
          .map((c) => ({ country_code: c.country_code, country: c.country, flag: c.flag, currency: c.currency, api_enabled: c.api_enabled })),
      );
    })
    .get("/vignette/tenant/catalog", (req) => {
      companyOf(req);
      return json(catalog(req, (req.query.get("country") ?? "").toUpperCase()));
    })
    .post("/vignette/tenant/quote", (req) => {
      companyOf(req);
      const b = bodyOf(req);
      const d = catalog(req, text(b.country_code).toUpperCase()).durations.find((x) => x.code === text(b.duration_code));
      if (!d) throw bad("Durată necunoscută.");
      const start = text(b.start) || dayFromToday(0);
      return json({ ...d, valid_from: start, valid_until: new Date(Date.parse(start) + d.days * 86_400_000).toISOString().slice(0, 10) });
    })
    .post("/vignette/tenant/order", buyVignette)
    .post("/vignette/tenant/order/:token/confirm", confirmVignette)
    .get("/vignette/tenant/orders", (req) => {
      const company = companyOf(req);
      return json(
        vignetteOrders(req.state)
          .orders.filter((o) => o.company_id === company)
          .map((o) => ({
            id: String(o.id),
            country_code: o.country_code,
            duration_label: o.duration_label,
            plate_number: o.plate_number,
            status: o.status,
            provider: o.provider,
            provider_ref: o.provider_ref ?? "",
            total_price: o.total_price,
            currency: o.currency,
            valid_from: o.valid_from ?? "",
            valid_until: o.valid_until ?? "",
            document_url: o.document_url ?? "",
            created_at: o.created_at,
          })),
      );
    })
    .get("/transport/taxe/catalog", (req) => {
      companyOf(req);
      return json({
        countries: TOLL_COUNTRIES.map((c) => ({
          country_code: c.country_code,
          country: c.country,
          name: c.name,
          flag: c.flag,
          currency: c.currency,
          durations: c.durations.map((d) => ({ code: d.code, label: d.label, total_price: money(Number(d.base) + Math.round(Number(d.base) * MARKUP_PCT) / 100) })),
        })),
        is_demo: true,
        markup_pct: String(MARKUP_PCT),
      });
    })
    .post("/transport/taxe/oferta", (req) => {
      companyOf(req);
      return json(tollQuote(req).quote);
    })
    .post("/transport/taxe/cumpara", buyToll)
    .get("/transport/taxe/comenzi", (req) => {
      const company = companyOf(req);
      const vehicle = req.query.get("vehicle_id");
      return json(
        store(req.state)
          .tollOrders.filter((o) => o.company_id === company && (!vehicle || o.vehicle_id === Number(vehicle)))
          .map(({ company_id: _c, vehicle_id: _v, ...row }) => row),
      );
    });
}
