import { requirePlatformAdmin } from "../accounts/store";
import { HttpError, bodyOf, json, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { platformSuperuserEmails } from "./admin-platform";

const SEVERITIES = ["debug", "info", "warning", "error", "critical"];

type Alert = {
  id: number;
  severity: string;
  category: string;
  title: string;
  message: string;
  count: number;
  last_seen: string;
  company_name: string | null;
  user_email: string | null;
  last_notified_at: string | null;
  is_resolved: boolean;
  context: Record<string, string | number>;
  notes: string;
};

const hoursAgo = (h: number) => new Date(Date.now() - h * 3_600_000).toISOString();

const store = defineSlice("admin-alerts", () => ({
  alerts: [
    {
      id: 3,
      severity: "critical",
      category: "sms_balance",
      title: "Credit SMS scăzut",
      message: "Creditul GatewayAPI a scăzut sub pragul de 10.",
      count: 5,
      last_seen: hoursAgo(1),
      company_name: null,
      user_email: null,
      last_notified_at: hoursAgo(1),
      is_resolved: false,
      context: { credit: 8.4, prag: 10 },
      notes: "",
    },
    {
      id: 2,
      severity: "error",
      category: "stripe",
      title: "Plată cu cardul eșuată",
      message: "Stripe a refuzat încasarea automată: card expirat. ".repeat(3).trim(),
      count: 1,
      last_seen: hoursAgo(5),
      company_name: "Agro Demo SRL",
      user_email: "mihai.ionescu@demo.lom.ro",
      last_notified_at: null,
      is_resolved: false,
      context: {},
      notes: "",
    },
    {
      id: 1,
      severity: "warning",
      category: "email",
      title: "Email respins",
      message: "Serverul destinatarului a respins mesajul.",
      count: 2,
      last_seen: hoursAgo(30),
      company_name: "Demo Construct SRL",
      user_email: null,
      last_notified_at: hoursAgo(30),
      is_resolved: true,
      context: { cod: 550 },
      notes: "Adresă greșită",
    },
  ] as Alert[],
  config: { enabled: true, recipients: "", sms_balance_threshold: 10, cooldown_minutes: 30, min_severity: "warning" },
}));

function effective(req: StandinRequest): string[] {
  const { recipients } = store(req.state).config;
  const typed = recipients
    .split(",")
    .map((r) => r.trim())
    .filter(Boolean);
  return typed.length ? typed : platformSuperuserEmails(req.state);
}

function list(req: StandinRequest): Reply {
  requirePlatformAdmin(req);
  const q = req.query;
  const resolved = q.get("is_resolved");
  const limit = Math.max(1, Math.min(200, Number(q.get("limit")) || 50));
  const offset = Math.max(0, Number(q.get("offset")) || 0);
  const items = store(req.state)
    .alerts.filter((a) => !q.get("category") || a.category === q.get("category"))
    .filter((a) => !q.get("severity") || a.severity === q.get("severity"))
    .filter((a) => resolved === null || a.is_resolved === (resolved === "true"))
    .sort((a, b) => b.last_seen.localeCompare(a.last_seen));
  return json({ items: items.slice(offset, offset + limit).map(({ notes: _notes, ...a }) => a), count: items.length });
}

function saveConfig(req: StandinRequest): Reply {
  requirePlatformAdmin(req);
  const b = bodyOf(req);
  const threshold = Number(b.sms_balance_threshold);
  const cooldown = Number(b.cooldown_minutes);
  const severity = text(b.min_severity);
  if (!Number.isFinite(threshold) || threshold < 0) throw new HttpError(400, "Pragul trebuie să fie cel puțin 0.", "validation_error");
  if (!Number.isInteger(cooldown) || cooldown < 1) throw new HttpError(400, "Cooldown-ul este de cel puțin 1 minut.", "validation_error");
  if (!SEVERITIES.includes(severity)) throw new HttpError(400, "Severitate necunoscută.", "validation_error");
  const recipients = text(b.recipients).trim();
  const bad = recipients
    .split(",")
    .map((r) => r.trim())
    .filter((r) => r && !/^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(r));
  if (bad.length) throw new HttpError(400, `Adresă invalidă: ${bad[0]}`, "validation_error");
  store(req.state).config = { enabled: b.enabled === true, recipients, sms_balance_threshold: threshold, cooldown_minutes: cooldown, min_severity: severity };
  return json({ ...store(req.state).config, effective_recipients: effective(req) });
}

export function registerAdminAlertRoutes(router: Router): void {
  router
    .get("/admin/alerts", list)
    .get("/admin/alerts/config", (req) => (requirePlatformAdmin(req), json({ ...store(req.state).config, effective_recipients: effective(req) })))
    .post("/admin/alerts/config", saveConfig)
    .post("/admin/alerts/test", (req) => (requirePlatformAdmin(req), json({ recipients: effective(req) })))
    .post("/admin/alerts/:id/resolve", (req) => {
      requirePlatformAdmin(req);
      const alert = store(req.state).alerts.find((a) => a.id === Number(req.params.id));
      if (!alert) throw new HttpError(404, "Alerta nu există.", "not_found");
      alert.is_resolved = true;
      alert.notes = text(bodyOf(req).notes);
      return json({ id: alert.id, is_resolved: true });
    });
}
