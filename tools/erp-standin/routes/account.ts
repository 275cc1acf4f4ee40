import { clearedRefreshCookie } from "../accounts/cookies";
import { hashPassword, verifyPassword } from "../accounts/passwords";
import { DEMO } from "../accounts/seed";
import { normalisePhone, publicUser, requireAuth, send, type Authenticated } from "../accounts/store";
import type { SessionRecord } from "../accounts/model";
import { HttpError, bodyOf, isDesktopClient, json, noContent, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

function optionalText(value: unknown): string | null | undefined {
  if (value === undefined) return undefined;
  if (value === null) return null;
  const t = text(value).trim();
  return t === "" ? null : t;
}

function updateProfile(req: StandinRequest): Reply {
  const { user } = requireAuth(req);
  const b = bodyOf(req);
  if (b.full_name !== undefined) {
    const name = text(b.full_name).trim();
    if (name.length < 2) throw new HttpError(400, "Numele este obligatoriu (min. 2 caractere)", "validation_error");
    user.full_name = name;
  }
  const phone = optionalText(b.phone);
  if (phone !== undefined) {
    const next = phone === null ? null : normalisePhone(phone);
    if (next !== user.phone) user.is_phone_verified = false;
    user.phone = next;
  }
  const address = optionalText(b.address);
  if (address !== undefined) user.address = address;
  return json(publicUser(user));
}

function changePassword(req: StandinRequest): Reply {
  const { user } = requireAuth(req);
  const b = bodyOf(req);
  const current = text(b.current_password);
  const next = text(b.new_password);
  if (!current || !next) throw new HttpError(400, "Completează parola curentă și parola nouă.", "validation_error");
  if (!verifyPassword(current, user.password)) throw new HttpError(400, "Parola curentă este greșită.", "invalid_password");
  if (next.length < 12) throw new HttpError(400, "Parola nouă trebuie să aibă cel puțin 12 caractere.", "weak_password");
  user.password = hashPassword(next);
  return json({ detail: "Parolă schimbată." });
}

function sendPhoneCode(req: StandinRequest): Reply {
  const { db, user } = requireAuth(req);
  const phone = optionalText(bodyOf(req).phone);
  if (phone) {
    const next = normalisePhone(phone);
    if (next !== user.phone) user.is_phone_verified = false;
    user.phone = next;
  }
  if (!user.phone) throw new HttpError(400, "Adaugă mai întâi un număr de telefon.", "phone_missing");
  db.smsRequests.add(`phone:${user.id}`);
  send(db, { channel: "sms", to: user.phone, subject: "Cod verificare telefon", body: `Codul tău LOM: ${DEMO.code}`, code: DEMO.code });
  return json({ detail: "Cod trimis prin SMS." });
}

function verifyPhone(req: StandinRequest): Reply {
  const { db, user } = requireAuth(req);
  if (!db.smsRequests.has(`phone:${user.id}`) || text(bodyOf(req).code).trim() !== DEMO.code) {
    throw new HttpError(400, "Cod invalid sau expirat.", "invalid_code");
  }
  db.smsRequests.delete(`phone:${user.id}`);
  user.is_phone_verified = true;
  return json(publicUser(user));
}

function maskPhone(phone: string): string {
  return phone.length <= 4 ? phone : phone.slice(0, 3) + "*".repeat(phone.length - 6) + phone.slice(-3);
}

function startEmailChange(req: StandinRequest): Reply {
  const { db, user } = requireAuth(req);
  const email = text(bodyOf(req).new_email).trim().toLowerCase();
  if (!EMAIL.test(email)) throw new HttpError(400, "Adresă de email invalidă", "validation_error");
  if (db.users.some((u) => u.id !== user.id && u.email.toLowerCase() === email)) {
    throw new HttpError(409, "Există deja un cont cu acest email.", "email_taken");
  }
  const smsRequired = user.is_phone_verified && user.phone !== null;
  db.emailChanges.set(user.id, { new_email: email, sms_required: smsRequired });
  send(db, { channel: "email", to: email, subject: "Confirmă noul email", body: `Codul tău LOM: ${DEMO.code}`, code: DEMO.code });
  if (smsRequired && user.phone) {
    send(db, { channel: "sms", to: user.phone, subject: "Schimbare email", body: `Codul tău LOM: ${DEMO.code}`, code: DEMO.code });
  }
  return json({ sms_required: smsRequired, masked_phone: smsRequired && user.phone ? maskPhone(user.phone) : null });
}

function confirmEmailChange(req: StandinRequest): Reply {
  const { db, user } = requireAuth(req);
  const pending = db.emailChanges.get(user.id);
  if (!pending) throw new HttpError(400, "Nu există o schimbare de email în curs.", "no_pending_change");
  const b = bodyOf(req);
  const smsOk = !pending.sms_required || text(b.sms_code).trim() === DEMO.code;
  if (text(b.email_code).trim() !== DEMO.code || !smsOk) throw new HttpError(400, "Cod invalid sau expirat.", "invalid_code");
  if (db.users.some((u) => u.id !== user.id && u.email.toLowerCase() === pending.new_email)) {
    throw new HttpError(409, "Există deja un cont cu acest email.", "email_taken");
  }
  user.email = pending.new_email;
  db.emailChanges.delete(user.id);
  return json(publicUser(user));
}

function device(s: SessionRecord, current: SessionRecord) {
  return {
    id: s.id,
    label: s.label,
    ip: s.ip || null,
    last_seen_at: s.last_seen_at,
    is_current: s.id === current.id,
    remember: s.remember,
    revoked: s.revoked,
  };
}

function ownSession(auth: Authenticated, id: string): SessionRecord {
  const found = auth.db.sessions.find((s) => String(s.id) === id && s.user_id === auth.user.id);
  if (!found) throw new HttpError(404, "Dispozitivul nu a fost găsit.", "not_found");
  return found;
}

function listSessions(req: StandinRequest): Reply {
  const auth = requireAuth(req);
  return json(auth.db.sessions.filter((s) => s.user_id === auth.user.id).map((s) => device(s, auth.session)));
}

function setRevoked(revoked: boolean) {
  return (req: StandinRequest): Reply => {
    const auth = requireAuth(req);
    const s = ownSession(auth, req.params.id);
    s.revoked = revoked;
    return json(device(s, auth.session));
  };
}

function updateSession(req: StandinRequest): Reply {
  const auth = requireAuth(req);
  const s = ownSession(auth, req.params.id);
  const remember = bodyOf(req).remember;
  if (typeof remember !== "boolean") throw new HttpError(400, "Câmpul remember lipsește.", "validation_error");
  s.remember = remember;
  return json(device(s, auth.session));
}

function deleteAccount(req: StandinRequest): Reply {
  const { db, user } = requireAuth(req);
  if (!verifyPassword(text(bodyOf(req).password), user.password)) {
    throw new HttpError(400, "Parola este greșită.", "invalid_password");
  }
  db.users = db.users.filter((u) => u.id !== user.id);
  db.memberships = db.memberships.filter((m) => m.user_id !== user.id);
  db.sessions = db.sessions.filter((s) => s.user_id !== user.id);
  for (const [token, grant] of db.access) if (grant.user_id === user.id) db.access.delete(token);
  return noContent(isDesktopClient(req) ? undefined : { "Set-Cookie": clearedRefreshCookie() });
}

export function registerAccountRoutes(router: Router): void {
  router
    .patch("/auth/me", updateProfile)
    .post("/auth/change-password", changePassword)
    .post("/auth/phone/send-otp", sendPhoneCode)
    .post("/auth/phone/verify", verifyPhone)
    .post("/auth/email-change/start", startEmailChange)
    .post("/auth/email-change/confirm", confirmEmailChange)
    .get("/auth/sessions", listSessions)
    .post("/auth/sessions/:id/revoke", setRevoked(true))
    .post("/auth/sessions/:id/restore", setRevoked(false))
    .patch("/auth/sessions/:id", updateSession)
    .post("/auth/account/delete", deleteAccount);
}
