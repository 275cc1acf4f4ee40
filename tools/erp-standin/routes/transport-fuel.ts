import { parse } from "csv-parse/sync";
import { bodyOf, HttpError, json, noContent, text, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { companyVehicles, findVehicle } from "./transport-fleet";
import { companyOf, money } from "./transport-trips";

const PROVIDERS = ["dkv", "shell", "uta", "eurowag", "omv", "rompetrol", "mol", "other"];
/** A refuelling above this is more than one truck tank takes. */
const TANK_LITRES = 800;
const NORM_L_100KM = 30;

type CardRecord = { id: number; company_id: number; provider: string; card_number: string; vehicle_id: number | null; is_active: boolean };
type TxnRecord = {
  id: number;
  company_id: number;
  card_number: string;
  vehicle_id: number | null;
  transacted_at: string;
  country: string;
  station_name: string;
  product: string;
  liters: number;
  unit_price: number;
  amount_gross: string;
  currency: string;
  odometer_km: number | null;
  is_suspect: boolean;
  suspect_reason: string;
};
type RateRecord = { company_id: number; country: string; refund_per_1000l: string; currency: string };

const ago = (days: number, time = "07:45:12") => `${new Date(Date.now() - days * 86_400_000).toISOString().slice(0, 10)}T${time}Z`;

const txn = (id: number, fields: Partial<TxnRecord>): TxnRecord => ({
  id,
  company_id: 1,
  card_number: "7000123400001",
  vehicle_id: 1,
  transacted_at: ago(1),
  country: "RO",
  station_name: "",
  product: "Diesel",
  liters: 0,
  unit_price: 7.5,
  amount_gross: "0.00",
  currency: "RON",
  odometer_km: null,
  is_suspect: false,
  suspect_reason: "",
  ...fields,
});

const store = defineSlice("transport-fuel", () => ({
  cards: [
    { id: 1, company_id: 1, provider: "dkv", card_number: "7000123400001", vehicle_id: 1, is_active: true },
    { id: 2, company_id: 1, provider: "shell", card_number: "SH-55510", vehicle_id: 3, is_active: true },
    { id: 3, company_id: 1, provider: "omv", card_number: "OMV-0099", vehicle_id: null, is_active: false },
  ] as CardRecord[],
  txns: [
    txn(1, { transacted_at: ago(0, "06:10:00"), station_name: "OMV Pitești A1", liters: 420, amount_gross: "3150.00", odometer_km: 411_900 }),
    txn(2, { transacted_at: ago(0, "05:02:44"), country: "HU", station_name: "MOL Szeged", liters: 380, unit_price: 1.6, amount_gross: "608.00", currency: "EUR" }),
    txn(3, { transacted_at: ago(0, "03:30:00"), station_name: "Rompetrol Deva", liters: 910, amount_gross: "6825.00", is_suspect: true, suspect_reason: `Cantitate peste capacitatea rezervorului (${TANK_LITRES} L).` }),
    txn(4, { vehicle_id: 3, card_number: "SH-55510", transacted_at: ago(0, "04:00:00"), station_name: "Shell Brașov", liters: 300, amount_gross: "2250.00" }),
  ],
  rates: [] as RateRecord[],
  nextId: { card: 100, txn: 100 },
}));

const bad = (detail: string) => new HttpError(400, detail, "validation_error");

const HEADERS: Record<string, keyof ParsedRow> = {
  data: "date",
  țară: "country",
  tara: "country",
  stație: "station",
  statie: "station",
  produs: "product",
  litri: "liters",
  preț: "price",
  pret: "price",
  total: "total",
  card: "card",
  km: "km",
};
type ParsedRow = { date: string; country: string; station: string; product: string; liters: string; price: string; total: string; card: string; km: string };

const num = (value: string) => Number(String(value ?? "").trim().replace(/\s/g, "").replace(",", "."));

function importCsv(req: StandinRequest) {
  const company = companyOf(req);
  const content = text(bodyOf(req).content);
  if (!content.trim()) throw bad("Conținutul CSV este gol.");
  const firstLine = content.split(/\r?\n/, 1)[0];
  const delimiter = (firstLine.match(/;/g)?.length ?? 0) > (firstLine.match(/,/g)?.length ?? 0) ? ";" : ",";
  let records: string[][];
  try {
    records = parse(content, { delimiter, skip_empty_lines: true, trim: true, relax_column_count: true, bom: true });
  } catch {
    throw bad("CSV-ul nu poate fi citit.");
  }
  const header = (records.shift() ?? []).map((h) => HEADERS[h.trim().toLowerCase()]);
  if (!header.includes("date") || !header.includes("liters")) throw bad("Antetul nu este recunoscut (lipsește Data sau Litri).");
  const db = store(req.state);
  const cards = db.cards.filter((c) => c.company_id === company);
  let created = 0;
  let skipped = 0;
  let suspects = 0;
  for (const cells of records) {
    const row = {} as ParsedRow;
    header.forEach((key, i) => key && (row[key] = cells[i] ?? ""));
    const when = new Date(row.date.includes("T") || !row.date.includes(" ") ? row.date : row.date.replace(" ", "T"));
    const liters = num(row.liters);
    if (Number.isNaN(when.getTime()) || !Number.isFinite(liters) || liters <= 0) {
      skipped++;
      continue;
    }
    const transactedAt = when.toISOString().replace(".000Z", "Z");
    const card = row.card?.trim() ?? "";
    if (db.txns.some((t) => t.company_id === company && t.transacted_at === transactedAt && t.card_number === card && t.liters === liters)) {
      skipped++;
      continue;
    }
    const price = num(row.price);
    const total = Number.isFinite(num(row.total)) && row.total ? num(row.total) : liters * (Number.isFinite(price) ? price : 0);
    const reason = liters > TANK_LITRES ? `Cantitate peste capacitatea rezervorului (${TANK_LITRES} L).` : "";
    if (reason) suspects++;
    db.txns.push(
      txn(db.nextId.txn++, {
        company_id: company,
        card_number: card,
        vehicle_id: cards.find((c) => c.card_number === card)?.vehicle_id ?? null,
        transacted_at: transactedAt,
        country: (row.country || "RO").toUpperCase(),
        station_name: row.station ?? "",
        product: row.product ?? "",
        liters,
        unit_price: Number.isFinite(price) ? price : 0,
        amount_gross: money(total),
        odometer_km: Number.isFinite(num(row.km)) && row.km ? num(row.km) : null,
        is_suspect: Boolean(reason),
        suspect_reason: reason,
      }),
    );
    created++;
  }
  return json({ created, skipped, suspects });
}

function inRange(req: StandinRequest, t: TxnRecord): boolean {
  const from = req.query.get("date_from") ?? "";
  const to = req.query.get("date_to") ?? "";
  const day = t.transacted_at.slice(0, 10);
  return (!from || day >= from) && (!to || day <= to);
}

function txnRow(t: TxnRecord) {
  return { id: t.id, transacted_at: t.transacted_at, country: t.country, station_name: t.station_name, liters: t.liters, amount_gross: t.amount_gross, currency: t.currency, is_suspect: t.is_suspect, suspect_reason: t.suspect_reason };
}

const DEFAULT_RATES: Array<Omit<RateRecord, "company_id">> = [
  { country: "HU", refund_per_1000l: "110.00", currency: "EUR" },
  { country: "FR", refund_per_1000l: "157.00", currency: "EUR" },
  { country: "IT", refund_per_1000l: "214.18", currency: "EUR" },
  { country: "RO", refund_per_1000l: "75.00", currency: "EUR" },
];

export function registerTransportFuelRoutes(router: Router): void {
  router
    .get("/transport/combustibil/carduri", (req) => {
      const company = companyOf(req);
      const activeOnly = req.query.get("active_only") === "true";
      return json(store(req.state).cards.filter((c) => c.company_id === company && (!activeOnly || c.is_active)).map(({ company_id: _c, ...c }) => c));
    })
    .post("/transport/combustibil/carduri", (req) => {
      const company = companyOf(req);
      const body = bodyOf(req);
      const provider = text(body.provider) || "dkv";
      if (!PROVIDERS.includes(provider)) throw bad("Furnizor necunoscut.");
      const number = text(body.card_number).trim();
      if (!number) throw bad("Numărul cardului este obligatoriu.");
      const db = store(req.state);
      if (db.cards.some((c) => c.company_id === company && c.card_number === number)) throw new HttpError(409, "Cardul există deja.", "conflict");
      const vehicleId = body.vehicle_id === undefined || body.vehicle_id === null ? null : findVehicle(req, body.vehicle_id).id;
      const card: CardRecord = { id: db.nextId.card++, company_id: company, provider, card_number: number, vehicle_id: vehicleId, is_active: true };
      db.cards.push(card);
      const { company_id: _c, ...row } = card;
      return json(row, 201);
    })
    .patch("/transport/combustibil/carduri/:id", (req) => {
      const company = companyOf(req);
      const card = store(req.state).cards.find((c) => c.company_id === company && c.id === Number(req.params.id));
      if (!card) throw new HttpError(404, "Cardul nu a fost găsit.", "not_found");
      const body = bodyOf(req);
      if (typeof body.is_active === "boolean") card.is_active = body.is_active;
      const { company_id: _c, ...row } = card;
      return json(row);
    })
    .delete("/transport/combustibil/carduri/:id", (req) => {
      const company = companyOf(req);
      const card = store(req.state).cards.find((c) => c.company_id === company && c.id === Number(req.params.id));
      if (!card) throw new HttpError(404, "Cardul nu a fost găsit.", "not_found");
      card.is_active = false;
      return noContent();
    })
    .get("/transport/combustibil/tranzactii", (req) => {
      const company = companyOf(req);
      const suspectOnly = req.query.get("suspect_only") === "true";
      const vehicleId = Number(req.query.get("vehicle_id") ?? 0) || null;
      return json(
        store(req.state)
          .txns.filter((t) => t.company_id === company && (!suspectOnly || t.is_suspect) && (!vehicleId || t.vehicle_id === vehicleId) && inRange(req, t))
          .sort((a, b) => b.transacted_at.localeCompare(a.transacted_at))
          .map(txnRow),
      );
    })
    .post("/transport/combustibil/import", importCsv)
    .get("/transport/combustibil/rapoarte/consum", (req) => {
      const company = companyOf(req);
      const txns = store(req.state).txns.filter((t) => t.company_id === company && inRange(req, t));
      const rows = companyVehicles(req)
        .map((v) => {
          const mine = txns.filter((t) => t.vehicle_id === v.id);
          const liters = mine.reduce((s, t) => s + t.liters, 0);
          // The stand-in reads the distance as 3 km per litre bought, less a fixed idle share.
          const km = Math.round(liters * 3.1 - 40 * mine.length);
          const actual = km > 0 ? Math.round((liters / km) * 1000) / 10 : null;
          const deviation = actual === null ? null : Math.round(((actual - NORM_L_100KM) / NORM_L_100KM) * 1000) / 10;
          return { vehicle_id: v.id, plate_number: v.plate, total_liters: liters, km: Math.max(0, km), actual_l_per_100km: actual, norm_l_per_100km: NORM_L_100KM, deviation_pct: deviation, over_norm: (deviation ?? 0) > 0 };
        })
        .filter((r) => r.total_liters > 0);
      return json({ rows });
    })
    .get("/transport/combustibil/rapoarte/acciza", (req) => {
      const company = companyOf(req);
      const db = store(req.state);
      const byCountry = new Map<string, number>();
      for (const t of db.txns.filter((x) => x.company_id === company && inRange(req, x))) byCountry.set(t.country, (byCountry.get(t.country) ?? 0) + t.liters);
      const lines = [...byCountry.entries()].map(([country, liters]) => {
        const rate = db.rates.find((r) => r.company_id === company && r.country === country);
        return { country, liters, refund_per_1000l: rate?.refund_per_1000l ?? null, refund_amount: money(rate ? (liters / 1000) * Number(rate.refund_per_1000l) : 0) };
      });
      return json({ lines, total_refund: money(lines.reduce((s, l) => s + Number(l.refund_amount), 0)) });
    })
    .get("/transport/combustibil/acciza/rate", (req) => {
      const company = companyOf(req);
      return json(store(req.state).rates.filter((r) => r.company_id === company).map(({ company_id: _c, ...r }) => r));
    })
    .post("/transport/combustibil/acciza/seed", (req) => {
      const company = companyOf(req);
      const db = store(req.state);
      const missing = DEFAULT_RATES.filter((r) => !db.rates.some((x) => x.company_id === company && x.country === r.country));
      db.rates.push(...missing.map((r) => ({ ...r, company_id: company })));
      return json({ created: missing.length });
    });
}
