// @vitest-environment jsdom
// jsdom for its XML parser; the harness's server and fetch are Node's own.
import { describe, expect, it } from "vitest";
import { serveStandinForTests, signedInDesktopClient } from "../testing";

const harness = serveStandinForTests();
const { call } = signedInDesktopClient(harness);

const pad = (n: number) => String(n).padStart(2, "0");
const now = new Date();
const thisMonth = `${now.getFullYear()}-${pad(now.getMonth() + 1)}`;

/** The parsed document, or the parser's complaint. */
function parseXml(text: string): Document {
  const doc = new DOMParser().parseFromString(text, "application/xml");
  const error = doc.getElementsByTagName("parsererror")[0];
  if (error) throw new Error(`not well-formed: ${error.textContent}`);
  return doc;
}

async function accountId(code: string): Promise<string> {
  const list = await call("GET", `/contabilitate/accounts?q=${code}&limit=500`);
  return list.json.items.find((a: { code: string }) => a.code === code).id;
}

describe("stand-in ledger", () => {
  it("posts a balanced entry into the journal and the trial balance, and opens the month's period", async () => {
    const before = await call("GET", "/contabilitate/trial-balance");
    const created = await call("POST", "/contabilitate/journal", {
      entry_date: "2031-05-10",
      description: "Recepție materiale",
      reference: "NIR 7",
      lines: [
        { account_id: await accountId("302"), debit: 0.1, credit: 0, description: "" },
        { account_id: await accountId("302"), debit: 0.2, credit: 0, description: "" },
        { account_id: await accountId("401"), debit: 0, credit: 0.3, description: "" },
      ],
    });
    expect(created.status).toBe(201);
    expect(created.json).toMatchObject({ entry_number: "NC-0010", total_amount: "0.30", reference: "NIR 7" });
    const journal = await call("GET", "/contabilitate/journal?date_from=2031-05-01&date_to=2031-05-31");
    expect(journal.json.items.map((e: { id: string }) => e.id)).toEqual([created.json.id]);
    const after = await call("GET", "/contabilitate/trial-balance");
    expect(Number(after.json.total_debit) - Number(before.json.total_debit)).toBeCloseTo(0.3);
    expect(after.json.total_debit).toBe(after.json.total_credit);
    const range = await call("GET", "/contabilitate/trial-balance?date_from=2031-05-01&date_to=2031-05-31");
    expect(range.json.rows.map((r: { account_code: string; total_debit: string }) => [r.account_code, r.total_debit])).toEqual([
      ["302", "0.30"],
      ["401", "0.00"],
    ]);
    const periods = await call("GET", "/contabilitate/periods");
    expect(periods.json[0]).toMatchObject({ year: 2031, month: 5, status: "deschisă" });
  });

  it.each([
    ["debit and credit differ", [["302", 100, 0], ["401", 0, 99.99]]],
    ["nothing posted", [["302", 0, 0], ["401", 0, 0]]],
    ["one line carries both sides", [["302", 10, 10], ["401", 0, 0]]],
    ["a synthetic account", [["30", 10, 0], ["401", 0, 10]]],
    ["three decimals", [["302", 0.005, 0], ["401", 0, 0.005]]],
  ])("refuses an entry where %s, with a detail", async (_n, lines) => {
    const body = {
      entry_date: "2031-05-10",
      description: "Test",
      reference: "",
      lines: await Promise.all((lines as Array<[string, number, number]>).map(async ([code, debit, credit]) => ({ account_id: await accountId(code), debit, credit, description: "" }))),
    };
    const answer = await call("POST", "/contabilitate/journal", body);
    expect(answer.status).toBe(400);
    expect(answer.json.detail).toEqual(expect.any(String));
  });

  it("the second company starts with an empty chart that the standard plan fills once", async () => {
    const switched = await call("POST", "/auth/select-company", { company_id: 2 });
    const auth = { "X-Client-Type": "desktop", Authorization: `Bearer ${switched.json.access_token}` };
    const get = (path: string) => fetch(`${harness.base}${path}`, { headers: auth }).then((r) => r.json());
    const post = (path: string) => fetch(`${harness.base}${path}`, { method: "POST", headers: auth }).then((r) => r.json());
    expect((await get("/contabilitate/accounts?is_active=true&limit=500")).items).toEqual([]);
    const first = await post("/contabilitate/accounts/seed-default-plan");
    expect(first.inserted).toBeGreaterThan(80);
    expect((await post("/contabilitate/accounts/seed-default-plan")).inserted).toBe(0);
    const accounts = (await get("/contabilitate/accounts?is_active=true&limit=500")).items;
    expect(accounts.find((a: { code: string }) => a.code === "4111")).toMatchObject({ is_analytic: true, is_system: true, account_class: 4, current_balance: "0.00" });
  });

  it("the closings post notes that close 4426/4427 and 6xx/7xx, and a second run gives the same result", async () => {
    const period = (await call("GET", "/contabilitate/periods")).json.find((p: { year: number; month: number }) => `${p.year}-${pad(p.month)}` === thisMonth);
    const vat = await call("POST", `/contabilitate/periods/${period.id}/close-vat`);
    expect(vat.json.message).toMatch(/^Închidere TVA \d{2}\/\d{4}: TVA de plată 1195\.00 lei \(4423\)\.$/);
    expect((await call("POST", `/contabilitate/periods/${period.id}/close-vat`)).json.message).toBe(vat.json.message);
    const pl = await call("POST", `/contabilitate/periods/${period.id}/close-pl`);
    expect(pl.json.message).toMatch(/profit 10200\.00 lei \(121\)\.$/);
    const tb = await call("GET", "/contabilitate/trial-balance");
    expect(tb.json.total_debit).toBe(tb.json.total_credit);
    const fs = await call("GET", `/contabilitate/situatii-financiare?as_of=${thisMonth}-28`);
    expect(fs.json.bilant.balanced).toBe(true);
  });

  it("derives the VAT worksheets from the month's postings", async () => {
    const [y, m] = thisMonth.split("-").map(Number);
    const d300 = await call("GET", `/contabilitate/d300/detaliat?year=${y}&month=${m}`);
    expect(d300.json).toMatchObject({
      collected_by_rate: [
        { vat_rate: 21, base: 10000, vat: 2100 },
        { vat_rate: 11, base: 2000, vat: 220 },
      ],
      total_collected: 2320,
      total_deductible: 1125,
      tva_de_plata: 1195,
      tva_de_recuperat: 0,
    });
    const purchases = await call("GET", `/contabilitate/jurnal-tva?year=${y}&month=${m}&kind=purchases`);
    expect(purchases.json).toMatchObject({ total_base: "5500.00", total_vat: "1125.00", total: "6625.00" });
  });
});

describe("stand-in declarations and SAF-T", () => {
  it("generates a D300 whose XML is well-formed and a D390 whose XML is not ready at first", async () => {
    const [year, month] = thisMonth.split("-").map(Number);
    const d300 = await call("POST", "/declaratii/generate", { declaration_type: "d300", year, month });
    expect(d300.json).toMatchObject({ declaration_type: "d300", year, month, status: "generated", xml_ready: true });
    const xml = await call("GET", `/declaratii/${d300.json.id}/xml`);
    expect(xml.type).toContain("xml");
    const root = parseXml(xml.text).documentElement;
    expect(root.localName).toBe("declaratie300");
    expect(root.getAttribute("R16_2")).toBe("2320");

    const d390 = await call("POST", "/declaratii/generate", { declaration_type: "d390", year, month });
    expect(d390.json.xml_ready).toBe(false);
    expect((await call("GET", `/declaratii/${d390.json.id}/xml`)).status).toBe(409);
    expect((await call("POST", "/declaratii/generate", { declaration_type: "d112", year, month })).status).toBe(400);
    const listed = await call("GET", `/declaratii/?year=${year}`);
    expect(listed.json.map((r: { declaration_type: string }) => r.declaration_type)).toEqual(expect.arrayContaining(["d300", "d390"]));
  });

  it("generates a SAF-T file with the header, master files and the month's ledger entries", async () => {
    const [year, month] = thisMonth.split("-").map(Number);
    const generated = await call("POST", "/saft/generate", { year, month });
    expect(generated.json).toMatchObject({ date_from: `${thisMonth}-01`, account_count: expect.any(Number), warning_count: 2 });
    const list = await call("GET", "/saft/");
    expect(list.json).toHaveLength(1);
    const doc = parseXml((await call("GET", `/saft/${generated.json.id}/xml`)).text);
    expect(doc.getElementsByTagName("AuditFileVersion")[0].textContent).toBe("2.4.9");
    for (const part of ["MasterFiles", "GeneralLedgerEntries", "SourceDocuments", "Customers", "Suppliers", "TaxTable", "UOMTable", "Products"]) {
      expect(doc.getElementsByTagName(part).length, part).toBe(1);
    }
    expect(doc.getElementsByTagName("Transaction").length).toBe(7);
  });
});
