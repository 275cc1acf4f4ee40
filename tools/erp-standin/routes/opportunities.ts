import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, noContent, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { findClient } from "./clients";
import { createProjectFromDeal } from "./projects";
import { createOffer } from "./offers";
import { companyMembers } from "./team";

const STAGES = ["lead", "qualified", "proposal", "negotiation", "won", "lost"] as const;
type Stage = (typeof STAGES)[number];
const STAGE_LABELS: Record<Stage, string> = { lead: "Lead nou", qualified: "Calificat", proposal: "Propunere", negotiation: "Negociere", won: "Câștigată", lost: "Pierdută" };

type Comment = { id: number; author: string; created_at: string; body: string };

type OpportunityRecord = {
  id: number;
  company_id: number;
  title: string;
  description: string;
  notes: string;
  client_id: number | null;
  client_name: string | null;
  lead_name: string;
  lead_email: string;
  estimated_value: string;
  currency: string;
  probability: number;
  stage: Stage;
  source: string;
  expected_close_date: string | null;
  converted_offer_id: number | null;
  assigned_to_name: string;
  assignees: { user_id: number; name: string }[];
  project_id: number | null;
  last_activity: string;
  comments: Comment[];
};

const DAY = 86_400_000;
const daysAgo = (n: number) => new Date(Date.now() - n * DAY).toISOString();

function deal(id: number, fields: Partial<OpportunityRecord> & Pick<OpportunityRecord, "title" | "stage">): OpportunityRecord {
  return {
    id,
    company_id: 1,
    description: "",
    notes: "",
    client_id: null,
    client_name: null,
    lead_name: "",
    lead_email: "",
    estimated_value: "0.00",
    currency: "RON",
    probability: 10,
    source: "",
    expected_close_date: null,
    converted_offer_id: null,
    assigned_to_name: "Ana Popescu",
    assignees: [],
    project_id: null,
    last_activity: daysAgo(1),
    comments: [],
    ...fields,
  };
}

const store = defineSlice("opportunities", () => ({
  nextId: 100,
  nextCommentId: 10,
  rows: [
    deal(1, { title: "Website nou Alfa", stage: "qualified", client_id: 1, client_name: "Alfa Distribution SRL", estimated_value: "8000.00", probability: 30, source: "referral", last_activity: daysAgo(20) }),
    deal(2, {
      title: "Echipamente depozit Beta",
      stage: "proposal",
      client_id: 2,
      client_name: "Beta Servicii SRL",
      estimated_value: "25000.00",
      probability: 50,
      last_activity: daysAgo(3),
      comments: [{ id: 1, author: "Ana Popescu", created_at: daysAgo(3), body: "Au cerut o variantă cu 6 camere." }],
    }),
    deal(3, { title: "Consultanță Ionescu", stage: "negotiation", client_id: 3, client_name: "Ionescu Maria", estimated_value: "3000.00", probability: 70 }),
    deal(4, { title: "Lead expo Cluj", stage: "lead", lead_name: "Expo Cluj SRL", lead_email: "contact@expocluj.ro", estimated_value: "5000.00", last_activity: daysAgo(30), source: "târg" }),
    deal(5, { title: "Contract anual Alfa", stage: "won", client_id: 1, client_name: "Alfa Distribution SRL", estimated_value: "12000.00", probability: 100, last_activity: daysAgo(40) }),
    deal(6, { title: "Renovare birouri Beta", stage: "lost", client_id: 2, client_name: "Beta Servicii SRL", estimated_value: "4000.00", probability: 0, last_activity: daysAgo(50) }),
  ],
}));

function ofCompany(req: StandinRequest): OpportunityRecord[] {
  const id = requireCompany(requireAuth(req)).id;
  return store(req.state).rows.filter((o) => o.company_id === id);
}

function find(req: StandinRequest): OpportunityRecord {
  const found = ofCompany(req).find((o) => o.id === Number(req.params.id));
  if (!found) throw new HttpError(404, "Oportunitatea nu a fost găsită.", "not_found");
  return found;
}

const bad = (detail: string) => new HttpError(400, detail, "validation_error");
const visible = ({ company_id: _c, comments: _m, last_activity: _l, project_id: _p, ...rest }: OpportunityRecord) => rest;
const isOpen = (o: OpportunityRecord) => o.stage !== "won" && o.stage !== "lost";
const touch = (o: OpportunityRecord) => (o.last_activity = new Date().toISOString());

const STAGE_SCORE: Record<Stage, number> = { lead: 45, qualified: 60, proposal: 70, negotiation: 80, won: 100, lost: 0 };

/** A simple health model: the stage's base, less a point per day without activity. */
function healthOf(o: OpportunityRecord) {
  const days = Math.max(0, Math.floor((Date.now() - Date.parse(o.last_activity)) / DAY));
  const stagnant = isOpen(o) && days > 14;
  const score = isOpen(o) ? Math.max(0, Math.min(100, STAGE_SCORE[o.stage] - Math.min(45, days) + (o.client_id ? 5 : 0))) : STAGE_SCORE[o.stage];
  const band = score >= 70 ? "green" : score >= 40 ? "amber" : "red";
  const next_actions = !isOpen(o)
    ? []
    : [
        stagnant ? { key: "call", label: "Sună clientul", reason: `Nicio activitate de ${days} zile`, priority: "high" } : null,
        !o.client_id ? { key: "qualify", label: "Adaugă clientul în catalog", reason: "Lead extern fără fișă de client", priority: "medium" } : null,
        !o.converted_offer_id && o.client_id ? { key: "offer", label: "Trimite o ofertă", reason: "Nu există încă o ofertă", priority: "medium" } : null,
        { key: "note", label: "Notează pașii următori", reason: "Ține echipa la curent", priority: "low" },
      ].filter((a) => a !== null);
  return {
    id: o.id,
    score,
    headline: stagnant ? "Oportunitatea stagnează" : band === "green" ? "Merge bine" : "Are nevoie de atenție",
    band,
    factors: [
      { label: `Stadiu: ${o.stage}`, impact: STAGE_SCORE[o.stage] },
      { label: `${days} zile de la ultima activitate`, impact: -Math.min(45, days) },
    ],
    is_stagnant: stagnant,
    days_inactive: days,
    top_action: stagnant ? `Sună clientul — fără activitate de ${days} zile` : band === "red" ? "Programează o întâlnire" : null,
    next_actions,
  };
}

function money(value: unknown, label: string): string {
  if (value === null || value === undefined || value === "") return "0.00";
  const n = Number(value);
  if (!Number.isFinite(n) || n < 0) throw bad(`${label} invalidă.`);
  return n.toFixed(2);
}

function stage(value: unknown): Stage {
  if (!STAGES.includes(value as Stage)) throw bad("Stadiu necunoscut.");
  return value as Stage;
}

function probability(value: unknown, fallback: number): number {
  if (value === undefined || value === null || value === "") return fallback;
  const n = Number(value);
  if (!Number.isInteger(n) || n < 0 || n > 100) throw bad("Probabilitatea trebuie să fie între 0 și 100.");
  return n;
}

function create(req: StandinRequest): Reply {
  const company = requireCompany(requireAuth(req)).id;
  const b = bodyOf(req);
  const title = text(b.title).trim();
  if (!title) throw bad("Titlul e obligatoriu.");
  const client = b.client_id !== undefined && b.client_id !== null ? findClient(req, Number(b.client_id)) : null;
  const db = store(req.state);
  const record = deal(db.nextId++, {
    company_id: company,
    title,
    stage: b.stage === undefined ? "lead" : stage(b.stage),
    client_id: client?.id ?? null,
    client_name: client?.name ?? null,
    lead_name: client ? "" : text(b.lead_name).trim(),
    lead_email: client ? "" : text(b.lead_email).trim(),
    estimated_value: money(b.estimated_value, "Valoarea estimată"),
    probability: probability(b.probability, 10),
    source: text(b.source),
    description: text(b.description),
    assigned_to_name: requireAuth(req).user.full_name,
    last_activity: new Date().toISOString(),
  });
  db.rows.push(record);
  return json(visible(record), 201);
}

function update(req: StandinRequest): Reply {
  const record = find(req);
  const b = bodyOf(req);
  const draft = { ...record };
  if (b.title !== undefined) draft.title = text(b.title).trim();
  if (!draft.title) throw bad("Titlul e obligatoriu.");
  if (b.estimated_value !== undefined) draft.estimated_value = money(b.estimated_value, "Valoarea estimată");
  if (b.probability !== undefined) draft.probability = probability(b.probability, record.probability);
  if (b.stage !== undefined) draft.stage = stage(b.stage);
  if (b.expected_close_date !== undefined) {
    const d = b.expected_close_date;
    if (d !== null && d !== "" && !(typeof d === "string" && /^\d{4}-\d{2}-\d{2}$/.test(d))) throw bad("Termen invalid.");
    draft.expected_close_date = (d as string) || null;
  }
  for (const key of ["source", "description", "notes"] as const) if (b[key] !== undefined) draft[key] = text(b[key]);
  Object.assign(record, draft);
  touch(record);
  return json(visible(record));
}

function metrics(req: StandinRequest): Reply {
  const rows = ofCompany(req);
  const open = rows.filter(isOpen);
  const won = rows.filter((o) => o.stage === "won").length;
  const lost = rows.filter((o) => o.stage === "lost").length;
  const health = open.map(healthOf);
  return json({
    open_value: open.reduce((s, o) => s + Number(o.estimated_value), 0).toFixed(2),
    open_count: open.length,
    weighted_value: open.reduce((s, o) => s + (Number(o.estimated_value) * o.probability) / 100, 0).toFixed(2),
    win_rate: won + lost ? Math.round((won / (won + lost)) * 100) : 0,
    won_count: won,
    lost_count: lost,
    stagnant_count: health.filter((h) => h.is_stagnant).length,
    avg_health: health.length ? Math.round(health.reduce((s, h) => s + h.score, 0) / health.length) : 0,
  });
}

function summary(req: StandinRequest): Reply {
  const rows = ofCompany(req);
  return json(
    STAGES.map((s) => {
      const inStage = rows.filter((o) => o.stage === s);
      return { stage: s, label: STAGE_LABELS[s], count: inStage.length, total_value: inStage.reduce((sum, o) => sum + Number(o.estimated_value), 0).toFixed(2) };
    }),
  );
}

function convertToOffer(req: StandinRequest): Reply {
  const record = find(req);
  if (!record.client_id) throw bad("Oportunitatea nu are client.");
  if (record.converted_offer_id) throw new HttpError(409, "Oportunitatea are deja o ofertă.", "conflict");
  if (record.stage === "lost") throw new HttpError(409, "Oportunitatea este pierdută.", "conflict");
  const offer = createOffer(req, {
    client_id: record.client_id,
    title: record.title,
    currency: record.currency,
    items: [{ name: record.title, quantity: 1, unit_price: Number(record.estimated_value), vat_rate: 19 }],
    status: "sent",
  });
  record.converted_offer_id = offer.id;
  if (record.stage === "lead" || record.stage === "qualified") record.stage = "proposal";
  touch(record);
  return json({ offer_id: offer.id, offer_number: offer.number });
}

function startProject(req: StandinRequest): Reply {
  const record = find(req);
  if (!record.client_id) throw bad("Oportunitatea nu are client.");
  if (record.project_id === null) record.project_id = createProjectFromDeal(req.state, record.company_id, record.title, record.client_name).id;
  touch(record);
  return json({ project_id: record.project_id, code: `PRJ-${String(record.project_id).padStart(4, "0")}` });
}

function addComment(req: StandinRequest): Reply {
  const record = find(req);
  const body = text(bodyOf(req).body).trim();
  if (!body) throw bad("Comentariul este gol.");
  const comment = { id: store(req.state).nextCommentId++, author: requireAuth(req).user.full_name, created_at: new Date().toISOString(), body };
  record.comments.push(comment);
  touch(record);
  return json(comment, 201);
}

function addAssignee(req: StandinRequest): Reply {
  const record = find(req);
  const userId = Number(bodyOf(req).user_id);
  const member = companyMembers(req).find((m) => m.user_id === userId);
  if (!member) throw new HttpError(404, "Membrul nu a fost găsit.", "not_found");
  if (!record.assignees.some((a) => a.user_id === userId)) record.assignees.push({ user_id: userId, name: member.full_name });
  return json(visible(record));
}

function aiSummary(req: StandinRequest): Reply {
  const record = find(req);
  const h = healthOf(record);
  const who = record.client_name ?? record.lead_name ?? "client";
  return json({
    text: `${record.title} (${who}): scor ${h.score}/100, ${h.headline.toLowerCase()}. Pași: ${h.next_actions.map((a) => a.label.toLowerCase()).join("; ") || "niciunul"}.`,
  });
}

export function registerOpportunityRoutes(router: Router): void {
  router
    .get("/oportunitati", (req) => {
      const limit = Math.min(Number(req.query.get("limit") ?? 100) || 100, 500);
      const rows = ofCompany(req);
      return json({ items: rows.slice(0, limit).map(visible), count: rows.length });
    })
    .post("/oportunitati", create)
    .get("/oportunitati/health", (req) => json(ofCompany(req).map(healthOf).sort((a, b) => a.score - b.score)))
    .get("/oportunitati/pipeline-summary", summary)
    .get("/oportunitati/metrics", metrics)
    .get("/oportunitati/:id", (req) => json(visible(find(req))))
    .patch("/oportunitati/:id", update)
    .delete("/oportunitati/:id", (req) => {
      const record = find(req);
      const db = store(req.state);
      db.rows = db.rows.filter((o) => o !== record);
      return noContent();
    })
    .patch("/oportunitati/:id/stage", (req) => {
      const record = find(req);
      record.stage = stage(bodyOf(req).stage);
      touch(record);
      return json(visible(record));
    })
    .get("/oportunitati/:id/health", (req) => json(healthOf(find(req))))
    .post("/oportunitati/:id/convert-to-offer", convertToOffer)
    .post("/oportunitati/:id/start-project", startProject)
    .get("/oportunitati/:id/comentarii", (req) => json(find(req).comments))
    .post("/oportunitati/:id/comentarii", addComment)
    .delete("/oportunitati/:id/comentarii/:commentId", (req) => {
      const record = find(req);
      const before = record.comments.length;
      record.comments = record.comments.filter((c) => c.id !== Number(req.params.commentId));
      if (record.comments.length === before) throw new HttpError(404, "Comentariul nu a fost găsit.", "not_found");
      return noContent();
    })
    .post("/oportunitati/:id/assignees", addAssignee)
    .delete("/oportunitati/:id/assignees/:userId", (req) => {
      const record = find(req);
      record.assignees = record.assignees.filter((a) => a.user_id !== Number(req.params.userId));
      return json(visible(record));
    })
    .post("/oportunitati/:id/ai-summary", aiSummary);
}
