// The support desk: tickets with their SLA deadline and message thread.
import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, noContent, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";

type Message = { id: number; author: { name: string } | null; is_internal: boolean; created_at: string; body: string };
type TicketRecord = {
  id: number;
  company_id: number;
  number: string;
  subject: string;
  description: string;
  status: string;
  priority: string;
  channel: string;
  requester_email: string;
  client_name: string | null;
  assignee_id: number | null;
  created_at: string;
  messages: Message[];
};

const STATUSES = ["open", "pending", "on_hold", "resolved", "closed"];
const PRIORITIES = ["low", "medium", "high", "urgent"];
// Resolution deadline by priority, in hours.
const SLA_HOURS: Record<string, number> = { urgent: 4, high: 24, medium: 72, low: 168 };

const hoursAgo = (h: number) => new Date(Date.now() - h * 3_600_000).toISOString();

const tickets = defineSlice("tickets", () => ({
  next: 100,
  tickets: [
    {
      id: 1,
      company_id: 1,
      number: "TCK-0001",
      subject: "Factura nu se deschide",
      description: "Clientul nu poate deschide PDF-ul facturii din e-mail.",
      status: "open",
      priority: "high",
      channel: "email",
      requester_email: "contabil@alfadistribution.ro",
      client_name: "Alfa Distribution SRL",
      assignee_id: 1,
      created_at: hoursAgo(30),
      messages: [
        { id: 1, author: null, is_internal: false, created_at: hoursAgo(30), body: "Tichet creat din e-mail." },
        { id: 2, author: { name: "Popescu Ana Maria" }, is_internal: true, created_at: hoursAgo(29), body: "Verific dacă PDF-ul s-a generat <b>corect</b>." },
        { id: 3, author: { name: "Popescu Ana Maria" }, is_internal: false, created_at: hoursAgo(28), body: "Bună ziua, revenim în curând cu o soluție." },
      ],
    },
    {
      id: 2,
      company_id: 1,
      number: "TCK-0002",
      subject: "Cerere ofertă service",
      description: "",
      status: "pending",
      priority: "low",
      channel: "manual",
      requester_email: "",
      client_name: null,
      assignee_id: 2,
      created_at: hoursAgo(2),
      messages: [],
    },
  ] as TicketRecord[],
}));

function who(req: StandinRequest) {
  const auth = requireAuth(req);
  return { user: auth.user, company: requireCompany(auth).id, db: tickets(req.state) };
}

const bad = (detail: string) => new HttpError(400, detail, "validation_error");

function dueOf(t: TicketRecord): string | null {
  if (t.status === "resolved" || t.status === "closed") return null;
  return new Date(new Date(t.created_at).getTime() + (SLA_HOURS[t.priority] ?? 72) * 3_600_000).toISOString();
}

function view(t: TicketRecord, withMessages: boolean) {
  const { company_id: _c, assignee_id: _a, created_at: _t, messages, ...rest } = t;
  const due = dueOf(t);
  return { ...rest, resolution_due: due, sla_breached: due !== null && due < new Date().toISOString(), ...(withMessages ? { messages } : {}) };
}

function ticketOf(req: StandinRequest): TicketRecord {
  const { company, db } = who(req);
  const t = db.tickets.find((x) => x.id === Number(req.params.id) && x.company_id === company);
  if (!t) throw new HttpError(404, "Tichetul nu a fost găsit.", "not_found");
  return t;
}

function oneOf(value: unknown, allowed: string[], what: string): string {
  if (typeof value !== "string" || !allowed.includes(value)) throw bad(`${what} invalid.`);
  return value;
}

function list(req: StandinRequest): Reply {
  const { user, company, db } = who(req);
  const status = req.query.get("status") ?? "";
  const mine = req.query.get("mine") === "true";
  const rows = db.tickets.filter((t) => t.company_id === company && (!status || t.status === status) && (!mine || t.assignee_id === user.id));
  return json([...rows].reverse().map((t) => view(t, false)));
}

function create(req: StandinRequest): Reply {
  const { user, company, db } = who(req);
  const b = bodyOf(req);
  const subject = text(b.subject).trim();
  if (!subject) throw bad("Subiectul este obligatoriu.");
  const id = db.next++;
  const t: TicketRecord = {
    id,
    company_id: company,
    number: `TCK-${String(id).padStart(4, "0")}`,
    subject,
    description: text(b.description),
    status: "open",
    priority: b.priority === undefined ? "medium" : oneOf(b.priority, PRIORITIES, "Prioritate"),
    channel: text(b.channel) || "manual",
    requester_email: text(b.requester_email).trim(),
    client_name: null,
    assignee_id: user.id,
    created_at: new Date().toISOString(),
    messages: [{ id: db.next++, author: null, is_internal: false, created_at: new Date().toISOString(), body: "Tichet creat." }],
  };
  db.tickets.push(t);
  return json(view(t, true), 201);
}

function update(req: StandinRequest): Reply {
  const t = ticketOf(req);
  const b = bodyOf(req);
  if ("status" in b) {
    const status = oneOf(b.status, STATUSES, "Status");
    if (status !== t.status) t.messages.push({ id: tickets(req.state).next++, author: null, is_internal: true, created_at: new Date().toISOString(), body: `Status schimbat în ${status}.` });
    t.status = status;
  }
  if ("priority" in b) t.priority = oneOf(b.priority, PRIORITIES, "Prioritate");
  return json(view(t, true));
}

function addMessage(req: StandinRequest): Reply {
  const t = ticketOf(req);
  const { user, db } = who(req);
  const b = bodyOf(req);
  const body = text(b.body).trim();
  if (!body) throw bad("Mesajul este gol.");
  const message: Message = { id: db.next++, author: { name: user.full_name }, is_internal: b.is_internal === true, created_at: new Date().toISOString(), body };
  t.messages.push(message);
  return json(message, 201);
}

export function registerTicketRoutes(router: Router): void {
  router.get("/tichete/stats", (req) => {
    const one = requireCompany(requireAuth(req)).id === 1;
    // Nothing breached: a zero counter shows in its plain colour.
    return json({ open_tickets: one ? 3 : 0, sla_breached: 0 });
  });
  router
    .get("/tichete", list)
    .post("/tichete", create)
    .get("/tichete/:id", (req) => json(view(ticketOf(req), true)))
    .patch("/tichete/:id", update)
    .delete("/tichete/:id", (req) => {
      const t = ticketOf(req);
      const db = tickets(req.state);
      db.tickets = db.tickets.filter((x) => x !== t);
      return noContent();
    })
    .post("/tichete/:id/mesaje", addMessage);
}
