import { describe, expect, it } from "vitest";
import { balanceMark, canSaveEntry, emptyEntryLine, entryTotals, requestLines, withAmount, type EntryLineDraft } from "./journal-entry";
import { formatExact2 } from "./format";

const line = (account_id: string, debit: string, credit: string, description = ""): EntryLineDraft => ({ account_id, debit, credit, description });

describe("the manual journal entry", () => {
  it.each([
    ["100.00 against 100.00", [line("a", "100.00", "0"), line("b", "0", "100.00")], "balanced", true],
    ["100.00 against 99.99", [line("a", "100.00", "0"), line("b", "0", "99.99")], "unbalanced", false],
    ["all amounts 0", [line("a", "0", "0"), line("b", "0", "0")], null, false],
    ["empty amounts", [line("a", "", ""), line("b", "", "")], null, false],
    ["0.10 + 0.20 against 0.30 (exact sums)", [line("a", "0.10", "0"), line("a", "0.20", "0"), line("b", "0", "0.30")], "balanced", true],
    [
      "the credit sits on a line without an account: balanced, but the sent lines are not",
      [line("a", "100", "0"), line("", "0", "100")],
      "balanced",
      false,
    ],
    [
      "an extra account-less line with a debit: counted, so not balanced",
      [line("a", "50", "0"), line("b", "0", "50"), line("", "10", "0")],
      "unbalanced",
      false,
    ],
    [
      "an account-less pair that balances on its own is left out and the rest still balances",
      [line("a", "50", "0"), line("b", "0", "50"), line("", "10", "0"), line("", "0", "10")],
      "balanced",
      true,
    ],
  ] as const)("%s", (_name, lines, mark, saveable) => {
    expect(balanceMark(lines)).toBe(mark);
    expect(canSaveEntry(lines, "Recepție", false)).toBe(saveable);
  });

  it.each([
    ["a blank description", "   ", false],
    ["a request already running", "Recepție", true],
  ])("cannot be saved with %s", (_name, description, saving) => {
    expect(canSaveEntry([line("a", "1", "0"), line("b", "0", "1")], description, saving)).toBe(false);
  });

  it("sends only the lines with an account, in their order, amounts as numbers", () => {
    const lines = [line("", "5", "0"), line("acc-2", "0", "100.10", "marfă"), line("acc-1", "100.10", "0")];
    expect(requestLines(lines)).toEqual([
      { account_id: "acc-2", debit: 0, credit: 100.1, description: "marfă" },
      { account_id: "acc-1", debit: 100.1, credit: 0, description: "" },
    ]);
    const totals = entryTotals(lines);
    expect([formatExact2(totals.debit), formatExact2(totals.credit)]).toEqual(["105,10", "100,10"]);
  });

  it("starts with empty lines and keeps one side per line", () => {
    expect(emptyEntryLine()).toEqual({ account_id: "", debit: "0", credit: "0", description: "" });
    const withDebit = withAmount(emptyEntryLine(), "debit", "40");
    expect(withAmount(withDebit, "credit", "15")).toMatchObject({ debit: "0", credit: "15" });
    expect(withAmount(withAmount(withDebit, "credit", "15"), "debit", "7")).toMatchObject({ debit: "7", credit: "0" });
  });
});
