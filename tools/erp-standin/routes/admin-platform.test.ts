// @vitest-environment node
import { beforeEach, describe, expect, it } from "vitest";
import { DEMO } from "../accounts/seed";
import { serveStandinForTests, signedInDesktopClient } from "../testing";

const harness = serveStandinForTests();
const owner = signedInDesktopClient(harness);

let operatorToken = "";
beforeEach(async () => {
  const login = await fetch(`${harness.base}/auth/login`, {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Client-Type": "desktop" },
    body: JSON.stringify({ email: DEMO.admin.email, password: DEMO.admin.password }),
  });
  operatorToken = (await login.json()).access_token;
});

async function asOperator(method: string, path: string, body?: unknown) {
  const res = await fetch(harness.base + path, {
    method,
    headers: { Authorization: `Bearer ${operatorToken}`, ...(body !== undefined ? { "Content-Type": "application/json" } : {}) },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await res.text();
  return { status: res.status, json: text ? JSON.parse(text) : undefined, text };
}

describe("stand-in platform back office", () => {
  it("answers 403 to a user who is not a platform administrator", async () => {
    const paths = [
      "/admin/tenants",
      "/admin/platform-admins",
      "/admin/integrations/velmora/access",
      "/admin/push/stats",
      "/admin/billing/overview",
      "/admin/alerts",
      "/admin/alerts/config",
      "/admin/stats/live",
      "/admin/stats/server",
      "/admin/recaptcha",
      "/admin/platform-stripe",
      "/admin/platform-sms",
      "/admin/platform-ai",
      "/admin/platform-ai/catalog",
      "/admin/platform-email",
      "/admin/platform-satellite",
      "/admin/platform-enablebanking",
    ];
    for (const path of paths) expect((await owner.call("GET", path)).status, path).toBe(403);
  });

  it("keeps secrets write-only: empty keeps, __clear__ deletes, never answered", async () => {
    const base = { sender: "LOM", price_per_sms_cents: 6, currency: "eur", is_active: true };
    const saved = await asOperator("POST", "/admin/platform-sms", { ...base, api_token: "  new-token  " });
    expect(saved.status).toBe(200);
    expect(saved.json).toMatchObject({ token_set: true, price_per_sms_cents: 6, currency: "EUR" });
    expect(saved.text).not.toContain("new-token");
    expect((await asOperator("POST", "/admin/platform-sms", base)).json.token_set).toBe(true);
    expect((await asOperator("POST", "/admin/platform-sms", { ...base, api_token: "__clear__" })).json.token_set).toBe(false);

    const email = await asOperator("POST", "/admin/platform-email", { host: "smtp.x.ro", port: 465, username: "", password: "pw", use_tls: false, use_ssl: true, from_email: "a@x.ro", from_name: "X", is_active: true });
    expect(email.json).toMatchObject({ username_masked: "ma***@demo.lom.ro", configured: true });
    expect(email.text).not.toContain("mailer@");
  });

  it("grants only known accounts, lower case, and refuses to revoke a superuser", async () => {
    expect((await asOperator("POST", "/admin/platform-admins", { email: "nobody@demo.lom.ro" })).status).toBe(404);
    expect((await asOperator("POST", "/admin/platform-admins", { email: DEMO.owner.email })).json).toEqual({ email: DEMO.owner.email });
    const list = (await asOperator("GET", "/admin/platform-admins")).json as Array<{ id: number; is_self: boolean; is_superuser: boolean }>;
    const self = list.find((a) => a.is_self)!;
    expect(self.is_superuser).toBe(true);
    expect((await asOperator("DELETE", `/admin/platform-admins/${self.id}`)).status).toBe(400);
    expect((await asOperator("POST", "/admin/platform-admins/1/superuser", { is_superuser: true })).json).toMatchObject({ is_superuser: true });
    expect((await asOperator("DELETE", "/admin/platform-admins/1")).status).toBe(400);
  });

  it("bills on the metered use: a suspended tenant owing nothing, and a partial card charge", async () => {
    const overview = (await asOperator("GET", "/admin/billing/overview")).json;
    const byId = Object.fromEntries(overview.tenants.map((t: { company_id: number }) => [t.company_id, t]));
    expect(byId[2]).toMatchObject({ total_owed_cents: 0, usage_suspended: true });
    expect(byId[1]).toMatchObject({ total_owed_cents: 1300, has_card: true });
    const partial = await asOperator("POST", "/admin/billing/3/request-payment", {});
    expect(partial.json).toEqual({ charged_cents: 2000, outstanding_cents: 2500, notified: true });
    const after = (await asOperator("GET", "/admin/billing/overview")).json.tenants.find((t: { company_id: number }) => t.company_id === 3);
    expect(after).toMatchObject({ total_owed_cents: 2500, payment_requested: true });
  });

  it("deletes a tenant with the users it leaves without a company", async () => {
    const created = await asOperator("POST", "/admin/tenants", { name: "Test SRL", cui: "RO99", is_vat_payer: false });
    const id = created.json.id;
    await asOperator("POST", `/admin/tenants/${id}/users`, { email: "x@test.ro", full_name: "", role_slug: "admin_firma", password: "parola123", send_invitation: false });
    expect((await asOperator("DELETE", `/admin/tenants/${id}?hard=true`)).status).toBe(204);
    expect((await asOperator("GET", `/admin/tenants/${id}`)).status).toBe(404);
    expect((await asOperator("POST", "/admin/platform-admins", { email: "x@test.ro" })).status).toBe(404);
  });

  it("lists live sessions from the presence beats, the signed-in ones with their user", async () => {
    await fetch(`${harness.base}/stats/ping`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ vid: "v-1", path: "/admin/stats", nav: true, label: "Operator Platformă", company_id: 1 }),
    });
    const live = (await asOperator("GET", "/admin/stats/live")).json;
    expect(live).toMatchObject({ sessions: 1, logged_users: 1, anon_visitors: 0 });
    expect(live.list[0]).toMatchObject({ visitor_id: "v-1", user_id: 4, path: "/admin/stats" });
    const server = (await asOperator("GET", "/admin/stats/server")).json;
    expect(server.temperature_c).toBeNull();
    expect(server.cpu_count).toBeGreaterThan(0);
  });
});
