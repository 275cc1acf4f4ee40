// @vitest-environment node
import { execFileSync } from "node:child_process";
import { sign } from "node:crypto";
import { mkdtempSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { serveStandinForTests, signedInDesktopClient } from "../testing";
import { strokePng } from "./contract-files";

const harness = serveStandinForTests();
const { call, token } = signedInDesktopClient(harness);

async function postForm(path: string, form: FormData) {
  const res = await fetch(harness.base + path, { method: "POST", headers: { Authorization: `Bearer ${token()}` }, body: form });
  return { status: res.status, json: await res.json().catch(() => null) };
}

/** An RSA key and a self-signed certificate, as a token would hold them. */
function tokenKeyPair() {
  const dir = mkdtempSync(join(tmpdir(), "standin-cert-"));
  execFileSync("openssl", ["req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", join(dir, "k.pem"), "-out", join(dir, "c.pem"), "-subj", "/CN=Test", "-days", "1"], {
    stdio: "ignore",
  });
  const der = execFileSync("openssl", ["x509", "-in", join(dir, "c.pem"), "-outform", "DER"]);
  return { key: readFileSync(join(dir, "k.pem"), "utf8"), certB64: der.toString("base64") };
}

describe("stand-in contracts", () => {
  it("creates a draft with a portal token, numbers it and refuses a number in use", async () => {
    const created = await call("POST", "/contracte", { client_id: 1, name: "Contract test", content: { type: "doc", content: [] }, variables: {}, total_value: 10, currency: "RON" });
    expect(created.status).toBe(201);
    const record = (await call("GET", `/contracte/${created.json.id}`)).json;
    expect(record).toMatchObject({ status: "draft", source_type: "digital", client_name_snapshot: "Alfa Distribution SRL", total_value: "10.00" });
    expect(record.client_portal_token).toMatch(/^[0-9a-f]{32}$/);
    const again = await call("POST", "/contracte", { client_id: 1, name: "Alt contract", number: record.number, total_value: 0, currency: "RON" });
    expect(again.status).toBe(400);
  });

  it("answers a refused transition with 400 and a detail, and frees the number in the trash", async () => {
    const cancel = await call("DELETE", "/contracte/104");
    expect(cancel.status).toBe(400);
    expect(cancel.json.detail).toBeTruthy();
    expect((await call("POST", "/contracte/101/send-to-client")).status).toBe(400);
    expect((await call("DELETE", "/contracte/101/permanent")).status).toBe(400);
    expect((await call("POST", "/contracte/101/soft-delete")).status).toBe(200);
    const reuse = await call("POST", "/contracte", { client_id: 1, name: "Reutilizat", number: "CTR-2026-0001", total_value: 0, currency: "RON" });
    expect(reuse.status).toBe(201);
    const trash = await call("GET", "/contracte?status=deleted&include_deleted=true");
    expect(trash.json.items.map((c: { id: string }) => c.id)).toContain("101");
    expect((await call("DELETE", "/contracte/101/permanent")).status).toBe(204);
  });

  it("finalizes a token signature only when it verifies against the prepared certificate", async () => {
    const { key, certB64 } = tokenKeyPair();
    const prepared = (await call("POST", "/contracte/101/sign-native/prepare", { cert_b64: certB64, role: "company" })).json;
    const data = Buffer.from(prepared.data_to_sign_b64, "base64");
    const forged = sign("sha256", Buffer.from("something else"), key).toString("base64");
    const refused = await call("POST", "/contracte/101/sign-native/finalize", { session_id: prepared.session_id, signature_b64: forged });
    expect(refused.status).toBe(400);
    const good = sign("sha256", data, key).toString("base64");
    expect((await call("POST", "/contracte/101/sign-native/finalize", { session_id: prepared.session_id, signature_b64: good })).status).toBe(200);
    expect((await call("GET", "/contracte/101")).json.status).toBe("signed_by_company");
    // The session is spent: a replay is refused.
    expect((await call("POST", "/contracte/101/sign-native/finalize", { session_id: prepared.session_id, signature_b64: good })).status).toBe(400);
  });

  it("reads scanned pages and a drawn signature from multipart bodies", async () => {
    const form = new FormData();
    form.append("files", new Blob([new Uint8Array(Buffer.from("%PDF-1.4\n%%EOF\n"))], { type: "application/pdf" }), "p1.pdf");
    form.append("files", new Blob([new Uint8Array(strokePng())], { type: "image/png" }), "p2.png");
    for (const [k, v] of Object.entries({ number: "CTR-2019-0007", issue_date: "2019-05-01", client_id: "2", name: "Contract vechi" })) form.append(k, v);
    const uploaded = await postForm("/contracte/scanned/upload", form);
    expect(uploaded.status).toBe(201);
    expect((await call("GET", `/contracte/${uploaded.json.id}`)).json).toMatchObject({ status: "fully_signed", source_type: "scanned_upload" });

    const signature = new FormData();
    signature.append("signature_file", new Blob([new Uint8Array(strokePng())], { type: "image/png" }), "signature.png");
    expect((await postForm("/contracte/101/sign-with-image", signature)).status).toBe(200);
    expect((await call("GET", "/contracte/101")).json.status).toBe("signed_by_company");
  });

  it("serves a real PDF", async () => {
    const pdf = await fetch(`${harness.base}/contracte/101/download`, { headers: { Authorization: `Bearer ${token()}` } });
    const bytes = Buffer.from(await pdf.arrayBuffer()).toString("latin1");
    expect(pdf.headers.get("content-type")).toBe("application/pdf");
    expect(bytes.startsWith("%PDF-1.4")).toBe(true);
    const xref = Number(/startxref\n(\d+)/.exec(bytes)?.[1]);
    expect(bytes.slice(xref, xref + 4)).toBe("xref");
  });

  it.each([
    ["the company", "/contracte/101/ades/start", true, "http://localhost:14301/contracte/101?signed=ok"],
    ["the customer", "/portal/contracte/ctok-101/ades/start", false, "http://localhost:14301/c/ctok-101?signed=ok"],
  ])("sends %s back from remote signing to the contract's own page, whatever the Referer", async (_who, path, staff, target) => {
    // A browser cuts the Referer of a call to another origin down to the origin.
    const headers: Record<string, string> = { Origin: "http://localhost:14301", Referer: "http://localhost:14301/" };
    if (staff) headers.Authorization = `Bearer ${token()}`;
    const start = await fetch(harness.base + path, { method: "POST", headers });
    const { redirect_url } = await start.json();
    const back = await fetch(redirect_url, { redirect: "manual" });
    expect(back.status).toBe(302);
    expect(back.headers.get("location")).toBe(target);
  });

  it("returns from remote signing only to a loopback origin, else to the desktop window's", async () => {
    const start = await fetch(`${harness.base}/contracte/102/ades/start`, {
      method: "POST",
      headers: { Authorization: `Bearer ${token()}`, Origin: "https://evil.example" },
    });
    const { redirect_url } = await start.json();
    const forged = new URL(redirect_url);
    forged.searchParams.set("origin", "https://evil.example");
    const back = await fetch(forged, { redirect: "manual" });
    expect(back.headers.get("location")).toBe("http://localhost:1430/contracte/102?signed=ok");
  });

  it("seeds signature places the way the editor writes them", async () => {
    const places = (node: { type?: string; attrs?: Record<string, unknown>; content?: unknown[] }): Record<string, unknown>[] =>
      node.type === "signaturePlaceholder" ? [node.attrs ?? {}] : ((node.content ?? []) as (typeof node)[]).flatMap(places);
    const body = (await call("GET", "/contracte/102")).json.content;
    expect(places(body)).toEqual([
      { role: "company", label: "Furnizor" },
      { role: "client", label: "Beneficiar" },
    ]);
  });

  it("gives fully_signed to a customer signature once the company has signed, else signed_by_client", async () => {
    const drawn = () => {
      const f = new FormData();
      f.append("signature_file", new Blob([new Uint8Array(strokePng())], { type: "image/png" }), "signature.png");
      return f;
    };
    const post = (tokenValue: string) => fetch(`${harness.base}/portal/contracte/${tokenValue}/sign-with-image`, { method: "POST", body: drawn() });
    expect((await post("ctok-102")).status).toBe(200);
    expect((await (await fetch(`${harness.base}/portal/contracte/ctok-102`)).json()).status).toBe("fully_signed");
    expect((await post("ctok-101")).status).toBe(200);
    expect((await (await fetch(`${harness.base}/portal/contracte/ctok-101`)).json()).status).toBe("signed_by_client");
    expect((await fetch(`${harness.base}/portal/contracte/nope`)).status).toBe(404);
  });
});
