// @vitest-environment node
import { describe, expect, it } from "vitest";
import { serveStandinForTests, signedInDesktopClient } from "../testing";

const harness = serveStandinForTests();
const { call } = signedInDesktopClient(harness);

async function portal(method: string, path: string, body?: unknown, token = "") {
  const headers: Record<string, string> = { Accept: "application/json" };
  if (body !== undefined) headers["Content-Type"] = "application/json";
  if (token) headers.Authorization = `Bearer ${token}`;
  const res = await fetch(harness.base + path, { method, headers, body: body === undefined ? undefined : JSON.stringify(body) });
  const text = await res.text();
  let json: any = text; // eslint-disable-line @typescript-eslint/no-explicit-any
  try {
    json = text ? JSON.parse(text) : undefined;
  } catch {
    // a file
  }
  return { status: res.status, json, type: res.headers.get("content-type") };
}

describe("stand-in customer portal", () => {
  it("invites a customer by a link kept among the messages, and the link sets the password once", async () => {
    const invite = await call("POST", "/admin/portal-client/invite", { client_id: 1 });
    const message = (await call("GET", "/__messages")).json.items.at(-1);
    expect(message).toMatchObject({ to: "contabilitate@alfa-distribution.ro", link: invite.json.invite_url });
    const token = new URL(invite.json.invite_url).searchParams.get("token");
    expect((await portal("POST", "/portal-client/auth/setup-password", { token, password: "Nou-parola-1" })).status).toBe(200);
    expect((await portal("POST", "/portal-client/auth/setup-password", { token, password: "Alta-parola-2" })).status).toBe(400);

    const login = await portal("POST", "/portal-client/auth/login", { email: "Contabilitate@alfa-distribution.ro", password: "Nou-parola-1" });
    expect(login.json.client).toMatchObject({ name: "Alfa Distribution SRL", company: { name: "Demo Construct SRL" } });
    const list = await portal("GET", "/portal-client/facturi", undefined, login.json.access_token);
    expect(list.json.map((i: { document_number: string }) => i.document_number)).toEqual(["FCT-0041"]);
    const detail = await portal("GET", `/portal-client/facturi/${list.json[0].id}`, undefined, login.json.access_token);
    expect(detail.json.bank_accounts).toHaveLength(2);
    const pdf = await portal("GET", `/portal-client/facturi/${list.json[0].id}/pdf`, undefined, login.json.access_token);
    expect(pdf.type).toBe("application/pdf");
    expect((await portal("GET", "/portal-client/me", undefined, "wrong")).status).toBe(401);
  });

  it("refuses a wrong password without the expired-session status, and sets one without e-mail", async () => {
    expect((await portal("POST", "/portal-client/auth/login", { email: "contabilitate@alfa-distribution.ro", password: "x" })).status).toBe(400);
    expect((await call("POST", "/admin/portal-client/set-password", { client_id: 1, password: "1234567", send_email: false })).status).toBe(400);
    expect((await call("POST", "/admin/portal-client/set-password", { client_id: 1, password: "12345678", send_email: false })).json).toEqual({ email_sent: false, email: "contabilitate@alfa-distribution.ro" });
    expect((await call("POST", "/admin/portal-client/set-password", { client_id: 2, password: "12345678" })).status).toBe(400);
  });

  it("answers the branding of known portals only", async () => {
    expect((await portal("GET", "/portal-public/branding/demo-construct")).json).toMatchObject({ enabled: true, brand_color: "#0f766e" });
    expect((await portal("GET", "/portal-public/branding/nimic")).status).toBe(404);
  });
});

describe("stand-in orders, price lists and agents", () => {
  it("confirms an order and invoices it once", async () => {
    const created = await call("POST", "/comenzi-clienti", { client_id: 2, number: "CMD-200", items: [{ name: "Ciment", quantity: 2, unit_price: 50, vat_rate: 19 }] });
    expect(created.json).toMatchObject({ status: "draft", total: "119.00" });
    expect((await call("POST", `/comenzi-clienti/${created.json.id}/status?status=confirmed`)).json.status).toBe("confirmed");
    const invoiced = await call("POST", `/comenzi-clienti/${created.json.id}/factureaza`);
    expect(invoiced.json.invoice_number).toBe("FCT-0043");
    expect((await call("POST", `/comenzi-clienti/${created.json.id}/factureaza`)).status).toBe(409);
  });

  it("keeps a list price and answers it for the customer of that list", async () => {
    expect((await call("POST", "/liste-preturi/1/items", { product_id: 2, price: 9.5 })).json).toMatchObject({ price: "9.50", product: "Bloc BCA 60x25x20" });
    expect((await call("GET", "/liste-preturi/pret?product_id=2&client_id=1")).json).toMatchObject({ price: "9.50", source: "price_list" });
    expect((await call("GET", "/liste-preturi/pret?product_id=2&client_id=2")).json).toMatchObject({ price: "11.50", source: "standard" });
  });

  it("reports the month's sales per agent with the asked commission", async () => {
    const five = await call("GET", "/agenti-vanzari/raport?year=2026&month=12&commission_pct=5");
    const ten = await call("GET", "/agenti-vanzari/raport?year=2026&month=12&commission_pct=10");
    expect(five.json.rows).toHaveLength(1);
    expect(Number(ten.json.rows[0].commission)).toBeCloseTo(Number(five.json.rows[0].commission) * 2, 2);
    expect((await call("GET", "/agenti-vanzari/raport?year=2026&month=11&commission_pct=5")).json.rows).toEqual([]);
  });
});
