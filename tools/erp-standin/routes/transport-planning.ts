import { createRequire } from "node:module";
import { dirname, join, sep } from "node:path";
import { bodyOf, HttpError, json, noContent, text, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { companyOf, findTrip, money, transportStore, tripRow, type TripRecord } from "./transport-trips";

type QuoteRecord = {
  id: number;
  company_id: number;
  code: string;
  origin_address: string;
  dest_address: string;
  cargo_description: string;
  distance_est_km: number | null;
  estimated_cost: string;
  offered_price: string;
  currency: string;
  status: string;
  trip_id: number | null;
};

const STATUSES = ["draft", "sent", "accepted", "rejected", "converted"];

const quote = (id: number, code: string, status: string, cost: number, price: number, fields: Partial<QuoteRecord> = {}): QuoteRecord => ({
  id,
  company_id: 1,
  code,
  origin_address: "București",
  dest_address: "Cluj-Napoca",
  cargo_description: "Paleți",
  distance_est_km: 450,
  estimated_cost: money(cost),
  offered_price: money(price),
  currency: "RON",
  status,
  trip_id: null,
  ...fields,
});

const store = defineSlice("transport-planning", () => ({
  quotes: [
    quote(1, "DEV-2026-001", "draft", 2800, 3500),
    quote(2, "DEV-2026-002", "sent", 1900, 2400, { origin_address: "Constanța", dest_address: "Arad" }),
    quote(3, "DEV-2026-003", "accepted", 4100, 5200, { dest_address: "Viena" }),
    quote(4, "DEV-2026-004", "rejected", 1200, 1000, { cargo_description: "Mobilier" }),
    quote(5, "DEV-2026-005", "converted", 2000, 2600, { trip_id: 1 }),
  ],
  nextId: 100,
}));

const bad = (detail: string) => new HttpError(400, detail, "validation_error");

function marginOf(q: QuoteRecord): number {
  const price = Number(q.offered_price);
  return price > 0 ? Math.round(((price - Number(q.estimated_cost)) / price) * 1000) / 10 : 0;
}

function quoteRow(q: QuoteRecord) {
  const { company_id: _c, trip_id: _t, ...row } = q;
  return { ...row, margin_pct: marginOf(q) };
}

function findQuote(req: StandinRequest): QuoteRecord {
  const company = companyOf(req);
  const found = store(req.state).quotes.find((q) => q.company_id === company && q.id === Number(req.params.id));
  if (!found) throw new HttpError(404, "Devizul nu a fost găsit.", "not_found");
  return found;
}

const amountOf = (value: unknown, label: string) => {
  if (typeof value !== "number" || !Number.isFinite(value) || value < 0) throw bad(`${label} invalid.`);
  return value;
};

function convert(req: StandinRequest) {
  const q = findQuote(req);
  if (q.status === "converted") throw new HttpError(409, "Devizul a fost deja convertit.", "conflict");
  const db = transportStore(req.state);
  let code = q.code.replace(/^DEV/, "TR");
  if (db.trips.some((t) => t.company_id === q.company_id && t.code === code)) code = `${code}-${db.nextId.trip}`;
  const base = db.trips[0];
  const trip: TripRecord = {
    ...base,
    id: db.nextId.trip++,
    company_id: q.company_id,
    code,
    status: "draft",
    origin_address: q.origin_address,
    dest_address: q.dest_address,
    cargo_description: q.cargo_description,
    agreed_price: q.offered_price,
    currency: q.currency,
    is_dangerous: false,
    vehicle_id: null,
    driver_id: null,
    driver_acceptance: "",
    customer_id: null,
    carrier_id: null,
    planned_distance_km: q.distance_est_km,
    actual_distance_km: null,
    planned_start: null,
    actual_start: null,
    planned_end: null,
    actual_end: null,
    stops: [],
    costs: [],
    events: [],
    invoice: null,
    pod: null,
  };
  db.trips.push(trip);
  q.status = "converted";
  q.trip_id = trip.id;
  return json({ trip_code: trip.code, trip_id: trip.id, trip: tripRow(trip) });
}

/** Reads an order's fields from its text by the labels such orders carry. */
export function draftFromText(source: string) {
  // Labels match with or without diacritics (PDF fonts often drop them).
  const plain = (value: string) => value.normalize("NFD").replace(/[\u0300-\u036f]/g, "").replace(/[şș]/gi, "s").replace(/[ţț]/gi, "t");
  const lines = source.split(/\r?\n/);
  const field = (...labels: string[]) => {
    for (const label of labels) {
      const wanted = plain(label).toLowerCase();
      for (const line of lines) {
        const m = /^\s*([^:=]+?)\s*[:=]\s*(.+)$/.exec(line);
        if (m && plain(m[1]).toLowerCase() === wanted) return m[2].trim();
      }
    }
    return "";
  };
  const place = (value: string) => {
    const [city, country] = value.split(",").map((s) => s.trim());
    return { city: city ?? "", country: country ?? "" };
  };
  const loading = place(field("Încărcare", "Incarcare", "Loading", "De la"));
  const unloading = place(field("Descărcare", "Descarcare", "Unloading", "Către", "Catre"));
  const price = /(\d+(?:[.,]\d+)?)\s*(EUR|RON|€)/i.exec(field("Preț", "Pret", "Price") || source);
  return {
    client_name: field("Client", "Expeditor", "Customer"),
    origin_country: loading.country,
    origin_city: loading.city,
    dest_country: unloading.country,
    dest_city: unloading.city,
    cargo: field("Marfă", "Marfa", "Cargo", "Goods"),
    weight_kg: field("Greutate", "Weight").replace(/\s*kg$/i, ""),
    length_m: field("Lungime", "Length", "LDM").replace(/\s*m$/i, ""),
    loading_date: field("Data încărcare", "Data incarcare", "Loading date"),
    unloading_date: field("Data descărcare", "Data descarcare", "Unloading date"),
    price: price ? price[1].replace(",", ".") : "",
    currency: price ? (price[2] === "€" ? "EUR" : price[2].toUpperCase()) : "",
    reference: field("Referință", "Referinta", "Ref", "Reference", "Comanda"),
    notes: field("Observații", "Observatii", "Notes"),
  };
}

async function pdfText(data: Buffer): Promise<string> {
  const pdfjs = await import("pdfjs-dist/legacy/build/pdf.mjs");
  // The standard fonts ship with the library; without them it warns on every Helvetica PDF.
  const fonts = join(dirname(createRequire(import.meta.url).resolve("pdfjs-dist/package.json")), "standard_fonts") + sep;
  const doc = await pdfjs.getDocument({ data: new Uint8Array(data), useSystemFonts: false, isEvalSupported: false, standardFontDataUrl: fonts }).promise;
  const lines: string[] = [];
  for (let n = 1; n <= doc.numPages; n++) {
    const page = await doc.getPage(n);
    const content = await page.getTextContent();
    let line = "";
    let lastY: number | null = null;
    for (const item of content.items as Array<{ str: string; transform: number[]; hasEOL?: boolean }>) {
      if (lastY !== null && Math.abs(item.transform[5] - lastY) > 1) {
        lines.push(line);
        line = "";
      }
      line += item.str;
      lastY = item.transform[5];
      if (item.hasEOL) {
        lines.push(line);
        line = "";
        lastY = null;
      }
    }
    if (line) lines.push(line);
  }
  await doc.destroy();
  return lines.join("\n");
}

async function extract(req: StandinRequest) {
  companyOf(req);
  const body = bodyOf(req);
  const typed = text(body.text);
  let source = typed;
  if (body.pdf_base64 !== undefined) {
    const raw = text(body.pdf_base64);
    if (!/^[A-Za-z0-9+/]*={0,2}$/.test(raw) || raw.length % 4 !== 0) throw new HttpError(422, "Fișierul nu este un PDF valid.", "invalid_pdf");
    const data = Buffer.from(raw, "base64");
    if (data.subarray(0, 5).toString("latin1") !== "%PDF-") throw new HttpError(422, "Fișierul nu este un PDF valid.", "invalid_pdf");
    try {
      source = `${await pdfText(data)}\n${typed}`;
    } catch {
      throw new HttpError(422, "PDF-ul nu poate fi citit.", "invalid_pdf");
    }
  }
  if (!source.trim()) throw bad("Textul comenzii este gol.");
  return json({ draft: draftFromText(source), model_id: "lom-extract-1" });
}

// Seeded stops of the demo trips, with coordinates for the offline estimate.
const PLACES: Record<string, [number, number]> = {
  brașov: [45.6427, 25.5887],
  bacău: [46.5671, 26.9146],
  iași: [47.1585, 27.6014],
  pitești: [44.8565, 24.8692],
  timișoara: [45.7489, 21.2087],
  sibiu: [45.7983, 24.1256],
  oradea: [47.0465, 21.9189],
  bucurești: [44.4268, 26.1025],
  "cluj-napoca": [46.7712, 23.6236],
  ploiești: [44.9462, 26.0365],
  constanța: [44.1598, 28.6348],
};

function coordsOf(address: string): [number, number] | null {
  const key = address.split(",")[0].trim().toLowerCase();
  return PLACES[key] ?? null;
}

function greatCircleKm(a: [number, number], b: [number, number]): number {
  const rad = (d: number) => (d * Math.PI) / 180;
  const dLat = rad(b[0] - a[0]);
  const dLon = rad(b[1] - a[1]);
  const h = Math.sin(dLat / 2) ** 2 + Math.cos(rad(a[0])) * Math.cos(rad(b[0])) * Math.sin(dLon / 2) ** 2;
  return 2 * 6371 * Math.asin(Math.sqrt(h));
}

/** Nearest stop next from the first pickup, over great-circle distances at 65 km/h. */
function optimize(req: StandinRequest) {
  const t = findTrip(req);
  const points = t.stops.length
    ? [...t.stops].sort((a, b) => a.seq - b.seq).map((s) => ({ label: s.address, ref: `STOP-${s.id}`, at: coordsOf(s.address) }))
    : [
        { label: t.origin_address, ref: "ORIGIN", at: coordsOf(t.origin_address) },
        { label: t.dest_address, ref: "DEST", at: coordsOf(t.dest_address) },
      ];
  const known = points.filter((p) => p.at);
  if (known.length < 2) throw bad("Cursa nu are cel puțin două opriri cu coordonate.");
  const order = [known[0]];
  const rest = known.slice(1);
  while (rest.length) {
    const here = order[order.length - 1].at!;
    rest.sort((a, b) => greatCircleKm(here, a.at!) - greatCircleKm(here, b.at!));
    order.push(rest.shift()!);
  }
  const legs = order.slice(1).map((to, i) => {
    const from = order[i];
    const km = Math.round(greatCircleKm(from.at!, to.at!) * 1.25 * 10) / 10;
    return { from_label: from.label, from_ref: from.ref, to_label: to.label, to_ref: to.ref, distance_km: km, duration_min: Math.round((km / 65) * 60 * 10) / 10 };
  });
  const total = Math.round(legs.reduce((s, l) => s + l.distance_km, 0) * 10) / 10;
  t.planned_distance_km = Math.round(total);
  return json({ total_distance_km: total, total_duration_min: Math.round(legs.reduce((s, l) => s + l.duration_min, 0) * 10) / 10, provider: "offline", legs });
}

export function registerTransportPlanningRoutes(router: Router): void {
  router
    .get("/transport/devize", (req) => {
      const company = companyOf(req);
      const q = (req.query.get("q") ?? "").trim().toLowerCase();
      const limit = Math.max(1, Math.min(500, Number(req.query.get("limit") ?? 25) || 25));
      const offset = Math.max(0, Number(req.query.get("offset") ?? 0) || 0);
      const rows = store(req.state)
        .quotes.filter((x) => x.company_id === company)
        .filter((x) => !q || `${x.code} ${x.origin_address} ${x.dest_address} ${x.cargo_description}`.toLowerCase().includes(q))
        .sort((a, b) => b.id - a.id);
      return json({ items: rows.slice(offset, offset + limit).map(quoteRow), count: rows.length });
    })
    .post("/transport/devize", (req) => {
      const company = companyOf(req);
      const body = bodyOf(req);
      const code = text(body.code).trim();
      if (!code) throw bad("Codul devizului este obligatoriu.");
      const db = store(req.state);
      if (db.quotes.some((x) => x.company_id === company && x.code === code)) throw new HttpError(409, `Devizul ${code} există deja.`, "conflict");
      const record = quote(db.nextId++, code, "draft", amountOf(body.estimated_cost, "Cost estimat"), amountOf(body.offered_price, "Preț ofertat"), {
        company_id: company,
        origin_address: text(body.origin_address),
        dest_address: text(body.dest_address),
        cargo_description: text(body.cargo_description),
        distance_est_km: typeof body.distance_est_km === "number" ? body.distance_est_km : null,
        currency: text(body.currency) || "RON",
      });
      db.quotes.push(record);
      return json(quoteRow(record), 201);
    })
    .patch("/transport/devize/:id", (req) => {
      const q = findQuote(req);
      const body = bodyOf(req);
      if ("status" in body) {
        if (!STATUSES.includes(text(body.status)) || body.status === "converted") throw bad("Stare invalidă.");
        q.status = text(body.status);
      }
      for (const key of ["origin_address", "dest_address", "cargo_description"] as const) if (key in body) q[key] = text(body[key]);
      if ("estimated_cost" in body) q.estimated_cost = money(amountOf(body.estimated_cost, "Cost estimat"));
      if ("offered_price" in body) q.offered_price = money(amountOf(body.offered_price, "Preț ofertat"));
      return json(quoteRow(q));
    })
    .delete("/transport/devize/:id", (req) => {
      const q = findQuote(req);
      const db = store(req.state);
      db.quotes = db.quotes.filter((x) => x !== q);
      return noContent();
    })
    .post("/transport/devize/:id/conversie", convert)
    .post("/transport/order-intake/extract", extract)
    .post("/transport/curse/:id/optimizeaza-ruta", optimize);
}
