import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";

const CATEGORIES = ["servicii_web", "marketing", "consultanta", "produse", "servicii_it", "generic", "altele"];

export type OfferTemplateRecord = {
  id: number;
  company_id: number;
  name: string;
  category: string;
  description: string;
  title: string;
  subtitle: string;
  header_brand: string;
  footer_text: string;
  content: { type: "doc"; content: unknown[] };
  is_default: boolean;
  is_active: boolean;
};

const template = (id: number, fields: Partial<OfferTemplateRecord> & Pick<OfferTemplateRecord, "name">): OfferTemplateRecord => ({
  id,
  company_id: 1,
  category: "generic",
  description: "",
  title: "",
  subtitle: "",
  header_brand: "",
  footer_text: "Ofertă valabilă 30 de zile de la emitere.",
  content: { type: "doc", content: [{ type: "paragraph" }] },
  is_default: false,
  is_active: true,
  ...fields,
});

const store = defineSlice("offer-templates", () => ({
  nextId: 10,
  rows: [
    template(1, {
      name: "Servicii web standard",
      category: "servicii_web",
      description: "Site de prezentare cu mentenanță",
      title: "OFERTĂ SERVICII WEB",
      subtitle: "Dezvoltare și găzduire",
      header_brand: "{{firma.nume}} | Ofertă servicii",
      is_default: true,
      content: {
        type: "doc",
        content: [
          { type: "heading", attrs: { level: 2 }, content: [{ type: "text", text: "Ce cuprinde oferta" }] },
          { type: "bulletList", content: ["Analiză", "Design", "Implementare"].map((x) => ({ type: "listItem", content: [{ type: "paragraph", content: [{ type: "text", text: x }] }] })) },
          { type: "paragraph", content: [{ type: "text", text: "{{oferta.tabel_articole}}" }] },
        ],
      },
    }),
    template(2, { name: "Vânzare echipamente", category: "produse", title: "OFERTĂ ECHIPAMENTE" }),
    template(3, { name: "Vechi", category: "altele", is_active: false }),
  ],
}));

function ofCompany(req: StandinRequest): OfferTemplateRecord[] {
  const id = requireCompany(requireAuth(req)).id;
  return store(req.state).rows.filter((t) => t.company_id === id);
}

export function findOfferTemplate(req: StandinRequest, id: number): OfferTemplateRecord {
  const found = ofCompany(req).find((t) => t.id === id);
  if (!found) throw new HttpError(404, "Șablonul nu a fost găsit.", "not_found");
  return found;
}

/** What a template writes over an offer: only its non-empty fields. */
export function templateFieldsFor(t: OfferTemplateRecord): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const key of ["title", "subtitle", "header_brand", "footer_text"] as const) if (t[key]) out[key] = t[key];
  if (t.content?.content?.length) out.content = structuredClone(t.content);
  return out;
}

const visible = ({ company_id: _c, ...rest }: OfferTemplateRecord) => rest;
const bad = (detail: string) => new HttpError(400, detail, "validation_error");

function apply(target: OfferTemplateRecord, b: Record<string, unknown>): void {
  if (b.name !== undefined) target.name = text(b.name).trim();
  if (target.name.length < 2) throw bad("Numele șablonului trebuie să aibă cel puțin 2 caractere.");
  if (b.category !== undefined) {
    if (!CATEGORIES.includes(text(b.category))) throw bad("Categorie necunoscută.");
    target.category = text(b.category);
  }
  for (const key of ["description", "title", "subtitle", "header_brand", "footer_text"] as const) if (b[key] !== undefined) target[key] = text(b[key]);
  if (b.content !== undefined) {
    const doc = b.content as { type?: unknown; content?: unknown };
    if (!doc || doc.type !== "doc" || !Array.isArray(doc.content)) throw bad("Conținut invalid.");
    target.content = doc as OfferTemplateRecord["content"];
  }
  if (typeof b.is_default === "boolean") target.is_default = b.is_default;
}

/** Saves a template; a new default replaces the company's old one. */
export function saveTemplate(req: StandinRequest, record: OfferTemplateRecord, b: Record<string, unknown>, isNew: boolean): OfferTemplateRecord {
  const draft = { ...record };
  apply(draft, b);
  Object.assign(record, draft);
  const db = store(req.state);
  if (isNew) db.rows.push(record);
  if (record.is_default) for (const other of db.rows) if (other !== record && other.company_id === record.company_id) other.is_default = false;
  return record;
}

export function newTemplate(req: StandinRequest): OfferTemplateRecord {
  const company = requireCompany(requireAuth(req)).id;
  return { ...template(store(req.state).nextId++, { name: "", company_id: company }), footer_text: "" };
}

function list(req: StandinRequest): Reply {
  const activeOnly = req.query.get("active_only") === "true";
  return json(ofCompany(req).filter((t) => !activeOnly || t.is_active).map(visible));
}

export function registerOfferTemplateRoutes(router: Router): void {
  router
    .get("/sabloane-oferte", list)
    .post("/sabloane-oferte", (req) => json(visible(saveTemplate(req, newTemplate(req), bodyOf(req), true)), 201))
    .get("/sabloane-oferte/:id", (req) => json(visible(findOfferTemplate(req, Number(req.params.id)))))
    .patch("/sabloane-oferte/:id", (req) => json(visible(saveTemplate(req, findOfferTemplate(req, Number(req.params.id)), bodyOf(req), false))))
    .delete("/sabloane-oferte/:id", (req) => {
      const record = findOfferTemplate(req, Number(req.params.id));
      record.is_active = false;
      record.is_default = false;
      return json(visible(record));
    });
}

export { visible as templateView };
