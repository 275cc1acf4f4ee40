import { accounts, normaliseCui, randomToken, requirePlatformAdmin, send, type AccountsDb } from "../accounts/store";
import type { CompanyRecord } from "../accounts/model";
import { hashPassword } from "../accounts/passwords";
import { HttpError, bodyOf, json, noContent, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";
import { smsAccount } from "./usage-services";

type TenantMeta = { is_active: boolean; is_platform: boolean; vat_number: string; country: string; stripe_fee_percent: number };
type MemberMeta = { role_slug: string; is_active: boolean; invited_at: string | null };

const ROLES = [
  { slug: "admin_firma", name: "Administrator firmă" },
  { slug: "operator", name: "Operator" },
  { slug: "contabil", name: "Contabil" },
];

// Demo Construct issues the platform's invoices.
const store = defineSlice("admin-tenants", () => ({
  tenants: new Map<number, TenantMeta>([[1, { is_active: true, is_platform: true, vat_number: "RO16000001", country: "RO", stripe_fee_percent: -1 }]]),
  members: new Map<string, MemberMeta>(),
}));

const bad = (detail: string) => new HttpError(400, detail, "validation_error");

function metaOf(req: StandinRequest, c: CompanyRecord): TenantMeta {
  const tenants = store(req.state).tenants;
  let meta = tenants.get(c.id);
  if (!meta) {
    meta = { is_active: true, is_platform: false, vat_number: c.is_vat_payer ? `RO${normaliseCui(c.cui)}` : "", country: "RO", stripe_fee_percent: -1 };
    tenants.set(c.id, meta);
  }
  return meta;
}

function memberOf(req: StandinRequest, companyId: number, userId: number): MemberMeta {
  const members = store(req.state).members;
  const key = `${companyId}:${userId}`;
  let meta = members.get(key);
  if (!meta) {
    meta = { role_slug: "admin_firma", is_active: true, invited_at: "2026-01-15T09:00:00Z" };
    members.set(key, meta);
  }
  return meta;
}

function tenantRow(req: StandinRequest, db: AccountsDb, c: CompanyRecord) {
  const meta = metaOf(req, c);
  const sms = smsAccount(req.state, c.id);
  return {
    id: c.id,
    name: c.name,
    cui: c.cui,
    vat_number: meta.vat_number,
    registration_number: c.registration_number,
    country: meta.country,
    address: c.address,
    city: c.city,
    county: c.county,
    postal_code: c.postal_code,
    is_vat_payer: c.is_vat_payer,
    is_platform: meta.is_platform,
    is_active: meta.is_active,
    users_count: db.memberships.filter((m) => m.company_id === c.id).length,
    sms_enabled: sms.enabled,
    sms_sent_count: sms.sent_count,
    sms_unbilled_cents: sms.balance_cents,
    sms_currency: "RON",
    stripe_fee_percent: meta.stripe_fee_percent,
  };
}

function findTenant(req: StandinRequest): { db: AccountsDb; company: CompanyRecord } {
  const db = requirePlatformAdmin(req).db;
  const company = db.companies.find((c) => c.id === Number(req.params.id));
  if (!company) throw new HttpError(404, "Tenantul nu există.", "not_found");
  return { db, company };
}

function list(req: StandinRequest): Reply {
  const { db } = requirePlatformAdmin(req);
  const q = (req.query.get("q") ?? "").trim().toLowerCase();
  const activeOnly = req.query.get("active_only") === "true";
  const limit = Math.max(1, Math.min(200, Number(req.query.get("limit")) || 25));
  const offset = Math.max(0, Number(req.query.get("offset")) || 0);
  const rows = db.companies
    .map((c) => tenantRow(req, db, c))
    .filter((t) => !activeOnly || t.is_active)
    .filter((t) => !q || [t.name, t.cui, t.registration_number].some((v) => v.toLowerCase().includes(q)));
  return json({ items: rows.slice(offset, offset + limit), count: rows.length });
}

function fields(body: Record<string, unknown>) {
  const name = text(body.name).trim();
  const cui = text(body.cui).trim();
  if (name.length < 2) throw bad("Numele firmei este obligatoriu.");
  if (cui.length < 2) throw bad("CUI-ul este obligatoriu.");
  return {
    name,
    cui,
    registration_number: text(body.registration_number).trim(),
    address: text(body.address).trim(),
    city: text(body.city).trim(),
    county: text(body.county).trim(),
    postal_code: text(body.postal_code).trim(),
    is_vat_payer: body.is_vat_payer === true,
    vat_number: text(body.vat_number).trim(),
    country: (text(body.country).trim() || "RO").toUpperCase(),
  };
}

function create(req: StandinRequest): Reply {
  const { db } = requirePlatformAdmin(req);
  const f = fields(bodyOf(req));
  if (db.companies.some((c) => normaliseCui(c.cui) === normaliseCui(f.cui))) throw new HttpError(409, "Există deja o firmă cu acest CUI.", "conflict");
  const company: CompanyRecord = {
    id: db.nextId.company++,
    name: f.name,
    cui: f.cui,
    registration_number: f.registration_number,
    is_vat_payer: f.is_vat_payer,
    county: f.county,
    city: f.city,
    address: f.address,
    postal_code: f.postal_code,
    website: "",
    phone: "",
    email: "",
    legal_representative: "",
    capital_social: "",
  };
  db.companies.push(company);
  store(req.state).tenants.set(company.id, { is_active: true, is_platform: false, vat_number: f.vat_number, country: f.country, stripe_fee_percent: -1 });
  return json(tenantRow(req, db, company), 201);
}

function update(req: StandinRequest): Reply {
  const { db, company } = findTenant(req);
  const body = bodyOf(req);
  const f = fields(body);
  const fee = body.stripe_fee_percent === undefined ? -1 : Number(body.stripe_fee_percent);
  if (!Number.isFinite(fee) || fee > 100 || (fee < 0 && fee !== -1)) throw bad("Comisionul trebuie să fie între 0 și 100.");
  Object.assign(company, { name: f.name, cui: f.cui, registration_number: f.registration_number, address: f.address, city: f.city, county: f.county, postal_code: f.postal_code, is_vat_payer: f.is_vat_payer });
  Object.assign(metaOf(req, company), { vat_number: f.vat_number, country: f.country, stripe_fee_percent: fee });
  return json(tenantRow(req, db, company));
}

function hardDelete(req: StandinRequest): Reply {
  const { db, company } = findTenant(req);
  if (req.query.get("hard") !== "true") throw bad("Ștergerea definitivă cere hard=true.");
  const members = db.memberships.filter((m) => m.company_id === company.id).map((m) => m.user_id);
  db.memberships = db.memberships.filter((m) => m.company_id !== company.id);
  db.companies = db.companies.filter((c) => c.id !== company.id);
  // Users left without any company go with it; platform operators stay.
  const orphaned = new Set(members.filter((id) => !db.memberships.some((m) => m.user_id === id)));
  db.users = db.users.filter((u) => !orphaned.has(u.id) || u.is_platform_admin);
  store(req.state).tenants.delete(company.id);
  return noContent();
}

function togglePlatform(req: StandinRequest): Reply {
  const { company } = findTenant(req);
  const value = bodyOf(req).is_platform;
  if (typeof value !== "boolean") throw bad("Câmpul „is_platform” lipsește.");
  // Only one company issues the platform's invoices.
  if (value) for (const meta of store(req.state).tenants.values()) meta.is_platform = false;
  metaOf(req, company).is_platform = value;
  return json({ is_platform: value });
}

function tenantDetail(req: StandinRequest): Reply {
  const { db, company } = findTenant(req);
  const users = db.memberships
    .filter((m) => m.company_id === company.id)
    .map((m) => {
      const u = db.users.find((x) => x.id === m.user_id);
      if (!u) return null;
      const meta = memberOf(req, company.id, u.id);
      return {
        user_id: u.id,
        email: u.email,
        full_name: u.full_name,
        role_slug: meta.role_slug,
        is_active: meta.is_active,
        is_email_verified: u.is_verified,
        is_phone_verified: u.is_phone_verified,
        accepts_marketing_email: false,
        accepts_marketing_sms: false,
        invited_at: meta.invited_at,
      };
    })
    .filter((u) => u !== null);
  return json({ tenant: tenantRow(req, db, company), users });
}

function addUser(req: StandinRequest): Reply {
  const { db, company } = findTenant(req);
  const body = bodyOf(req);
  const email = text(body.email).trim().toLowerCase();
  if (!/^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(email)) throw bad("Adresa de email nu este validă.");
  const invite = body.send_invitation === true;
  const password = text(body.password);
  if (!invite && password.length < 8) throw bad("Parola trebuie să aibă cel puțin 8 caractere.");
  const role = text(body.role_slug) || "admin_firma";
  if (!ROLES.some((r) => r.slug === role)) throw bad("Rol necunoscut.");
  let user = db.users.find((u) => u.email.toLowerCase() === email);
  if (user && db.memberships.some((m) => m.user_id === user!.id && m.company_id === company.id)) {
    throw new HttpError(409, "Userul este deja asociat acestui tenant.", "conflict");
  }
  if (!user) {
    user = {
      id: db.nextId.user++,
      email,
      full_name: text(body.full_name).trim(),
      phone: null,
      address: null,
      is_platform_admin: false,
      is_phone_verified: false,
      is_verified: !invite,
      two_factor: false,
      always_challenge: false,
      password: hashPassword(invite ? randomToken() : password),
    };
    db.users.push(user);
  } else if (!invite) {
    user.password = hashPassword(password);
  }
  db.memberships.push({ user_id: user.id, company_id: company.id, permissions: ["hr:self"] });
  store(req.state).members.set(`${company.id}:${user.id}`, { role_slug: role, is_active: true, invited_at: new Date().toISOString() });
  if (invite) {
    const token = randomToken();
    db.resetTokens.set(token, user.id);
    const link = `/reset-password?token=${token}`;
    send(db, { channel: "email", to: email, subject: "Invitație LOM", body: `Ai fost invitat în ${company.name}. Setează-ți parola (link valabil 1 oră).`, link });
  }
  return json({ user_id: user.id }, 201);
}

function memberUser(req: StandinRequest) {
  const { db, company } = findTenant(req);
  const userId = Number(req.params.userId);
  const user = db.users.find((u) => u.id === userId);
  if (!user || !db.memberships.some((m) => m.company_id === company.id && m.user_id === userId)) {
    throw new HttpError(404, "Userul nu este asociat acestui tenant.", "not_found");
  }
  return { db, company, user };
}

function updateUser(req: StandinRequest): Reply {
  const { db, company, user } = memberUser(req);
  const body = bodyOf(req);
  const meta = memberOf(req, company.id, user.id);
  if (typeof body.new_password === "string") {
    if (body.new_password.trim().length < 8) throw bad("Parolă prea scurtă (min 8 caractere).");
    user.password = hashPassword(body.new_password);
    // The old sessions end with the old password.
    for (const s of db.sessions) if (s.user_id === user.id) s.revoked = true;
    for (const [token, grant] of db.access) if (grant.user_id === user.id) db.access.delete(token);
  } else if (body.send_reset_email === true) {
    const token = randomToken();
    db.resetTokens.set(token, user.id);
    send(db, { channel: "email", to: user.email, subject: "Resetare parolă", body: "Setează o parolă nouă.", link: `/reset-password?token=${token}` });
  } else if (typeof body.is_active === "boolean") {
    meta.is_active = body.is_active;
  } else if (typeof body.role_slug === "string") {
    if (!ROLES.some((r) => r.slug === body.role_slug)) throw bad("Rol necunoscut.");
    meta.role_slug = body.role_slug;
  } else {
    throw bad("Nicio modificare cerută.");
  }
  return json({ user_id: user.id });
}

function removeUser(req: StandinRequest): Reply {
  const { db, company, user } = memberUser(req);
  db.memberships = db.memberships.filter((m) => !(m.company_id === company.id && m.user_id === user.id));
  store(req.state).members.delete(`${company.id}:${user.id}`);
  return noContent();
}

export function registerAdminTenantRoutes(router: Router): void {
  router
    .get("/admin/tenants", list)
    .post("/admin/tenants", create)
    .get("/admin/tenants/:id", tenantDetail)
    .patch("/admin/tenants/:id", update)
    .delete("/admin/tenants/:id", hardDelete)
    .post("/admin/tenants/:id/activate", (req) => {
      const { company } = findTenant(req);
      metaOf(req, company).is_active = true;
      return json({ is_active: true });
    })
    .post("/admin/tenants/:id/deactivate", (req) => {
      const { company } = findTenant(req);
      metaOf(req, company).is_active = false;
      return json({ is_active: false });
    })
    .post("/admin/tenants/:id/platform-toggle", togglePlatform)
    .post("/admin/tenants/:id/sms-toggle", (req) => {
      const { company } = findTenant(req);
      const enabled = bodyOf(req).enabled;
      if (typeof enabled !== "boolean") throw bad("Câmpul „enabled” lipsește.");
      smsAccount(req.state, company.id).enabled = enabled;
      return json({ enabled });
    })
    .get("/admin/tenants/:id/roles", (req) => (findTenant(req), json(ROLES)))
    .post("/admin/tenants/:id/users", addUser)
    .patch("/admin/tenants/:id/users/:userId", updateUser)
    .delete("/admin/tenants/:id/users/:userId", removeUser);
}
