import { requireAuth, requireCompany } from "../accounts/store";
import { HttpError, bodyOf, json, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";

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
  for (const key of keys) {
    const section = key as keyof Settings;
    // The logo is set by its upload only.
    const { logo_path: _ignored, ...values } = body[key] as Section;
    settings[section] = { ...settings[section], ...values };
  }
  return json(settings);
}

function uploadLogo(req: StandinRequest): Reply {
  const settings = settingsOf(req);
  const type = String(req.headers["content-type"] ?? "");
  if (!type.startsWith("multipart/form-data")) throw bad("Trimite fișierul logo-ului.");
  const head = req.rawBody.subarray(0, 2048).toString("latin1");
  const part = /name="file"; filename="([^"]*)"\r\nContent-Type: ([^\r\n]+)/i.exec(head);
  if (!part) throw bad("Trimite fișierul logo-ului.");
  if (!/^image\/(png|jpeg|webp|svg\+xml)$/i.test(part[2].trim())) throw bad("Format de logo neacceptat.");
  if (req.rawBody.length > MAX_LOGO_BYTES + 4096) throw bad("Logo prea mare (max 2MB).");
  const extension = part[2].split("/")[1].replace("+xml", "").replace("jpeg", "jpg");
  const logo_path = `logos/company-${requireCompany(requireAuth(req)).id}.${extension}`;
  settings.branding = { ...settings.branding, logo_path };
  return json({ logo_path });
}

export function registerSettingsRoutes(router: Router): void {
  router
    .get("/companies/current/settings", (req) => json(settingsOf(req)))
    .patch("/companies/current/settings", update)
    .post("/companies/current/logo", uploadLogo);
}
