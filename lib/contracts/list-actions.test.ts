import { describe, expect, it } from "vitest";
import type { ContractStatus } from "@/lib/api/contracts";
import { addScanFiles, contractCountText, contractListActions, newContractBody, permanentDeleteConfirmText, trashConfirmText } from "./list-actions";

describe("the contract list's row actions", () => {
  const cases: Array<[ContractStatus, "digital" | "scanned_upload", boolean, boolean, string]> = [
    ["draft", "digital", true, false, "edit pdf sign copy-link cancel trash"],
    ["pending_company_signature", "digital", false, false, "edit pdf sign copy-link cancel"],
    ["signed_by_company", "digital", false, false, "pdf sign send copy-link cancel"],
    ["sent_to_client", "digital", true, false, "pdf sign copy-link cancel trash"],
    ["fully_signed", "digital", false, false, "pdf sign copy-link"],
    ["cancelled", "digital", true, false, "pdf sign trash"],
    ["expired", "digital", false, false, "pdf sign copy-link cancel"],
    // A scanned contract is never edited or signed in the platform.
    ["draft", "scanned_upload", false, false, "pdf copy-link cancel"],
    ["fully_signed", "scanned_upload", true, false, "pdf copy-link trash"],
    // In the trash only the permanent delete, and only with the right.
    ["deleted", "digital", true, true, "delete-permanent"],
    ["deleted", "digital", false, true, ""],
  ];
  it.each(cases)("%s %s, may delete %s, trash %s", (status, source_type, canDelete, inTrash, expected) => {
    expect(contractListActions({ status, source_type }, { canDelete, inTrash }).join(" ")).toBe(expected);
  });
});

describe("list texts", () => {
  it.each([
    [0, false, "Niciun contract"],
    [3, false, "3 contracte"],
    [0, true, "Coșul e gol"],
    [2, true, "2 contracte șterse"],
  ])("%i in trash %s", (n, trash, text) => expect(contractCountText(n, trash)).toBe(text));

  it("the confirmations quote the name and keep their exact wording", () => {
    const c = { number: "CTR-1", name: "Servicii" };
    expect(trashConfirmText(c)).toBe(
      'Ești sigur că vrei să ștergi contractul CTR-1 — "Servicii"?\n\nContractul ajunge în Coș (numărul CTR-1 se eliberează și poate fi reutilizat). De acolo îl poți șterge definitiv sau lăsa pentru audit.',
    );
    expect(permanentDeleteConfirmText(c)).toBe(
      'Ștergi DEFINITIV contractul CTR-1 — "Servicii"?\n\nAcțiunea este IREVERSIBILĂ — rândul dispare complet din baza de date.',
    );
  });
});

describe("the scan dialog's file list", () => {
  it("adds only files not yet listed, by name and size, in order", () => {
    const a = { name: "a.pdf", size: 10 };
    const b = { name: "b.png", size: 5 };
    const aOther = { name: "a.pdf", size: 11 };
    expect(addScanFiles([a], [a, b, aOther, b])).toEqual([a, b, aOther]);
  });
});

describe("the new-contract body", () => {
  const base = {
    clientId: "7",
    name: "Contract web",
    templateId: "",
    templateContent: undefined,
    value: "",
    currency: "RON",
    validUntil: "",
    notes: "",
    paperOpen: false,
    number: " CTR-9 ",
    issueDate: "2025-01-02",
  };

  it("sends an empty document and no optional fields when none are set", () => {
    expect(newContractBody(base)).toEqual({
      client_id: 7,
      name: "Contract web",
      content: { type: "doc", content: [{ type: "paragraph" }] },
      variables: {},
      total_value: 0,
      currency: "RON",
    });
  });

  it("takes the template's document, the paper box's trimmed number and date, and a readable value", () => {
    const content = { type: "doc", content: [{ type: "heading" }] };
    expect(
      newContractBody({ ...base, templateId: "tpl-1", templateContent: content, value: "12,5", paperOpen: true, validUntil: "2027-01-01", notes: "n" }),
    ).toEqual({
      client_id: 7,
      name: "Contract web",
      template_id: "tpl-1",
      content,
      variables: {},
      number: "CTR-9",
      issue_date: "2025-01-02",
      valid_until: "2027-01-01",
      total_value: 12.5,
      currency: "RON",
      notes: "n",
    });
  });

  it("an unreadable value counts as 0 and a template without an object document gives the empty one", () => {
    const body = newContractBody({ ...base, value: "abc", templateId: "t", templateContent: "<p>x</p>" });
    expect(body.total_value).toBe(0);
    expect(body.content).toEqual({ type: "doc", content: [{ type: "paragraph" }] });
  });
});
