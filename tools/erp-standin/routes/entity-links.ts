// Links between business records of different kinds, and each record's activity history.
import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, noContent, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";

type Ref = { type: string; id: string; label: string; subtitle: string; status: string };
type LinkRecord = { id: number; company_id: number; a: Ref; b: Ref; relation: string; manual: boolean };
type EventRecord = { company_id: number; type: string; id: string; action: string; context: Record<string, unknown>; success: boolean; minutes_ago: number; user: string | null };

const TYPES = ["opportunity", "offer", "invoice", "contract", "project", "ticket", "client"];

const ref = (type: string, id: number | string, label: string, subtitle = "", status = ""): Ref => ({ type, id: String(id), label, subtitle, status });

const PROJECT_1 = ref("project", 1, "PRJ-0001 Hală depozit Militari", "Alfa Distribution SRL", "active");
const DEAL_1 = ref("opportunity", 1, "Website nou Alfa", "8.000 RON", "qualified");

const links = defineSlice("entity-links", () => ({
  next: 100,
  links: [
    // A conversion made the first link; it cannot be removed by hand.
    { id: 1, company_id: 1, a: DEAL_1, b: PROJECT_1, relation: "converted", manual: false },
    { id: 2, company_id: 1, a: PROJECT_1, b: ref("offer", 1, "OF-2026-0001", "Alfa Distribution SRL", "accepted"), relation: "related", manual: true },
    { id: 3, company_id: 1, a: PROJECT_1, b: ref("invoice", 1, "FCT-0001", "12.400,00 RON", "unpaid"), relation: "related", manual: true },
    { id: 4, company_id: 1, a: PROJECT_1, b: ref("client", 1, "Alfa Distribution SRL", "", ""), relation: "client", manual: false },
    { id: 5, company_id: 1, a: ref("ticket", 1, "TCK-0001 Factura nu se deschide", "", "open"), b: ref("client", 1, "Alfa Distribution SRL", "", ""), relation: "client", manual: true },
    { id: 6, company_id: 1, a: DEAL_1, b: ref("contract", 102, "CTR-2026-0002", "Contract mentenanță", "active"), relation: "related", manual: true },
  ] as LinkRecord[],
  events: [
    { company_id: 1, type: "opportunity", id: "1", action: "opportunity.create", context: {}, success: true, minutes_ago: 60 * 24 * 20, user: "Popescu Ana Maria" },
    { company_id: 1, type: "opportunity", id: "1", action: "opportunity.stage_change", context: { new_stage: "qualified" }, success: true, minutes_ago: 60 * 5, user: "Popescu Ana Maria" },
    { company_id: 1, type: "opportunity", id: "1", action: "opportunity.ai_summary", context: {}, success: false, minutes_ago: 12, user: null },
    { company_id: 1, type: "project", id: "1", action: "project.create", context: {}, success: true, minutes_ago: 60 * 24 * 3, user: "Popescu Ana Maria" },
    { company_id: 1, type: "project", id: "1", action: "entity.link", context: {}, success: true, minutes_ago: 90, user: "Ionescu Mihai" },
  ] as EventRecord[],
}));

function companyOf(req: StandinRequest): number {
  return requireCompany(requireAuth(req)).id;
}

function kindOf(req: StandinRequest): { type: string; id: string } {
  const type = req.params.type;
  if (!TYPES.includes(type)) throw new HttpError(400, "Tip de înregistrare necunoscut.", "validation_error");
  return { type, id: req.params.id };
}

function related(req: StandinRequest): Reply {
  const company = companyOf(req);
  const { type, id } = kindOf(req);
  const groups = new Map<string, Array<Record<string, unknown>>>(TYPES.map((t) => [t, []]));
  for (const l of links(req.state).links) {
    if (l.company_id !== company) continue;
    const other = l.a.type === type && l.a.id === id ? l.b : l.b.type === type && l.b.id === id ? l.a : null;
    if (!other) continue;
    groups.get(other.type)?.push({
      type: other.type,
      id: /^\d+$/.test(other.id) ? Number(other.id) : other.id,
      label: other.label,
      subtitle: other.subtitle,
      status: other.status,
      relation: l.relation,
      ...(l.manual ? { link_id: l.id } : {}),
    });
  }
  // Empty groups are answered too; the client leaves them out.
  return json([...groups].map(([t, items]) => ({ type: t, items })));
}

function timeline(req: StandinRequest): Reply {
  const company = companyOf(req);
  const { type, id } = kindOf(req);
  const limit = Math.max(1, Math.min(200, Number(req.query.get("limit") ?? 50) || 50));
  const now = Date.now();
  const rows = links(req.state)
    .events.filter((e) => e.company_id === company && e.type === type && e.id === id)
    .sort((x, y) => x.minutes_ago - y.minutes_ago)
    .slice(0, limit)
    .map((e) => ({ action: e.action, context: e.context, success: e.success, occurred_at: new Date(now - e.minutes_ago * 60_000).toISOString(), user: e.user }));
  return json(rows);
}

function removeLink(req: StandinRequest): Reply {
  const company = companyOf(req);
  const store = links(req.state);
  const link = store.links.find((l) => l.id === Number(req.params.linkId) && l.company_id === company);
  if (!link) throw new HttpError(404, "Legătura nu a fost găsită.", "not_found");
  if (!link.manual) throw new HttpError(400, "Legătura automată nu poate fi ștearsă.", "validation_error");
  store.links = store.links.filter((l) => l !== link);
  for (const side of [link.a, link.b]) store.events.push({ company_id: company, type: side.type, id: side.id, action: "entity.unlink", context: {}, success: true, minutes_ago: 0, user: requireAuth(req).user.full_name });
  return noContent();
}

function createLink(req: StandinRequest): Reply {
  const company = companyOf(req);
  const b = bodyOf(req);
  const side = (type: unknown, id: unknown) => {
    const t = text(type);
    if (!TYPES.includes(t) || text(id) === "") throw new HttpError(400, "Legătură invalidă.", "validation_error");
    return ref(t, text(id), `${t} ${text(id)}`);
  };
  const store = links(req.state);
  const link: LinkRecord = { id: store.next++, company_id: company, a: side(b.source_type, b.source_id), b: side(b.target_type, b.target_id), relation: text(b.relation) || "related", manual: true };
  store.links.push(link);
  return json({ id: link.id, relation: link.relation }, 201);
}

export function registerEntityLinkRoutes(router: Router): void {
  router
    .get("/legaturi/:type/:id/related", related)
    .get("/legaturi/:type/:id/timeline", timeline)
    .post("/legaturi", createLink)
    .delete("/legaturi/:linkId", removeLink);
}
