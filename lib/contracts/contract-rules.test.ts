import { describe, expect, it } from "vitest";
import type { Contract, ContractDocument, ContractStatus } from "@/lib/api/contracts";
import { detailPlainText, diffPlainText, normaliseDocument } from "./content-text";
import { contractDetailActions, detailDeleteConfirmText, metaBody } from "./detail-actions";
import { READ_ONLY_STATUSES, isReadOnlyStatus, metaFromContract, saveBody } from "./edit-rules";
import { publicBadge, publicTabs } from "./public-view";
import { filterTemplates, templateCategoryLabel } from "./templates";
import { versionDiffColumns } from "./version-diff";

const t = (text: string): ContractDocument => ({ type: "text", text });
const p = (...content: ContractDocument[]): ContractDocument => ({ type: "paragraph", content });
const h = (text: string): ContractDocument => ({ type: "heading", attrs: { level: 1 }, content: [t(text)] });
const br: ContractDocument = { type: "hardBreak" };
const doc = (...content: ContractDocument[]): ContractDocument => ({ type: "doc", content });

describe("the two plain-text readings of a document", () => {
  const sample = doc(h("CONTRACT"), p(t("Linia 1"), br, t("Linia 2")), p(), p(), p(), { type: "bulletList", content: [{ type: "listItem", content: [p(t("Punct"))] }] });
  it("the detail page follows each paragraph and heading with a blank line and drops hard breaks", () => {
    expect(detailPlainText(sample)).toBe("CONTRACT\n\nLinia 1Linia 2\n\n\n\n\n\n\n\nPunct");
  });
  it("the comparison keeps hard breaks as lines and squeezes runs of breaks to two", () => {
    expect(diffPlainText(sample)).toBe("CONTRACT\nLinia 1\nLinia 2\n\nPunct");
  });
  it.each([undefined, null, {}, "", [], { content: [] }])("%j becomes one empty paragraph", (value) => {
    expect(normaliseDocument(value)).toEqual({ type: "doc", content: [{ type: "paragraph" }] });
  });
});

describe("the comparison columns", () => {
  it("a changed last paragraph shows the common lines on both sides and the change once on each", () => {
    const { left, right } = versionDiffColumns("A\nB\nC", "A\nB\nD");
    expect(left).toEqual([
      { kind: "same", text: "A" },
      { kind: "same", text: "B" },
      { kind: "removed", text: "C" },
    ]);
    expect(right.map((l) => `${l.kind}:${l.text}`)).toEqual(["same:A", "same:B", "added:D"]);
  });
  it("added paragraphs pad the shorter column at its end, unaligned", () => {
    const { left, right } = versionDiffColumns("A\nZ", "A\nX\nY\nZ");
    expect(right.map((l) => `${l.kind}:${l.text}`)).toEqual(["same:A", "added:X", "added:Y", "same:Z"]);
    expect(left.map((l) => `${l.kind}:${l.text}`)).toEqual(["same:A", "same:Z", "pad:", "pad:"]);
  });
});

const contract = (over: Partial<Contract> = {}): Contract =>
  ({ id: "1", number: "CTR-1", name: "Web", kind: "contract", source_type: "digital", status: "draft", currency: "RON", client_id: 4, pdf_unsigned_path: "x.pdf", ...over }) as Contract;

describe("the detail page's actions", () => {
  it.each<[Partial<Contract>, string]>([
    [{}, "edit pdf edit-data sign replace copy-link addendum delete"],
    [{ pdf_unsigned_path: null }, "edit edit-data sign replace copy-link addendum delete"],
    [{ status: "signed_by_company" }, "pdf edit-data sign replace send unsign copy-link addendum"],
    [{ status: "sent_to_client" }, "pdf edit-data sign replace unsign copy-link addendum"],
    [{ status: "fully_signed" }, "pdf edit-data copy-link addendum"],
    [{ status: "cancelled" }, "pdf"],
    [{ status: "expired" }, "pdf edit-data copy-link"],
    [{ source_type: "scanned_upload", status: "fully_signed" }, "pdf edit-data copy-link addendum"],
    [{ kind: "addendum", status: "signed_by_client" }, "pdf edit-data sign replace unsign copy-link delete"],
    [{ kind: "addendum", status: "fully_signed" }, "pdf edit-data copy-link delete"],
  ])("%j", (over, expected) => expect(contractDetailActions(contract(over)).join(" ")).toBe(expected));

  it("the delete confirmation names an addendum as such", () => {
    expect(detailDeleteConfirmText(contract({ kind: "addendum" }))).toBe(
      'Ștergi actul adițional CTR-1 — "Web"?\n\nSoft-delete: dispare din liste, dar rămâne în arhivă pentru audit.',
    );
  });

  it("the data dialog trims, sends the issue date only when set and clears an empty validity", () => {
    expect(metaBody({ clientId: "4", number: " CTR-9 ", name: " Web ", issueDate: "", validUntil: "", value: "x", currency: "EUR", notes: "" })).toEqual({
      client_id: 4,
      number: "CTR-9",
      name: "Web",
      valid_until: null,
      total_value: 0,
      currency: "EUR",
      notes: "",
    });
  });
});

describe("the edit page's rules", () => {
  it.each<[ContractStatus, boolean]>([
    ["draft", false],
    ["pending_company_signature", false],
    ["deleted", false],
    ...READ_ONLY_STATUSES.map((s) => [s, true] as [ContractStatus, boolean]),
  ])("%s read-only %s", (status, readOnly) => expect(isReadOnlyStatus(status)).toBe(readOnly));

  it("a save sends the contract's name for an empty one and leaves out cleared dates", () => {
    const c = contract({ valid_until: "2027-01-01T00:00:00Z", issue_date: "2026-12-01", variables: { a: "1" }, total_value: "12.5" });
    const meta = { ...metaFromContract(c), name: "  ", valid_until: "" };
    expect(metaFromContract(c)).toMatchObject({ issue_date: "2026-12-01", valid_until: "2027-01-01", total_value: 12.5, company_role_label: "Furnizor", client_role_label: "Beneficiar" });
    const body = saveBody(c, doc(), meta);
    expect(body.name).toBe("Web");
    expect("valid_until" in body).toBe(false);
    expect(body).toMatchObject({ client_id: 4, issue_date: "2026-12-01", variables: { a: "1" }, total_value: 12.5 });
  });
});

describe("templates", () => {
  const list = [
    { id: "1", name: "NDA", description: "Confidențialitate", category: "nda", preview_text: "" },
    { id: "2", name: "Web", description: null, category: "servicii_web", preview_text: "Realizare SITE" },
  ];
  it.each([
    ["", ["1", "2"]],
    ["nda", ["1"]],
    ["CONFIDENȚ", ["1"]],
    ["site", ["2"]],
    ["nimic", []],
  ])("search %s", (q, ids) => expect(filterTemplates(list, q).map((x) => x.id)).toEqual(ids));
  it("an unknown category shows its raw value", () => expect([templateCategoryLabel("nda"), templateCategoryLabel("juridic")]).toEqual(["NDA", "juridic"]));
});

describe("the public page", () => {
  it.each<[ContractStatus, boolean, string, string]>([
    ["fully_signed", true, "Semnat de ambele părți", "green"],
    ["signed_by_company", false, "Așteaptă semnătura ta", "amber"],
    ["sent_to_client", false, "Așteaptă semnătura ta", "amber"],
    ["signed_by_client", false, "signed_by_client", "grey"],
    ["draft", false, "draft", "grey"],
  ])("%s → %s", (status, fully, text, tone) => expect(publicBadge({ status, fully_signed: fully })).toEqual({ text, tone }));
  it("offers the token only inside the program, where it comes first", () => {
    expect(publicTabs(false)).toEqual({ tabs: ["digital", "upload", "draw"], initial: "digital" });
    expect(publicTabs(true)).toEqual({ tabs: ["token", "digital", "upload", "draw"], initial: "token" });
  });
});
