// @vitest-environment node
import { execFileSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { serveStandinForTests, signedInDesktopClient } from "../testing";

const harness = serveStandinForTests();
const { call } = signedInDesktopClient(harness);

const form = (over: Record<string, unknown> = {}) => ({
  label: "Cabinet Ionescu",
  accountant_email: "contabil@cabinet.ro",
  accountant_phone: "0722000333",
  otp_channels: ["email"],
  allowed_categories: [],
  auto_monthly: false,
  auto_day: 5,
  never_expires: false,
  password: "Secret-1",
  ...over,
});

const pub = (path: string, init?: RequestInit) => fetch(`${harness.base}${path}`, init);
const post = (path: string, body: unknown) => pub(path, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify(body) });

describe("stand-in Docvia links", () => {
  it("keeps the password unless told, and hides it", async () => {
    const created = (await call("POST", "/contabilitate/doc-via/links", form())).json;
    expect(created).toMatchObject({ has_password: true, otp_channels: ["email"], is_active: true });
    expect(created.expires_at).not.toBeNull();
    expect(JSON.stringify(created)).not.toContain("Secret-1");
    const kept = (await call("PATCH", `/contabilitate/doc-via/links/${created.id}`, form({ password: null, never_expires: true }))).json;
    expect(kept).toMatchObject({ has_password: true, expires_at: null });
    expect((await call("PATCH", `/contabilitate/doc-via/links/${created.id}`, form({ password: "" }))).json.has_password).toBe(false);
  });

  it("opens the documents of a protected link only with a session of its current token", async () => {
    const link = (await call("POST", "/contabilitate/doc-via/links", form())).json;
    const meta = await (await pub(`/docvia/${link.token}`)).json();
    expect(meta).toMatchObject({ company_name: "Demo Construct SRL", protection: { password: true, otp_channels: ["email"], masked_email: "c***@cabinet.ro" } });
    const period = "date_from=2026-11-01&date_to=2026-12-31";
    expect((await pub(`/docvia/${link.token}/documents?${period}`)).status).toBe(401);
    expect((await post(`/docvia/${link.token}/verify`, { password: "wrong", code: "123456" })).status).toBe(400);
    expect((await post(`/docvia/${link.token}/otp/send`, {})).status).toBe(200);
    const messages = (await call("GET", "/__messages")).json.items;
    expect(messages.at(-1)).toMatchObject({ to: "contabil@cabinet.ro", code: "123456" });
    const { session } = await (await post(`/docvia/${link.token}/verify`, { password: "Secret-1", code: "123456" })).json();
    const docs = await (await pub(`/docvia/${link.token}/documents?${period}&s=${session}`)).json();
    expect(Object.keys(docs.categories)).toHaveLength(9);
    expect(docs.categories.facturi_emise.items.map((d: { label: string }) => d.label)).toEqual(expect.arrayContaining(["FCT-0041", "FCT-0042"]));

    const csv = await pub(`/docvia/${link.token}/table/jurnal_vanzari?${period}&s=${session}`);
    expect(csv.headers.get("content-disposition")).toBe('attachment; filename="jurnal_vanzari_2026-11-01_2026-12-31.csv"');
    const lines = (await csv.text()).trim().split("\r\n");
    expect(lines[0]).toBe("Data,Document,Client,Total,Moneda");
    expect(lines.length).toBeGreaterThan(2);

    const zip = Buffer.from(await (await pub(`/docvia/${link.token}/archive?${period}&s=${session}`)).arrayBuffer());
    const file = join(mkdtempSync(join(tmpdir(), "docvia-")), "a.zip");
    writeFileSync(file, zip);
    const listing = execFileSync("unzip", ["-l", file], { encoding: "utf8" });
    expect(listing).toContain("Facturi emise/FCT-0041.pdf");
    expect(listing).toContain("Registre/balanta.csv");
    execFileSync("unzip", ["-tq", file]);

    await call("POST", `/contabilitate/doc-via/links/${link.id}/rotate`);
    expect((await pub(`/docvia/${link.token}`)).status).toBe(404);
    await call("POST", `/contabilitate/doc-via/links/${link.id}/toggle`, { is_active: false });
    const rotated = (await call("GET", "/contabilitate/doc-via/links")).json.find((l: { id: number }) => l.id === link.id);
    expect((await pub(`/docvia/${rotated.token}`)).status).toBe(404);
  });

  it("a link restricted to some categories answers only those", async () => {
    const link = (await call("POST", "/contabilitate/doc-via/links", form({ password: "", otp_channels: [], allowed_categories: ["casa", "banca"] }))).json;
    const docs = await (await pub(`/docvia/${link.token}/documents?date_from=2026-11-01&date_to=2026-11-30`)).json();
    expect(Object.keys(docs.categories)).toEqual(["casa", "banca"]);
    expect((await pub(`/docvia/${link.token}/file/facturi_emise/inv-1?kind=pdf`)).status).toBe(403);
  });
});
