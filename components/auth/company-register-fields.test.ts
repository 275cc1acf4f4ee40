import { describe, expect, it } from "vitest";
import { registerFields } from "./company-register-fields";

describe("company data from the public register", () => {
  it("maps every field the register gives and reads Da as a VAT payer", () => {
    expect(
      registerFields({
        denumire: "FIRMA SRL",
        cui: "16000003",
        regCom: "J22/89/2024",
        adresa: "Bd. X 3",
        localitate: "Iași",
        judet: "Iași",
        codPostal: "700001",
        telefon: "0232000300",
        platitorTVA: "Da",
      }),
    ).toEqual({
      name: "FIRMA SRL",
      cui: "16000003",
      registration_number: "J22/89/2024",
      address: "Bd. X 3",
      city: "Iași",
      county: "Iași",
      postal_code: "700001",
      phone: "0232000300",
      is_vat_payer: true,
    });
  });

  it("leaves out what the register does not know, so typed values stay", () => {
    expect(registerFields({ denumire: "FIRMA SRL", regCom: "", codPostal: null, platitorTVA: "Nu" })).toEqual({
      name: "FIRMA SRL",
      is_vat_payer: false,
    });
  });
});
