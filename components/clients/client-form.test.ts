import { describe, expect, it } from "vitest";
import { applyLookup, clientFormBody, clientToForm, countryFlag, emptyClientForm, validateClientForm } from "./client-form";

describe("the customer form", () => {
  it.each([
    ["a one-letter name", { name: "A" }, { name: "Nume obligatoriu (min. 2 caractere)" }],
    ["a name of blanks", { name: "   " }, { name: "Nume obligatoriu (min. 2 caractere)" }],
    ["a bad e-mail", { name: "Alfa", email: "alfa@" }, { email: "Email invalid" }],
    ["a term over 365 days", { name: "Alfa", payment_term_days: "366" }, { payment_term_days: "Termenul trebuie să fie un număr între 0 și 365." }],
    ["a term with decimals", { name: "Alfa", payment_term_days: "1.5" }, { payment_term_days: "Termenul trebuie să fie un număr între 0 și 365." }],
    ["a valid customer with term 0 and no e-mail", { name: "Alfa", payment_term_days: "0" }, {}],
  ])("%s", (_n, fields, errors) => {
    expect(validateClientForm({ ...emptyClientForm, ...fields })).toEqual(errors);
  });

  it("sends every field, legal name = name, an empty term as null", () => {
    const body = clientFormBody({ ...emptyClientForm, name: " Alfa SRL ", payment_term_days: "" });
    expect(body).toMatchObject({ name: "Alfa SRL", legal_name: "Alfa SRL", payment_term_days: null, country: "RO", type: "company", price_list_id: null });
    expect(clientFormBody({ ...emptyClientForm, name: "Alfa", payment_term_days: "15" }).payment_term_days).toBe(15);
  });

  it("a lookup fills only what the register gives, and the VAT box always", () => {
    const form = { ...clientToForm(undefined), name: "typed", city: "Iași", is_vat_payer: true };
    expect(applyLookup(form, { name: "ALFA SRL", is_vat_payer: false })).toMatchObject({ name: "ALFA SRL", city: "Iași", is_vat_payer: false });
  });

  it("an edited customer without a term shows an empty term; Greece's flag is GR's", () => {
    expect(clientToForm({ id: 1, type: "company", name: "X", payment_term_days: null }).payment_term_days).toBe("");
    expect(clientToForm({ id: 1, type: "company", name: "X", payment_term_days: 0 }).payment_term_days).toBe("0");
    expect(countryFlag("EL")).toBe("🇬🇷");
    expect(countryFlag("RO")).toBe("🇷🇴");
  });
});
