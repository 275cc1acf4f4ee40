import { describe, expect, it } from "vitest";
import { ApiError } from "@/lib/api/api-error";
import { ANAF_NOT_CONNECTED, importToasts, spvFailureText, spvSuccessText } from "./spv-messages";

describe("SPV pull and file import messages", () => {
  it.each([
    [{ imported: 3, skipped_duplicate: 1, errors: 0 }, "Import SPV: 3 noi, 1 existente."],
    [{ imported: 0, skipped_duplicate: 0, errors: 1 }, "Import SPV: 0 noi, 0 existente, 1 erori."],
    [{ imported: 2, skipped_duplicate: 4, errors: 5 }, "Import SPV: 2 noi, 4 existente, 5 erori."],
  ])("pull %o", (result, text) => {
    expect(spvSuccessText(result)).toBe(text);
  });

  const apiError = (detail: string | null) => (detail === null ? new TypeError("Failed to fetch") : new ApiError(400, "error", detail));
  it.each([
    ["ANAF SPV neconfigurat pentru această firmă.", ANAF_NOT_CONNECTED],
    ["Eroare CONECTARE la ANAF", ANAF_NOT_CONNECTED],
    ["Token expirat, reconectează integrarea", ANAF_NOT_CONNECTED],
    ["Legătura cu ANAF a căzut (timeout)", "Legătura cu ANAF a căzut (timeout)"],
    [null, "Extragere SPV eșuată."],
  ])("a failure with detail %s shows %s", (detail, text) => {
    expect(spvFailureText(apiError(detail))).toBe(text);
  });

  it.each([
    [{ imported: 2, duplicates: 1, errors: [] }, "Import XML/ZIP: 2 importate, 1 existente.", null],
    [{ imported: 0, duplicates: 0, errors: ["a.xml: XML invalid"] }, "Import XML/ZIP: 0 importate, 0 existente, 1 erori.", "a.xml: XML invalid"],
    [{ imported: 1, duplicates: 0, errors: ["e1", "e2", "e3", "e4", "e5"] }, "Import XML/ZIP: 1 importate, 0 existente, 5 erori.", "e1 · e2 · e3"],
  ])("import %o", (result, success, error) => {
    expect(importToasts(result)).toEqual({ success, error });
  });
});
