import { describe, expect, it } from "vitest";
import { canConnectVelmora, cleanupNeedsConfirmation, defaultVelmoraForm, keptOrdersLine, reconcileText, velmoraConnectBody } from "./velmora";

describe("the webshop connection", () => {
  it("sends trimmed fields, 0 for a VAT rate that is not a number and velmora for an empty identifier", () => {
    const form = { base_url: " https://shop.ro ", api_key: " k ", webhook_secret: " s ", vat_rate: "nouă", shop_slug: "  " };
    expect(velmoraConnectBody(form)).toEqual({ base_url: "https://shop.ro", api_key: "k", webhook_secret: "s", vat_rate: 0, shop_slug: "velmora" });
    expect(velmoraConnectBody({ ...form, vat_rate: "19,5", shop_slug: "magazin-2" })).toMatchObject({ vat_rate: 19.5, shop_slug: "magazin-2" });
    expect(velmoraConnectBody({ ...form, vat_rate: "" }).vat_rate).toBe(0);
  });

  it("needs the URL, the key and the secret", () => {
    const full = { ...defaultVelmoraForm, base_url: "https://shop.ro", api_key: "k", webhook_secret: "s" };
    expect(canConnectVelmora(full)).toBe(true);
    for (const key of ["base_url", "api_key", "webhook_secret"] as const) expect(canConnectVelmora({ ...full, [key]: "  " })).toBe(false);
  });

  it("confirms a clean-up that keeps an invoiced order even when it deletes none", () => {
    const keptOnly = { orders: 0, draft_invoices: 0, clients: 0, skipped_issued: [{ order: "VM-1002" }] };
    expect(cleanupNeedsConfirmation(keptOnly)).toBe(true);
    expect(cleanupNeedsConfirmation({ orders: 0, draft_invoices: 0, clients: 0, skipped_issued: [] })).toBe(false);
    expect(keptOrdersLine({ ...keptOnly, skipped_issued: [{ order: "VM-1002" }, { order: "VM-1007" }] })).toBe(
      "Se păstrează 2 comenzi cu factură deja emisă (nu ștergem documente fiscale): VM-1002, VM-1007.",
    );
    expect(reconcileText({ imported: 0, fetched: 12 })).toBe("Nimic nou de importat — toate comenzile sunt deja în ERP.");
    expect(reconcileText({ imported: 2, fetched: 12 })).toBe("2 comenzi importate din 12 verificate.");
  });
});
