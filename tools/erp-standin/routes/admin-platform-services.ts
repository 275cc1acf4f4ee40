import { requirePlatformAdmin } from "../accounts/store";
import { HttpError, bodyOf, json, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";

// Secrets are kept here and never answered: the status carries only whether one is stored.
const CLEAR = "__clear__";

type Secrets = Record<string, string>;

const catalogSeed = () => [
  { model_id: "claude-sonnet", label: "Claude Sonnet", provider: "anthropic", tier: "pro", input_price_micros_per_mtok: 3_000_000, output_price_micros_per_mtok: 15_000_000, is_active: true },
  { model_id: "claude-haiku", label: "Claude Haiku", provider: "anthropic", tier: "standard", input_price_micros_per_mtok: 800_000, output_price_micros_per_mtok: 4_000_000, is_active: true },
  { model_id: "gpt-4o-mini", label: "GPT-4o mini", provider: "openai", tier: "standard", input_price_micros_per_mtok: 150_000, output_price_micros_per_mtok: 600_000, is_active: true },
];

const store = defineSlice("admin-platform-services", () => ({
  recaptcha: { site_key: "", enabled: false, min_score: 0.5, use_enterprise: false, project_id: "", post_fail_min_score: 0.7 },
  stripe: { publishable_key: "", is_active: false, application_fee_percent: 1.5, webhook_url: null as string | null, last_verified_at: null as string | null },
  sms: { sender: "LOM", price_per_sms_cents: 15, currency: "RON", is_active: true, total_sent: 42, total_unbilled_cents: 60, last_verified_at: null as string | null },
  ai: { markup_percent: 50, default_model_id: "claude-sonnet", currency: "EUR", is_active: true, total_calls: 121, total_unbilled_micros: 574_000_000_000 },
  email: { host: "smtp.demo.lom.ro", port: 587, username: "mailer@demo.lom.ro", from_email: "noreply@demo.lom.ro", from_name: "LOM", use_tls: true, use_ssl: false, is_active: false, last_verified_at: null as string | null },
  satellite: { is_active: false, last_verified_at: null as string | null },
  banking: { is_active: false, last_verified_at: null as string | null },
  catalog: catalogSeed(),
  // The SMS token is stored so the demo can send a test at once.
  secrets: { sms_api_token: "demo-gateway-token" } as Secrets,
  sentTests: [] as Array<{ channel: "sms" | "email"; to: string }>,
}));

const bad = (detail: string) => new HttpError(400, detail, "validation_error");
const now = () => new Date().toISOString();

/** Empty keeps the stored secret, "__clear__" deletes it, anything else replaces it. */
function keepSecret(secrets: Secrets, key: string, value: unknown): void {
  if (typeof value !== "string") return;
  const v = value.trim();
  if (!v) return;
  if (v === CLEAR) delete secrets[key];
  else secrets[key] = v;
}

const has = (secrets: Secrets, key: string) => Boolean(secrets[key]);

function bool(body: Record<string, unknown>, key: string, current: boolean): boolean {
  return typeof body[key] === "boolean" ? (body[key] as boolean) : current;
}

function num(body: Record<string, unknown>, key: string, current: number, min: number, max: number, detail: string): number {
  if (body[key] === undefined) return current;
  const n = Number(body[key]);
  if (!Number.isFinite(n) || n < min || n > max) throw bad(detail);
  return n;
}

function recaptchaStatus(req: StandinRequest) {
  const s = store(req.state);
  const r = s.recaptcha;
  const complete = r.site_key !== "" && (r.use_enterprise ? r.project_id !== "" && has(s.secrets, "recaptcha_api_key") : has(s.secrets, "recaptcha_secret"));
  return { ...r, secret_set: has(s.secrets, "recaptcha_secret"), api_key_set: has(s.secrets, "recaptcha_api_key"), configured: r.enabled && complete };
}

function stripeStatus(req: StandinRequest) {
  const s = store(req.state);
  const st = s.stripe;
  const secret = has(s.secrets, "stripe_secret_key");
  return { ...st, secret_set: secret, configured: st.is_active && secret && st.publishable_key !== "", using_env_fallback: !(st.is_active && secret), webhook_set: st.webhook_url !== null };
}

function smsStatus(req: StandinRequest) {
  const s = store(req.state);
  const token = has(s.secrets, "sms_api_token");
  return { ...s.sms, token_set: token, configured: s.sms.is_active && token };
}

function aiStatus(req: StandinRequest) {
  const s = store(req.state);
  const anthropic = has(s.secrets, "anthropic_api_key");
  const openai = has(s.secrets, "openai_api_key");
  return { ...s.ai, anthropic_key_set: anthropic, openai_key_set: openai, configured: s.ai.is_active && (anthropic || openai) };
}

/** The user name is shown only in part: "ma***@demo.lom.ro". */
function masked(value: string): string {
  if (!value) return "";
  const [local, domain] = value.split("@");
  const head = local.slice(0, 2);
  return domain !== undefined ? `${head}***@${domain}` : `${head}***`;
}

function emailStatus(req: StandinRequest) {
  const s = store(req.state);
  const { username, ...rest } = s.email;
  return { ...rest, username_masked: masked(username), configured: s.email.is_active && s.email.host !== "" && has(s.secrets, "smtp_password") };
}

function credentialsStatus(req: StandinRequest, which: "satellite" | "banking") {
  const s = store(req.state);
  const keys = which === "satellite" ? ["sat_client_id", "sat_client_secret"] : ["eb_application_id", "eb_private_key"];
  const set = keys.every((k) => has(s.secrets, k));
  return { ...s[which], credentials_set: set, configured: s[which].is_active && set };
}

function admin<T>(status: (req: StandinRequest) => T) {
  return (req: StandinRequest): Reply => {
    requirePlatformAdmin(req);
    return json(status(req));
  };
}

function saveRecaptcha(req: StandinRequest): Reply {
  requirePlatformAdmin(req);
  const s = store(req.state);
  const b = bodyOf(req);
  s.recaptcha = {
    site_key: text(b.site_key).trim(),
    enabled: bool(b, "enabled", s.recaptcha.enabled),
    min_score: num(b, "min_score", s.recaptcha.min_score, 0, 1, "Scorul minim trebuie să fie între 0 și 1."),
    use_enterprise: bool(b, "use_enterprise", s.recaptcha.use_enterprise),
    project_id: text(b.project_id).trim(),
    post_fail_min_score: num(b, "post_fail_min_score", s.recaptcha.post_fail_min_score, 0, 1, "Pragul trebuie să fie între 0 și 1."),
  };
  keepSecret(s.secrets, "recaptcha_secret", b.secret);
  keepSecret(s.secrets, "recaptcha_api_key", b.api_key);
  return json(recaptchaStatus(req));
}

function saveStripe(req: StandinRequest): Reply {
  requirePlatformAdmin(req);
  const s = store(req.state);
  const b = bodyOf(req);
  const key = text(b.publishable_key).trim();
  if (key && !key.startsWith("pk_")) throw bad("Cheia publică trebuie să înceapă cu pk_.");
  if (typeof b.secret_key === "string" && b.secret_key.trim() && b.secret_key.trim() !== CLEAR && !b.secret_key.trim().startsWith("sk_")) {
    throw bad("Cheia secretă trebuie să înceapă cu sk_.");
  }
  keepSecret(s.secrets, "stripe_secret_key", b.secret_key);
  s.stripe.publishable_key = key;
  s.stripe.is_active = bool(b, "is_active", s.stripe.is_active);
  s.stripe.application_fee_percent = num(b, "application_fee_percent", s.stripe.application_fee_percent, 0, 100, "Comisionul trebuie să fie între 0 și 100.");
  const status = stripeStatus(req);
  if (status.configured && !s.stripe.webhook_url) {
    s.stripe.webhook_url = "https://api.demo.lom.ro/api/stripe/webhook";
    s.stripe.last_verified_at = now();
    return json({ ...stripeStatus(req), message: "Conectat la Stripe — webhook creat automat." });
  }
  return json({ ...status, message: "Configurare salvată." });
}

function saveSms(req: StandinRequest): Reply {
  requirePlatformAdmin(req);
  const s = store(req.state);
  const b = bodyOf(req);
  const sender = text(b.sender).trim();
  if (sender.length > 15) throw bad("Sender-ul are cel mult 15 caractere.");
  const price = Number(b.price_per_sms_cents);
  if (!Number.isInteger(price) || price < 0) throw bad("Prețul per SMS trebuie să fie un număr întreg de cenți.");
  const currency = text(b.currency).trim().toUpperCase() || "EUR";
  if (!/^[A-Z]{3}$/.test(currency)) throw bad("Moneda are trei litere.");
  Object.assign(s.sms, { sender, price_per_sms_cents: price, currency, is_active: bool(b, "is_active", s.sms.is_active) });
  keepSecret(s.secrets, "sms_api_token", b.api_token);
  return json(smsStatus(req));
}

function saveAi(req: StandinRequest): Reply {
  requirePlatformAdmin(req);
  const s = store(req.state);
  const b = bodyOf(req);
  const markup = Number(b.markup_percent);
  if (!Number.isInteger(markup) || markup < 0) throw bad("Adaosul trebuie să fie un număr întreg, cel puțin 0.");
  const model = text(b.default_model_id);
  if (model && !s.catalog.some((m) => m.model_id === model && m.is_active)) throw bad("Modelul nu este în catalog.");
  const currency = text(b.currency).trim().toUpperCase() || "EUR";
  if (!/^[A-Z]{3}$/.test(currency)) throw bad("Moneda are trei litere.");
  Object.assign(s.ai, { markup_percent: markup, default_model_id: model, currency, is_active: bool(b, "is_active", s.ai.is_active) });
  keepSecret(s.secrets, "anthropic_api_key", b.anthropic_api_key);
  keepSecret(s.secrets, "openai_api_key", b.openai_api_key);
  return json(aiStatus(req));
}

function saveModel(req: StandinRequest): Reply {
  requirePlatformAdmin(req);
  const b = bodyOf(req);
  const model = store(req.state).catalog.find((m) => m.model_id === text(b.model_id));
  if (!model) throw new HttpError(404, "Modelul nu există.", "not_found");
  const input = Number(b.input_price_micros_per_mtok);
  const output = Number(b.output_price_micros_per_mtok);
  if (![input, output].every((n) => Number.isInteger(n) && n >= 0)) throw bad("Prețurile sunt numere întregi de milionimi.");
  Object.assign(model, { input_price_micros_per_mtok: input, output_price_micros_per_mtok: output, is_active: bool(b, "is_active", model.is_active) });
  return json(model);
}

function saveEmail(req: StandinRequest): Reply {
  requirePlatformAdmin(req);
  const s = store(req.state);
  const b = bodyOf(req);
  const port = Number(b.port);
  if (!Number.isInteger(port) || port < 1 || port > 65535) throw bad("Portul nu este valid.");
  const from = text(b.from_email).trim();
  if (from && !/^[^@\s]+@[^@\s]+$/.test(from)) throw bad("Adresa expeditorului nu este validă.");
  // The user name is not read back; an empty one keeps the stored name.
  const username = text(b.username).trim();
  Object.assign(s.email, {
    host: text(b.host).trim(),
    port,
    username: username === CLEAR ? "" : username || s.email.username,
    use_tls: bool(b, "use_tls", s.email.use_tls),
    use_ssl: bool(b, "use_ssl", s.email.use_ssl),
    from_email: from,
    from_name: text(b.from_name).trim(),
    is_active: bool(b, "is_active", s.email.is_active),
  });
  keepSecret(s.secrets, "smtp_password", b.password);
  return json(emailStatus(req));
}

function saveCredentials(which: "satellite" | "banking", first: [string, string], second: [string, string], saved: string) {
  return (req: StandinRequest): Reply => {
    requirePlatformAdmin(req);
    const s = store(req.state);
    const b = bodyOf(req);
    const typed = [b[first[0]], b[second[0]]].filter((v) => typeof v === "string" && v.trim()).length;
    if (typed === 1 && !has(s.secrets, first[1]) && !has(s.secrets, second[1])) throw bad("Completează ambele câmpuri ale cheii.");
    if (which === "banking" && typeof b.private_key === "string" && b.private_key.trim() && b.private_key.trim() !== CLEAR && !/-----BEGIN [A-Z ]*PRIVATE KEY-----/.test(b.private_key)) {
      throw bad("Cheia privată nu este în format PEM.");
    }
    keepSecret(s.secrets, first[1], b[first[0]]);
    keepSecret(s.secrets, second[1], b[second[0]]);
    s[which].is_active = bool(b, "is_active", s[which].is_active);
    return json({ ...credentialsStatus(req, which), message: saved });
  };
}

function test(check: (req: StandinRequest) => boolean, missing: string, ok: string, touch?: (req: StandinRequest) => void) {
  return (req: StandinRequest): Reply => {
    requirePlatformAdmin(req);
    if (!check(req)) throw bad(missing);
    touch?.(req);
    return json({ message: ok });
  };
}

function testSend(channel: "sms" | "email") {
  return (req: StandinRequest): Reply => {
    requirePlatformAdmin(req);
    const s = store(req.state);
    const to = text(bodyOf(req).to).trim();
    if (channel === "sms") {
      if (!has(s.secrets, "sms_api_token")) throw bad("Tokenul GatewayAPI nu este setat.");
      if (!/^\+\d{8,15}$/.test(to)) throw bad("Număr de telefon invalid (format internațional, ex. +40722123456).");
    } else if (!/^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(to)) {
      throw bad("Adresa de email nu este validă.");
    }
    s.sentTests.push({ channel, to });
    return json({ message: channel === "sms" ? `SMS de test trimis către ${to}.` : `Email de test trimis către ${to}.` });
  };
}

export function registerAdminPlatformServiceRoutes(router: Router): void {
  router
    .get("/admin/recaptcha", admin(recaptchaStatus))
    .post("/admin/recaptcha", saveRecaptcha)
    .get("/admin/platform-stripe", admin(stripeStatus))
    .post("/admin/platform-stripe", saveStripe)
    .post(
      "/admin/platform-stripe/test",
      test((req) => stripeStatus(req).configured, "Stripe nu este configurat.", "Webhook reconectat.", (req) => {
        store(req.state).stripe.last_verified_at = now();
      }),
    )
    .get("/admin/platform-sms", admin(smsStatus))
    .post("/admin/platform-sms", saveSms)
    .post(
      "/admin/platform-sms/test",
      test((req) => has(store(req.state).secrets, "sms_api_token"), "Tokenul GatewayAPI nu este setat.", "Conexiune GatewayAPI OK — credit disponibil: 124.50 EUR.", (req) => {
        store(req.state).sms.last_verified_at = now();
      }),
    )
    .post("/admin/platform-sms/test-send", testSend("sms"))
    .get("/admin/platform-ai", admin(aiStatus))
    .post("/admin/platform-ai", saveAi)
    .get("/admin/platform-ai/catalog", admin((req) => store(req.state).catalog))
    .post("/admin/platform-ai/catalog", saveModel)
    .post("/admin/platform-ai/catalog/sync", (req) => {
      requirePlatformAdmin(req);
      const s = store(req.state);
      const overwrite = req.query.get("overwrite_prices") === "true";
      const reference = catalogSeed();
      for (const ref of reference) {
        const found = s.catalog.find((m) => m.model_id === ref.model_id);
        if (!found) s.catalog.push(ref);
        else if (overwrite) Object.assign(found, { input_price_micros_per_mtok: ref.input_price_micros_per_mtok, output_price_micros_per_mtok: ref.output_price_micros_per_mtok });
      }
      return json({ message: `Catalog sincronizat: ${reference.length} modele.` });
    })
    .get("/admin/platform-email", admin(emailStatus))
    .post("/admin/platform-email", saveEmail)
    .post(
      "/admin/platform-email/test",
      test((req) => emailStatus(req).configured, "SMTP nu este configurat.", "Conexiune SMTP OK — email de test trimis.", (req) => {
        store(req.state).email.last_verified_at = now();
      }),
    )
    .post("/admin/platform-email/test-send", testSend("email"))
    .get("/admin/platform-satellite", admin((req) => credentialsStatus(req, "satellite")))
    .post("/admin/platform-satellite", saveCredentials("satellite", ["client_id", "sat_client_id"], ["client_secret", "sat_client_secret"], "Configurare satelit salvată."))
    .post(
      "/admin/platform-satellite/test",
      test((req) => credentialsStatus(req, "satellite").credentials_set, "Cheile Copernicus nu sunt setate.", "Conexiune Copernicus OK.", (req) => {
        store(req.state).satellite.last_verified_at = now();
      }),
    )
    .get("/admin/platform-enablebanking", admin((req) => credentialsStatus(req, "banking")))
    .post(
      "/admin/platform-enablebanking",
      saveCredentials("banking", ["application_id", "eb_application_id"], ["private_key", "eb_private_key"], "Configurare Open Banking salvată."),
    )
    .post(
      "/admin/platform-enablebanking/test",
      test((req) => credentialsStatus(req, "banking").credentials_set, "Cheile Enable Banking nu sunt setate.", "Conexiune Enable Banking OK.", (req) => {
        store(req.state).banking.last_verified_at = now();
      }),
    );
}

/** The platform's SMS price and the AI markup, which the tenants' bills are built on. */
export function platformPricing(state: Parameters<typeof store>[0]) {
  const s = store(state);
  return { smsPriceCents: s.sms.price_per_sms_cents, aiMarkupPercent: s.ai.markup_percent, currency: s.ai.currency };
}
