import { bodyOf, HttpError, json, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { companyOf, transportStore } from "./transport-trips";

type AlertRecord = {
  id: number;
  company_id: number;
  key: string;
  alert_type: string;
  severity: "critical" | "warning" | "info";
  title: string;
  message: string;
  created_at: string;
  is_read: boolean;
  channels_sent: Array<"email" | "sms">;
};

type Settings = { email_enabled: boolean; sms_enabled: boolean; email_recipients: string[]; phone_recipients: string[]; compliance_days: number };

const hoursAgo = (h: number) => new Date(Date.now() - h * 3_600_000).toISOString();
const DAY_MS = 86_400_000;

const store = defineSlice("transport-alerts", () => ({
  alerts: [
    { id: 1, company_id: 1, key: "seed-1", alert_type: "driving_violation", severity: "critical", title: "Depășire timp de condus", message: "Vasile Marin a depășit 9 ore de condus.", created_at: hoursAgo(3), is_read: false, channels_sent: ["email", "sms"] },
    { id: 2, company_id: 1, key: "seed-2", alert_type: "maintenance_due", severity: "warning", title: "Revizie scadentă", message: "B 202 LOM: revizia la 120.000 km.", created_at: hoursAgo(20), is_read: false, channels_sent: [] },
    { id: 3, company_id: 1, key: "seed-3", alert_type: "tacho_due", severity: "info", title: "Descărcare tahograf", message: "B 101 LOM: descărcarea la 90 de zile se apropie.", created_at: hoursAgo(50), is_read: true, channels_sent: ["email"] },
  ] as AlertRecord[],
  settings: new Map<number, Settings>([[1, { email_enabled: true, sms_enabled: false, email_recipients: ["dispecer@transport-demo.ro"], phone_recipients: [], compliance_days: 30 }]]),
  nextId: 100,
}));

function settingsOf(req: StandinRequest, company: number): Settings {
  return store(req.state).settings.get(company) ?? { email_enabled: false, sms_enabled: false, email_recipients: [], phone_recipients: [], compliance_days: 30 };
}

function row({ company_id: _c, key: _k, ...a }: AlertRecord) {
  return a;
}

// The checks: drivers' documents inside the alert horizon, trips past their planned end, deliveries without a proof.
function scan(req: StandinRequest): number {
  const company = companyOf(req);
  const db = store(req.state);
  const transport = transportStore(req.state);
  const settings = settingsOf(req, company);
  const found: Array<Omit<AlertRecord, "id" | "company_id" | "created_at" | "is_read" | "channels_sent">> = [];
  for (const d of transport.drivers.filter((x) => x.company_id === company && x.is_active)) {
    for (const doc of d.documents) {
      const days = Math.ceil((Date.parse(doc.valid_until) - Date.now()) / DAY_MS);
      if (days > settings.compliance_days) continue;
      found.push({
        key: `doc-${d.id}-${doc.id}`,
        alert_type: "compliance_expiry",
        severity: days < 0 ? "critical" : "warning",
        title: days < 0 ? `${doc.label} expirat` : `${doc.label} expiră în ${days} zile`,
        message: `${d.full_name}: ${doc.label} valabil până la ${doc.valid_until}.`,
      });
    }
  }
  for (const t of transport.trips.filter((x) => x.company_id === company)) {
    if (["dispatched", "in_transit"].includes(t.status) && t.planned_end && Date.parse(t.planned_end) < Date.now()) {
      found.push({ key: `late-${t.id}`, alert_type: "trip_delay", severity: "warning", title: `${t.code} întârziată`, message: `${t.origin_address} → ${t.dest_address}: sosirea planificată a trecut.` });
    }
    if (t.status === "delivered" && !t.pod) {
      found.push({ key: `pod-${t.id}`, alert_type: "missing_pod", severity: "info", title: `${t.code} fără POD`, message: "Cursa livrată nu are dovadă de livrare." });
    }
  }
  const known = new Set(db.alerts.filter((a) => a.company_id === company).map((a) => a.key));
  const fresh = found.filter((f) => !known.has(f.key));
  const channels: Array<"email" | "sms"> = [];
  if (settings.email_enabled && settings.email_recipients.length) channels.push("email");
  if (settings.sms_enabled && settings.phone_recipients.length) channels.push("sms");
  for (const f of fresh) db.alerts.unshift({ id: db.nextId++, company_id: company, created_at: new Date().toISOString(), is_read: false, channels_sent: [...channels], ...f });
  return fresh.length;
}

function list(req: StandinRequest, company: number, unreadOnly: boolean) {
  return store(req.state).alerts.filter((a) => a.company_id === company && (!unreadOnly || !a.is_read));
}

/** The unread alerts and the critical ones among them, for the transport dashboard. */
export function alertCounts(req: StandinRequest, company: number): { unread: number; critical: number } {
  const unread = list(req, company, true);
  return { unread: unread.length, critical: unread.filter((a) => a.severity === "critical").length };
}

const strings = (value: unknown): string[] => (Array.isArray(value) ? value.filter((v): v is string => typeof v === "string").map((v) => v.trim()).filter(Boolean) : []);

export function registerTransportAlertRoutes(router: Router): void {
  router
    .get("/transport/notificari", (req) => json(list(req, companyOf(req), req.query.get("unread_only") === "true").map(row)))
    .get("/transport/notificari/numar-necitite", (req) => json({ count: list(req, companyOf(req), true).length }))
    .post("/transport/notificari/scaneaza", (req) => json({ created: scan(req) }))
    .post("/transport/notificari/citeste-tot", (req) => {
      for (const a of list(req, companyOf(req), true)) a.is_read = true;
      return json({ ok: true });
    })
    .post("/transport/notificari/:id/citit", (req) => {
      const a = list(req, companyOf(req), false).find((x) => x.id === Number(req.params.id));
      if (!a) throw new HttpError(404, "Alerta nu a fost găsită.", "not_found");
      a.is_read = true;
      return json(row(a));
    })
    .get("/transport/notificari/setari", (req) => json(settingsOf(req, companyOf(req))))
    .post("/transport/notificari/setari", (req) => {
      const company = companyOf(req);
      const b = bodyOf(req);
      const emails = strings(b.email_recipients);
      const phones = strings(b.phone_recipients);
      if (emails.some((e) => !/^[^\s@]+@[^\s@]+\.[^\s@]+$/.test(e))) throw new HttpError(400, "Adresă de email invalidă.", "validation_error");
      if (phones.some((p) => !/^\+[1-9]\d{7,14}$/.test(p))) throw new HttpError(400, "Telefonul trebuie să fie în format E.164 (ex: +40722123456).", "validation_error");
      const days = Number(b.compliance_days);
      if (!Number.isInteger(days) || days < 1 || days > 365) throw new HttpError(400, "Pragul trebuie să fie între 1 și 365 de zile.", "validation_error");
      const saved: Settings = { email_enabled: b.email_enabled === true, sms_enabled: b.sms_enabled === true, email_recipients: emails, phone_recipients: phones, compliance_days: days };
      store(req.state).settings.set(company, saved);
      return json(saved);
    });
}
