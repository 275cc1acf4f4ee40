import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, json, noContent, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { invoiceStore } from "./invoices";

export type NotificationRecord = {
  id: number;
  company_id: number;
  title: string;
  message: string;
  severity: "critical" | "warning" | "info";
  is_read: boolean;
  action_url: string | null;
  entity_type: string | null;
  entity_id: number | null;
  created_at: string;
  /** Text and target follow the company's invoices as they are now. */
  summary?: "overdue_invoices";
};

export type NotificationsDb = { items: NotificationRecord[]; nextId: number };

const MINUTE = 60_000;

function seed(): NotificationsDb {
  const now = Date.now();
  const at = (minutesAgo: number) => new Date(now - minutesAgo * MINUTE).toISOString();
  const items: NotificationRecord[] = [
    {
      id: 1,
      company_id: 1,
      title: "Facturi restante",
      message: "",
      severity: "critical",
      is_read: false,
      action_url: null,
      entity_type: "invoice",
      entity_id: null,
      created_at: at(5),
      summary: "overdue_invoices",
    },
    {
      id: 2,
      company_id: 1,
      title: "Ofertă acceptată",
      message: "Clientul Alfa Construct SRL a acceptat oferta OF-0007.",
      severity: "info",
      is_read: false,
      action_url: null,
      entity_type: "offer",
      entity_id: 7,
      created_at: at(90),
    },
    {
      id: 3,
      company_id: 1,
      title: "Contract semnat",
      message: "Contractul C-2026-014 a fost semnat de ambele părți.",
      severity: "info",
      is_read: true,
      action_url: null,
      entity_type: "contract",
      entity_id: 14,
      created_at: at(3 * 24 * 60),
    },
    {
      id: 4,
      company_id: 2,
      title: "Proformă expirată",
      message: "Proforma PF-0003 a expirat fără plată.",
      severity: "warning",
      is_read: false,
      action_url: null,
      entity_type: "proforma",
      entity_id: 3,
      created_at: at(30),
    },
  ];
  return { items, nextId: items.length + 1 };
}

export const notifications = defineSlice<NotificationsDb>("notifications", seed);

/** Adds a notification for a company, newest of its feed (for tests and demos of the bell). */
export function addNotification(
  db: NotificationsDb,
  fields: Omit<NotificationRecord, "id" | "created_at" | "is_read"> & Partial<Pick<NotificationRecord, "created_at" | "is_read">>,
): NotificationRecord {
  const record: NotificationRecord = { is_read: false, created_at: new Date().toISOString(), ...fields, id: db.nextId++ };
  db.items.push(record);
  return record;
}

const UNPAID = ["issued", "partial_paid", "overdue"];

function localToday(): string {
  const now = new Date();
  return `${now.getFullYear()}-${String(now.getMonth() + 1).padStart(2, "0")}-${String(now.getDate()).padStart(2, "0")}`;
}

/** "1 factură a depășit scadența." / "3 facturi au depășit scadența." / "20 de facturi …". */
function overdueText(n: number): string {
  if (n === 1) return "1 factură a depășit scadența.";
  const counted = n % 100 >= 1 && n % 100 <= 19 ? `${n} facturi` : `${n} de facturi`;
  return `${n === 0 ? "Nicio factură nu a" : `${counted} au`} depășit scadența.`;
}

/** The overdue summary as the company's invoices stand: the count, and the unpaid list (the one invoice when there is one). */
function withSummary(req: StandinRequest, item: NotificationRecord): NotificationRecord {
  if (item.summary !== "overdue_invoices") return item;
  const today = localToday();
  const overdue = invoiceStore(req.state).rows.filter(
    (r) => r.company_id === item.company_id && r.document_type === "invoice" && UNPAID.includes(r.status) && r.due_date !== null && r.due_date < today,
  );
  const one = overdue.length === 1 ? overdue[0].id : null;
  return {
    ...item,
    message: overdueText(overdue.length),
    entity_id: one,
    action_url: one === null ? "/facturi?filtru=neplatite" : `/facturi?filtru=neplatite&highlight=${one}`,
  };
}

function companyItems(req: StandinRequest): NotificationRecord[] {
  const company = requireCompany(requireAuth(req));
  return notifications(req.state).items.filter((n) => n.company_id === company.id);
}

function newestFirst(a: NotificationRecord, b: NotificationRecord): number {
  return b.created_at.localeCompare(a.created_at) || b.id - a.id;
}

function feed(req: StandinRequest): Reply {
  const unreadOnly = req.query.get("unread_only") === "true";
  const limitText = req.query.get("limit") ?? "30";
  const limit = Number(limitText);
  if (!/^\d+$/.test(limitText) || limit < 1 || limit > 200) {
    throw new HttpError(400, "Parametrul limit trebuie să fie între 1 și 200.", "validation_error");
  }
  const items = companyItems(req)
    .filter((n) => !unreadOnly || !n.is_read)
    .sort(newestFirst)
    .slice(0, limit)
    .map((n) => withSummary(req, n))
    .map(({ company_id: _company, summary: _summary, ...rest }) => rest);
  return json(items);
}

function unreadCount(req: StandinRequest): Reply {
  return json({ unread: companyItems(req).filter((n) => !n.is_read).length });
}

function markRead(req: StandinRequest): Reply {
  const item = companyItems(req).find((n) => String(n.id) === req.params.id);
  if (!item) throw new HttpError(404, "Notificarea nu există.", "not_found");
  item.is_read = true;
  return noContent();
}

function markAllRead(req: StandinRequest): Reply {
  for (const item of companyItems(req)) item.is_read = true;
  return noContent();
}

export function registerNotificationRoutes(router: Router): void {
  router
    .get("/notificari/feed", feed)
    .get("/notificari/numar-necitite", unreadCount)
    .post("/notificari/:id/citit", markRead)
    .post("/notificari/citeste-tot", markAllRead);
}
