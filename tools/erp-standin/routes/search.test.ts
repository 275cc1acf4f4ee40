// @vitest-environment node
import { describe, expect, it } from "vitest";
import { serveStandinForTests, signedInDesktopClient } from "../testing";

const harness = serveStandinForTests();
const { call } = signedInDesktopClient(harness);

describe("stand-in answers of the layout and the invoice form", () => {
  it("searches the company's own customers, invoices and products, each hit with a page the client opens", async () => {
    const hits = (await call("GET", "/search?q=ciment")).json;
    expect(hits).toEqual([{ label: "Ciment Portland 40kg", type: "Produs", sublabel: "CIM-40", href: "/produse-servicii?q=Ciment%20Portland%2040kg" }]);
    const alfa = (await call("GET", "/search?q=alfa")).json as Array<{ type: string; href: string }>;
    expect(alfa.map((h) => h.type)).toEqual(["Client", "Factură"]);
    expect(alfa[1].href).toBe("/facturi?highlight=1");
    expect((await call("GET", "/search?q=a")).json).toEqual([]);
    expect((await call("GET", "/search?q=ferma")).json).toEqual([]);
  });

  it("lists the employees for the agent picker and reports the agriculture module off", async () => {
    const employees = (await call("GET", "/hr/angajati")).json as Array<{ full_name: string; is_active: boolean }>;
    expect(employees.map((e) => e.full_name)).toEqual(["Popescu Ana Maria", "Ionescu Mihai", "Dumitru Elena", "Stan Radu"]);
    expect((await call("GET", "/hr/angajati?active_only=true")).json).toHaveLength(3);
    expect((await call("GET", "/agricultura/modul/status")).json).toEqual({ enabled: false, features: {} });
  });
});
