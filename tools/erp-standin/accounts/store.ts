import { randomBytes } from "node:crypto";
import { HttpError, type StandinRequest } from "../http";
import { defineSlice } from "../state";
import type {
  AccessGrant,
  CompanyRecord,
  EmailChange,
  Membership,
  OutgoingMessage,
  PendingCode,
  PublicCompany,
  SessionRecord,
  UserRecord,
} from "./model";
import { seedCompanies, seedMemberships, seedRegister, seedUsers } from "./seed";

export type AccountsDb = {
  users: UserRecord[];
  companies: CompanyRecord[];
  memberships: Membership[];
  sessions: SessionRecord[];
  access: Map<string, AccessGrant>;
  /** Two-factor challenge tokens waiting for their code. */
  pendingCodes: Map<string, PendingCode>;
  /** Slider challenges: id → the x at which the piece fits. */
  challenges: Map<string, number>;
  challengePasses: Set<string>;
  failedLogins: Map<string, number>;
  resetTokens: Map<string, number>;
  verifyTokens: Map<string, number>;
  emailChanges: Map<number, EmailChange>;
  /** Who asked for an SMS code (verification, reset, phone check), by purpose and address. */
  smsRequests: Set<string>;
  outbox: OutgoingMessage[];
  register: PublicCompany[];
  nextId: { user: number; company: number; session: number };
};

export const accounts = defineSlice<AccountsDb>("accounts", () => ({
  users: seedUsers(),
  companies: seedCompanies(),
  memberships: seedMemberships(),
  sessions: [],
  access: new Map(),
  pendingCodes: new Map(),
  challenges: new Map(),
  challengePasses: new Set(),
  failedLogins: new Map(),
  resetTokens: new Map(),
  verifyTokens: new Map(),
  emailChanges: new Map(),
  smsRequests: new Set(),
  outbox: [],
  register: seedRegister(),
  nextId: { user: 100, company: 100, session: 1 },
}));

export function randomToken(): string {
  return randomBytes(24).toString("base64url");
}

export function accessTtlMs(): number {
  const seconds = Number(process.env.STANDIN_ACCESS_TTL_SECONDS);
  return (Number.isFinite(seconds) && seconds > 0 ? seconds : 900) * 1000;
}

/** Tax ids compare without the "RO" prefix and spaces. */
export function normaliseCui(value: string): string {
  return value.replace(/\s+/g, "").toUpperCase().replace(/^RO/, "");
}

/** Phone numbers compare in E.164; a national "07…" number counts as Romanian. */
export function normalisePhone(value: string): string {
  const compact = value.replace(/[\s().-]/g, "");
  if (/^0\d{9}$/.test(compact)) return "+40" + compact.slice(1);
  if (/^00\d+$/.test(compact)) return "+" + compact.slice(2);
  return compact;
}

export function findUserByLogin(db: AccountsDb, login: string): UserRecord | undefined {
  const value = login.trim().toLowerCase();
  if (value.includes("@")) return db.users.find((u) => u.email.toLowerCase() === value);
  const phone = normalisePhone(value);
  return db.users.find((u) => u.phone !== null && normalisePhone(u.phone) === phone);
}

export function publicUser(u: UserRecord) {
  return {
    id: u.id,
    email: u.email,
    full_name: u.full_name,
    phone: u.phone,
    address: u.address,
    is_platform_admin: u.is_platform_admin,
    is_phone_verified: u.is_phone_verified,
  };
}

export function companiesOf(db: AccountsDb, userId: number) {
  return db.memberships
    .filter((m) => m.user_id === userId)
    .map((m) => {
      const c = db.companies.find((company) => company.id === m.company_id);
      return c ? { id: c.id, name: c.name, cui: c.cui, permissions: [...m.permissions] } : null;
    })
    .filter((c) => c !== null);
}

export function isMember(db: AccountsDb, userId: number, companyId: number): boolean {
  return db.memberships.some((m) => m.user_id === userId && m.company_id === companyId);
}

export function issueAccessToken(db: AccountsDb, session: SessionRecord): string {
  const token = randomToken();
  db.access.set(token, {
    user_id: session.user_id,
    session_id: session.id,
    company_id: session.company_id,
    expires_at: Date.now() + accessTtlMs(),
  });
  return token;
}

export function deviceLabel(userAgent: string | undefined): string {
  const ua = userAgent ?? "";
  const browser = /Edg\//.test(ua) ? "Edge" : /Chrom/.test(ua) ? "Chrome" : /Firefox\//.test(ua) ? "Firefox" : /Safari\//.test(ua) ? "Safari" : "";
  const system = /Windows/.test(ua) ? "Windows" : /Android/.test(ua) ? "Android" : /iPhone|iPad/.test(ua) ? "iOS" : /Mac OS/.test(ua) ? "macOS" : /Linux/.test(ua) ? "Linux" : "";
  if (browser && system) return `${browser} pe ${system}`;
  return browser || system || "Dispozitiv necunoscut";
}

export type Authenticated = { db: AccountsDb; user: UserRecord; session: SessionRecord; grant: AccessGrant; token: string };

function bearer(req: StandinRequest): string | null {
  const header = req.headers.authorization;
  const value = Array.isArray(header) ? header[0] : header;
  const match = value?.match(/^Bearer\s+(.+)$/i);
  return match ? match[1].trim() : null;
}

/** The caller of an authenticated endpoint, or 401 as the service answers it. */
export function requireAuth(req: StandinRequest): Authenticated {
  const db = accounts(req.state);
  const token = bearer(req);
  const grant = token ? db.access.get(token) : undefined;
  if (!token || !grant) throw new HttpError(401, "Autentificare necesară.", "not_authenticated");
  if (grant.expires_at <= Date.now()) {
    db.access.delete(token);
    throw new HttpError(401, "Sesiunea a expirat.", "token_expired");
  }
  const user = db.users.find((u) => u.id === grant.user_id);
  const session = db.sessions.find((s) => s.id === grant.session_id);
  if (!user || !session) throw new HttpError(401, "Autentificare necesară.", "not_authenticated");
  session.last_seen_at = new Date().toISOString();
  return { db, user, session, grant, token };
}

/** The selected company of the caller, or 400 when none is selected. */
export function requireCompany(auth: Authenticated): CompanyRecord {
  const id = auth.grant.company_id;
  const company = id === null ? undefined : auth.db.companies.find((c) => c.id === id);
  if (!company || !isMember(auth.db, auth.user.id, company.id)) {
    throw new HttpError(400, "Nicio firmă selectată.", "no_company");
  }
  return company;
}

export function send(db: AccountsDb, message: OutgoingMessage): void {
  db.outbox.push(message);
}

/** The caller of an operators' endpoint, or 403 for anyone without `is_platform_admin`. */
export function requirePlatformAdmin(req: StandinRequest): Authenticated {
  const auth = requireAuth(req);
  if (!auth.user.is_platform_admin) throw new HttpError(403, "Necesită drept de super-admin.", "forbidden");
  return auth;
}
