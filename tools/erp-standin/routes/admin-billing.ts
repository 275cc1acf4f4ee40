import { requirePlatformAdmin } from "../accounts/store";
import { HttpError, bodyOf, json, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { platformPricing } from "./admin-platform-services";
import { aiAccount, smsAccount } from "./usage-services";

// Agro Demo is suspended though it owes nothing (and has credit); Logistic Demo's card
// takes only 20 RON more, so a request charges it in part.
const store = defineSlice("admin-billing", () => ({
  suspended: new Set<number>([2]),
  requested: new Set<number>(),
  credit: new Map<number, number>([[2, 500]]),
  cardRoom: new Map<number, number>([[3, 2_000]]),
}));

const CURRENCY = "RON";

function row(req: StandinRequest, id: number, name: string) {
  const s = store(req.state);
  const sms = smsAccount(req.state, id);
  const ai = aiAccount(req.state, id);
  const { aiMarkupPercent } = platformPricing(req.state);
  const aiReal = Math.round((ai.balance_cents * 100) / (100 + aiMarkupPercent));
  const credit = s.credit.get(id) ?? 0;
  const owed = Math.max(0, ai.balance_cents + sms.balance_cents - credit);
  return {
    company_id: id,
    name,
    currency: CURRENCY,
    ai_charged_cents: ai.balance_cents,
    ai_real_cents: aiReal,
    ai_calls: ai.balance_count,
    sms_charged_cents: sms.balance_cents,
    sms_count: sms.balance_count,
    credit_cents: credit,
    total_owed_cents: owed,
    has_card: sms.has_card || ai.has_card,
    usage_suspended: s.suspended.has(id),
    payment_requested: s.requested.has(id),
  };
}

function company(req: StandinRequest) {
  const { db } = requirePlatformAdmin(req);
  const c = db.companies.find((x) => x.id === Number(req.params.id));
  if (!c) throw new HttpError(404, "Firma nu există.", "not_found");
  return c;
}

function overview(req: StandinRequest): Reply {
  const { db } = requirePlatformAdmin(req);
  const tenants = db.companies.map((c) => row(req, c.id, c.name));
  const aiReal = tenants.reduce((n, t) => n + t.ai_real_cents, 0);
  // The stand-in's AI calls went three quarters to Anthropic.
  const anthropic = Math.round(aiReal * 0.75);
  const aiCharged = tenants.reduce((n, t) => n + t.ai_charged_cents, 0);
  return json({
    summary: {
      currency: CURRENCY,
      anthropic_real_cents: anthropic,
      openai_real_cents: aiReal - anthropic,
      ai_charged_cents: aiCharged,
      sms_charged_cents: tenants.reduce((n, t) => n + t.sms_charged_cents, 0),
      ai_margin_cents: aiCharged - aiReal,
    },
    tenants,
  });
}

function requestPayment(req: StandinRequest): Reply {
  const c = company(req);
  const s = store(req.state);
  const current = row(req, c.id, c.name);
  if (current.total_owed_cents <= 0) return json({ charged_cents: 0, outstanding_cents: 0, notified: false });
  const sms = smsAccount(req.state, c.id);
  const ai = aiAccount(req.state, c.id);
  const room = current.has_card ? (s.cardRoom.get(c.id) ?? Infinity) : 0;
  const charged = Math.min(current.total_owed_cents, room);
  if (s.cardRoom.has(c.id)) s.cardRoom.set(c.id, room - charged);
  // The charge pays the AI balance first, then the SMS; credit is spent with it.
  let left = charged + (s.credit.get(c.id) ?? 0);
  s.credit.delete(c.id);
  const fromAi = Math.min(ai.balance_cents, left);
  ai.balance_cents -= fromAi;
  left -= fromAi;
  const fromSms = Math.min(sms.balance_cents, left);
  sms.balance_cents -= fromSms;
  left -= fromSms;
  if (ai.balance_cents === 0) ai.balance_count = 0;
  if (sms.balance_cents === 0) sms.balance_count = 0;
  if (left > 0) s.credit.set(c.id, left);
  const outstanding = current.total_owed_cents - charged;
  if (outstanding > 0) s.requested.add(c.id);
  else s.requested.delete(c.id);
  return json({ charged_cents: charged, outstanding_cents: outstanding, notified: outstanding > 0 });
}

function suspend(req: StandinRequest): Reply {
  const c = company(req);
  const value = bodyOf(req).suspended;
  if (typeof value !== "boolean") throw new HttpError(400, "Câmpul „suspended” lipsește.", "validation_error");
  const s = store(req.state);
  if (value) s.suspended.add(c.id);
  else s.suspended.delete(c.id);
  return json({ suspended: value });
}

export function registerAdminBillingRoutes(router: Router): void {
  router
    .get("/admin/billing/overview", overview)
    .post("/admin/billing/:id/request-payment", requestPayment)
    .post("/admin/billing/:id/suspend", suspend);
}
