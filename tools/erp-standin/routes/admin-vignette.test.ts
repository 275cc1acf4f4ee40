// @vitest-environment node
import { beforeEach, describe, expect, it } from "vitest";
import { DEMO } from "../accounts/seed";
import { pdfDocument } from "../pdf";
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

async function asOperator(method: string, path: string, body?: unknown | FormData) {
  const form = body instanceof FormData;
  const res = await fetch(harness.base + path, {
    method,
    headers: { Authorization: `Bearer ${operatorToken}`, ...(body !== undefined && !form ? { "Content-Type": "application/json" } : {}) },
    body: body === undefined ? undefined : form ? body : JSON.stringify(body),
  });
  const text = await res.text();
  return { status: res.status, json: text ? (() => { try { return JSON.parse(text); } catch { return text; } })() : undefined, type: res.headers.get("content-type"), bytes: Buffer.from(text, "latin1") };
}

describe("stand-in vignette desk", () => {
  it("answers every /admin call with 403 to a user who is not a platform administrator", async () => {
    for (const path of ["/admin/vignette/ping", "/admin/vignette/orders", "/admin/vignette/emails", "/admin/vignette/config"]) {
      expect((await owner.call("GET", path)).status, path).toBe(403);
    }
  });

  it("rings for a paid order until it is taken over, and for a new one added by the test call", async () => {
    const first = await asOperator("GET", "/admin/vignette/ping");
    expect(first.json).toMatchObject({ unseen: 1, latest_id: 1, latest_plate: "B123ABC", latest_country: "BG" });
    await asOperator("POST", "/admin/vignette/orders/1/seen", {});
    expect((await asOperator("GET", "/admin/vignette/ping")).json.unseen).toBe(0);
    const added = await fetch(`${harness.base}/__vignette/paid-order`, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify({ plate_number: "CJ99NEW" }) });
    const { id } = await added.json();
    expect((await asOperator("GET", "/admin/vignette/ping")).json).toMatchObject({ unseen: 1, latest_id: id, latest_plate: "CJ99NEW" });
  });

  it("filters the orders by status, product, plate or e-mail, and by an active clarification", async () => {
    const ids = async (query: string) => ((await asOperator("GET", `/admin/vignette/orders${query}`)).json as { id: number }[]).map((o) => o.id).sort();
    expect(await ids("?status=paid")).toEqual([1, 7]);
    expect(await ids("?country=POD")).toEqual([5]);
    expect(await ids("?q=cj%2045")).toEqual([2]);
    expect(await ids("?status=clarifying")).toEqual([7]);
  });

  it("issues a paid order with its code and PDF, then serves that PDF from its link", async () => {
    const form = new FormData();
    form.append("provider_ref", "BG-777");
    form.append("document", new Blob([new Uint8Array(pdfDocument("Vinieta test"))], { type: "application/pdf" }), "vinieta.pdf");
    expect((await asOperator("POST", "/admin/vignette/orders/1/fulfill", form)).status).toBe(204);
    const row = ((await asOperator("GET", "/admin/vignette/orders?status=emitted")).json as { id: number; document_url: string; provider_ref: string }[]).find((o) => o.id === 1)!;
    expect(row.provider_ref).toBe("BG-777");
    const pdf = await fetch(harness.base.replace(/\/api$/, "") + row.document_url);
    expect(pdf.headers.get("content-type")).toBe("application/pdf");
    expect(Buffer.from(await pdf.arrayBuffer()).subarray(0, 5).toString()).toBe("%PDF-");
  });

  it("refuses actions the order's status does not allow", async () => {
    expect((await asOperator("POST", "/admin/vignette/orders/2/cancel", {})).status).toBe(409);
    expect((await asOperator("POST", "/admin/vignette/orders/3/refund", {})).status).toBe(409);
    expect((await asOperator("POST", "/admin/vignette/orders/6/clarify", { reason: "other", send_email: true })).status).toBe(409);
  });

  it("keeps secrets write-only: set, kept by an empty value, deleted by __clear__", async () => {
    expect((await asOperator("PUT", "/admin/vignette/api-config", { api_enabled: true, api_sandbox: true, api_key: "" })).status).toBe(400);
    expect((await asOperator("PUT", "/admin/vignette/api-config", { api_enabled: false, api_sandbox: true, api_key: "vid_test_1" })).json.api_key_set).toBe(true);
    const kept = await asOperator("PUT", "/admin/vignette/api-config", { api_enabled: true, api_sandbox: true, api_key: "" });
    expect(kept.json).toMatchObject({ api_key_set: true, api_enabled: true });
    expect(JSON.stringify(kept.json)).not.toContain("vid_test_1");
    expect((await asOperator("PUT", "/admin/vignette/api-config", { api_enabled: false, api_sandbox: true, api_key: "__clear__" })).json.api_key_set).toBe(false);
    const marketing = await asOperator("PUT", "/admin/vignette/marketing-config", { fb_capi_token: "", tiktok_capi_token: "tt" });
    expect(marketing.json).toMatchObject({ fb_token_set: true, tiktok_token_set: true });
  });
});
