import { requireAuth, requireCompany } from "../accounts/store";
import { bodyOf, json, text } from "../http";
import type { Router } from "../router";
import { defineSlice, type StandinState } from "../state";

type SmsAccount = { enabled: boolean; has_card: boolean; trusted: boolean; balance_cents: number; balance_count: number; threshold_cents: number; sent_count: number; invoices: number };
type AiAccount = { enabled: boolean; current_model_id: string; allowed: string[]; balance_cents: number; balance_count: number; threshold_cents: number; has_card: boolean };

const SMS_PRICE_CENTS = 15;
const SMS_CAP_CENTS = 50_000;
const AI_CAP_CENTS = 100_000;
const AI_MIN_CHARGE_CENTS = 500;

const aiModels = [
  { model_id: "claude-sonnet", label: "Claude Sonnet", final_input_cents_per_mtok: 360, final_output_cents_per_mtok: 1800 },
  { model_id: "gpt-4o-mini", label: "GPT-4o mini", final_input_cents_per_mtok: 18, final_output_cents_per_mtok: 72 },
  { model_id: "claude-opus", label: "Claude Opus", final_input_cents_per_mtok: 1800, final_output_cents_per_mtok: 9000 },
];

// Company 1 has sent a few messages: one in three segments, one failed, one code not billed.
const store = defineSlice("usage-services", () => ({
  sms: new Map<number, SmsAccount>([[1, { enabled: false, has_card: true, trusted: false, balance_cents: 60, balance_count: 2, threshold_cents: 10_000, sent_count: 3, invoices: 0 }]]),
  history: new Map<number, Array<Record<string, unknown>>>([
    [
      1,
      [
        { id: 3, created_at: "2026-12-16T09:30:00Z", recipient: "+40722000111", purpose: "business", status: "sent", error: null, billable: true, cost_cents: 45, segments: 3 },
        { id: 2, created_at: "2026-12-15T12:00:00Z", recipient: "+40722000222", purpose: "business", status: "failed", error: "Număr inexistent", billable: true, cost_cents: 15, segments: 1 },
        { id: 1, created_at: "2026-12-14T08:05:00Z", recipient: "+40722000333", purpose: "otp", status: "sent", error: null, billable: false, cost_cents: 0, segments: 1 },
      ],
    ],
  ]),
  // Agro Demo owes nothing; Logistic Demo has run up AI calls on a card with little room.
  ai: new Map<number, AiAccount>([
    [2, { enabled: false, current_model_id: "claude-sonnet", allowed: ["claude-sonnet"], balance_cents: 0, balance_count: 0, threshold_cents: 20_000, has_card: false }],
    [3, { enabled: true, current_model_id: "claude-sonnet", allowed: ["claude-sonnet", "gpt-4o-mini"], balance_cents: 4_500, balance_count: 90, threshold_cents: 20_000, has_card: true }],
  ]),
}));

export function smsAccount(state: StandinState, company: number): SmsAccount {
  const s = store(state);
  let account = s.sms.get(company);
  if (!account) {
    account = { enabled: false, has_card: false, trusted: false, balance_cents: 0, balance_count: 0, threshold_cents: 5_000, sent_count: 0, invoices: 0 };
    s.sms.set(company, account);
  }
  return account;
}

export function aiAccount(state: StandinState, company: number): AiAccount {
  const s = store(state);
  let account = s.ai.get(company);
  if (!account) {
    // The third model is offered by the platform but not allowed to the company's users.
    account = { enabled: false, current_model_id: "claude-sonnet", allowed: ["claude-sonnet", "gpt-4o-mini"], balance_cents: 1240, balance_count: 31, threshold_cents: 20_000, has_card: true };
    s.ai.set(company, account);
  }
  return account;
}

/** Whether the company's platform SMS service is on (the reminders read it). */
export function smsServiceEnabled(state: StandinState, company: number): boolean {
  return smsAccount(state, company).enabled;
}

function validThreshold(value: unknown, cap: number): number | null {
  return typeof value === "number" && Number.isInteger(value) && value >= 0 && value <= cap ? value : null;
}

export function registerUsageServiceRoutes(router: Router): void {
  router
    .get("/integrations/sms-platforma/status", (req) => {
      const company = requireCompany(requireAuth(req)).id;
      const a = smsAccount(req.state, company);
      return json({ available: true, enabled: a.enabled, price_per_sms_cents: SMS_PRICE_CENTS, currency: "RON", sent_count: a.sent_count, unbilled_cents: a.balance_cents, has_card: a.has_card });
    })
    .post("/integrations/sms-platforma/toggle", (req) => {
      const company = requireCompany(requireAuth(req)).id;
      const enabled = bodyOf(req).enabled;
      if (typeof enabled !== "boolean") return json({ detail: "Câmpul „enabled” lipsește." }, 422);
      const a = smsAccount(req.state, company);
      a.enabled = enabled;
      return json({ enabled: a.enabled, has_card: a.has_card });
    })
    .get("/integrations/sms-platforma/billing", (req) => {
      const company = requireCompany(requireAuth(req)).id;
      const a = smsAccount(req.state, company);
      return json({ balance_cents: a.balance_cents, balance_count: a.balance_count, currency: "RON", threshold_cents: a.threshold_cents, threshold_cap_cents: SMS_CAP_CENTS, has_card: a.has_card, trusted: a.trusted });
    })
    .post("/integrations/sms-platforma/threshold", (req) => {
      const company = requireCompany(requireAuth(req)).id;
      const cents = validThreshold(bodyOf(req).threshold_cents, SMS_CAP_CENTS);
      if (cents === null) return json({ detail: "Limita trebuie să fie între 0 și 500 RON." }, 422);
      smsAccount(req.state, company).threshold_cents = cents;
      return json({ threshold_cents: cents });
    })
    .post("/integrations/sms-platforma/pay-now", (req) => {
      const company = requireCompany(requireAuth(req)).id;
      const a = smsAccount(req.state, company);
      if (!a.has_card) return json({ detail: "Atașează întâi un card." }, 400);
      if (a.balance_cents <= 0) return json({ detail: "Nu există sold de încasat." }, 400);
      const amount = a.balance_cents;
      a.balance_cents = 0;
      a.balance_count = 0;
      a.invoices += 1;
      return json({ message: "", amount_cents: amount, currency: "RON", invoice_number: `SMS-${String(a.invoices).padStart(4, "0")}` });
    })
    .get("/integrations/sms-platforma/history", (req) => {
      const company = requireCompany(requireAuth(req)).id;
      const limit = Math.max(1, Math.min(500, Number(req.query.get("limit")) || 100));
      return json((store(req.state).history.get(company) ?? []).slice(0, limit));
    })
    .get("/integrations/ai-platforma/status", (req) => {
      const company = requireCompany(requireAuth(req)).id;
      const a = aiAccount(req.state, company);
      return json({ available: true, enabled: a.enabled, can_manage: true, current_model_id: a.current_model_id, allowed_model_ids: [...a.allowed], models: aiModels, currency: "RON" });
    })
    .post("/integrations/ai-platforma/toggle", (req) => {
      const company = requireCompany(requireAuth(req)).id;
      const enabled = bodyOf(req).enabled;
      if (typeof enabled !== "boolean") return json({ detail: "Câmpul „enabled” lipsește." }, 422);
      aiAccount(req.state, company).enabled = enabled;
      return json({ enabled });
    })
    .post("/integrations/ai-platforma/model", (req) => {
      const company = requireCompany(requireAuth(req)).id;
      const a = aiAccount(req.state, company);
      const id = text(bodyOf(req).model_id);
      if (!a.allowed.includes(id)) return json({ detail: "Modelul nu este permis." }, 422);
      a.current_model_id = id;
      return json({ current_model_id: id });
    })
    .post("/integrations/ai-platforma/allowed-models", (req) => {
      const company = requireCompany(requireAuth(req)).id;
      const ids = bodyOf(req).model_ids;
      if (!Array.isArray(ids) || ids.some((id) => !aiModels.some((m) => m.model_id === id))) return json({ detail: "Model necunoscut." }, 422);
      aiAccount(req.state, company).allowed = ids as string[];
      return json({ allowed_model_ids: ids });
    })
    .get("/integrations/ai-platforma/billing", (req) => {
      const company = requireCompany(requireAuth(req)).id;
      const a = aiAccount(req.state, company);
      return json({ is_platform: false, balance_cents: a.balance_cents, balance_count: a.balance_count, currency: "RON", has_card: a.has_card, threshold_cents: a.threshold_cents, threshold_cap_cents: AI_CAP_CENTS, min_charge_cents: AI_MIN_CHARGE_CENTS });
    })
    .post("/integrations/ai-platforma/threshold", (req) => {
      const company = requireCompany(requireAuth(req)).id;
      const cents = validThreshold(bodyOf(req).threshold_cents, AI_CAP_CENTS);
      if (cents === null) return json({ detail: "Pragul trebuie să fie între 0 și 1000 RON." }, 422);
      aiAccount(req.state, company).threshold_cents = cents;
      return json({ threshold_cents: cents });
    })
    .post("/integrations/ai-platforma/pay-now", (req) => {
      const company = requireCompany(requireAuth(req)).id;
      const a = aiAccount(req.state, company);
      if (a.balance_cents < AI_MIN_CHARGE_CENTS) return json({ detail: "Soldul e sub suma minimă de încasare." }, 400);
      const paid = a.balance_cents;
      a.balance_cents = 0;
      a.balance_count = 0;
      return json({ message: `Plată reușită: ${(paid / 100).toFixed(2)} RON.` });
    });
}
