import { describe, expect, it } from "vitest";
import { apiPath, buildQueryString, pathSegment } from "./url";

describe("list filters as a query string", () => {
  it.each([
    ["leaves out the empty text and none", { q: "", status: "paid", page: undefined, agent: null }, "?status=paid"],
    ["gives nothing for an empty filter", {}, ""],
    ["gives nothing without a filter", undefined, ""],
    ["keeps the object's order and writes numbers and booleans as text", { limit: 25, offset: 0, is_active: false }, "?limit=25&offset=0&is_active=false"],
    ["encodes a search with & and spaces as one value", { q: "Popescu & Fiii SRL" }, "?q=Popescu%20%26%20Fiii%20SRL"],
    ["encodes diacritics and = in values", { q: "ș=ț" }, "?q=%C8%99%3D%C8%9B"],
  ])("%s", (_label, filters, expected) => {
    expect(buildQueryString(filters)).toBe(expected);
  });
});

describe("path segments", () => {
  it("encodes an id so it cannot reach another endpoint", () => {
    expect(apiPath`/facturi/${"../admin/tenants"}`).toBe("/facturi/..%2Fadmin%2Ftenants");
    expect(apiPath`/facturi/${"5?x=1#y"}/pdf`).toBe("/facturi/5%3Fx%3D1%23y/pdf");
    expect(apiPath`/clienti/${42}`).toBe("/clienti/42");
  });

  it.each(["", ".", ".."])("refuses the segment %j, which would name another endpoint", (value) => {
    expect(() => pathSegment(value)).toThrow(TypeError);
  });

  it("keeps the path when the id is encoded and sent", () => {
    const url = new URL(`https://erp.test/api${apiPath`/facturi/${"../../x"}`}`);
    expect(url.pathname).toBe("/api/facturi/..%2F..%2Fx");
  });
});
