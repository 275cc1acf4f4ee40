import { requirePlatformAdmin } from "../accounts/store";
import { HttpError, bodyOf, json, noContent, type Reply, type StandinRequest } from "../http";
import { pdfDocument } from "../pdf";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { readUploadForm } from "../uploads";
import catalogSnapshot from "../../../lib/vignette/catalog-snapshot.json";
import { documentPath, newOrder, vignetteOrders, type VignetteOrderRecord } from "./vignette-orders";

const PRODUCT_NAMES: Record<string, string> = { BG: "Bulgaria", RO: "România", POD: "Trecere pod Fetești" };
const FLAGS: Record<string, string> = { BG: "🇧🇬", RO: "🇷🇴", POD: "🌉" };
const KIND_LABELS: Record<string, string> = { received: "Confirmare primire", emitted: "Vinietă emisă", reminder: "Memento plată" };
const CLEAR = "__clear__";

type SnapshotRow = { code: string; label: string; days: number; base_price: string };
const durationsOf = (rows: SnapshotRow[]) => rows.map(({ code, label, days, base_price }) => ({ code, label, days, base_price }));

/** The operators' settings start from the shop's committed catalogue, so the shop and the desk show one price list. */
function seedConfigs() {
  const base = {
    service_fee_mode: "percent",
    pass_stripe_fee: true,
    price_matrix: {} as Record<string, Record<string, string>>,
  };
  const ro = catalogSnapshot.RO;
  const roCodes = [...new Set(Object.values(ro.pricing).flatMap((rows) => rows.map((r) => r.code)))];
  const roOrder = ["1d", "7d", "10d", "30d", "60d", "1y"].filter((c) => roCodes.includes(c));
  const roRow = (code: string) => Object.values(ro.pricing).flat().find((r) => r.code === code) as SnapshotRow;
  const config = (code: "BG" | "RO" | "POD") => {
    const c = catalogSnapshot[code];
    return {
      ...base,
      is_active: c.is_active,
      country_code: code,
      country_name: c.country,
      flag: FLAGS[code],
      currency: c.currency,
      requires_vin: c.requires_vin,
      sms_confirmation_enabled: c.sms_confirmation_enabled,
      sms_confirmation_fee: c.sms_confirmation_fee,
      vehicle_categories: c.vehicle_categories,
    };
  };
  return {
    BG: { ...config("BG"), service_fee_value: "84", stripe_fee_percent: "3.9", stripe_fee_fixed: "1.25", durations: durationsOf(catalogSnapshot.BG.durations), has_provider_mapping: true },
    RO: {
      ...config("RO"),
      service_fee_value: "85",
      stripe_fee_percent: "1.9",
      stripe_fee_fixed: "0.25",
      durations: durationsOf(roOrder.map(roRow)),
      price_matrix: Object.fromEntries(
        Object.entries(ro.pricing).map(([category, rows]) => [category, Object.fromEntries(roOrder.map((code) => [code, rows.find((r) => r.code === code)?.base_price ?? ""]))]),
      ),
      has_provider_mapping: false,
    },
    POD: { ...config("POD"), service_fee_value: "85", stripe_fee_percent: "1.9", stripe_fee_fixed: "0.25", durations: [], has_provider_mapping: false },
  } as Record<string, Record<string, unknown>>;
}

export const vignetteSettings = defineSlice("vignette-settings", () => ({
  configs: seedConfigs(),
  api: { api_enabled: false, api_sandbox: true, api_key: "", api_last_verified_at: null as string | null },
  marketing: {
    fb_enabled: true,
    fb_pixel_id: "123456789012345",
    fb_test_event_code: "",
    fb_token: "stored-fb-token",
    tiktok_enabled: false,
    tiktok_pixel_id: "",
    tiktok_test_event_code: "",
    tiktok_token: "",
  } as Record<string, unknown>,
  testRings: 0,
}));

const requireAdmin = requirePlatformAdmin;

const bad = (detail: string) => new HttpError(400, detail, "validation_error");
const now = () => new Date().toISOString();

function findOrder(req: StandinRequest): VignetteOrderRecord {
  const id = Number(req.params.id);
  const found = vignetteOrders(req.state).orders.find((o) => o.id === id);
  if (!found) throw new HttpError(404, "Comanda nu a fost găsită.", "not_found");
  return found;
}

function requireStatus(order: VignetteOrderRecord, allowed: VignetteOrderRecord["status"][], detail: string): void {
  if (!allowed.includes(order.status)) throw new HttpError(409, detail, "invalid_status");
}

function logEmail(req: StandinRequest, order: VignetteOrderRecord, kind: "received" | "emitted" | "reminder"): void {
  const db = vignetteOrders(req.state);
  db.emails.unshift({ id: db.nextEmailId++, created_at: now(), kind, recipient: order.buyer_email, plate_number: order.plate_number, status: "sent", error: null });
  order.email_sent_at = now();
  order.email_error = null;
  order.email_failed_at = null;
}

function ping(req: StandinRequest) {
  const waiting = vignetteOrders(req.state)
    .orders.filter((o) => o.status === "paid" && !o.admin_seen_at)
    .sort((a, b) => (b.paid_at ?? b.created_at).localeCompare(a.paid_at ?? a.created_at) || b.id - a.id);
  const latest = waiting[0];
  return {
    unseen: waiting.length,
    latest_id: latest?.id ?? null,
    latest_paid_at: latest?.paid_at ?? null,
    latest_plate: latest?.plate_number ?? "",
    latest_plate_country: latest?.plate_country ?? "",
    latest_country: latest?.country_code ?? "",
    latest_duration: latest?.duration_label ?? "",
    latest_total: latest?.total_price ?? "",
    latest_currency: latest?.currency ?? "",
  };
}

function listOrders(req: StandinRequest) {
  const status = req.query.get("status") ?? "";
  const country = (req.query.get("country") ?? "").toUpperCase();
  const q = (req.query.get("q") ?? "").trim().toLowerCase();
  const plateQuery = q.toUpperCase().replace(/[^A-Z0-9]/g, "");
  return vignetteOrders(req.state)
    .orders.filter((o) => (status === "clarifying" ? o.needs_clarification : !status || o.status === status))
    .filter((o) => !country || o.country_code === country)
    .filter((o) => !q || o.buyer_email.toLowerCase().includes(q) || (plateQuery !== "" && o.plate_number.includes(plateQuery)))
    .sort((a, b) => b.created_at.localeCompare(a.created_at) || b.id - a.id)
    .map(({ paid_at: _paid, token: _token, ...row }) => row);
}

function configOf(req: StandinRequest, code: string) {
  const s = vignetteSettings(req.state);
  const config = s.configs[code.toUpperCase()];
  if (!config) throw new HttpError(404, "Produs necunoscut.", "not_found");
  return {
    ...config,
    api_enabled: s.api.api_enabled,
    api_sandbox: s.api.api_sandbox,
    api_key_set: s.api.api_key !== "",
    api_last_verified_at: s.api.api_last_verified_at,
    webhook_url: "https://erp.lom.ro/api/public/vignette/webhook/wh_7f3c9a1e2b",
  };
}

/** The operator's settings of one product, as the tenants' vignette service prices them. */
export function operatorConfig(req: StandinRequest, code: string): Record<string, unknown> {
  return configOf(req, code);
}

const SETTING_FIELDS = ["is_active", "currency", "service_fee_mode", "service_fee_value", "pass_stripe_fee", "stripe_fee_percent", "stripe_fee_fixed", "sms_confirmation_enabled", "sms_confirmation_fee", "durations", "vehicle_categories", "price_matrix", "requires_vin"];

function saveConfig(req: StandinRequest) {
  const b = bodyOf(req);
  const code = String(b.country_code ?? "").toUpperCase();
  const config = vignetteSettings(req.state).configs[code];
  if (!config) throw bad("Produs necunoscut.");
  if (!Array.isArray(b.durations)) throw bad("Lipsesc duratele.");
  for (const d of b.durations as { code?: unknown; days?: unknown; base_price?: unknown }[]) {
    if (typeof d.code !== "string" || !d.code) throw bad("Fiecare durată are nevoie de un cod.");
    if (!Number.isInteger(d.days) || (d.days as number) < 0) throw bad("Zilele trebuie să fie un număr întreg.");
    if (typeof d.base_price !== "string" || !/^\d+(\.\d{1,2})?$/.test(d.base_price)) throw bad("Preț invalid.");
  }
  if (b.service_fee_mode !== "percent" && b.service_fee_mode !== "fixed") throw bad("Mod de comision invalid.");
  for (const field of SETTING_FIELDS) if (field in b) config[field] = b[field];
  return json(configOf(req, code));
}

function marketingView(req: StandinRequest) {
  const m = vignetteSettings(req.state).marketing;
  const view: Record<string, unknown> = {
    fb_enabled: m.fb_enabled,
    fb_pixel_id: m.fb_pixel_id,
    fb_test_event_code: m.fb_test_event_code,
    fb_token_set: m.fb_token !== "",
    tiktok_enabled: m.tiktok_enabled,
    tiktok_pixel_id: m.tiktok_pixel_id,
    tiktok_test_event_code: m.tiktok_test_event_code,
    tiktok_token_set: m.tiktok_token !== "",
  };
  // The reminders are on until an operator switches them off.
  for (const key of ["start_reminder_enabled", "start_reminder_email", "start_reminder_sms", "preexpiry_sms_enabled"]) if (key in m) view[key] = m[key];
  return view;
}

function saveMarketing(req: StandinRequest) {
  const b = bodyOf(req);
  const m = vignetteSettings(req.state).marketing;
  for (const key of ["fb_enabled", "tiktok_enabled", "start_reminder_enabled", "start_reminder_email", "start_reminder_sms", "preexpiry_sms_enabled"]) {
    if (typeof b[key] === "boolean") m[key] = b[key];
  }
  for (const key of ["fb_pixel_id", "fb_test_event_code", "tiktok_pixel_id", "tiktok_test_event_code"]) if (typeof b[key] === "string") m[key] = (b[key] as string).trim();
  // Write-only tokens: empty keeps the stored one, "__clear__" deletes it.
  for (const [field, stored] of [["fb_capi_token", "fb_token"], ["tiktok_capi_token", "tiktok_token"]] as const) {
    const value = typeof b[field] === "string" ? (b[field] as string).trim() : "";
    if (value === CLEAR) m[stored] = "";
    else if (value) m[stored] = value;
  }
  return json(marketingView(req));
}

async function fulfil(req: StandinRequest): Promise<Reply> {
  const order = findOrder(req);
  requireStatus(order, ["paid", "emitted"], "Doar o comandă plătită sau emisă poate fi emisă.");
  const form = await readUploadForm(req);
  const code = String(form.get("provider_ref") ?? "").trim();
  if (!code) throw bad("Completează codul vinietei.");
  const file = form.get("document");
  if (file && typeof file !== "string") {
    const bytes = Buffer.from(await file.arrayBuffer());
    if (!bytes.subarray(0, 5).equals(Buffer.from("%PDF-"))) throw bad("Documentul trebuie să fie un PDF.");
    vignetteOrders(req.state).documents.set(order.id, bytes);
  }
  order.status = "emitted";
  order.provider_ref = code;
  order.document_url = documentPath(order.token);
  order.admin_seen_at ??= now();
  if (!order.valid_from) {
    order.valid_from = new Date().toISOString().slice(0, 10);
    order.valid_until = new Date(Date.now() + 7 * 86_400_000).toISOString().slice(0, 10);
  }
  logEmail(req, order, "emitted");
  return noContent();
}

function documentOf(req: StandinRequest): Reply {
  const token = req.params.file.replace(/\.pdf$/, "");
  const db = vignetteOrders(req.state);
  const order = db.orders.find((o) => o.token === token && o.document_url);
  if (!order) throw new HttpError(404, "Documentul nu există.", "not_found");
  const body =
    db.documents.get(order.id) ??
    pdfDocument(`Vinieta ${PRODUCT_NAMES[order.country_code]}`, [`Numar: ${order.plate_number} (${order.plate_country})`, `Cod: ${order.provider_ref ?? ""}`, `Valabila: ${order.valid_from} - ${order.valid_until}`]);
  return { status: 200, body, headers: { "Content-Type": "application/pdf" } };
}

export function registerAdminVignetteRoutes(router: Router): void {
  const admin = (handler: (req: StandinRequest) => Reply | Promise<Reply>) => (req: StandinRequest) => {
    requireAdmin(req);
    return handler(req);
  };
  router
    .get("/admin/vignette/ping", admin((req) => json(ping(req))))
    .get("/admin/vignette/orders", admin((req) => json(listOrders(req))))
    .post(
      "/admin/vignette/orders/:id/seen",
      admin((req) => {
        const order = findOrder(req);
        order.admin_seen_at ??= now();
        return json({ ok: true });
      }),
    )
    .post(
      "/admin/vignette/test-ring",
      admin((req) => {
        vignetteSettings(req.state).testRings += 1;
        return json({ push_configured: true, devices: 1 });
      }),
    )
    .post(
      "/admin/vignette/orders/:id/start-reminder",
      admin((req) => {
        const order = findOrder(req);
        requireStatus(order, ["pending"], "Mementoul se poate schimba doar pentru o comandă neplătită.");
        order.start_reminder_enabled = bodyOf(req).enabled === true;
        return json({ start_reminder_enabled: order.start_reminder_enabled });
      }),
    )
    .post(
      "/admin/vignette/orders/:id/resend-email",
      admin((req) => {
        const order = findOrder(req);
        requireStatus(order, ["paid", "emitted"], "Doar comenzile plătite sau emise primesc emailul din nou.");
        const email = String(bodyOf(req).email ?? "").trim();
        if (email && !/^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(email)) throw bad("Adresa de email nu este validă.");
        if (email) order.buyer_email = email;
        logEmail(req, order, order.status === "emitted" ? "emitted" : "received");
        return noContent();
      }),
    )
    .post(
      "/admin/vignette/orders/:id/send-sms",
      admin((req) => {
        const order = findOrder(req);
        requireStatus(order, ["paid", "emitted"], "SMS-ul se trimite doar pentru comenzile plătite sau emise.");
        const b = bodyOf(req);
        const phone = String(b.phone ?? "").trim() || order.buyer_phone || "";
        if (!/^\+?\d{8,15}$/.test(phone.replace(/\s/g, ""))) throw bad("Număr de telefon invalid.");
        if (String(b.message ?? "").length > 480) throw bad("Mesajul depășește 480 de caractere.");
        return json({ phone });
      }),
    )
    .post("/admin/vignette/orders/:id/fulfill", admin(fulfil))
    .post(
      "/admin/vignette/orders/:id/clarify",
      admin((req) => {
        const order = findOrder(req);
        if (order.status === "refunded" || order.status === "cancelled") throw new HttpError(409, "Comanda este închisă.", "invalid_status");
        const b = bodyOf(req);
        const reasons: Record<string, string> = {
          plate_country: "Țară de înmatriculare greșită",
          plate_number: "Greșeală la numărul de înmatriculare",
          vin: "Serie de șasiu (VIN) lipsă / greșită",
          start_date: "Dată de început neclară",
          other: "Alt motiv",
        };
        const label = reasons[String(b.reason)];
        if (!label) throw bad("Motiv necunoscut.");
        if (String(b.detail ?? "").length > 5000) throw bad("Nota depășește 5.000 de caractere.");
        const email = b.send_email === true;
        const sms = b.send_sms === true && !!order.buyer_phone;
        if (!email && !sms) throw bad("Alege cel puțin un canal.");
        order.needs_clarification = true;
        order.clarification_reason_label = label;
        order.clarification_correct_value = String(b.correct_value ?? "") || null;
        order.clarification_sent_at = now();
        // An order whose e-mail bounced before cannot be reached by e-mail now either.
        const emailSent = email && !order.email_error;
        return json({ email_sent: emailSent, sms_sent: sms });
      }),
    )
    .post(
      "/admin/vignette/orders/:id/clarify/resolve",
      admin((req) => {
        const order = findOrder(req);
        order.needs_clarification = false;
        order.clarification_reason_label = null;
        order.clarification_correct_value = null;
        order.clarification_sent_at = null;
        return noContent();
      }),
    )
    .post(
      "/admin/vignette/orders/:id/refund",
      admin((req) => {
        const order = findOrder(req);
        requireStatus(order, ["paid", "emitted"], "Doar o comandă plătită sau emisă poate fi rambursată.");
        order.status = "refunded";
        return noContent();
      }),
    )
    .post(
      "/admin/vignette/orders/:id/cancel",
      admin((req) => {
        const order = findOrder(req);
        requireStatus(order, ["pending", "paid"], "Doar o comandă neplătită sau de emis poate fi anulată.");
        order.status = "cancelled";
        return noContent();
      }),
    )
    .get(
      "/admin/vignette/emails",
      admin((req) => {
        const days = Number(req.query.get("days") ?? 30) || 30;
        const since = Date.now() - days * 86_400_000;
        const status = req.query.get("status") ?? "";
        const kind = req.query.get("kind") ?? "";
        const q = (req.query.get("q") ?? "").trim().toLowerCase();
        const inPeriod = vignetteOrders(req.state).emails.filter((e) => new Date(e.created_at).getTime() >= since);
        const rows = inPeriod
          .filter((e) => !kind || e.kind === kind)
          .filter((e) => !status || (status === "sent" ? e.status === "sent" : e.status !== "sent"))
          .filter((e) => !q || e.recipient.toLowerCase().includes(q) || (e.plate_number ?? "").toLowerCase().includes(q))
          .map((e) => ({ ...e, kind_label: KIND_LABELS[e.kind] }));
        return json({
          sent: inPeriod.filter((e) => e.status === "sent").length,
          failed: inPeriod.filter((e) => e.status !== "sent").length,
          reminded: inPeriod.filter((e) => e.kind === "reminder").length,
          rows,
        });
      }),
    )
    .get(
      "/admin/vignette/countries",
      admin((req) =>
        json(Object.values(vignetteSettings(req.state).configs).map((c) => ({ country_code: c.country_code, country_name: c.country_name, flag: c.flag, is_active: c.is_active }))),
      ),
    )
    .get("/admin/vignette/config", admin((req) => json(configOf(req, req.query.get("country") ?? "BG"))))
    .put("/admin/vignette/config", admin(saveConfig))
    .put(
      "/admin/vignette/api-config",
      admin((req) => {
        const b = bodyOf(req);
        const api = vignetteSettings(req.state).api;
        const key = typeof b.api_key === "string" ? b.api_key.trim() : "";
        if (key === CLEAR) api.api_key = "";
        else if (key) api.api_key = key;
        if (typeof b.api_sandbox === "boolean" && b.api_sandbox !== api.api_sandbox) {
          api.api_sandbox = b.api_sandbox;
          api.api_last_verified_at = null;
        }
        if (b.api_enabled === true && !api.api_key) throw bad("Adaugă întâi cheia API.");
        api.api_enabled = b.api_enabled === true;
        return json(configOf(req, "BG"));
      }),
    )
    .post(
      "/admin/vignette/api-test",
      admin((req) => {
        const api = vignetteSettings(req.state).api;
        if (!api.api_key) return json({ ok: false, message: "Nu există o cheie API salvată." });
        api.api_last_verified_at = now();
        return json({ ok: true, message: `Conexiune reușită (${api.api_sandbox ? "sandbox" : "producție"}): 4 produse pentru Bulgaria.` });
      }),
    )
    .get("/admin/vignette/marketing-config", admin((req) => json(marketingView(req))))
    .put("/admin/vignette/marketing-config", admin(saveMarketing))
    .get("/public/vignette/documents/:file", documentOf)
    .post("/__vignette/paid-order", (req) => {
      const db = vignetteOrders(req.state);
      const b = bodyOf(req);
      const paidAt = now();
      const order = newOrder(db.nextId++, {
        status: "paid",
        plate_number: typeof b.plate_number === "string" ? b.plate_number : "B777LOM",
        plate_country: typeof b.plate_country === "string" ? b.plate_country : "RO",
        country_code: b.country_code === "RO" || b.country_code === "POD" ? b.country_code : "BG",
        paid_at: paidAt,
        created_at: paidAt,
      });
      db.orders.push(order);
      return json({ id: order.id, token: order.token }, 201);
    });
}
