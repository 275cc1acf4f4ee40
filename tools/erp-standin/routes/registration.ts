import { hashPassword } from "../accounts/passwords";
import { DEMO } from "../accounts/seed";
import { accounts, findUserByLogin, normaliseCui, normalisePhone, randomToken, send } from "../accounts/store";
import { HttpError, bodyOf, json, text, type Reply, type StandinRequest } from "../http";
import type { Router } from "../router";

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
const MIN_PASSWORD = 12;

function checkNewPassword(value: string): void {
  if (value.length < MIN_PASSWORD) {
    throw new HttpError(400, "Parola trebuie să aibă cel puțin 12 caractere.", "weak_password");
  }
}

function cuiAvailable(req: StandinRequest): Reply {
  const db = accounts(req.state);
  const cui = normaliseCui(text(bodyOf(req).cui));
  if (cui.length < 2) throw new HttpError(400, "Introdu un CUI valid.", "validation_error");
  return json({ registered: db.companies.some((c) => normaliseCui(c.cui) === cui) });
}

function register(req: StandinRequest): Reply {
  const db = accounts(req.state);
  const b = bodyOf(req);
  const email = text(b.email).trim().toLowerCase();
  const password = text(b.password);
  const fullName = text(b.full_name).trim();
  const companyName = text(b.company_name).trim();
  const cui = text(b.company_cui).trim();
  if (!EMAIL.test(email)) throw new HttpError(400, "Adresă de email invalidă", "validation_error");
  checkNewPassword(password);
  if (fullName.length < 2) throw new HttpError(400, "Numele este obligatoriu (min. 2 caractere)", "validation_error");
  if (companyName.length < 2) throw new HttpError(400, "Denumirea firmei este obligatorie", "validation_error");
  if (cui.length < 2 || cui.length > 20) throw new HttpError(400, "CUI invalid.", "validation_error");
  if (db.users.some((u) => u.email.toLowerCase() === email)) {
    throw new HttpError(409, "Există deja un cont cu acest email.", "email_taken");
  }
  if (db.companies.some((c) => normaliseCui(c.cui) === normaliseCui(cui))) {
    throw new HttpError(409, "Există deja o firmă cu acest CUI.", "cui_taken");
  }
  const company = {
    id: db.nextId.company++,
    name: companyName,
    cui,
    registration_number: text(b.company_registration_number),
    is_vat_payer: b.company_is_vat_payer !== false,
    county: text(b.company_county),
    city: text(b.company_city),
    address: text(b.company_address),
    postal_code: text(b.company_postal_code),
    website: "",
    phone: "",
    email: "",
    legal_representative: fullName,
    capital_social: "",
  };
  const phone = text(b.phone).trim();
  const user = {
    id: db.nextId.user++,
    email,
    full_name: fullName,
    phone: phone ? normalisePhone(phone) : null,
    address: null,
    is_platform_admin: false,
    is_phone_verified: false,
    is_verified: false,
    two_factor: false,
    always_challenge: false,
    password: hashPassword(password),
  };
  db.companies.push(company);
  db.users.push(user);
  db.memberships.push({ user_id: user.id, company_id: company.id, permissions: ["hr:admin", "hr:self", "proiecte:view", "tichete:view", "agenda:view", "agenda:create", "agenda:edit", "agenda:delete", "contracte:delete"] });
  const token = randomToken();
  db.verifyTokens.set(token, user.id);
  send(db, {
    channel: "email",
    to: email,
    subject: "Confirmă-ți contul LOM",
    body: "Deschide linkul pentru a-ți confirma contul.",
    link: `/api/auth/verify-account?token=${token}`,
  });
  return json({ detail: "Cont creat.", email }, 201);
}

/** The confirmation link of the e-mail. */
function confirmByLink(req: StandinRequest): Reply {
  const db = accounts(req.state);
  const token = req.query.get("token") ?? "";
  const userId = db.verifyTokens.get(token);
  const user = db.users.find((u) => u.id === userId);
  if (!user) throw new HttpError(400, "Link invalid sau expirat.", "invalid_token");
  user.is_verified = true;
  db.verifyTokens.delete(token);
  return json({ verified: true });
}

function verifySendSms(req: StandinRequest): Reply {
  const db = accounts(req.state);
  const email = text(bodyOf(req).email).trim().toLowerCase();
  const user = db.users.find((u) => u.email.toLowerCase() === email);
  // Same answer whether or not the account exists or has a phone.
  if (user && !user.is_verified && user.phone) {
    db.smsRequests.add(`verify:${user.id}`);
    send(db, { channel: "sms", to: user.phone, subject: "Cod confirmare cont", body: `Codul tău LOM: ${DEMO.code}`, code: DEMO.code });
  }
  return json({ detail: "Dacă ai un telefon asociat, vei primi un cod prin SMS." });
}

function verifyConfirmSms(req: StandinRequest): Reply {
  const db = accounts(req.state);
  const b = bodyOf(req);
  const email = text(b.email).trim().toLowerCase();
  const user = db.users.find((u) => u.email.toLowerCase() === email);
  if (!user || !db.smsRequests.has(`verify:${user.id}`) || text(b.code).trim() !== DEMO.code) {
    throw new HttpError(400, "Cod invalid sau expirat.", "invalid_code");
  }
  db.smsRequests.delete(`verify:${user.id}`);
  user.is_verified = true;
  user.is_phone_verified = true;
  return json({ verified: true });
}

function endAllSessions(req: StandinRequest, userId: number): void {
  const db = accounts(req.state);
  const ended = new Set(db.sessions.filter((s) => s.user_id === userId).map((s) => s.id));
  db.sessions = db.sessions.filter((s) => !ended.has(s.id));
  for (const [token, grant] of db.access) if (ended.has(grant.session_id)) db.access.delete(token);
}

function resetRequest(req: StandinRequest): Reply {
  const db = accounts(req.state);
  const email = text(bodyOf(req).email).trim().toLowerCase();
  if (!EMAIL.test(email)) throw new HttpError(400, "Adresă de email invalidă", "validation_error");
  const user = db.users.find((u) => u.email.toLowerCase() === email);
  if (user) {
    const token = randomToken();
    db.resetTokens.set(token, user.id);
    send(db, {
      channel: "email",
      to: user.email,
      subject: "Resetare parolă LOM",
      body: "Deschide linkul pentru a-ți seta o parolă nouă.",
      link: `/reset-password?token=${token}`,
    });
  }
  return json({ detail: "Dacă există un cont cu acel email, vei primi instrucțiuni de resetare în câteva minute." });
}

function resetConfirm(req: StandinRequest): Reply {
  const db = accounts(req.state);
  const b = bodyOf(req);
  const token = text(b.token);
  const user = db.users.find((u) => u.id === db.resetTokens.get(token));
  if (!user) throw new HttpError(400, "Link invalid sau expirat.", "invalid_token");
  const password = text(b.new_password);
  checkNewPassword(password);
  user.password = hashPassword(password);
  db.resetTokens.delete(token);
  endAllSessions(req, user.id);
  return json({ detail: "Parolă resetată." });
}

function resetRequestSms(req: StandinRequest): Reply {
  const db = accounts(req.state);
  const phone = text(bodyOf(req).phone).trim();
  const user = phone ? findUserByLogin(db, phone) : undefined;
  if (user && user.is_phone_verified && user.phone) {
    db.smsRequests.add(`reset:${user.id}`);
    send(db, { channel: "sms", to: user.phone, subject: "Cod resetare parolă", body: `Codul tău LOM: ${DEMO.code}`, code: DEMO.code });
  }
  return json({ detail: "Dacă numărul e verificat, vei primi un cod prin SMS." });
}

function resetConfirmSms(req: StandinRequest): Reply {
  const db = accounts(req.state);
  const b = bodyOf(req);
  const phone = text(b.phone).trim();
  const user = phone ? findUserByLogin(db, phone) : undefined;
  if (!user || !db.smsRequests.has(`reset:${user.id}`) || text(b.code).trim() !== DEMO.code) {
    throw new HttpError(400, "Cod invalid sau expirat.", "invalid_code");
  }
  const password = text(b.new_password);
  checkNewPassword(password);
  user.password = hashPassword(password);
  db.smsRequests.delete(`reset:${user.id}`);
  endAllSessions(req, user.id);
  return json({ detail: "Parolă resetată." });
}

export function registerRegistrationRoutes(router: Router): void {
  router
    .post("/auth/cui-available", cuiAvailable)
    .post("/auth/register", register)
    .get("/auth/verify-account", confirmByLink)
    .post("/auth/verify-account/send-sms", verifySendSms)
    .post("/auth/verify-account/confirm-sms", verifyConfirmSms)
    .post("/auth/password-reset/request", resetRequest)
    .post("/auth/password-reset/confirm", resetConfirm)
    .post("/auth/password-reset/request-sms", resetRequestSms)
    .post("/auth/password-reset/confirm-sms", resetConfirmSms);
}
