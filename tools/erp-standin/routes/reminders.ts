import { requireAuth, requireCompany } from "../accounts/store";
import { bodyOf, json, text } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { smsServiceEnabled } from "./usage-services";

const KINDS = ["invoice", "proforma", "offer", "contract"] as const;
type Rule = { enabled: boolean; email_enabled: boolean; sms_enabled: boolean; offsets_before: number[]; on_due: boolean; offsets_after: number[]; custom_text: string };

// Company 1 has invoice reminders stored; the other kinds were never saved, so they are not answered.
const store = defineSlice("reminders", () => ({
  rules: new Map<number, Partial<Record<(typeof KINDS)[number], Rule>>>([
    [1, { invoice: { enabled: false, email_enabled: true, sms_enabled: true, offsets_before: [-3], on_due: true, offsets_after: [], custom_text: "" } }],
  ]),
}));

function offsets(value: unknown, sign: -1 | 1): number[] | null {
  if (!Array.isArray(value)) return null;
  if (!value.every((v) => Number.isInteger(v) && Math.sign(v) === sign)) return null;
  return [...new Set(value as number[])].sort((a, b) => a - b);
}

function ruleOf(value: unknown): Rule | null {
  if (!value || typeof value !== "object") return null;
  const r = value as Record<string, unknown>;
  const before = offsets(r.offsets_before ?? [], -1);
  const after = offsets(r.offsets_after ?? [], 1);
  const custom = text(r.custom_text);
  if (!before || !after || custom.length > 300) return null;
  return { enabled: r.enabled === true, email_enabled: r.email_enabled !== false, sms_enabled: r.sms_enabled === true, offsets_before: before, on_due: r.on_due !== false, offsets_after: after, custom_text: custom };
}

export function registerReminderRoutes(router: Router): void {
  const answer = (state: Parameters<typeof store>[0], company: number) => ({ ...store(state).rules.get(company), sms_feature_enabled: smsServiceEnabled(state, company) });
  router
    .get("/notificari/memento", (req) => json(answer(req.state, requireCompany(requireAuth(req)).id)))
    .patch("/notificari/memento", (req) => {
      const company = requireCompany(requireAuth(req)).id;
      const body = bodyOf(req);
      const next: Partial<Record<(typeof KINDS)[number], Rule>> = { ...store(req.state).rules.get(company) };
      for (const kind of KINDS) {
        if (body[kind] === undefined) continue;
        const rule = ruleOf(body[kind]);
        if (!rule) return json({ detail: `Regulă memento invalidă pentru ${kind}.` }, 422);
        next[kind] = rule;
      }
      store(req.state).rules.set(company, next);
      return json(answer(req.state, company));
    })
    .post("/notificari/memento/test", (req) => {
      const company = requireCompany(requireAuth(req)).id;
      const body = bodyOf(req);
      const to = text(body.to).trim();
      if (!KINDS.includes(body.doc_type as (typeof KINDS)[number])) return json({ detail: "Tip document necunoscut." }, 422);
      if (body.channel === "sms") {
        if (!smsServiceEnabled(req.state, company)) return json({ ok: false, error: "SMS platformă nu este activ pentru firmă." });
        return /^\+?\d{9,15}$/.test(to.replace(/\s/g, "")) ? json({ ok: true }) : json({ ok: false, error: "Număr de telefon invalid." });
      }
      if (body.channel !== "email") return json({ detail: "Canal necunoscut." }, 422);
      return /^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(to) ? json({ ok: true }) : json({ ok: false, error: "Adresă de email invalidă." });
    });
}
