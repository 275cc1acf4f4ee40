import { bodyOf, HttpError, json, noContent, text, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { companyOf, findTrip, money, setCarrierLabel, transportStore } from "./transport-trips";

type Kpi = { on_time_pct: number | null; pod_rate_pct: number | null; avg_cost_per_km: string | null; incidents: number; trips_completed: number };

type CarrierRecord = {
  id: number;
  company_id: number;
  name: string;
  cui: string;
  contact_name: string;
  phone: string;
  email: string;
  rating: number | null;
  fleet_size: number | null;
  is_active: boolean;
  kpi: Kpi | null;
};

type RateRecord = { id: number; carrier_id: number; name: string; rate_type: string; amount: string; currency: string };

type ExchangeSeed = { provider: string; display_name: string; country_focus: string; description: string; website: string; credential_fields: Record<string, string> };

type OfferRecord = {
  id: number;
  company_id: number;
  code: string;
  trip_id: number | null;
  origin_address: string;
  dest_address: string;
  cargo_description: string;
  weight_kg: number | null;
  price: string | null;
  currency: string;
  status: string;
  published_to: Array<{ provider: string }>;
};

const EXCHANGES: ExchangeSeed[] = [
  {
    provider: "bursa_eurofreight",
    display_name: "EuroFreight",
    country_focus: "UE · DE, PL, RO, HU",
    description: "Cea mai mare bursă europeană de marfă și camioane.",
    website: "https://www.eurofreight.example",
    credential_fields: { username: "Utilizator", password: "Parolă", company_id: "ID firmă" },
  },
  {
    provider: "bursa_cargoro",
    display_name: "CargoRO",
    country_focus: "România · intern",
    description: "Bursă de transport pentru curse interne.",
    website: "https://cargoro.example/ro",
    credential_fields: { api_key: "Cheie API", Client_Secret: "Client secret" },
  },
  {
    provider: "bursa_loadlink",
    display_name: "LoadLink",
    country_focus: "Balcani · BG, RS, GR",
    description: "Oferte de marfă pe rutele din sud-estul Europei.",
    website: "https://loadlink.example",
    credential_fields: { account: "Cont", API_PASSWORD: "Parolă API" },
  },
];

const carrier = (id: number, name: string, fields: Partial<CarrierRecord>): CarrierRecord => ({
  id,
  company_id: 1,
  name,
  cui: "",
  contact_name: "",
  phone: "",
  email: "",
  rating: null,
  fleet_size: null,
  is_active: true,
  kpi: null,
  ...fields,
});

const store = defineSlice("transport-carriers", () => ({
  carriers: [
    carrier(1, "Rapid Trans SRL", {
      cui: "RO30100100",
      contact_name: "Cristian Enache",
      phone: "0744100100",
      email: "office@rapidtrans.example",
      rating: 4.6,
      fleet_size: 24,
      kpi: { on_time_pct: 96, pod_rate_pct: 100, avg_cost_per_km: "3.10", incidents: 0, trips_completed: 18 },
    }),
    carrier(2, "Nord Cargo SRL", { cui: "RO30200200", contact_name: "Alina Moraru", phone: "0744200200", rating: 3.8, fleet_size: 9, kpi: { on_time_pct: 88, pod_rate_pct: 92, avg_cost_per_km: "2.85", incidents: 1, trips_completed: 11 } }),
    carrier(3, "Express Sud SRL", { cui: "RO30300300", contact_name: "Paul Vlad", rating: 0, kpi: { on_time_pct: null, pod_rate_pct: null, avg_cost_per_km: null, incidents: 2, trips_completed: 2 } }),
    carrier(4, "Vest Logistic SRL", { cui: "RO30400400", rating: null, fleet_size: 4 }),
    carrier(9, "Agro Trans SRL", { company_id: 2, cui: "RO30900900" }),
  ],
  rates: [
    { id: 1, carrier_id: 1, name: "Standard UE", rate_type: "per_km", amount: "3.20", currency: "RON" },
    { id: 2, carrier_id: 1, name: "Cursă locală", rate_type: "per_trip", amount: "900.00", currency: "RON" },
    { id: 3, carrier_id: 2, name: "", rate_type: "per_km", amount: "2.90", currency: "RON" },
    { id: 4, carrier_id: 3, name: "Vrac", rate_type: "per_ton", amount: "45.00", currency: "RON" },
  ] as RateRecord[],
  connections: new Map<string, Record<string, string>>([["1:bursa_eurofreight", { username: "demo.lom", password: "stored", company_id: "LOM-1" }]]),
  offers: [
    { id: 1, company_id: 1, code: "BRS-2026-0001", trip_id: null, origin_address: "București", dest_address: "Budapesta", cargo_description: "Paleți", weight_kg: 8000, price: "5400.00", currency: "EUR", status: "published", published_to: [{ provider: "bursa_eurofreight" }] },
  ] as OfferRecord[],
  external: [
    { external_ref: "EF-88121", origin_country: "DE", origin_city: "München", dest_country: "RO", dest_city: "Arad", cargo: "Piese auto", weight_kg: 12000, price: "2100.00", currency: "EUR", loading_date: "2026-12-21", source_display_name: "EuroFreight" },
    { external_ref: "EF-88140", origin_country: "DE", origin_city: "Köln", dest_country: "PL", dest_city: "Poznań", cargo: "Electronice", weight_kg: 6000, price: null, currency: "EUR", loading_date: null, source_display_name: "EuroFreight" },
    { external_ref: "CR-5521", origin_country: "RO", origin_city: "Cluj-Napoca", dest_country: "RO", dest_city: "Constanța", cargo: "Cereale", weight_kg: 22000, price: "3900.00", currency: "RON", loading_date: "2026-12-22", source_display_name: "CargoRO" },
    { external_ref: "LL-0907", origin_country: "BG", origin_city: "Sofia", dest_country: "RO", dest_city: "București", cargo: "Textile", weight_kg: 4000, price: "850.00", currency: "EUR", loading_date: "2026-12-23", source_display_name: "LoadLink" },
  ],
  nextId: { carrier: 100, rate: 100, offer: 100 },
}));

setCarrierLabel((req, id) => {
  const found = id === null ? undefined : store(req.state).carriers.find((c) => c.id === id);
  return found ? { label: found.name, sub: found.cui || null } : null;
});

const bad = (detail: string) => new HttpError(400, detail, "validation_error");
const RATE_TYPES = ["per_km", "per_trip", "per_ton"];

const visible = ({ company_id: _c, is_active: _a, kpi: _k, ...rest }: CarrierRecord) => rest;

function carriersOf(req: StandinRequest) {
  const company = companyOf(req);
  return store(req.state).carriers.filter((c) => c.company_id === company && c.is_active);
}

function findCarrier(req: StandinRequest, id: unknown = req.params.id): CarrierRecord {
  const found = carriersOf(req).find((c) => c.id === Number(id));
  if (!found) throw new HttpError(404, "Transportatorul nu a fost găsit.", "not_found");
  return found;
}

function rating(value: unknown): number | null {
  if (value === null || value === undefined || value === "") return null;
  if (typeof value !== "number" || !Number.isFinite(value) || value < 0 || value > 5) throw bad("Ratingul trebuie să fie între 0 și 5.");
  return Math.round(value * 10) / 10;
}

function writeCarrier(body: Record<string, unknown>, into: Partial<CarrierRecord>, partial: boolean) {
  for (const key of ["name", "cui", "contact_name", "phone", "email"] as const) if (!partial || key in body) into[key] = text(body[key]).trim();
  if (!partial || "rating" in body) into.rating = rating(body.rating);
  if (!into.name && (!partial || "name" in body)) throw bad("Numele transportatorului este obligatoriu.");
}

function list(req: StandinRequest) {
  const q = (req.query.get("q") ?? "").trim().toLowerCase();
  const limit = Math.max(1, Math.min(500, Number(req.query.get("limit") ?? 25) || 25));
  const offset = Math.max(0, Number(req.query.get("offset") ?? 0) || 0);
  const rows = carriersOf(req).filter((c) => !q || [c.name, c.cui, c.contact_name].some((f) => f.toLowerCase().includes(q)));
  return json({ items: rows.slice(offset, offset + limit).map(visible), count: rows.length });
}

function compare(req: StandinRequest) {
  const distance = Number(req.query.get("distance_km") ?? 0);
  const weight = Number(req.query.get("weight_ton") ?? 0);
  if (!Number.isFinite(distance) || distance < 0 || !Number.isFinite(weight) || weight < 0) throw bad("Distanță invalidă.");
  const carriers = carriersOf(req);
  const rows = store(req.state)
    .rates.filter((r) => carriers.some((c) => c.id === r.carrier_id))
    .map((r) => {
      const amount = Number(r.amount);
      const cost = r.rate_type === "per_km" ? amount * distance : r.rate_type === "per_ton" ? amount * weight : amount;
      return { carrier_id: r.carrier_id, carrier_name: carriers.find((c) => c.id === r.carrier_id)!.name, rate_name: r.name || r.rate_type, estimated_cost: money(cost), currency: r.currency };
    });
  return json(rows.sort((a, b) => Number(a.estimated_cost) - Number(b.estimated_cost)));
}

function performance(req: StandinRequest) {
  return json(
    carriersOf(req)
      .filter((c) => c.kpi)
      .map((c) => ({ carrier_id: c.id, carrier_name: c.name, rating: c.rating, ...c.kpi! }))
      .sort((a, b) => (b.on_time_pct ?? -1) - (a.on_time_pct ?? -1) || b.trips_completed - a.trips_completed),
  );
}

function subcontractedTrips(req: StandinRequest, carrierId: number) {
  return transportStore(req.state).trips.filter((t) => t.carrier_id === carrierId);
}

function recomputeKpi(req: StandinRequest) {
  const carriers = carriersOf(req);
  for (const c of carriers) {
    const trips = subcontractedTrips(req, c.id);
    if (!trips.length && c.kpi) continue;
    const done = trips.filter((t) => ["delivered", "invoiced", "closed"].includes(t.status));
    c.kpi = {
      trips_completed: done.length,
      on_time_pct: done.length ? 100 : null,
      pod_rate_pct: done.length ? Math.round((done.filter((t) => t.pod).length / done.length) * 100) : null,
      avg_cost_per_km: null,
      incidents: 0,
    };
  }
  return json({ carriers_updated: carriers.length });
}

function subcontract(req: StandinRequest) {
  const t = findTrip(req, req.params.tripId);
  if (!["draft", "planned", "dispatched"].includes(t.status)) throw new HttpError(409, "Cursa nu mai poate fi subcontractată.", "conflict");
  const body = bodyOf(req);
  const c = findCarrier(req, body.carrier_id);
  if (typeof body.carrier_cost !== "number" || !Number.isFinite(body.carrier_cost) || body.carrier_cost < 0) throw bad("Cost invalid.");
  const db = transportStore(req.state);
  t.carrier_id = c.id;
  t.vehicle_id = null;
  t.driver_id = null;
  t.driver_acceptance = "";
  if (t.status !== "planned") t.status = "planned";
  t.costs = t.costs.filter((line) => line.source !== "subcontract");
  t.costs.push({ id: db.nextId.cost++, cost_type: "other", amount: money(body.carrier_cost), currency: "RON", source: "subcontract", fuel_liters: null, note: `Subcontractare ${c.name}` });
  return json({ trip_id: t.id, carrier_id: c.id, carrier_cost: money(body.carrier_cost) });
}

function integrations(req: StandinRequest) {
  const company = companyOf(req);
  const connections = store(req.state).connections;
  // The stored credentials never leave the service.
  return json(EXCHANGES.map((e) => ({ ...e, connected: connections.has(`${company}:${e.provider}`) })));
}

function exchangeOf(provider: string): ExchangeSeed {
  const found = EXCHANGES.find((e) => e.provider === provider);
  if (!found) throw new HttpError(404, "Bursa nu există.", "not_found");
  return found;
}

function connect(req: StandinRequest) {
  const company = companyOf(req);
  const exchange = exchangeOf(req.params.provider);
  const raw = bodyOf(req).credentials;
  const credentials: Record<string, string> = {};
  if (raw && typeof raw === "object") {
    for (const key of Object.keys(exchange.credential_fields)) {
      const value = text((raw as Record<string, unknown>)[key]).trim();
      if (value) credentials[key] = value;
    }
  }
  if (!Object.keys(credentials).length) throw bad("Completează credențialele.");
  store(req.state).connections.set(`${company}:${exchange.provider}`, credentials);
  return json({ provider: exchange.provider, connected: true });
}

function offersOf(req: StandinRequest) {
  const company = companyOf(req);
  return store(req.state).offers.filter((o) => o.company_id === company);
}

const offerView = ({ company_id: _c, ...rest }: OfferRecord) => rest;

function findOffer(req: StandinRequest): OfferRecord {
  const found = offersOf(req).find((o) => o.id === Number(req.params.id));
  if (!found) throw new HttpError(404, "Oferta nu a fost găsită.", "not_found");
  return found;
}

function optionalNumber(value: unknown, detail: string): number | null {
  if (value === null || value === undefined || value === "") return null;
  if (typeof value !== "number" || !Number.isFinite(value) || value < 0) throw bad(detail);
  return value;
}

function createOffer(req: StandinRequest) {
  const company = companyOf(req);
  const body = bodyOf(req);
  const code = text(body.code).trim();
  if (!code) throw bad("Codul ofertei este obligatoriu.");
  if (offersOf(req).some((o) => o.code === code)) throw new HttpError(409, `Oferta ${code} există deja.`, "conflict");
  const price = optionalNumber(body.price, "Preț invalid.");
  const db = store(req.state);
  const record: OfferRecord = {
    id: db.nextId.offer++,
    company_id: company,
    code,
    trip_id: typeof body.trip_id === "number" ? findTrip(req, body.trip_id).id : null,
    origin_address: text(body.origin_address),
    dest_address: text(body.dest_address),
    cargo_description: text(body.cargo_description),
    weight_kg: optionalNumber(body.weight_kg, "Greutate invalidă."),
    price: price === null ? null : money(price),
    currency: text(body.currency) || "RON",
    status: "draft",
    published_to: [],
  };
  db.offers.push(record);
  return json(offerView(record), 201);
}

function publish(req: StandinRequest) {
  const company = companyOf(req);
  const offer = findOffer(req);
  if (offer.status === "withdrawn") throw new HttpError(409, "Oferta a fost retrasă.", "conflict");
  const wanted = bodyOf(req).providers;
  const chosen = Array.isArray(wanted) && wanted.length ? wanted.map(String) : EXCHANGES.map((e) => e.provider);
  const connected = chosen.filter((p) => store(req.state).connections.has(`${company}:${p}`));
  offer.published_to = connected.map((provider) => ({ provider }));
  if (connected.length) offer.status = "published";
  return json(offerView(offer));
}

export function registerTransportCarrierRoutes(router: Router): void {
  router
    .get("/transport/transportatori/comparare", compare)
    .get("/transport/transportatori/performanta", performance)
    .post("/transport/transportatori/recalculeaza-kpi", recomputeKpi)
    .post("/transport/transportatori/curse/:tripId/subcontracteaza", subcontract)
    .delete("/transport/transportatori/tarife/:rateId", (req) => {
      const carriers = carriersOf(req);
      const db = store(req.state);
      const rate = db.rates.find((r) => r.id === Number(req.params.rateId) && carriers.some((c) => c.id === r.carrier_id));
      if (!rate) throw new HttpError(404, "Tariful nu a fost găsit.", "not_found");
      db.rates = db.rates.filter((r) => r !== rate);
      return noContent();
    })
    .get("/transport/transportatori", list)
    .post("/transport/transportatori", (req) => {
      const record = carrier(store(req.state).nextId.carrier++, "", { company_id: companyOf(req) });
      writeCarrier(bodyOf(req), record, false);
      store(req.state).carriers.push(record);
      return json(visible(record), 201);
    })
    .patch("/transport/transportatori/:id", (req) => {
      const record = findCarrier(req);
      writeCarrier(bodyOf(req), record, true);
      return json(visible(record));
    })
    .delete("/transport/transportatori/:id", (req) => {
      findCarrier(req).is_active = false;
      return noContent();
    })
    .get("/transport/transportatori/:id/tarife", (req) => {
      const c = findCarrier(req);
      return json(store(req.state).rates.filter((r) => r.carrier_id === c.id).map(({ carrier_id: _c, ...r }) => r));
    })
    .post("/transport/transportatori/:id/tarife", (req) => {
      const c = findCarrier(req);
      const body = bodyOf(req);
      const type = text(body.rate_type) || "per_km";
      if (!RATE_TYPES.includes(type)) throw bad("Tip de tarif invalid.");
      if (typeof body.amount !== "number" || !Number.isFinite(body.amount) || body.amount <= 0) throw bad("Suma trebuie să fie pozitivă.");
      const db = store(req.state);
      const rate = { id: db.nextId.rate++, carrier_id: c.id, name: text(body.name).trim(), rate_type: type, amount: money(body.amount), currency: "RON" };
      db.rates.push(rate);
      const { carrier_id: _c, ...visibleRate } = rate;
      return json(visibleRate, 201);
    })
    .get("/transport/transportatori/:id/stats", (req) => {
      const c = findCarrier(req);
      const trips = subcontractedTrips(req, c.id);
      const delivered = trips.filter((t) => ["delivered", "invoiced", "closed"].includes(t.status));
      const total = trips.reduce((sum, t) => sum + t.costs.filter((l) => l.source === "subcontract").reduce((s, l) => s + Number(l.amount), 0), 0);
      return json({ trips_total: trips.length, trips_delivered: delivered.length, on_time_pct: c.kpi?.on_time_pct ?? null, total_cost: money(total), currency: "RON" });
    })
    .get("/transport/burse/integrari", integrations)
    .post("/transport/burse/integrari/:provider/conecteaza", connect)
    .delete("/transport/burse/integrari/:provider", (req) => {
      const company = companyOf(req);
      const exchange = exchangeOf(req.params.provider);
      if (!store(req.state).connections.delete(`${company}:${exchange.provider}`)) throw new HttpError(409, "Bursa nu este conectată.", "conflict");
      return noContent();
    })
    .get("/transport/burse/oferte", (req) => {
      const status = req.query.get("status") ?? "";
      return json(offersOf(req).filter((o) => !status || o.status === status).map(offerView));
    })
    .post("/transport/burse/oferte", createOffer)
    .post("/transport/burse/oferte/:id/publica", publish)
    .post("/transport/burse/oferte/:id/retrage", (req) => {
      const offer = findOffer(req);
      if (offer.status !== "published") throw new HttpError(409, "Doar ofertele publicate se retrag.", "conflict");
      offer.status = "withdrawn";
      return json(offerView(offer));
    })
    .delete("/transport/burse/oferte/:id", (req) => {
      const offer = findOffer(req);
      const db = store(req.state);
      db.offers = db.offers.filter((o) => o !== offer);
      return noContent();
    })
    .get("/transport/burse/externe", (req) => {
      companyOf(req);
      const country = (req.query.get("origin_country") ?? "").trim().toUpperCase();
      return json(store(req.state).external.filter((o) => !country || o.origin_country.startsWith(country)));
    });
}
