import { requireAuth, requireCompany } from "../accounts/store";
import type { CompanyRecord } from "../accounts/model";
import { HttpError, bodyOf, json, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";

const TEXT_FIELDS = [
  "name",
  "cui",
  "registration_number",
  "county",
  "city",
  "address",
  "postal_code",
  "website",
  "phone",
  "email",
  "legal_representative",
  "capital_social",
] as const;

const SIGNING_METHODS = ["ades", "upload", "asset", "draw"];

function current(req: StandinRequest): Reply {
  return json({ default_signing_method: "ades", ...requireCompany(requireAuth(req)) });
}

function update(req: StandinRequest): Reply {
  const company: CompanyRecord = requireCompany(requireAuth(req));
  const b = bodyOf(req);
  // Checked whole before anything is stored: a refused change leaves the company as it was.
  const next: CompanyRecord = { ...company };
  for (const key of TEXT_FIELDS) {
    const value = b[key];
    if (value === undefined) continue;
    if (value !== null && typeof value !== "string" && typeof value !== "number") {
      throw new HttpError(400, `Câmpul ${key} este invalid.`, "validation_error");
    }
    next[key] = value === null ? "" : String(value).trim();
  }
  if (typeof b.is_vat_payer === "boolean") next.is_vat_payer = b.is_vat_payer;
  if (b.default_signing_method !== undefined) {
    if (!SIGNING_METHODS.includes(String(b.default_signing_method))) {
      throw new HttpError(400, "Metodă de semnare necunoscută.", "validation_error");
    }
    next.default_signing_method = String(b.default_signing_method);
  }
  if (next.name.length < 2) throw new HttpError(400, "Denumirea firmei este obligatorie", "validation_error");
  Object.assign(company, next);
  return json({ default_signing_method: "ades", ...company });
}

export function registerCompanyRoutes(router: Router): void {
  router.get("/companies/current", current).patch("/companies/current", update);
}
