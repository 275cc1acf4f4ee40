// @vitest-environment node
import { describe, expect, it } from "vitest";
import { serveStandinForTests, signedInDesktopClient } from "../testing";

const harness = serveStandinForTests();
const { call, token } = signedInDesktopClient(harness);

const PNG = Buffer.from("89504e470d0a1a0a0000000d4948445200000001000000010806000000", "hex");

async function multipart(path: string, parts: Record<string, string | { data: Buffer; name: string; type: string }>, auth = false) {
  const form = new FormData();
  for (const [name, value] of Object.entries(parts)) {
    if (typeof value === "string") form.append(name, value);
    else form.append(name, new Blob([new Uint8Array(value.data)], { type: value.type }), value.name);
  }
  const res = await fetch(harness.base + path, { method: "POST", body: form, headers: auth ? { Authorization: `Bearer ${token()}` } : {} });
  return { status: res.status, json: await res.json() };
}

/** The PDF's cross-reference table must point at each object, or viewers reject or repair the file. */
function checkPdf(bytes: Buffer) {
  const text = bytes.toString("latin1");
  expect(text.startsWith("%PDF-1.4")).toBe(true);
  const start = Number(/startxref\n(\d+)\n%%EOF\n$/.exec(text)![1]);
  expect(text.slice(start, start + 4)).toBe("xref");
  const offsets = [...text.slice(start).matchAll(/^(\d{10}) 00000 n $/gm)].map((m) => Number(m[1]));
  offsets.forEach((offset, i) => expect(text.slice(offset, offset + 8)).toBe(`${i + 1} 0 obj\n`));
}

describe("stand-in offers", () => {
  it("creates a sent offer, converts it into an invoice of the default series and lists that invoice", async () => {
    const created = await call("POST", "/oferte", {
      client_id: 1,
      title: "Kit",
      currency: "RON",
      notes: "",
      items: [{ name: "Cameră", description: "", unit: "buc", quantity: 3, unit_price: 33.33, vat_rate: 19 }],
      status: "sent",
    });
    expect(created.status).toBe(201);
    expect(created.json).toMatchObject({ number: "OF-0003", status: "sent", total: "118.99", client_name: "Alfa Distribution SRL" });
    const converted = await call("POST", `/oferte/${created.json.id}/convert-to-invoice`);
    expect(converted.json.invoice_number).toBe("FCT-0043");
    expect((await call("GET", `/oferte/${created.json.id}`)).json).toMatchObject({ status: "converted_invoice", converted_invoice_number: "FCT-0043" });
    expect((await call("POST", `/oferte/${created.json.id}/convert-to-invoice`)).status).toBe(409);
    const ofCustomer = await call("GET", "/facturi?client_id=1&limit=200");
    expect(ofCustomer.json.items.map((i: { document_number: string }) => i.document_number)).toEqual(["FCT-0043", "FCT-0041"]);
  });

  it("answers the offer's PDF as a well-formed file", async () => {
    const res = await fetch(`${harness.base}/oferte/1/download`, { headers: { Authorization: `Bearer ${token()}` } });
    expect(res.headers.get("content-type")).toBe("application/pdf");
    checkPdf(Buffer.from(await res.arrayBuffer()));
  });

  it("applies a template's non-empty fields and keeps the positions", async () => {
    const applied = await call("POST", "/oferte/1/apply-template/2");
    expect(applied.json).toMatchObject({ title: "OFERTĂ ECHIPAMENTE", subtitle: "Depozit Alfa, etapa 1", template_id: 2 });
    expect(applied.json.items).toHaveLength(2);
  });

  it("lets the customer accept by a drawn signature once, and keeps closed offers closed", async () => {
    expect((await call("GET", "/oferte-publice/demo-offer-1", undefined, false)).json).toMatchObject({ number: "OF-0001", status: "sent" });
    const refused = await multipart("/oferte-publice/demo-offer-1/sign-accept", { signature_file: { data: Buffer.from("not png"), name: "signature.png", type: "image/png" } });
    expect(refused.status).toBe(400);
    const signed = await multipart("/oferte-publice/demo-offer-1/sign-accept", { signature_file: { data: PNG, name: "signature.png", type: "image/png" }, signer_name: "Alfa" });
    expect(signed).toEqual({ status: 200, json: { status: "accepted" } });
    expect((await call("POST", "/oferte-publice/demo-offer-1/action", { action: "reject", note: "" }, false)).status).toBe(409);
  });

  it("sends offers by SMS to the customer's phone", async () => {
    expect((await call("POST", "/notificari/document-sms", { doc_type: "offer", doc_id: "1" })).json).toEqual({ to: "+40722100200" });
  });

  it("keeps an uploaded image in the library and serves it back only with a session", async () => {
    const up = await multipart("/uploads", { file: { data: PNG, name: "cam.png", type: "image/png" }, category: "oferta" }, true);
    expect(up.status).toBe(201);
    expect(up.json.category).toBe("oferta");
    expect((await fetch(up.json.thumb_url)).status).toBe(401);
    const thumb = await fetch(up.json.thumb_url, { headers: { Authorization: `Bearer ${token()}` } });
    expect(Buffer.from(await thumb.arrayBuffer()).equals(PNG)).toBe(true);
  });
});

describe("stand-in opportunities", () => {
  it("moves a deal, generates its offer once and reports the pipeline", async () => {
    expect((await call("PATCH", "/oportunitati/1/stage", { stage: "negotiation" })).json.stage).toBe("negotiation");
    const offer = await call("POST", "/oportunitati/1/convert-to-offer");
    expect(offer.json.offer_number).toMatch(/^OF-\d{4}$/);
    expect((await call("POST", "/oportunitati/1/convert-to-offer")).status).toBe(409);
    const metrics = await call("GET", "/oportunitati/metrics");
    expect(metrics.json).toMatchObject({ open_count: 4, won_count: 1, lost_count: 1, win_rate: 50 });
    const health = (await call("GET", "/oportunitati/health")).json as { id: number; is_stagnant: boolean }[];
    expect(health.find((h) => h.id === 4)?.is_stagnant).toBe(true);
  });
});
