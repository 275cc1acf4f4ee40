// @vitest-environment node
import { strToU8, unzipSync, zipSync } from "fflate";
import { describe, expect, it } from "vitest";
import { serveStandinForTests, signedInDesktopClient } from "../testing";
import { buildUbl, parseUbl } from "./ubl";

const harness = serveStandinForTests();
const { call, token } = signedInDesktopClient(harness);

const party = (name: string, cui: string) => ({ name, cui, address: "Str. A 1", city: "Iași", county: "Iași" });
const ubl = (number: string, cui = "RO21000077") =>
  buildUbl({
    invoice_number: number,
    invoice_date: "2026-10-02",
    due_date: null,
    currency: "RON",
    supplier: party("NOU FURNIZOR & FIII SRL", cui),
    buyer: party("DEMO CONSTRUCT SRL", "RO16000001"),
    lines: [{ description: "Cărămidă <plină>", quantity: 10, unit: "buc", unit_price: 2.5, line_amount: 25, vat_rate: 19 }],
    subtotal: 25,
    vat_total: 4.75,
    total: 29.75,
  });

async function upload(path: string, files: { name: string; bytes: Uint8Array; field?: string }[]) {
  const form = new FormData();
  for (const f of files) form.append(f.field ?? "files", new Blob([new Uint8Array(f.bytes)]), f.name);
  const res = await fetch(harness.base + path, { method: "POST", headers: { Authorization: `Bearer ${token()}`, "X-Client-Type": "desktop" }, body: form });
  return { status: res.status, json: await res.json() };
}

async function balance(productCode: string, warehouseCode: string): Promise<number> {
  const rows = (await call("GET", "/stoc/balante")).json as { product_code: string; warehouse_code: string; quantity: string }[];
  return Number(rows.find((r) => r.product_code === productCode && r.warehouse_code === warehouseCode)?.quantity ?? 0);
}

describe("stand-in received invoices", () => {
  it("reads back a UBL invoice it wrote, escaping included", () => {
    const parsed = parseUbl(ubl("X-1"));
    expect(parsed).toMatchObject({ invoice_number: "X-1", total: 29.75, supplier: { name: "NOU FURNIZOR & FIII SRL", cui: "RO21000077" } });
    expect(parsed.lines[0]).toMatchObject({ description: "Cărămidă <plină>", quantity: 10, unit_price: 2.5 });
    expect(() => parseUbl("<note>nu</note>")).toThrow(/UBL/);
  });

  it("imports loose XML and XML inside a ZIP, counting duplicates by supplier and number and naming bad files", async () => {
    const zip = zipSync({ "a.xml": strToU8(ubl("Z-1")), "b.xml": strToU8(ubl("Z-2")), "readme.txt": strToU8("x") });
    const first = await upload("/facturi-furnizori/import-xml", [
      { name: "one.xml", bytes: strToU8(ubl("L-1")) },
      { name: "pack.zip", bytes: zip },
      { name: "broken.xml", bytes: strToU8("<Invoice><nope") },
    ]);
    expect(first.json).toMatchObject({ imported: 3, duplicates: 0 });
    expect(first.json.errors).toEqual([expect.stringMatching(/^broken\.xml: /)]);
    const again = await upload("/facturi-furnizori/import-xml", [{ name: "one.xml", bytes: strToU8(ubl("L-1")) }, { name: "other.xml", bytes: strToU8(ubl("L-1", "RO21000088")) }]);
    expect(again.json).toMatchObject({ imported: 1, duplicates: 1, errors: [] });
    const list = await call("GET", "/facturi-furnizori?q=L-1");
    expect(list.json.count).toBe(2);
  });

  it("pulls the SPV inbox once for the connected company and refuses an unconfigured one", async () => {
    const pulled = await call("POST", "/integrations/anaf/sync-spv", { days: 30 });
    expect(pulled.json).toMatchObject({ imported: 3, skipped_duplicate: 0, errors: 0 });
    expect((await call("POST", "/integrations/anaf/sync-spv", { days: 7 })).json).toMatchObject({ imported: 0, skipped_duplicate: 2, errors: 0 });
    const token2 = (await call("POST", "/auth/select-company", { company_id: 2 })).json.access_token;
    const res = await fetch(`${harness.base}/integrations/anaf/sync-spv`, {
      method: "POST",
      headers: { Authorization: `Bearer ${token2}`, "Content-Type": "application/json" },
      body: JSON.stringify({ days: 30 }),
    });
    expect((await res.json()).detail).toContain("neconfigurat");
  });

  it("exports a real ZIP of the period's XML and PDF files", async () => {
    const res = await fetch(`${harness.base}/facturi-furnizori/export-zip?content=both`, { headers: { Authorization: `Bearer ${token()}` } });
    const files = unzipSync(new Uint8Array(await res.arrayBuffer()));
    const names = Object.keys(files);
    expect(names).toContain("RO21000022_FA-2026-15.xml");
    expect(new TextDecoder().decode(files["RO21000022_FA-2026-15.pdf"]).startsWith("%PDF-1.4")).toBe(true);
    const xmlOnly = await fetch(`${harness.base}/facturi-furnizori/export-zip?content=xml&date_from=2999-01-01`, { headers: { Authorization: `Bearer ${token()}` } });
    expect(xmlOnly.status).toBe(404);
  });

  it("classifies a reception once: a NIR books the lines into the chosen warehouse", async () => {
    await call("POST", "/integrations/anaf/sync-spv", { days: 7 });
    const row = (await call("GET", "/facturi-furnizori?q=MC-2026-0912")).json.items[0];
    const before = await balance("CAR-BCA", "MAG-1");
    expect((await call("POST", `/facturi-furnizori/${row.id}/classify`, { destination: "reception", warehouse_code: "MAG-1" })).json).toEqual({ destination: "reception" });
    expect(await balance("CAR-BCA", "MAG-1")).toBe(before + 100);
    const nir = (await call("GET", "/nir?q=MC-2026-0912")).json.items[0];
    expect(nir).toMatchObject({ warehouse_code: "MAG-1", status: "posted", supplier_name: "MATERIALE CONSTRUCT SRL" });
    expect((await call("POST", `/facturi-furnizori/${row.id}/classify`, { destination: "expense", category: "altele" })).status).toBe(409);

    await call("DELETE", `/nir/${nir.id}`);
    expect(await balance("CAR-BCA", "MAG-1")).toBe(before);
  });
});

describe("stand-in stock", () => {
  it("moves goods between warehouses at the source's average price and refuses more than it holds", async () => {
    const warehouses = (await call("GET", "/gestiuni")).json as { id: number; code: string }[];
    const [princ, mag] = [warehouses.find((w) => w.code === "PRINC")!, warehouses.find((w) => w.code === "MAG-1")!];
    const ok = await call("POST", "/transferuri", { from_warehouse_id: princ.id, to_warehouse_id: mag.id, transfer_date: "2026-12-18", notes: "", items: [{ product_id: 1, quantity: 10 }] });
    expect(ok.json.number).toBe("TR-0001");
    expect(await balance("CIM-40", "MAG-1")).toBe(25);
    const rows = (await call("GET", `/stoc/balante?warehouse_id=${mag.id}`)).json;
    // 15 at 25.00, then 10 at PRINC's average (120 × 24.50 + 80 × 25.70) / 200 = 24.98
    expect(Number(rows.find((r: { product_code: string }) => r.product_code === "CIM-40").avg_purchase_price)).toBeCloseTo((15 * 25 + 10 * 24.98) / 25, 4);
    const tooMuch = await call("POST", "/transferuri", { from_warehouse_id: mag.id, to_warehouse_id: princ.id, items: [{ product_id: 5, quantity: 1 }] });
    expect(tooMuch.status).toBe(400);
  });

  it("deactivates a warehouse with stock history and deletes an empty one", async () => {
    const created = await call("POST", "/gestiuni", { code: "gol", name: "Gol", kind: "logistics", address: "", is_default: false });
    expect(created.json.code).toBe("GOL");
    expect((await call("DELETE", `/gestiuni/${created.json.id}`)).json.message).toContain("ștearsă");
    expect((await call("DELETE", "/gestiuni/2")).json.message).toContain("dezactivată");
    expect((await call("GET", "/gestiuni")).json.find((w: { id: number }) => w.id === 2).is_active).toBe(false);
  });

  it("keeps an expense's proof byte for byte", async () => {
    const bytes = new Uint8Array([0x25, 0x50, 0x44, 0x46, 0, 1, 2, 255]);
    await upload("/cheltuieli/1/document", [{ name: "dovadă plată.pdf", bytes, field: "file" }]);
    const res = await fetch(`${harness.base}/cheltuieli/1/document`, { headers: { Authorization: `Bearer ${token()}` } });
    expect(new Uint8Array(await res.arrayBuffer())).toEqual(bytes);
    expect((await call("GET", "/cheltuieli?q=Chirie")).json.items[0].document_name).toBe("dovadă plată.pdf");
  });
});
