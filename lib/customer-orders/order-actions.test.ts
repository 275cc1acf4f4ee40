import { describe, expect, it } from "vitest";
import { canCancel, canConfirm, canInvoice, orderStatusLabel, type OrderFacts } from "./order-actions";

describe("customer order actions", () => {
  it.each<[string, OrderFacts, [boolean, boolean, boolean]]>([
    ["a draft", { status: "draft" }, [true, true, true]],
    ["a confirmed order without an invoice", { status: "confirmed" }, [false, true, true]],
    ["an invoiced order", { status: "invoiced", invoice_id: 4 }, [false, false, true]],
    ["a delivered order with an invoice", { status: "delivered", invoice_id: 4 }, [false, false, true]],
    ["a cancelled order", { status: "cancelled" }, [false, false, false]],
  ])("%s: confirm, invoice, cancel", (_name, order, expected) => {
    expect([canConfirm(order), canInvoice(order), canCancel(order)]).toEqual(expected);
  });

  it("shows an unknown status as it comes", () => {
    expect([orderStatusLabel("invoiced"), orderStatusLabel("on_hold")]).toEqual(["Facturată", "on_hold"]);
  });
});
