import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { readUploadForm } from "../uploads";

type Section = Record<string, unknown>;
type Settings = { invoicing: Section; branding: Section; portal: Section; notifications: Section };

const SECTIONS = ["invoicing", "branding", "portal", "notifications"] as const;
const PAYMENT_METHODS = ["bank_transfer", "cash", "card", "treasury", "compensation", "check", "promissory_note", "cod", "postal_order", "other"];
const MAX_LOGO_BYTES = 2_097_152;

function seed(companyId: number): Settings {
  return {
    invoicing:
      companyId === 1
        ? {
            default_due_days: 30,
            default_currency: "RON",
            default_payment_method: "bank_transfer",
            default_vat_rate: 21,
            vat_rates: [0, 5, 9, 11, 21],
            enabled_payment_methods: [],
            monthly_revenue_target: 50000,
            invoice_series_prefix: "",
            invoice_footer: "IBAN RO49 AAAA 1B31 0075 9384 0000 · Banca Demo",
          }
        : // A company that never saved its invoicing settings: no due days, default rates.
          { default_currency: "RON", default_vat_rate: 21, vat_rates: [], enabled_payment_methods: [] },
    branding: { logo_path: "", brand_color: "#4f46e5", show_logo_on_invoice: true, invoice_template: "coral_pro" },
    portal: { enabled: false, portal_slug: "", display_name: "", welcome_message: "" },
    notifications: { invoice_send_channel: "email" },
  };
}

const store = defineSlice("company-settings", () => new Map<number, Settings>());
// The uploaded logo's bytes, so the public portal page can show it.
const logos = defineSlice("company-logos", () => new Map<number, { bytes: Buffer; type: string }>());
const RESERVED_SLUGS = new Set(["admin", "api", "app", "portal", "www", "demo", "login", "setari"]);

/** The settings record of the caller's company (made from the seed on first use). */
export function settingsOf(req: StandinRequest): Settings {
  const company = requireCompany(requireAuth(req));
  const all = store(req.state);
  if (!all.has(company.id)) all.set(company.id, seed(company.id));
  return all.get(company.id)!;
}

const bad = (detail: string) => new HttpError(400, detail, "validation_error");

function checkInvoicing(values: Section): void {
  const days = values.default_due_days;
  if (days !== undefined && days !== null && !(Number.isInteger(days) && (days as number) >= 0)) throw bad("Termenul de plată trebuie să fie un număr întreg ≥ 0.");
  if (values.default_currency !== undefined && !["RON", "EUR", "USD"].includes(String(values.default_currency))) throw bad("Monedă necunoscută.");
  if (values.vat_rates !== undefined && !(Array.isArray(values.vat_rates) && values.vat_rates.every((r) => typeof r === "number" && r >= 0))) {
    throw bad("Cotele TVA trebuie să fie numere ≥ 0.");
  }
  const methods = values.enabled_payment_methods;
  if (methods !== undefined && !(Array.isArray(methods) && methods.every((m) => PAYMENT_METHODS.includes(String(m))))) throw bad("Metodă de plată necunoscută.");
}

function checkBranding(values: Section): void {
  if (values.brand_color !== undefined && !/^#[0-9a-f]{3}([0-9a-f]{3})?$/i.test(String(values.brand_color))) throw bad("Culoare invalidă.");
}

function update(req: StandinRequest): Reply {
  const settings = settingsOf(req);
  const body = bodyOf(req);
  const keys = Object.keys(body);
  if (keys.length === 0) throw bad("Nicio secțiune de salvat.");
  for (const key of keys) {
    if (!(SECTIONS as readonly string[]).includes(key)) throw bad(`Secțiune necunoscută: ${key}.`);
    const values = body[key];
    if (!values || typeof values !== "object" || Array.isArray(values)) throw bad(`Secțiunea ${key} este invalidă.`);
  }
  if (body.invoicing) checkInvoicing(body.invoicing as Section);
  if (body.branding) checkBranding(body.branding as Section);
  if (body.portal && (body.portal as Section).portal_slug !== undefined) {
    const slug = String((body.portal as Section).portal_slug).trim();
    if (slug !== "" && !/^[a-z0-9-]{3,40}$/.test(slug)) throw bad("Slug invalid: doar litere mici, cifre și cratimă (3–40).");
    const owner = companyWithSlug(req, slug);
    if (owner !== undefined && owner !== requireCompany(requireAuth(req)).id) throw bad("Adresa este deja folosită de altă firmă.");
  }
  for (const key of keys) {
    const section = key as keyof Settings;
    // The logo is set by its upload only.
    const { logo_path: _ignored, ...values } = body[key] as Section;
    settings[section] = { ...settings[section], ...values };
  }
  return json(settings);
}

async function uploadLogo(req: StandinRequest): Promise<Reply> {
  const settings = settingsOf(req);
  const type = String(req.headers["content-type"] ?? "");
  if (!type.startsWith("multipart/form-data")) throw bad("Trimite fișierul logo-ului.");
  if (req.rawBody.length > MAX_LOGO_BYTES + 4096) throw bad("Logo prea mare (max 2MB).");
  const file = (await readUploadForm(req)).get("file");
  if (!file || typeof file === "string") throw bad("Trimite fișierul logo-ului.");
  const mime = file.type.trim().toLowerCase();
  if (!/^image\/(png|jpeg|webp|svg\+xml)$/.test(mime)) throw bad("Format de logo neacceptat.");
  if (file.size > MAX_LOGO_BYTES) throw bad("Logo prea mare (max 2MB).");
  const company = requireCompany(requireAuth(req)).id;
  const extension = mime.split("/")[1].replace("+xml", "").replace("jpeg", "jpg");
  const logo_path = `logos/company-${company}.${extension}`;
  logos(req.state).set(company, { bytes: Buffer.from(await file.arrayBuffer()), type: mime });
  settings.branding = { ...settings.branding, logo_path };
  return json({ logo_path });
}

/** The company whose stored portal slug is `slug`, if any. */
function companyWithSlug(req: StandinRequest, slug: string): number | undefined {
  for (const [company, settings] of store(req.state)) {
    if (slug !== "" && settings.portal.portal_slug === slug) return company;
  }
  return undefined;
}

function checkSlug(req: StandinRequest): Reply {
  const company = requireCompany(requireAuth(req)).id;
  const slug = (req.query.get("slug") ?? "").trim();
  if (!/^[a-z0-9-]+$/.test(slug)) return json({ available: false, reason: "Doar litere mici, cifre și cratimă." });
  if (slug.length < 3 || slug.length > 40) return json({ available: false, reason: "Slug-ul are între 3 și 40 de caractere." });
  if (slug.startsWith("-") || slug.endsWith("-")) return json({ available: false, reason: "Slug-ul nu poate începe sau se termina cu cratimă." });
  if (RESERVED_SLUGS.has(slug)) return json({ available: false, reason: "Adresă rezervată de platformă." });
  const owner = companyWithSlug(req, slug);
  if (owner !== undefined && owner !== company) return json({ available: false, reason: "Adresa este deja folosită de altă firmă." });
  return json({ available: true, reason: "" });
}

/** The logo a company uploaded, found by its stored portal slug (the public portal page shows it). */
export function storedPortalLogo(req: StandinRequest, slug: string): Reply | null {
  const company = companyWithSlug(req, slug);
  const logo = company === undefined ? undefined : logos(req.state).get(company);
  if (!logo) return null;
  return { status: 200, body: logo.bytes, headers: { "Content-Type": logo.type, "Cache-Control": "no-cache" } };
}

export function registerSettingsRoutes(router: Router): void {
  router
    .get("/companies/current/settings", (req) => json(settingsOf(req)))
    .patch("/companies/current/settings", update)
    .post("/companies/current/logo", uploadLogo)
    .get("/companies/portal-slug-check", checkSlug);
}
