import { describe, expect, it } from "vitest";
import type { Offer } from "@/lib/api/offers";
import { contentBody, fieldsFromOffer, itemsFromOffer } from "./editor-fields";

const offer = (fields: Partial<Offer> = {}): Offer => ({ id: 1, number: "OF-1", client_id: 1, client_name: "Alfa", currency: "RON", status: "sent", ...fields });

describe("the editor's fields", () => {
  it("fills defaults for an empty offer: the brand line and one empty paragraph", () => {
    const f = fieldsFromOffer(offer());
    expect(f.header_brand).toBe("Alfa | Ofertă comercială");
    expect(f.content).toEqual({ type: "doc", content: [{ type: "paragraph" }] });
  });

  it("reads position numbers that are not numbers as 0", () => {
    const [item] = itemsFromOffer(offer({ items: [{ name: "A", quantity: "x", unit_price: "12.5", vat_rate: "" }] }));
    expect([item.quantity, item.unit_price, item.vat_rate]).toEqual(["0", "12.5", "0"]);
  });

  it("leaves an empty issue date out and clears an empty validity", () => {
    const body = contentBody({ ...fieldsFromOffer(offer()), issue_date: "", valid_until: "" });
    expect("issue_date" in body).toBe(false);
    expect(body.valid_until).toBeNull();
    expect(contentBody({ ...fieldsFromOffer(offer()), issue_date: "2026-12-01" }).issue_date).toBe("2026-12-01");
  });
});
