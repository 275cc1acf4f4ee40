import { describe, expect, it } from "vitest";
import { commaAmount, invoiceDue, portalContractStatus, portalPaymentStatus } from "./portal-labels";

describe("the portal invoice's paid and remaining amounts", () => {
  it.each([
    ["nothing paid", "1210.00", "0.00", { paid: 0, rest: 1210, showPaid: false, showRest: false, payable: true }],
    ["part paid", "1210.00", "500.10", { paid: 500.1, rest: 709.9, showPaid: true, showRest: true, payable: true }],
    ["fully paid", "1210.00", "1210.00", { paid: 1210, rest: 0, showPaid: true, showRest: false, payable: false }],
    ["paid more than due", "100", "150", { paid: 150, rest: 0, showPaid: true, showRest: false, payable: false }],
  ])("%s", (_name, total, paid, expected) => {
    expect(invoiceDue(total, paid)).toEqual(expected);
  });

  it("shows labels and the decimal comma", () => {
    expect([portalContractStatus("fully_signed"), portalContractStatus("odd"), portalPaymentStatus("pending"), commaAmount(709.9)]).toEqual([
      "Semnat complet",
      "odd",
      "Ciornă",
      "709,90",
    ]);
  });
});
