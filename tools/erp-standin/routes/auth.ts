import { clearedRefreshCookie, presentedRefreshToken, refreshCookie } from "../accounts/cookies";
import { verifyPassword } from "../accounts/passwords";
import { DEMO } from "../accounts/seed";
import {
  accounts,
  companiesOf,
  deviceLabel,
  findUserByLogin,
  isMember,
  issueAccessToken,
  publicUser,
  randomToken,
  requireAuth,
  type AccountsDb,
} from "../accounts/store";
import type { UserRecord } from "../accounts/model";
import { HttpError, bodyOf, isDesktopClient, json, noContent, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";

/** Failed passwords after which the slider challenge is asked for. */
const FAILS_BEFORE_CHALLENGE = 3;
const CODE_STEP_TTL_MS = 5 * 60 * 1000;
/** Wrong codes after which the code step must start again from the password. */
const CODE_ATTEMPTS = 5;

function signedIn(req: StandinRequest, db: AccountsDb, user: UserRecord, remember: boolean): Reply {
  const companies = companiesOf(db, user.id);
  const session = {
    id: db.nextId.session++,
    user_id: user.id,
    company_id: companies[0]?.id ?? null,
    label: deviceLabel(req.headers["user-agent"]),
    ip: req.ip,
    last_seen_at: new Date().toISOString(),
    remember,
    revoked: false,
    refresh_token: randomToken(),
  };
  db.sessions.push(session);
  const body: Record<string, unknown> = {
    access_token: issueAccessToken(db, session),
    user: publicUser(user),
    companies,
    selected_company_id: session.company_id,
  };
  if (isDesktopClient(req)) {
    body.refresh_token = session.refresh_token;
    return json(body);
  }
  return json(body, 200, { "Set-Cookie": refreshCookie(session.refresh_token, remember) });
}

function login(req: StandinRequest): Reply {
  const db = accounts(req.state);
  const body = bodyOf(req);
  const login = text(body.email).trim();
  const password = text(body.password);
  if (!login || !password) throw new HttpError(400, "Introdu emailul și parola.", "validation_error");

  const key = login.toLowerCase();
  const user = findUserByLogin(db, login);
  const needsChallenge = (user?.always_challenge ?? false) || (db.failedLogins.get(key) ?? 0) >= FAILS_BEFORE_CHALLENGE;
  if (needsChallenge) {
    const pass = text(body.challenge_pass);
    if (!pass || !db.challengePasses.delete(pass)) {
      throw new HttpError(403, "Confirmă că nu ești robot.", "recaptcha_challenge_required");
    }
  }

  if (!user || !verifyPassword(password, user.password)) {
    db.failedLogins.set(key, (db.failedLogins.get(key) ?? 0) + 1);
    throw new HttpError(401, "Email sau parolă incorectă.", "invalid_credentials");
  }
  if (!user.is_verified) {
    throw new HttpError(403, "Contul nu este confirmat. Deschide emailul de confirmare sau confirmă prin SMS.", "account_not_verified");
  }
  db.failedLogins.delete(key);

  const remember = body.remember_me === true;
  if (user.two_factor) {
    const challenge_token = randomToken();
    db.pendingCodes.set(challenge_token, { user_id: user.id, remember, expires_at: Date.now() + CODE_STEP_TTL_MS, attempts: 0 });
    return json({ requires_2fa: true, challenge_token });
  }
  return signedIn(req, db, user, remember);
}

function verifyCode(req: StandinRequest): Reply {
  const db = accounts(req.state);
  const body = bodyOf(req);
  const token = text(body.challenge_token);
  const pending = db.pendingCodes.get(token);
  if (!pending || pending.expires_at <= Date.now()) {
    db.pendingCodes.delete(token);
    throw new HttpError(401, "Verificarea a expirat. Autentifică-te din nou.", "challenge_expired");
  }
  if (text(body.code).trim() !== DEMO.code) {
    pending.attempts += 1;
    if (pending.attempts >= CODE_ATTEMPTS) {
      db.pendingCodes.delete(token);
      throw new HttpError(401, "Prea multe încercări. Autentifică-te din nou.", "challenge_expired");
    }
    throw new HttpError(400, "Cod invalid. Reîncearcă.", "invalid_code");
  }
  db.pendingCodes.delete(token);
  const user = db.users.find((u) => u.id === pending.user_id);
  if (!user) throw new HttpError(401, "Verificarea a expirat. Autentifică-te din nou.", "challenge_expired");
  return signedIn(req, db, user, pending.remember);
}

function refresh(req: StandinRequest): Reply {
  const db = accounts(req.state);
  const desktop = isDesktopClient(req);
  const presented = presentedRefreshToken(req, bodyOf(req));
  const session = presented ? db.sessions.find((s) => s.refresh_token === presented) : undefined;
  if (!session || session.revoked || !db.users.some((u) => u.id === session.user_id)) {
    const headers = desktop ? undefined : { "Set-Cookie": clearedRefreshCookie() };
    return json({ detail: "Sesiune expirată. Autentifică-te din nou.", code: "invalid_refresh" }, 401, headers);
  }
  // Rotation: the presented token is spent; only the new one renews again.
  session.refresh_token = randomToken();
  session.last_seen_at = new Date().toISOString();
  const body: Record<string, unknown> = {
    access_token: issueAccessToken(db, session),
    selected_company_id: session.company_id,
  };
  if (desktop) {
    body.refresh_token = session.refresh_token;
    return json(body);
  }
  return json(body, 200, { "Set-Cookie": refreshCookie(session.refresh_token, session.remember) });
}

function me(req: StandinRequest): Reply {
  const { db, user, grant } = requireAuth(req);
  return json({ user: publicUser(user), companies: companiesOf(db, user.id), selected_company_id: grant.company_id });
}

function selectCompany(req: StandinRequest): Reply {
  const auth = requireAuth(req);
  const id = Number(bodyOf(req).company_id);
  if (!Number.isInteger(id) || !isMember(auth.db, auth.user.id, id)) {
    throw new HttpError(403, "Nu ai acces la această firmă.", "forbidden");
  }
  auth.session.company_id = id;
  return json({ access_token: issueAccessToken(auth.db, auth.session) });
}

function logout(req: StandinRequest): Reply {
  const db = accounts(req.state);
  const header = req.headers.authorization;
  const bearer = (Array.isArray(header) ? header[0] : header)?.replace(/^Bearer\s+/i, "");
  const byAccess = bearer ? db.access.get(bearer)?.session_id : undefined;
  const presented = presentedRefreshToken(req, bodyOf(req));
  const byRefresh = presented ? db.sessions.find((s) => s.refresh_token === presented)?.id : undefined;
  const ended = new Set([byAccess, byRefresh].filter((id): id is number => id !== undefined));
  db.sessions = db.sessions.filter((s) => !ended.has(s.id));
  for (const [token, grant] of db.access) if (ended.has(grant.session_id)) db.access.delete(token);
  return noContent(isDesktopClient(req) ? undefined : { "Set-Cookie": clearedRefreshCookie() });
}

function recaptchaConfig(): Reply {
  const siteKey = process.env.STANDIN_RECAPTCHA_SITE_KEY ?? "";
  return json({ enabled: siteKey !== "", site_key: siteKey, enterprise: process.env.STANDIN_RECAPTCHA_ENTERPRISE === "1" });
}

export function registerAuthRoutes(router: Router): void {
  router
    .post("/auth/login", login)
    .post("/auth/2fa/verify", verifyCode)
    .post("/auth/refresh", refresh)
    .get("/auth/me", me)
    .post("/auth/select-company", selectCompany)
    .post("/auth/logout", logout)
    .get("/auth/recaptcha-config", recaptchaConfig)
    .post("/auth/push/register", (req) => (requireAuth(req), noContent()))
    .post("/auth/push/unregister", () => noContent());
}
