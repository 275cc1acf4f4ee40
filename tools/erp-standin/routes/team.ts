import { accounts, requireAuth, requireCompany } from "../accounts/store";
import { bodyOf, json, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";
import { defineSlice } from "../state";

/** The selected company's members. */
export function companyMembers(req: StandinRequest): { user_id: number; full_name: string; email: string }[] {
  const company = requireCompany(requireAuth(req)).id;
  const db = accounts(req.state);
  return db.memberships
    .filter((m) => m.company_id === company)
    .map((m) => db.users.find((u) => u.id === m.user_id))
    .filter((u) => u !== undefined)
    .map((u) => ({ user_id: u.id, full_name: u.full_name, email: u.email }));
}

type Role = { id: number; company_id: number | null; slug: string; name: string; description: string; is_system: boolean; permissions: string[] };
type Invited = { user_id: number; company_id: number; email: string; full_name: string; invited_at: string };

const permissions = [
  { code: "clienti:view", module: "clienti", description: "Vede clienții" },
  { code: "clienti:edit", module: "clienti", description: "Adaugă și modifică clienți" },
  { code: "facturi:view", module: "facturi", description: "Vede facturile" },
  { code: "facturi:create", module: "facturi", description: "Emite facturi" },
  { code: "facturi:delete", module: "facturi", description: "Șterge și stornează facturi" },
  { code: "hr:self", module: "hr", description: "Își vede propriile date" },
  { code: "hr:admin", module: "hr", description: "Administrează personalul" },
  { code: "setari:edit", module: "setari", description: "Modifică setările firmei" },
  { code: "flota:view", module: "flota", description: "" },
];

const systemRoles: Role[] = [
  { id: 1, company_id: null, slug: "admin", name: "Administrator", description: "Acces complet la firmă.", is_system: true, permissions: permissions.map((p) => p.code) },
  { id: 2, company_id: null, slug: "operator", name: "Operator", description: "Lucrează cu clienți și facturi.", is_system: true, permissions: ["clienti:view", "clienti:edit", "facturi:view", "facturi:create", "hr:self"] },
  { id: 3, company_id: null, slug: "contabil", name: "Contabil", description: "Vede documentele pentru contabilitate.", is_system: true, permissions: ["clienti:view", "facturi:view", "hr:self"] },
];

// Roles of the members and the invitations waiting for a password, per company.
const store = defineSlice("team", () => ({
  roles: [...systemRoles.map((r) => ({ ...r, permissions: [...r.permissions] })), { id: 10, company_id: 1, slug: "dispecer", name: "Dispecer", description: "Coordonează livrările.", is_system: false, permissions: ["clienti:view"] }] as Role[],
  memberRoles: new Map<string, string>([["1:1", "admin"], ["1:2", "operator"], ["1:3", "contabil"], ["1:4", "admin"], ["2:2", "admin"], ["2:1", "operator"]]),
  invited: [] as Invited[],
  nextId: { role: 11, user: 500 },
}));

const slugOf = (name: string) =>
  name
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "")
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, "-")
    .replace(/^-|-$/g, "");

function rolesOf(req: StandinRequest, company: number): Role[] {
  return store(req.state).roles.filter((r) => r.company_id === null || r.company_id === company);
}

function roleBody(req: StandinRequest): { name: string; description: string; permissions: string[] } | Reply {
  const body = bodyOf(req);
  const name = text(body.name).trim();
  if (name.length < 2) return json({ detail: "Numele rolului are cel puțin 2 caractere." }, 422);
  const codes = Array.isArray(body.permissions) ? body.permissions.filter((c): c is string => typeof c === "string") : [];
  if (codes.some((c) => !permissions.some((p) => p.code === c))) return json({ detail: "Permisiune necunoscută." }, 422);
  return { name, description: text(body.description).trim(), permissions: [...new Set(codes)] };
}

function members(req: StandinRequest, company: number) {
  const db = accounts(req.state);
  const s = store(req.state);
  const roleName = (slug: string) => rolesOf(req, company).find((r) => r.slug === slug)?.name ?? slug;
  const joined = companyMembers(req).map((m) => {
    const user = db.users.find((u) => u.id === m.user_id);
    const slug = s.memberRoles.get(`${company}:${m.user_id}`) ?? "operator";
    return { ...m, role_slug: slug, role_name: roleName(slug), is_email_verified: user?.is_verified ?? false, is_active: true, invited_at: "2026-01-15T09:00:00Z" };
  });
  const pending = s.invited
    .filter((i) => i.company_id === company)
    .map((i) => {
      const slug = s.memberRoles.get(`${company}:${i.user_id}`) ?? "operator";
      return { user_id: i.user_id, email: i.email, full_name: i.full_name, role_slug: slug, role_name: roleName(slug), is_email_verified: false, is_active: false, invited_at: i.invited_at };
    });
  return [...joined, ...pending];
}

export function registerTeamRoutes(router: Router): void {
  router
    .get("/team/members", (req): Reply => json(members(req, requireCompany(requireAuth(req)).id)))
    .get("/team/roles", (req) => json(rolesOf(req, requireCompany(requireAuth(req)).id).map(({ permissions: _p, company_id: _c, ...r }) => r)))
    .get("/team/permissions", (req) => {
      requireCompany(requireAuth(req));
      return json(permissions);
    })
    .get("/team/roles/:id", (req) => {
      const role = rolesOf(req, requireCompany(requireAuth(req)).id).find((r) => r.id === Number(req.params.id));
      if (!role) return json({ detail: "Rolul nu există." }, 404);
      const { company_id: _c, ...rest } = role;
      return json({ ...rest, permissions: [...role.permissions] });
    })
    .post("/team/invite", (req) => {
      const company = requireCompany(requireAuth(req)).id;
      const body = bodyOf(req);
      const email = text(body.email).trim().toLowerCase();
      const slug = text(body.role_slug);
      if (!/^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(email)) return json({ detail: "Adresă de email invalidă." }, 422);
      if (!rolesOf(req, company).some((r) => r.slug === slug)) return json({ detail: "Rol necunoscut." }, 422);
      if (members(req, company).some((m) => m.email.toLowerCase() === email)) return json({ detail: "Utilizatorul este deja în firmă." }, 409);
      const s = store(req.state);
      const invited: Invited = { user_id: s.nextId.user++, company_id: company, email, full_name: text(body.full_name).trim(), invited_at: new Date().toISOString() };
      s.invited.push(invited);
      s.memberRoles.set(`${company}:${invited.user_id}`, slug);
      return json({ user_id: invited.user_id, email, role_slug: slug }, 201);
    })
    .patch("/team/members/:userId/role", (req) => {
      const company = requireCompany(requireAuth(req)).id;
      const userId = Number(req.params.userId);
      const slug = text(bodyOf(req).role_slug).trim();
      if (!members(req, company).some((m) => m.user_id === userId)) return json({ detail: "Membrul nu există." }, 404);
      if (!rolesOf(req, company).some((r) => r.slug === slug)) return json({ detail: `Rol necunoscut: ${slug}` }, 422);
      store(req.state).memberRoles.set(`${company}:${userId}`, slug);
      return json({ user_id: userId, role_slug: slug });
    })
    .delete("/team/members/:userId", (req) => {
      const auth = requireAuth(req);
      const company = requireCompany(auth).id;
      const userId = Number(req.params.userId);
      if (userId === auth.user.id) return json({ detail: "Nu te poți elimina singur din firmă." }, 400);
      const db = accounts(req.state);
      const s = store(req.state);
      const before = db.memberships.length + s.invited.length;
      db.memberships = db.memberships.filter((m) => !(m.company_id === company && m.user_id === userId));
      s.invited = s.invited.filter((i) => !(i.company_id === company && i.user_id === userId));
      if (db.memberships.length + s.invited.length === before) return json({ detail: "Membrul nu există." }, 404);
      s.memberRoles.delete(`${company}:${userId}`);
      return json({ ok: true });
    })
    .post("/team/roles", (req) => {
      const company = requireCompany(requireAuth(req)).id;
      const body = roleBody(req);
      if ("status" in body) return body;
      const s = store(req.state);
      let slug = slugOf(body.name) || "rol";
      while (rolesOf(req, company).some((r) => r.slug === slug)) slug += "-2";
      const role: Role = { id: s.nextId.role++, company_id: company, slug, is_system: false, ...body };
      s.roles.push(role);
      return json({ ...role, company_id: undefined }, 201);
    })
    .patch("/team/roles/:id", (req) => {
      const company = requireCompany(requireAuth(req)).id;
      const role = rolesOf(req, company).find((r) => r.id === Number(req.params.id));
      if (!role) return json({ detail: "Rolul nu există." }, 404);
      if (role.is_system) return json({ detail: "Un rol de sistem nu poate fi modificat." }, 403);
      const body = roleBody(req);
      if ("status" in body) return body;
      Object.assign(role, body);
      return json({ ...role, company_id: undefined });
    })
    .delete("/team/roles/:id", (req) => {
      const company = requireCompany(requireAuth(req)).id;
      const s = store(req.state);
      const role = rolesOf(req, company).find((r) => r.id === Number(req.params.id));
      if (!role) return json({ detail: "Rolul nu există." }, 404);
      if (role.is_system) return json({ detail: "Un rol de sistem nu poate fi șters." }, 403);
      if ([...s.memberRoles.entries()].some(([key, slug]) => key.startsWith(`${company}:`) && slug === role.slug)) return json({ detail: "Rolul este atribuit unor utilizatori." }, 409);
      s.roles = s.roles.filter((r) => r !== role);
      return json({ ok: true });
    });
}
