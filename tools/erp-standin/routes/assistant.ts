import { randomBytes } from "node:crypto";
import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { clientsOfCompany } from "./clients";
import { recordHistory } from "./invoice-actions";
import { buildInvoice, invoiceStore, invoiceView, numberInSeries } from "./invoices";
import { formatSeriesNumber, seriesOfCompany } from "./series";

// The stand-in's assistant is a fixed set of canned answers chosen by keywords: the same question
// always gets the same answer, so tests and demos can rely on it.

type Customer = { nume: string; cui: string; oras: string; sold: string };

const CUSTOMERS: Customer[] = [
  { nume: "Alfa Construct SRL", cui: "RO16000011", oras: "Cluj-Napoca", sold: "12.450,00 lei" },
  { nume: "Beta Logistic SRL", cui: "RO16000012", oras: "Brașov", sold: "0,00 lei" },
  { nume: "Gama Agro SA", cui: "RO16000013", oras: "Timișoara", sold: "3.980,50 lei" },
];


function plain(text: string): string {
  return text
    .toLowerCase()
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "");
}

/** The words after a lead-in ("pentru Alfa" → "Alfa"), as typed. */
function after(message: string, lead: RegExp): string {
  const match = lead.exec(plain(message));
  return match ? message.slice(match.index + match[0].length).trim() : "";
}

function matching(name: string): Customer[] {
  const wanted = plain(name);
  return wanted ? CUSTOMERS.filter((c) => plain(c.nume).includes(wanted)) : CUSTOMERS;
}

type Answer = {
  answer: string;
  action: { label: string; href: string } | null;
  proposal: { endpoint: string; payload: unknown } | null;
  data: Array<Record<string, string>> | null;
  used_provider: string;
};

function answer(fields: Partial<Answer> & Pick<Answer, "answer">): Answer {
  return { action: null, proposal: null, data: null, used_provider: "router", ...fields };
}

/** The canned answer for a message. */
export function cannedAnswer(message: string): Answer {
  const text = plain(message);
  if (/\bdeschide\b.*\bfactur/.test(text)) {
    return answer({ answer: "Deschid lista de facturi.", action: { label: "Deschide facturi", href: "/facturi" } });
  }
  if (/\bfactura\b.*\bpentru\b/.test(text)) {
    const client = after(message, /\bpentru\b/) || CUSTOMERS[0].nume;
    return answer({
      answer: `Am pregătit o factură ciornă pentru ${client}. Confirmă ca s-o creez.`,
      proposal: { endpoint: "/facturi/draft", payload: { client_name: client } },
    });
  }
  if (/\bcauta\b.*\bclient/.test(text)) {
    const found = matching(after(message, /\bclient(ul)?\b/)).map(({ nume, cui, oras }) => ({ nume, cui, oras }));
    return answer({
      answer: found.length ? `Am găsit ${found.length} ${found.length === 1 ? "client" : "clienți"}.` : "Nu am găsit niciun client.",
      data: found.length ? found : null,
    });
  }
  if (/\bsold/.test(text)) {
    const who = matching(after(message, /\blui\b/))[0] ?? CUSTOMERS[0];
    return answer({ answer: `Soldul clientului ${who.nume} este ${who.sold}.`, data: [{ nume: who.nume, sold: who.sold }] });
  }
  return answer({
    answer: `Nu am un răspuns pregătit pentru „${message.trim()}”. Încearcă „Caută clientul Alfa”, „Care e soldul lui Alfa”, „Fă o factură pentru Alfa” sau „Deschide facturi”.`,
    used_provider: "guardrail",
  });
}

function messageText(value: unknown, field: string): string {
  if (typeof value !== "string" || value.trim().length === 0 || value.length > 4000) {
    throw new HttpError(400, `Câmpul ${field} este invalid.`, "validation_error");
  }
  return value;
}

function chat(req: StandinRequest): Reply {
  requireCompany(requireAuth(req));
  const b = bodyOf(req);
  const message = messageText(b.message, "message");
  if (b.history !== undefined && !Array.isArray(b.history)) {
    throw new HttpError(400, "Câmpul history este invalid.", "validation_error");
  }
  return json(cannedAnswer(message));
}

// "# Title (/route)", the first line of every help excerpt the client sends as context.
const EXCERPT_HEAD = /^# (.+) \((\/[^)\s]*)\)$/;

/** A help question answered from the excerpts sent with it, pointing at the best one. */
function ask(req: StandinRequest): Reply {
  requireAuth(req);
  const b = bodyOf(req);
  const question = messageText(b.question, "question");
  const excerpts = Array.isArray(b.context) ? b.context.filter((c): c is string => typeof c === "string") : [];
  const sources = excerpts.flatMap((excerpt) => {
    const head = EXCERPT_HEAD.exec(excerpt.split("\n", 1)[0]);
    return head ? [{ title: head[1], route: head[2] }] : [];
  });
  if (sources.length === 0) {
    return json({ answer: cannedAnswer(question).answer, used_provider: "router", from_cache: false, action: null, sources: [] });
  }
  const [best] = sources;
  const steps = excerpts[0]
    .split("\n")
    .filter((line) => /^\d+\. /.test(line))
    .join("\n");
  return json({
    answer: `Din ghidul „${best.title}”:\n${steps || excerpts[0].split("\n").slice(1, 3).join("\n")}`,
    used_provider: "router",
    from_cache: false,
    action: { label: `Deschide ${best.title}`, href: best.route },
    sources,
  });
}

function status(req: StandinRequest): Reply {
  requireAuth(req);
  return json({ enabled: true, provider: "router" });
}

// The draft invoice that the canned proposal creates: a real draft among the company's invoices, in its
// default series, for the customer of that name (or the name alone when it is no customer yet).
function createDraftInvoice(req: StandinRequest): Reply {
  const company = requireCompany(requireAuth(req));
  const client = bodyOf(req).client_name;
  if (typeof client !== "string" || client.trim().length < 2) {
    throw new HttpError(400, "Alege clientul facturii.", "validation_error");
  }
  const name = client.trim();
  const series =
    seriesOfCompany(req).find((s) => s.document_type === "invoice" && s.is_active && s.is_default) ??
    seriesOfCompany(req).find((s) => s.document_type === "invoice" && s.is_active);
  if (!series) throw new HttpError(400, "Nu există o serie activă de facturi.", "no_series");
  const customer = clientsOfCompany(req).find((c) => c.is_active && plain(c.name) === plain(name));
  const db = invoiceStore(req.state);
  const number = numberInSeries(db.rows, series, undefined);
  const today = new Date().toISOString().slice(0, 10);
  const draft = buildInvoice(db.nextId++, {
    company_id: company.id,
    series_id: series.id,
    number,
    document_number: formatSeriesNumber(series, number),
    client_id: customer?.id ?? 0,
    client_name: customer?.name ?? name,
    client_cui: customer?.cui ?? "",
    issue_date: today,
    due_date: null,
    status: "draft",
    public_token: randomBytes(12).toString("hex"),
    items: [],
  });
  series.next_number = Math.max(series.next_number, number + 1);
  db.rows.push(draft);
  recordHistory(req, draft.id, "invoice.create");
  return json(invoiceView(draft), 201);
}

export function registerAssistantRoutes(router: Router): void {
  router
    .post("/assistant/chat", chat)
    .post("/assistant/ask", ask)
    .get("/assistant/status", status)
    .post("/facturi/draft", createDraftInvoice);
}
