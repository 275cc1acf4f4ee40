import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, json, noContent, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";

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
      message: "3 facturi au depășit scadența.",
      severity: "critical",
      is_read: false,
      action_url: "/facturi?status=overdue",
      entity_type: "invoice",
      entity_id: 12,
      created_at: at(5),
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
    .map(({ company_id: _company, ...rest }) => rest);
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
