/** The cart speaks Romanian on Romanian pages and English everywhere else. */
export interface CartTexts {
  invite: string;
  add: string;
  needEmail: string;
  needPlate: (vin: boolean) => string;
  added: string;
  addedHint: string;
  cart: string;
  payAll: string;
  incomplete: string;
  remove: string;
  subtotal: string;
  discount: string;
  total: string;
  discountHint: string;
  addAnother: string;
  missingEmail: string;
  fillItem: (country: string) => string;
  payFailed: string;
  dialogTitle: (total: string) => string;
  pay: string;
  methodsNote: string;
  success: string;
}

const ro: CartTexts = {
  invite: "Mai ai nevoie de vinietă și pentru altă țară? Ia-le împreună, cu același email, și primești −5% pe tot.",
  add: "Adaugă în coș (+altă țară −5%)",
  needEmail: "Completează adresa de email.",
  needPlate: (vin) => `Completează numărul de înmatriculare${vin ? " și seria de șasiu (VIN)" : ""} înainte de a adăuga în coș.`,
  added: "✓ Adăugat în coș.",
  addedHint: "Alege altă țară și plătește totul din bara de jos, cu −5%.",
  cart: "Coș",
  payAll: "Plătește tot",
  incomplete: "⚠ Completează nr/VIN (reia comanda pentru această țară)",
  remove: "Șterge",
  subtotal: "Subtotal",
  discount: "Reducere combo",
  total: "Total",
  discountHint: "Adaugă o vinietă pentru altă țară și primești −5% pe tot coșul.",
  addAnother: "Adaugă altă țară (−5%)",
  missingEmail: "Lipsește emailul. Reia o comandă și completează emailul.",
  fillItem: (country) => `Completează numărul și VIN-ul pentru ${country}, apoi reia.`,
  payFailed: "Plata nu a putut fi inițiată.",
  dialogTitle: (total) => `Plătește coșul · ${total}`,
  pay: "Plătește",
  methodsNote: "Card, Apple Pay, Google Pay, Revolut Pay și alte metode.",
  success: "Plată reușită — vinietele se emit.",
};

const en: CartTexts = {
  invite: "Need a vignette for another country too? Take them together with the same e-mail and get −5% on everything.",
  add: "Add to cart (+another country −5%)",
  needEmail: "Fill in the e-mail address.",
  needPlate: (vin) => `Fill in the licence plate${vin ? " and the VIN" : ""} before adding to the cart.`,
  added: "✓ Added to cart.",
  addedHint: "Pick another country and pay everything from the bar below, with −5%.",
  cart: "Cart",
  payAll: "Pay all",
  incomplete: "⚠ Fill in plate/VIN (order this country again)",
  remove: "Remove",
  subtotal: "Subtotal",
  discount: "Bundle discount",
  total: "Total",
  discountHint: "Add a vignette for another country and get −5% on the whole cart.",
  addAnother: "Add another country (−5%)",
  missingEmail: "Missing email.",
  fillItem: (country) => `Fill in the plate and VIN for ${country}, then retry.`,
  payFailed: "Payment could not be started.",
  dialogTitle: (total) => `Pay the cart · ${total}`,
  pay: "Pay",
  methodsNote: "Card, Apple Pay, Google Pay, Revolut Pay and other methods.",
  success: "Payment successful.",
};

export const cartTexts = (locale: string): CartTexts => (locale === "ro" ? ro : en);
