import { describe, expect, it } from "vitest";
import { AnswerShapeError, readDocviaDocuments, readDocviaLink, readDocviaLinks } from "./answers";

const link = {
  id: 3,
  token: "tok",
  url: "https://example.test/docvia/tok",
  label: "Contabil",
  is_active: true,
  expires_at: null,
  allowed_categories: ["facturi_emise"],
  accountant_email: "c@example.test",
  accountant_phone: "",
  has_password: false,
  otp_channels: ["email"],
  auto_monthly: true,
  auto_day: 5,
  last_accessed_at: "2026-12-01T10:00:00Z",
  access_count: 4,
  created_at: "2026-11-01T10:00:00Z",
};

const documents = {
  date_from: "2026-11-01",
  date_to: "2026-11-30",
  categories: {
    facturi_emise: {
      label: "Facturi emise",
      count: 1,
      truncated: false,
      items: [{ id: "F-1", date: "2026-11-03", label: "LOM 1", partner: null, amount: "119.00", currency: "RON", files: [{ kind: "pdf", label: "PDF", on_demand: false }] }],
      tables: [{ report: "jurnal_vanzari", label: "Jurnal de vânzări" }],
    },
  },
};

describe("a Docvia link answer", () => {
  it("is taken as it comes, without fields the screen does not know", () => {
    expect(readDocviaLink({ ...link, extra: "x" })).toEqual(link);
    expect(readDocviaLinks([link, { ...link, id: "4", expires_at: "2027-01-01" }])).toHaveLength(2);
  });

  it.each([
    ["a day of month the schedule cannot keep", { auto_day: 29 }, "link.auto_day"],
    ["day zero", { auto_day: 0 }, "link.auto_day"],
    ["a fractional day", { auto_day: 1.5 }, "link.auto_day"],
    ["an unknown code channel", { otp_channels: ["email", "fax"] }, "link.otp_channels[1]"],
    ["a missing expiry (null means never)", { expires_at: undefined }, "link.expires_at"],
    ["an id that is neither number nor text", { id: true }, "link.id"],
    ["a fractional access count", { access_count: 2.5 }, "link.access_count"],
    ["a flag given as text", { is_active: "true" }, "link.is_active"],
  ])("is refused with %s", (_, change, field) => {
    expect(() => readDocviaLink({ ...link, ...change })).toThrow(new AnswerShapeError(field));
  });

  it("is refused when the answer is not an object or the list not a list", () => {
    expect(() => readDocviaLink(null)).toThrow(AnswerShapeError);
    expect(() => readDocviaLink([link])).toThrow(AnswerShapeError);
    expect(() => readDocviaLinks({ 0: link })).toThrow(AnswerShapeError);
  });
});

describe("a Docvia documents answer", () => {
  it("gives a table without parameters an empty set of them", () => {
    const read = readDocviaDocuments(documents);
    expect(read.categories.facturi_emise.tables[0].params).toEqual({});
    expect(read.categories.facturi_emise.items[0].amount).toBe("119.00");
  });

  it.each([
    ["categories as a list", { ...documents, categories: [] }, "documents.categories"],
    [
      "a parameter that is not text",
      { ...documents, categories: { x: { ...documents.categories.facturi_emise, tables: [{ report: "r", label: "l", params: { account_id: 5 } }] } } },
      "documents.categories.x.tables[0].params.account_id",
    ],
    [
      "an amount that is not a finite number",
      { ...documents, categories: { x: { ...documents.categories.facturi_emise, items: [{ ...documents.categories.facturi_emise.items[0], amount: Number.NaN }] } } },
      "documents.categories.x.items[0].amount",
    ],
    ["a missing period", { ...documents, date_to: undefined }, "documents.date_to"],
  ])("is refused with %s", (_, answer, field) => {
    expect(() => readDocviaDocuments(answer)).toThrow(new AnswerShapeError(field));
  });
});
