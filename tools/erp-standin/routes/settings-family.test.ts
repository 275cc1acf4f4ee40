// @vitest-environment node
import { describe, expect, it } from "vitest";
import { serveStandinForTests, signedInDesktopClient } from "../testing";

const harness = serveStandinForTests();
const { call, token } = signedInDesktopClient(harness);

async function upload(path: string, name: string, content: Blob | string, type = "text/csv") {
  const form = new FormData();
  form.append("file", typeof content === "string" ? new Blob([content], { type }) : content, name);
  const res = await fetch(harness.base + path, { method: "POST", body: form, headers: { Authorization: `Bearer ${token()}`, "X-Client-Type": "desktop" } });
  return { status: res.status, json: await res.json() };
}

describe("stand-in migration imports", () => {
  it("imports suppliers from a semicolon file and lists the bad rows", async () => {
    const csv = "nume;cui;email;telefon;adresa;iban\nLemn Nord SRL;RO16000099;office@lemn.ro;0722;Cluj;RO49AAAA1B31007593840000\n;123;;;;\nFier SRL;XYZ;;;;\n";
    const { json } = await upload("/import/furnizori", "furnizori.csv", csv);
    expect(json).toEqual({ created: 1, errors: 2, error_rows: ["Rândul 3: lipsește numele.", "Rândul 4: CUI invalid („XYZ”)."] });
    const list = (await call("GET", "/furnizori?q=lemn")).json as { items?: unknown[] } | unknown[];
    expect(JSON.stringify(list)).toContain("Lemn Nord SRL");
  });

  it("posts a balanced trial balance on the given date and refuses one that does not balance", async () => {
    const balanced = await upload("/import/solduri-initiale?data=2026-01-01", "balanta.csv", "cont,debit,credit\n5121,\"1.500,00\",\n1012,,1500\n");
    expect(balanced.json).toEqual({ created: 2, errors: 0, error_rows: [] });
    const off = await upload("/import/solduri-initiale", "balanta.csv", "cont,debit,credit\n5121,100,\n1012,,90\n9999,5,\n");
    expect(off.json.created).toBe(0);
    expect(off.json.error_rows).toEqual(["Rândul 4: contul 9999 nu există în planul de conturi.", "Balanța nu este echilibrată: debit 100.00, credit 90.00."]);
  });

  it("books the opening stock into the chosen warehouse and needs one", async () => {
    expect((await upload("/import/stoc-initial", "stoc.csv", "cod,cantitate,pret\nCIM-40,10,25\n")).status).toBe(400);
    const { json } = await upload("/import/stoc-initial?warehouse_id=2", "stoc.csv", "cod;cantitate;pret\nCIM-40;10;25,70\nNU-EXISTA;1;1\nCAR-BCA;-3;8\n");
    expect(json).toEqual({ created: 1, errors: 2, error_rows: ["Rândul 3: produsul cu codul NU-EXISTA nu există.", "Rândul 4: cantitate invalidă („-3”)."] });
  });
});

describe("stand-in settings services", () => {
  it("switches a module and merges only the features sent", async () => {
    expect((await call("GET", "/agricultura/modul/status")).json).toEqual({ enabled: false, features: {} });
    await call("POST", "/agricultura/modul/activare", { enabled: true, features: { gis: true } });
    await call("POST", "/agricultura/modul/activare", { enabled: true, features: { iot: true } });
    expect((await call("GET", "/agricultura/modul/status")).json).toEqual({ enabled: true, features: { gis: true, iot: true } });
  });

  it("answers the reminders' SMS flag from the SMS service and refuses a test SMS while it is off", async () => {
    expect((await call("GET", "/notificari/memento")).json.sms_feature_enabled).toBe(false);
    expect((await call("POST", "/notificari/memento/test", { doc_type: "invoice", channel: "sms", to: "0722000111" })).json.ok).toBe(false);
    await call("POST", "/integrations/sms-platforma/toggle", { enabled: true });
    expect((await call("GET", "/notificari/memento")).json.sms_feature_enabled).toBe(true);
    expect((await call("POST", "/notificari/memento/test", { doc_type: "invoice", channel: "sms", to: "0722000111" })).json).toEqual({ ok: true });
  });

  it("keeps the SMTP password write-only", async () => {
    await call("POST", "/integrations/smtp/config", { host: "smtp.firma.ro", port: 587, username: "u", password: "secret-123", use_tls: true, use_ssl: false, from_email: "office@firma.ro", from_name: "" });
    const status = await call("GET", "/integrations/smtp/status");
    expect(status.json).toEqual({ configured: true, from_email: "office@firma.ro" });
    expect(status.text).not.toContain("secret-123");
  });

  it("serves the uploaded logo's own bytes at the portal's public address once a slug is stored", async () => {
    expect((await call("GET", "/companies/portal-slug-check?slug=demo")).json.available).toBe(false);
    expect((await call("GET", "/companies/portal-slug-check?slug=firma-noua")).json).toEqual({ available: true, reason: "" });
    const png = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 1, 2, 3, 4]);
    expect((await upload("/companies/current/logo", "logo.png", new Blob([png], { type: "image/png" }))).status).toBe(200);
    await call("PATCH", "/companies/current/settings", { portal: { portal_slug: "firma-noua" } });
    const res = await fetch(`${harness.base}/portal-public/branding/firma-noua/logo`);
    expect(res.headers.get("content-type")).toBe("image/png");
    expect(new Uint8Array(await res.arrayBuffer())).toEqual(png);
  });

  it("invites a member in lower case, changes the role and removes them; a system role cannot be changed", async () => {
    const invited = await call("POST", "/team/invite", { email: "nou@firma.ro", full_name: "Nou", role_slug: "contabil" });
    expect(invited.status).toBe(201);
    const id = invited.json.user_id;
    expect((await call("PATCH", `/team/members/${id}/role`, { role_slug: "nimic" })).status).toBe(422);
    await call("PATCH", `/team/members/${id}/role`, { role_slug: "operator" });
    expect((await call("GET", "/team/members")).json.find((m: { user_id: number }) => m.user_id === id)).toMatchObject({ role_slug: "operator", role_name: "Operator", is_active: false });
    expect((await call("DELETE", `/team/members/${id}`)).status).toBe(200);
    expect((await call("PATCH", "/team/roles/1", { name: "Admin", description: "", permissions: [] })).status).toBe(403);
  });
});

describe("stand-in webshop", () => {
  it("connects, imports the missing orders, keeps the invoiced one in a clean-up and disconnects", async () => {
    expect((await call("GET", "/integrations/velmora/status")).json).toMatchObject({ available: true, connected: false });
    expect((await call("POST", "/integrations/velmora/reconcile", {})).status).toBe(400);
    const connected = await call("POST", "/integrations/velmora/connect", { base_url: "https://shop.firma.ro/", api_key: "k-1", webhook_secret: "s-1", vat_rate: 9, shop_slug: "velmora" });
    expect(connected.text).not.toContain("k-1");
    expect((await call("GET", "/integrations/velmora/status")).json).toEqual({ available: true, connected: true, base_url: "https://shop.firma.ro", vat_rate: 9 });
    expect((await call("POST", "/integrations/velmora/reconcile", {})).json).toEqual({ imported: 2, fetched: 5 });
    const dry = (await call("POST", "/integrations/velmora/cleanup-imports?dry_run=true", {})).json;
    expect(dry).toEqual({ orders: 4, draft_invoices: 1, clients: 3, skipped_issued: [{ order: "VM-1001" }] });
    expect((await call("POST", "/integrations/velmora/cleanup-imports?dry_run=false", {})).json).toEqual(dry);
    expect((await call("POST", "/integrations/velmora/cleanup-imports?dry_run=true", {})).json).toMatchObject({ orders: 0, skipped_issued: [{ order: "VM-1001" }] });
    await call("POST", "/integrations/velmora/disconnect", {});
    expect((await call("GET", "/integrations/velmora/status")).json.connected).toBe(false);
  });
});
