import { describe, expect, it } from "vitest";
import type { Product } from "@/lib/api/products";
import { toNumber } from "@/lib/sales/exact";
import { balanceAfter, expenseBody, expenseTotal, paidDiffers, parseTypedAmount, photoDescription, photoExpenseBody, type ExpenseFormValues } from "./expense-rules";
import { newReceiptLine, pickProduct, receiptProblem, searchTerm } from "./nir-lines";
import { isLowStock, newProductValues, productBody, productFormValues } from "./product-form";
import { applyLookup, canLookupCui, orderLines, supplierBody, supplierFormValues } from "./supplier-form";
import { previewTotal, supplierInvoicePdfName, twoDecimals } from "./supplier-invoice";
import { restToCollect } from "@/lib/payments/collection";
import { canSaveSettlement, settlementBody } from "./settlement";
import { chooseSource, destinationChoices, transferProblem } from "../stock/transfer-form";

describe("product form body", () => {
  it("starts a new product with VAT 19, unit buc and sends every field, the stock ones of a service too", () => {
    const values = { ...newProductValues(), code: " P1 ", name: "Serviciu", is_service: true, stock_min: "5", weight_net_g: "abc" };
    expect(productBody(values)).toEqual({
      code: "P1", name: "Serviciu", is_service: true, is_manufactured: false, kind: "goods", unit: "buc",
      weight_net_g: 0, purchase_price: 0, selling_price_no_vat: 0, vat_rate: 19, stock_min: 5, barcode: "",
      kcal_100g: 0, protein_100g: 0, carbs_100g: 0, fat_100g: 0, allergens: "",
    });
  });

  it("edits from the stored values: a stored VAT 0 stays 0, unparsable numbers start at 0, the spare-part kind kept", () => {
    const stored = { id: 1, code: "F", name: "Filtru", is_service: false, kind: "spare_part", vat_rate: 0, purchase_price: "95.00", stock_min: "x", unit: "buc" } as Product;
    const values = productFormValues(stored);
    expect(values).toMatchObject({ vat_rate: "0", purchase_price: "95", stock_min: "0", kind: "spare_part" });
    expect(productBody({ ...values, kind: "goods" })).toMatchObject({ vat_rate: 0, purchase_price: 95, kind: "goods" });
  });

  it.each([
    ["5", "5", true],
    ["4.99", "5", true],
    ["5.01", "5", false],
    [null, "0", true],
  ])("stock %s against minimum %s is low: %s", (stock, min, low) => {
    expect(isLowStock({ total_stock: stock, stock_min: min })).toBe(low);
  });
});

describe("supplier form", () => {
  const found = { denumire: "NOUA FIRMĂ DEMO SRL", cui: "16000003", regCom: "J22/89/2024", adresa: "Bd. 3", localitate: "Iași", judet: "Iași", codPostal: "700001", telefon: "", source: "anaf" };

  it("fills from the register and keeps the typed phone when the register has none", () => {
    const values = applyLookup({ ...supplierFormValues(null), cui: " 16000003 ", phone: "0740 111 222", email: "a@b.ro" }, found);
    expect(values).toMatchObject({ name: "NOUA FIRMĂ DEMO SRL", cui: "16000003", registration_number: "J22/89/2024", city: "Iași", postal_code: "700001", phone: "0740 111 222", email: "a@b.ro" });
    expect(applyLookup(values, { ...found, telefon: "0232000300" }).phone).toBe("0232000300");
  });

  it("saves the commercial name as legal name and keeps fields the form does not show", () => {
    const stored = { id: 9, ...supplierFormValues(null), name: "Vechi", legal_name: "VECHI SRL", cui: "RO1", contact_person: "Ion", vat_number: "RO1" };
    const body = supplierBody({ ...supplierFormValues(stored), name: "Nou " });
    expect(body).toMatchObject({ name: "Nou", legal_name: "Nou", contact_person: "Ion", vat_number: "RO1", country: "RO" });
    expect(body).not.toHaveProperty("id");
  });

  it("orders every line at VAT 19, and no line at all is allowed", () => {
    expect(orderLines([{ name: "Mortar", quantity: "2.5", unit_price: "" }])).toEqual([{ name: "Mortar", quantity: 2.5, unit_price: 0, vat_rate: 19 }]);
    expect(orderLines([])).toEqual([]);
  });

  it.each([
    ["RO1", false],
    ["RO12", true],
    ["  ", false],
  ])("tax id %s enables the lookup: %s", (cui, on) => {
    expect(canLookupCui(cui)).toBe(on);
  });
});

describe("received invoice figures", () => {
  it.each([
    [{ total: "119.00", subtotal: "100", vat_total: "19" }, 119],
    [{ total: "0", subtotal: "1500.10", vat_total: "285.02" }, 1785.12],
    [{ total: 0, subtotal: 0.1, vat_total: 0.2 }, 0.3],
  ])("preview total of %o is %d", (preview, total) => {
    expect(toNumber(previewTotal(preview))).toBe(total);
  });

  it("names the PDF after the number with every slash as a dash", () => {
    expect(supplierInvoicePdfName("FA/2026/15")).toBe("FA-2026-15.pdf");
  });

  it.each([
    ["1000.00", "400.00", "600.00"],
    ["1000.00", "1200.00", "0.00"],
    ["0.30", "0.10", "0.20"],
  ])("what is left of %s after %s is %s", (total, paid, rest) => {
    expect(twoDecimals(restToCollect(total, paid))).toBe(rest);
  });

  it("settles with an outgoing payment linked to the received invoice", () => {
    const body = settlementBody({ invoice: { id: 7, supplier_id: 3, currency: null }, method: "bank_transfer", amount: "1200.5", paymentDate: "2026-12-18", accountId: null, reference: "OP 12", notes: "" });
    expect(body).toEqual({
      direction: "outgoing", method: "bank_transfer", amount: "1200.50", payment_date: "2026-12-18", currency: "RON", cash_account_id: null,
      client_id: null, invoice_id: null, supplier_id: 3, supplier_invoice_id: 7, reference: "OP 12", notes: "",
    });
  });

  it.each([
    ["cash", "RON", "7000", false],
    ["cash", "RON", "5000.00", true],
    ["cash", null, "5000.01", false],
    ["cash", "EUR", "7000", true],
    ["bank_transfer", "RON", "7000", true],
    ["bank_transfer", "RON", "0", false],
    ["bank_transfer", "RON", "abc", false],
  ])("a settlement by %s in %s of %s can be saved: %s", (method, currency, amount, ok) => {
    expect(canSaveSettlement(method, currency, amount)).toBe(ok);
  });
});

describe("goods receipt lines", () => {
  const product = (fields: Partial<Product>) => ({ id: 1, code: "C", name: "Ciment", is_service: false, ...fields }) as Product;
  it.each([
    [{ unit: null, purchase_price: null, vat_rate: null }, { unit: "buc", unit_price_no_vat: 0, vat_rate: 19 }],
    [{ unit: "kg", purchase_price: "12.50", vat_rate: 0 }, { unit: "kg", unit_price_no_vat: 12.5, vat_rate: 0 }],
    [{ unit: "", purchase_price: "x", vat_rate: 9 }, { unit: "buc", unit_price_no_vat: 0, vat_rate: 9 }],
  ])("a pick of %o sets %o", (fields, expected) => {
    expect(pickProduct({ ...newReceiptLine(), quantity: 3 }, product(fields))).toEqual({ product_name: "Ciment", product_code: "C", quantity: 3, ...expected });
  });

  it("searches from two trimmed characters and refuses a line without a name", () => {
    expect([searchTerm(" a "), searchTerm(" ab ")]).toEqual([null, "ab"]);
    expect(receiptProblem(1, [newReceiptLine()])).toBe("Furnizor și nume produse obligatorii.");
    expect(receiptProblem(null, [{ ...newReceiptLine(), product_name: "x" }])).toBe("Furnizor și nume produse obligatorii.");
    expect(receiptProblem(1, [{ ...newReceiptLine(), product_name: "x" }])).toBeNull();
  });
});

describe("expense bodies", () => {
  const values: ExpenseFormValues = { description: " Chirie ", category: "chirie", expense_date: "2026-12-01", supplier_id: null, reference_document: "", currency: "RON", amount_no_vat: "10.10", vat_amount: "2.12", is_recurring: false, recurrence_interval: "monthly" };

  it("sends the exact sum and no supplier when none is chosen", () => {
    expect(expenseTotal(values)).toBe(12.22);
    expect(expenseTotal({ amount_no_vat: "100", vat_amount: "21" })).toBe(121);
    const body = expenseBody(values, null);
    expect(body).toMatchObject({ description: "Chirie", amount_with_vat: 12.22, status: "approved", recurrence_interval: "", recurrence_active: true });
    expect(body).not.toHaveProperty("supplier_id");
  });

  it("sends the frequency only for a recurring expense", () => {
    expect(expenseBody({ ...values, is_recurring: true, recurrence_interval: "annual", supplier_id: 3 }, "approved")).toMatchObject({ is_recurring: true, recurrence_interval: "annual", supplier_id: 3 });
  });

  it.each([
    [null, "approved"],
    ["draft", "approved"],
    ["approved", "approved"],
    ["paid", undefined],
    ["cancelled", undefined],
  ])("an edit of a %s expense sends status %s", (stored, status) => {
    expect(expenseBody(values, stored).status).toBe(status);
  });

  it.each([
    ["12,50", 12.5],
    ["0", 0],
    ["1.234,5", NaN],
    ["", NaN],
    ["abc", NaN],
  ])("the typed amount %s reads as %d", (text, n) => {
    expect(parseTypedAmount(text)).toBe(n);
  });

  it("describes a photo expense by its category and supplier when left empty", () => {
    expect(photoDescription("", "combustibil", null)).toBe("Bon combustibil");
    expect(photoDescription(" ", "delegatii", "Transport Rapid SRL")).toBe("Bon delegații — Transport Rapid SRL");
    expect(photoDescription("Parcare", "altele", "X")).toBe("Parcare");
    expect(photoExpenseBody({ description: "", category: "combustibil", expense_date: "2026-12-18", supplier_id: null, supplier_name: null, amount: 12.5 })).toEqual({
      description: "Bon combustibil", category: "combustibil", expense_date: "2026-12-18", amount_with_vat: 12.5,
    });
  });

  it.each([
    ["95.00", "100.00", true],
    ["100.0005", "100.00", false],
    ["100.002", "100.00", true],
    ["0.3", "0.30", false],
  ])("paying %s of %s shows the difference note: %s", (paid, total, shown) => {
    expect(paidDiffers(paid, total)).toBe(shown);
  });

  it("computes the balance after payment exactly", () => {
    expect(toNumber(balanceAfter("1000.30", "0.10"))).toBe(1000.2);
  });
});

describe("transfer form", () => {
  const warehouses = [{ id: 1 }, { id: 2 }, { id: 3 }];
  it("never offers the source as destination and clears the destination when it becomes the source", () => {
    const state = { from: 1, to: 2, lines: [] };
    expect(destinationChoices(warehouses, 1).map((w) => w.id)).toEqual([2, 3]);
    expect(chooseSource(state, 2)).toMatchObject({ from: 2, to: null });
    expect(chooseSource(state, 3)).toMatchObject({ from: 3, to: 2 });
  });

  it.each([
    [{ from: null, to: 2, lines: [{ product_id: null, quantity: "0" }] }, "Selectează ambele gestiuni."],
    [{ from: 1, to: 2, lines: [{ product_id: 5, quantity: "0" }] }, "Toate liniile trebuie să aibă produs și cantitate."],
    [{ from: 1, to: 2, lines: [{ product_id: 5, quantity: "1" }, { product_id: null, quantity: "2" }] }, "Toate liniile trebuie să aibă produs și cantitate."],
    [{ from: 1, to: 2, lines: [{ product_id: 5, quantity: "abc" }] }, "Toate liniile trebuie să aibă produs și cantitate."],
    [{ from: 1, to: 2, lines: [{ product_id: 5, quantity: "0.5" }] }, null],
  ])("checks %o", (state, problem) => {
    expect(transferProblem(state)).toBe(problem);
  });
});
