import { describe, expect, it } from "vitest";
import type { DocumentSeries } from "@/lib/api/series";
import { initialSeries, nextSeriesOfKind, numberPartOf, padNumber, seriesNextNumber, suggestedNumber } from "./numbering";

const series = (fields: Partial<DocumentSeries>): DocumentSeries => ({
  id: 1,
  document_type: "contract",
  code: "CTR-2026",
  number_prefix: "",
  next_number: 1,
  number_padding: 4,
  is_default: false,
  is_active: true,
  ...fields,
});

describe("the next number of a series", () => {
  it.each([
    ["prefix, code and four digits", { number_prefix: "F", next_number: 1, number_padding: 4 }, "F-CTR-2026-0001"],
    ["no prefix", { number_prefix: "", next_number: 1, number_padding: 4 }, "CTR-2026-0001"],
    ["a prefix the service sent as null", { number_prefix: null, next_number: 7, number_padding: 3 }, "CTR-2026-007"],
    ["a longer number is not cut", { next_number: 123, number_padding: 2 }, "CTR-2026-123"],
    ["padding 1", { next_number: 5, number_padding: 1 }, "CTR-2026-5"],
    ["padding 10", { next_number: 42, number_padding: 10 }, "CTR-2026-0000000042"],
  ])("%s", (_n, fields, expected) => {
    expect(seriesNextNumber(series(fields))).toBe(expected);
  });

  it("the number field suggests the padded next number, 0001 without series", () => {
    expect(suggestedNumber(series({ next_number: 43, number_padding: 4 }))).toBe("0043");
    expect(suggestedNumber(null)).toBe("0001");
    expect(padNumber(9, 0)).toBe("9");
  });

  it("the series shown as next is the default active one, else the first active one; inactive ones never", () => {
    const list = [
      series({ id: 1, document_type: "invoice", code: "OLD", is_active: false, is_default: true }),
      series({ id: 2, document_type: "invoice", code: "FCT" }),
      series({ id: 3, document_type: "invoice", code: "FCB", is_default: true }),
      series({ id: 4, document_type: "proforma", code: "PRF", is_active: false }),
    ];
    expect(nextSeriesOfKind(list, "invoice")?.code).toBe("FCB");
    expect(nextSeriesOfKind(list.slice(0, 2), "invoice")?.code).toBe("FCT");
    expect(nextSeriesOfKind(list, "proforma")).toBeNull();
    expect(initialSeries([series({ id: 8 }), series({ id: 9, is_default: true })])?.id).toBe(9);
    expect(initialSeries([])).toBeNull();
  });

  it.each([
    ["FCT-0042", "0042"],
    ["F-CTR-2026-0007", "0007"],
    ["123", "123"],
    ["", ""],
  ])("the number part of %s is %s", (text, part) => {
    expect(numberPartOf(text)).toBe(part);
  });
});
