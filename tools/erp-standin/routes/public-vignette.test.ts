// @vitest-environment node
import { describe, expect, it } from "vitest";
import catalogSnapshot from "../../../lib/vignette/catalog-snapshot.json";
import { serveStandinForTests } from "../testing";

const harness = serveStandinForTests();

async function call(method: string, path: string, body?: unknown, cookie?: string) {
  const res = await fetch(harness.base + path, {
    method,
    redirect: "manual",
    headers: { ...(body !== undefined ? { "Content-Type": "application/json" } : {}), ...(cookie ? { Cookie: cookie } : {}), Origin: "http://127.0.0.1:1430" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await res.text();
  return { status: res.status, json: text ? JSON.parse(text) : undefined, headers: res.headers };
}

const orderBody = {
  duration_code: "7d",
  plate_number: "CB1234AB",
  plate_country: "BG",
  vehicle_category: "car",
  vin: "",
  buyer_email: "ana@example.com",
  buyer_phone: "+40722000111",
  sms_confirmation: true,
  start: "2027-01-10",
  locale: "de",
  tracking: { fbp: "", fbc: "", ttp: "", ttclid: "" },
};

async function adminToken(): Promise<string> {
  const { DEMO } = await import("../accounts/seed");
  const res = await fetch(`${harness.base}/auth/login`, {
    method: "POST",
    headers: { "Content-Type": "application/json", "X-Client-Type": "desktop" },
    body: JSON.stringify({ email: DEMO.admin.email, password: DEMO.admin.password }),
  });
  return (await res.json()).access_token;
}

describe("stand-in public toll shop", () => {
  it("prices the catalogue from the operators' settings, which start as the committed snapshot", async () => {
    for (const code of ["bg", "ro", "pod"] as const) {
      const answer = (await call("GET", `/public/vignette/${code}/catalog`)).json;
      expect(answer).toEqual(catalogSnapshot[code.toUpperCase() as "BG" | "RO" | "POD"]);
    }
  });

  it("creates an order with a payment intent, marks it paid on confirm and lets the desk see it", async () => {
    const created = await call("POST", "/public/vignette/bg/order", orderBody);
    expect(created.status).toBe(201);
    const { token, client_secret } = created.json;
    const status = await call("GET", `/public/vignette/bg/order/${token}`);
    expect(status.json).toMatchObject({ status: "pending", plate_number: "CB1234AB", total_price: "16.59", currency: "EUR", provider_ref: "", valid_from: "2027-01-10", valid_until: "2027-01-16" });
    expect((await call("POST", `/public/vignette/bg/order/${token}/confirm`, { payment_intent_id: "pi_other" })).status).toBe(400);
    const intent = client_secret.split("_secret_")[0];
    expect((await call("POST", `/public/vignette/bg/order/${token}/confirm`, { payment_intent_id: intent })).status).toBe(200);
    expect((await call("GET", `/public/vignette/bg/order/${token}`)).json.status).toBe("paid");
    const ping = await fetch(`${harness.base}/admin/vignette/ping`, { headers: { Authorization: `Bearer ${await adminToken()}` } });
    expect(await ping.json()).toMatchObject({ latest_plate: "CB1234AB" });
  });

  it("issues by itself when the partner integration is on", async () => {
    const token = await adminToken();
    const admin = (path: string, body: unknown) =>
      fetch(harness.base + path, { method: "PUT", headers: { Authorization: `Bearer ${token}`, "Content-Type": "application/json" }, body: JSON.stringify(body) });
    await admin("/admin/vignette/api-config", { api_key: "vid_test", api_sandbox: true });
    expect((await admin("/admin/vignette/api-config", { api_enabled: true })).status).toBeLessThan(300);
    const created = (await call("POST", "/public/vignette/bg/order", orderBody)).json;
    await call("POST", `/public/vignette/bg/order/${created.token}/confirm`, { payment_intent_id: created.client_secret.split("_secret_")[0] });
    expect((await call("GET", `/public/vignette/bg/order/${created.token}`)).json).toMatchObject({ status: "emitted" });
    const plate = (await call("GET", "/public/vignette/ro/plate-status?plate=CB%201234%20AB")).json;
    expect(plate).toMatchObject({ found: false, other_countries: [{ country_code: "BG", slug: "bulgaria", active: true }] });
    const here = (await call("GET", "/public/vignette/bg/plate-status?plate=CB1234AB")).json;
    expect(here).toMatchObject({ found: true, active: true });
    expect(here.document_url).toMatch(/^http:\/\/127\.0\.0\.1:\d+\/api\/public\/vignette\/documents\/.+\.pdf$/);
  });

  it("refuses an order for a duration the category lacks, and a product not for sale", async () => {
    expect((await call("POST", "/public/vignette/ro/order", { ...orderBody, vehicle_category: "C", duration_code: "10d", vin: "WVWZZZ1J" })).status).toBe(400);
    expect((await call("POST", "/public/vignette/pod/order", { ...orderBody, vehicle_category: "A", duration_code: "1d" })).status).toBe(409);
  });

  it("pays a bundle at once, and repays through its own checkout page back to the confirmation", async () => {
    const bundle = await call("POST", "/public/vignette/bundle", {
      items: [
        { country_code: "BG", duration_code: "7d", plate_number: "CB1234AB", plate_country: "BG", vehicle_category: "car", start: null },
        { country_code: "RO", duration_code: "1d", plate_number: "B100LOM", plate_country: "RO", vehicle_category: "A", vin: "UU1HSDAG5", start: null },
      ],
      buyer_email: "ana@example.com",
      buyer_phone: "",
      locale: "ro",
    });
    expect(bundle.status).toBe(201);
    expect((await call("POST", `/public/vignette/bundle/${bundle.json.bundle_id}/confirm`, { payment_intent_id: bundle.json.client_secret.split("_secret_")[0] })).status).toBe(200);

    const single = (await call("POST", "/public/vignette/bg/order", orderBody)).json;
    const repay = await call("POST", `/public/vignette/bg/order/${single.token}/repay`, {});
    const checkout = new URL(repay.json.checkout_url);
    expect(checkout.protocol).toBe("http:");
    const page = await fetch(checkout, { redirect: "manual" });
    expect(page.status).toBe(302);
    expect(page.headers.get("location")).toBe(`http://127.0.0.1:1430/bulgaria/succes/?token=${single.token}`);
    expect((await call("GET", `/public/vignette/bg/order/${single.token}`)).json.status).toBe("paid");
  });

  it("signs a buyer in with a code, lists his orders and signs him out", async () => {
    expect((await call("GET", "/public/vignette/account/me")).status).toBe(401);
    expect((await call("POST", "/public/vignette/account/request-code", { contact: "andrei.pop@example.com" })).json).toEqual({ channel: "email" });
    expect((await call("POST", "/public/vignette/account/verify-code", { contact: "andrei.pop@example.com", code: "000000" })).status).toBe(400);
    const verified = await call("POST", "/public/vignette/account/verify-code", { contact: "andrei.pop@example.com", code: "123456" });
    const setCookie = verified.headers.get("set-cookie") ?? "";
    expect(setCookie).toMatch(/HttpOnly/);
    expect(setCookie).toMatch(/SameSite=Lax/);
    const cookie = setCookie.split(";")[0];
    expect((await call("GET", "/public/vignette/account/me", undefined, cookie)).json).toEqual({ email: "andrei.pop@example.com", phone: "" });
    const orders = (await call("GET", "/public/vignette/account/orders", undefined, cookie)).json;
    expect(orders.length).toBeGreaterThan(3);
    expect(orders.find((o: { plate_number: string }) => o.plate_number === "CJ45XYZ")).toMatchObject({ status: "emitted", document_url: expect.stringMatching(/^\/api\//) });
    await call("POST", "/public/vignette/account/logout", {}, cookie);
    expect((await call("GET", "/public/vignette/account/me", undefined, cookie)).status).toBe(401);
  });

  it("keeps a support signal where the outbox lists it, and knows one VIN", async () => {
    expect((await call("POST", "/public/vignette/bg/support", { message: "ok", contact: "", plate: "", topic: "general" })).status).toBe(400);
    await call("POST", "/public/vignette/bg/support", { message: "Nu am primit vinieta", contact: "ana@example.com", plate: "ct 12 abc", topic: "not_received" });
    const last = (await call("GET", "/__messages")).json.items.at(-1);
    expect(last).toMatchObject({ channel: "email", to: "suport@lomtoll.ro" });
    expect(last.body).toContain("CT12ABC");
    expect((await call("GET", "/public/vignette/ro/vin?plate=B%20100%20LOM&plate_country=RO")).json).toEqual({ vin: "UU1HSDAG512345678" });
    expect((await call("GET", "/public/vignette/ro/vin?plate=B1&plate_country=RO")).json).toEqual({ vin: "" });
  });
});
