// @vitest-environment node
import { describe, expect, it } from "vitest";
import { DEMO } from "./accounts/seed";
import { accounts } from "./accounts/store";
import { serveStandinForTests } from "./testing";

const harness = serveStandinForTests();

type Call = { body?: unknown; token?: string; desktop?: boolean; cookie?: string; origin?: string; method?: string };

async function call(path: string, { body, token, desktop, cookie, origin, method }: Call = {}) {
  const headers: Record<string, string> = { Accept: "application/json" };
  if (body !== undefined) headers["Content-Type"] = "application/json";
  if (token) headers.Authorization = `Bearer ${token}`;
  if (desktop) headers["X-Client-Type"] = "desktop";
  if (cookie) headers.Cookie = cookie;
  if (origin) headers.Origin = origin;
  const res = await fetch(harness.base + path, {
    method: method ?? (body === undefined ? "GET" : "POST"),
    headers,
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await res.text();
  return { status: res.status, headers: res.headers, json: text ? JSON.parse(text) : undefined };
}

const owner = { email: DEMO.owner.email, password: DEMO.owner.password };

describe("stand-in sign-in", () => {
  it("signs a desktop client in with the refresh token in the body and no cookie", async () => {
    const res = await call("/auth/login", { body: owner, desktop: true });
    expect(res.status).toBe(200);
    expect(res.json.refresh_token).toEqual(expect.any(String));
    expect(res.headers.get("set-cookie")).toBeNull();
    expect(res.json.companies).toHaveLength(2);
    expect(res.json.selected_company_id).toBe(1);
    expect(res.json.user).toMatchObject({ email: DEMO.owner.email, is_phone_verified: true });
  });

  it("gives a browser the refresh token only as an HttpOnly cookie", async () => {
    const res = await call("/auth/login", { body: owner });
    expect(res.json.refresh_token).toBeUndefined();
    expect(res.headers.get("set-cookie")).toMatch(/^refresh_token=[^;]+; Path=\/api\/auth; HttpOnly/);
  });

  it("accepts the phone number as the sign-in name", async () => {
    const res = await call("/auth/login", { body: { email: "0722 000 111", password: DEMO.owner.password } });
    expect(res.status).toBe(200);
  });

  it("rejects a wrong password and asks for the slider challenge after three", async () => {
    for (let i = 0; i < 3; i++) {
      const res = await call("/auth/login", { body: { ...owner, password: "greșită-greșită" } });
      expect(res.json.code).toBe("invalid_credentials");
    }
    const blocked = await call("/auth/login", { body: owner });
    expect(blocked).toMatchObject({ status: 403, json: { code: "recaptcha_challenge_required" } });
  });

  it("lets a solved slider challenge through once", async () => {
    const login = { email: DEMO.challenge.email, password: DEMO.challenge.password };
    expect((await call("/auth/login", { body: login })).json.code).toBe("recaptcha_challenge_required");
    const challenge = (await call("/auth/challenge/new", { body: {} })).json;
    const x = accounts(harness.standin.state).challenges.get(challenge.challenge_id)!;
    const trail = [{ x: 0, t: 0 }, { x, t: 300 }];
    const verified = await call("/auth/challenge/verify", { body: { challenge_id: challenge.challenge_id, x, trail } });
    expect(verified.status).toBe(200);
    const pass = verified.json.challenge_pass;
    expect((await call("/auth/login", { body: { ...login, challenge_pass: pass } })).status).toBe(200);
    expect((await call("/auth/login", { body: { ...login, challenge_pass: pass } })).status).toBe(403);
  });

  it("asks for the six-digit code and signs in after it", async () => {
    const first = await call("/auth/login", { body: { email: DEMO.twoFactor.email, password: DEMO.twoFactor.password }, desktop: true });
    expect(first.json).toEqual({ requires_2fa: true, challenge_token: expect.any(String) });
    const wrong = await call("/auth/2fa/verify", { body: { challenge_token: first.json.challenge_token, code: "000000" }, desktop: true });
    expect(wrong.status).toBe(400);
    const right = await call("/auth/2fa/verify", { body: { challenge_token: first.json.challenge_token, code: DEMO.code }, desktop: true });
    expect(right.status).toBe(200);
    expect(right.json.refresh_token).toEqual(expect.any(String));
    expect(right.json.user.email).toBe(DEMO.twoFactor.email);
  });

  it("drops the code step after five wrong codes", async () => {
    const first = await call("/auth/login", { body: { email: DEMO.twoFactor.email, password: DEMO.twoFactor.password } });
    const attempt = (code: string) => call("/auth/2fa/verify", { body: { challenge_token: first.json.challenge_token, code } });
    for (let i = 0; i < 4; i++) expect((await attempt("000000")).status).toBe(400);
    expect((await attempt("000000")).json.code).toBe("challenge_expired");
    expect((await attempt(DEMO.code)).status).toBe(401);
  });
});

describe("stand-in session", () => {
  it("rotates the desktop refresh token and refuses the spent one", async () => {
    const login = (await call("/auth/login", { body: owner, desktop: true })).json;
    const renewed = await call("/auth/refresh", { body: { refresh_token: login.refresh_token }, desktop: true });
    expect(renewed.status).toBe(200);
    expect(renewed.json.refresh_token).not.toBe(login.refresh_token);
    expect(renewed.json.selected_company_id).toBe(1);
    const again = await call("/auth/refresh", { body: { refresh_token: login.refresh_token }, desktop: true });
    expect(again.status).toBe(401);
    const me = await call("/auth/me", { token: renewed.json.access_token });
    expect(me.json.user.email).toBe(DEMO.owner.email);
  });

  it("renews a browser session from its cookie", async () => {
    const login = await call("/auth/login", { body: owner });
    const cookie = login.headers.get("set-cookie")!.split(";")[0];
    const renewed = await call("/auth/refresh", { body: {}, cookie });
    expect(renewed.status).toBe(200);
    expect(renewed.json.refresh_token).toBeUndefined();
    expect(renewed.headers.get("set-cookie")).not.toContain(cookie);
  });

  it("switches the company and keeps it through a renewal", async () => {
    const login = (await call("/auth/login", { body: owner, desktop: true })).json;
    const switched = await call("/auth/select-company", { body: { company_id: 2 }, token: login.access_token });
    expect(switched.status).toBe(200);
    const company = await call("/companies/current", { token: switched.json.access_token });
    expect(company.json.name).toBe("Agro Demo SRL");
    const renewed = await call("/auth/refresh", { body: { refresh_token: login.refresh_token }, desktop: true });
    expect(renewed.json.selected_company_id).toBe(2);
    const foreign = await call("/auth/select-company", { body: { company_id: 999 }, token: login.access_token });
    expect(foreign.status).toBe(403);
  });

  it("ends the session on sign-out", async () => {
    const login = (await call("/auth/login", { body: owner, desktop: true })).json;
    expect((await call("/auth/logout", { body: { refresh_token: login.refresh_token }, token: login.access_token, desktop: true })).status).toBe(204);
    expect((await call("/auth/me", { token: login.access_token })).status).toBe(401);
    expect((await call("/auth/refresh", { body: { refresh_token: login.refresh_token }, desktop: true })).status).toBe(401);
  });

  it("stops renewing a revoked device until it is restored", async () => {
    const login = (await call("/auth/login", { body: owner, desktop: true })).json;
    const devices = (await call("/auth/sessions", { token: login.access_token })).json;
    expect(devices).toEqual([expect.objectContaining({ is_current: true, revoked: false })]);
    const id = devices[0].id;
    await call(`/auth/sessions/${id}/revoke`, { body: {}, token: login.access_token });
    expect((await call("/auth/refresh", { body: { refresh_token: login.refresh_token }, desktop: true })).status).toBe(401);
    await call(`/auth/sessions/${id}/restore`, { body: {}, token: login.access_token });
    expect((await call("/auth/refresh", { body: { refresh_token: login.refresh_token }, desktop: true })).status).toBe(200);
  });

  it("refuses a company change without a name and keeps the company as it was", async () => {
    const login = (await call("/auth/login", { body: owner, desktop: true })).json;
    const before = (await call("/companies/current", { token: login.access_token })).json;
    const refused = await call("/companies/current", { method: "PATCH", body: { name: "", city: "Altundeva" }, token: login.access_token });
    expect(refused).toMatchObject({ status: 400, json: { code: "validation_error" } });
    expect((await call("/companies/current", { token: login.access_token })).json).toEqual(before);
  });

  it("answers unauthenticated calls with 401 and the error body", async () => {
    const res = await call("/auth/me");
    expect(res).toMatchObject({ status: 401, json: { code: "not_authenticated", detail: expect.any(String) } });
  });
});

describe("stand-in registration and recovery", () => {
  const company = { company_name: "Noua Firmă Demo SRL", company_cui: "16000003" };
  const account = { email: "nou@demo.lom.ro", password: "o-parola-lunga-1", full_name: "Nou Utilizator", phone: "+40744000333" };

  it("registers an unverified account that the SMS code confirms", async () => {
    expect((await call("/auth/cui-available", { body: { cui: "RO16000003" } })).json).toEqual({ registered: false });
    expect((await call("/auth/register", { body: { ...account, ...company } })).status).toBe(201);
    expect((await call("/auth/cui-available", { body: { cui: "16000003" } })).json).toEqual({ registered: true });
    expect((await call("/auth/login", { body: account })).json.code).toBe("account_not_verified");
    await call("/auth/verify-account/send-sms", { body: { email: account.email } });
    expect((await call("/auth/verify-account/confirm-sms", { body: { email: account.email, code: DEMO.code } })).status).toBe(200);
    expect((await call("/auth/login", { body: account })).status).toBe(200);
  });

  it("refuses a taken e-mail and a taken tax id with their codes", async () => {
    const taken = await call("/auth/register", { body: { ...account, ...company, email: DEMO.owner.email } });
    expect(taken).toMatchObject({ status: 409, json: { code: "email_taken" } });
    const cui = await call("/auth/register", { body: { ...account, ...company, company_cui: "RO16000001" } });
    expect(cui).toMatchObject({ status: 409, json: { code: "cui_taken" } });
  });

  it("answers the same for unknown addresses and resets through the e-mailed link", async () => {
    const unknown = await call("/auth/password-reset/request", { body: { email: "nimeni@demo.lom.ro" } });
    const known = await call("/auth/password-reset/request", { body: { email: DEMO.owner.email } });
    expect(unknown.json).toEqual(known.json);
    const messages = (await call("/__messages")).json.items;
    const token = new URL(messages.at(-1).link, "http://x").searchParams.get("token");
    expect((await call("/auth/password-reset/confirm", { body: { token, new_password: "scurtă" } })).status).toBe(400);
    expect((await call("/auth/password-reset/confirm", { body: { token, new_password: "parola-noua-2027" } })).status).toBe(200);
    expect((await call("/auth/login", { body: { email: DEMO.owner.email, password: "parola-noua-2027" } })).status).toBe(200);
  });

  it("restores the seed on reset", async () => {
    const login = (await call("/auth/login", { body: owner, desktop: true })).json;
    await call("/auth/account/delete", { body: { password: DEMO.owner.password }, token: login.access_token });
    expect((await call("/auth/login", { body: owner })).status).toBe(401);
    await call("/__reset", { body: {} });
    expect((await call("/auth/login", { body: owner })).status).toBe(200);
  });
});

describe("stand-in answer override", () => {
  it("answers a path as told until the next reset, and only that method and path", async () => {
    const login = (await call("/auth/login", { body: owner })).json;
    const disposition = "attachment; filename*=UTF-8''Contract%0A.html";
    await call("/__answer", { body: { path: "/contracte/101/download", headers: { "Content-Type": "text/html", "Content-Disposition": disposition }, body: "<p>x</p>" } });
    const hostile = await fetch(`${harness.base}/contracte/101/download?v=1`, { headers: { Authorization: `Bearer ${login.access_token}` } });
    expect([hostile.status, hostile.headers.get("content-type"), hostile.headers.get("content-disposition"), await hostile.text()]).toEqual([200, "text/html", disposition, "<p>x</p>"]);
    expect((await call("/contracte/101/download", { method: "POST", token: login.access_token })).status).toBe(405);
    await call("/__reset", { body: {} });
    const fresh = (await call("/auth/login", { body: owner })).json;
    const real = await fetch(`${harness.base}/contracte/101/download`, { headers: { Authorization: `Bearer ${fresh.access_token}` } });
    expect(real.headers.get("content-type")).toBe("application/pdf");
  });
});

describe("stand-in answer override, lifted", () => {
  it("lets one path answer as its route does again, with the sessions it had", async () => {
    const login = (await call("/auth/login", { body: owner, desktop: true })).json;
    await call("/__answer", { body: { method: "POST", path: "/auth/refresh", status: 503, headers: { "Content-Type": "application/json" }, body: JSON.stringify({ detail: "mentenanță" }) } });
    expect((await call("/auth/refresh", { body: { refresh_token: login.refresh_token }, desktop: true })).status).toBe(503);
    await call("/__answer", { body: { method: "POST", path: "/auth/refresh", clear: true } });
    expect((await call("/auth/refresh", { body: { refresh_token: login.refresh_token }, desktop: true })).status).toBe(200);
  });
});

describe("stand-in answers held back", () => {
  it("carries a held renewal out and sends its answer only once let go, the spent token refused meanwhile", async () => {
    const login = (await call("/auth/login", { body: owner, desktop: true })).json;
    await call("/__hold", { body: { method: "POST", path: "/auth/refresh", hold: true } });
    const renewal = call("/auth/refresh", { body: { refresh_token: login.refresh_token }, desktop: true });
    let waiting = 0;
    while (waiting === 0) waiting = (await call("/__held")).json.waiting["POST /auth/refresh"] ?? 0;
    expect(waiting).toBe(1);
    // Already rotated: the token it was sent is spent, though its answer has not come back.
    const second = call("/auth/refresh", { body: { refresh_token: login.refresh_token }, desktop: true });
    await call("/__hold", { body: { method: "POST", path: "/auth/refresh", hold: false } });
    const first = await renewal;
    expect(first.status).toBe(200);
    expect((await second).status).toBe(401);
    expect((await call("/__held")).json.waiting["POST /auth/refresh"]).toBe(0);
    // Let go, the path answers at once again.
    expect((await call("/auth/refresh", { body: { refresh_token: first.json.refresh_token }, desktop: true })).status).toBe(200);
  });
});

describe("stand-in request log", () => {
  it("tells tests who called what, with the body's field names and never their values", async () => {
    const login = (await call("/auth/login", { body: owner, desktop: true, origin: "http://localhost:1430" })).json;
    await call("/auth/me", { token: login.access_token });
    const log = (await call("/__requests")).json.items;
    expect(log).toEqual([
      { method: "POST", path: "/auth/login", status: 200, client: "desktop", origin: "http://localhost:1430", user: null, body_keys: ["email", "password"] },
      { method: "GET", path: "/auth/me", status: 200, client: "browser", origin: null, user: DEMO.owner.email, body_keys: [] },
    ]);
    expect(JSON.stringify(log)).not.toContain(DEMO.owner.password);
  });
});

describe("stand-in CORS", () => {
  it("echoes local origins with credentials and refuses others", async () => {
    const local = await call("/auth/me", { method: "OPTIONS", origin: "http://localhost:14301" });
    expect(local.status).toBe(204);
    expect(local.headers.get("access-control-allow-origin")).toBe("http://localhost:14301");
    expect(local.headers.get("access-control-allow-credentials")).toBe("true");
    expect(local.headers.get("access-control-allow-headers")).toContain("X-Client-Type");
    const asked = await fetch(`${harness.base}/auth/me`, {
      method: "OPTIONS",
      headers: { Origin: "http://127.0.0.1:3000", "Access-Control-Request-Headers": "content-type,x-client-type,authorization" },
    });
    expect(asked.headers.get("access-control-allow-headers")).toBe("content-type,x-client-type,authorization");
    const desktop = await call("/auth/me", { origin: "http://localhost:1430" });
    expect(desktop.headers.get("access-control-allow-origin")).toBe("http://localhost:1430");
    const foreign = await call("/auth/me", { method: "OPTIONS", origin: "http://localhost.evil.test" });
    expect(foreign.status).toBe(403);
    expect(foreign.headers.get("access-control-allow-origin")).toBeNull();
  });
});
