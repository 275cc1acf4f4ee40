import { accounts, requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";

export type ClientRecord = {
  id: number;
  company_id: number;
  type: "company" | "individual";
  name: string;
  legal_name: string;
  cui: string;
  vat_number: string;
  registration_number: string;
  tax_id: string;
  is_vat_payer: boolean;
  email: string;
  phone: string;
  contact_person: string;
  country: string;
  address: string;
  city: string;
  county: string;
  postal_code: string;
  iban: string;
  bank_name: string;
  payment_term_days: number | null;
  price_list_id: number | null;
  notes: string;
  is_active: boolean;
};

const TEXT_FIELDS = [
  "name",
  "cui",
  "vat_number",
  "registration_number",
  "tax_id",
  "email",
  "phone",
  "contact_person",
  "country",
  "address",
  "city",
  "county",
  "postal_code",
  "iban",
  "bank_name",
  "notes",
] as const;

function client(id: number, company_id: number, fields: Partial<ClientRecord> & Pick<ClientRecord, "name">): ClientRecord {
  return {
    id,
    company_id,
    type: "company",
    legal_name: fields.name,
    cui: "",
    vat_number: "",
    registration_number: "",
    tax_id: "",
    is_vat_payer: false,
    email: "",
    phone: "",
    contact_person: "",
    country: "RO",
    address: "",
    city: "",
    county: "",
    postal_code: "",
    iban: "",
    bank_name: "",
    payment_term_days: null,
    price_list_id: null,
    notes: "",
    is_active: true,
    ...fields,
  };
}

const store = defineSlice("clients", () => ({
  nextId: 100,
  rows: [
    client(1, 1, {
      name: "Alfa Distribution SRL",
      cui: "RO16000010",
      registration_number: "J40/555/2018",
      is_vat_payer: true,
      email: "contabilitate@alfa-distribution.ro",
      phone: "+40722100200",
      address: "Str. Comerțului nr. 7",
      city: "București",
      county: "București",
      postal_code: "030001",
      payment_term_days: 15,
      price_list_id: 1,
    }),
    client(2, 1, {
      name: "Beta Servicii SRL",
      cui: "16000020",
      is_vat_payer: false,
      address: "Bd. Unirii nr. 12",
      city: "Cluj-Napoca",
      county: "Cluj",
    }),
    client(3, 1, { type: "individual", name: "Ionescu Maria", tax_id: "2900101400011", city: "Ploiești", county: "Prahova", payment_term_days: 0 }),
    client(4, 1, { name: "Gamma Vechi SRL", cui: "16000030", is_active: false }),
    client(5, 2, { name: "Ferma Verde SRL", cui: "16000040", city: "Turda", county: "Cluj" }),
  ],
}));

export function clientsOfCompany(req: StandinRequest): ClientRecord[] {
  const company = requireCompany(requireAuth(req));
  return store(req.state).rows.filter((c) => c.company_id === company.id);
}

export function findClient(req: StandinRequest, id: number): ClientRecord {
  const found = clientsOfCompany(req).find((c) => c.id === id);
  if (!found) throw new HttpError(404, "Clientul nu a fost găsit.", "not_found");
  return found;
}

const visible = ({ company_id: _c, ...rest }: ClientRecord) => rest;
const bad = (detail: string) => new HttpError(400, detail, "validation_error");

function apply(target: ClientRecord, b: Record<string, unknown>): void {
  for (const key of TEXT_FIELDS) {
    const value = b[key];
    if (value === undefined) continue;
    if (value !== null && typeof value !== "string") throw bad(`Câmpul ${key} este invalid.`);
    target[key] = (value ?? "").trim();
  }
  if (b.type === "company" || b.type === "individual") target.type = b.type;
  if (typeof b.is_vat_payer === "boolean") target.is_vat_payer = b.is_vat_payer;
  if (typeof b.is_active === "boolean") target.is_active = b.is_active;
  if (b.payment_term_days !== undefined) {
    const days = b.payment_term_days;
    if (days !== null && !(Number.isInteger(days) && (days as number) >= 0 && (days as number) <= 365)) throw bad("Termenul de plată trebuie să fie între 0 și 365 de zile.");
    target.payment_term_days = days as number | null;
  }
  if (b.price_list_id !== undefined) target.price_list_id = b.price_list_id === null ? null : Number(b.price_list_id);
  target.legal_name = typeof b.legal_name === "string" && b.legal_name.trim() ? b.legal_name.trim() : target.name;
  target.country = (target.country || "RO").toUpperCase();
  if (target.name.length < 2) throw bad("Nume obligatoriu (min. 2 caractere)");
  if (target.email && !/^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(target.email)) throw bad("Email invalid");
}

function list(req: StandinRequest): Reply {
  const q = (req.query.get("q") ?? "").trim().toLowerCase();
  const active = req.query.get("is_active");
  const type = req.query.get("type");
  const limit = Math.min(Number(req.query.get("limit") ?? 25) || 25, 500);
  const offset = Number(req.query.get("offset") ?? 0) || 0;
  const rows = clientsOfCompany(req).filter(
    (c) =>
      (active === null || String(c.is_active) === active) &&
      (!type || c.type === type) &&
      (!q || [c.name, c.legal_name, c.cui, c.email].some((v) => v.toLowerCase().includes(q))),
  );
  return json({ items: rows.slice(offset, offset + limit).map(visible), count: rows.length });
}

function create(req: StandinRequest): Reply {
  const company = requireCompany(requireAuth(req));
  const db = store(req.state);
  const record = client(db.nextId, company.id, { name: "" });
  apply(record, bodyOf(req));
  db.nextId++;
  db.rows.push(record);
  return json(visible(record), 201);
}

function update(req: StandinRequest): Reply {
  const record = findClient(req, Number(req.params.id));
  const draft = { ...record };
  apply(draft, bodyOf(req));
  Object.assign(record, draft);
  return json(visible(record));
}

/** The company register searched by name or tax id (customer dialog). */
function searchRegister(req: StandinRequest): Reply {
  requireAuth(req);
  const q = (req.query.get("q") ?? "").trim().toLowerCase();
  if (q.length < 2) return json([]);
  const digits = q.replace(/^ro\s?/, "");
  const hits = accounts(req.state).register.filter((c) => c.denumire.toLowerCase().includes(q) || (/^\d+$/.test(digits) && c.cui.includes(digits)));
  return json(hits.slice(0, 10).map((c) => ({ ...c, country: "RO", source: "onrc" })));
}

export function registerClientRoutes(router: Router): void {
  router
    .get("/clienti", list)
    .post("/clienti", create)
    .get("/clienti/:id", (req) => json(visible(findClient(req, Number(req.params.id)))))
    .patch("/clienti/:id", update)
    .delete("/clienti/:id", (req) => {
      // Only deactivated: the customer's documents keep their data.
      const record = findClient(req, Number(req.params.id));
      record.is_active = false;
      return json(visible(record));
    })
    .get("/cui/search", searchRegister);
}

// The CSV import of the integrations page adds and updates customers here.
export { store as clientStore, client as buildClient };
