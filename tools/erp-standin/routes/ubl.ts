import { XMLBuilder, XMLParser } from "fast-xml-parser";

/** A party of an e-Factura invoice. */
export type UblParty = { name: string; cui: string; address: string; city: string; county: string };

export type UblLine = { description: string; quantity: number; unit: string; unit_price: number; line_amount: number; vat_rate: number; code?: string };

export type UblInvoice = {
  invoice_number: string;
  invoice_date: string;
  due_date: string | null;
  currency: string;
  supplier: UblParty;
  buyer: UblParty;
  lines: UblLine[];
  subtotal: number;
  vat_total: number;
  total: number;
};

const UNIT_CODES: Record<string, string> = { H87: "buc", C62: "buc", KGM: "kg", LTR: "l", MTR: "m", MTK: "mp", HUR: "ora", KMT: "km", SET: "set" };
const UNIT_OUT: Record<string, string> = { buc: "H87", kg: "KGM", l: "LTR", m: "MTR", mp: "MTK", ora: "HUR", km: "KMT", set: "SET" };

const money = (n: number) => n.toFixed(2);

function party(p: UblParty) {
  return {
    "cac:Party": {
      "cac:PostalAddress": {
        "cbc:StreetName": p.address,
        "cbc:CityName": p.city,
        "cbc:CountrySubentity": p.county,
        "cac:Country": { "cbc:IdentificationCode": "RO" },
      },
      "cac:PartyTaxScheme": { "cbc:CompanyID": p.cui, "cac:TaxScheme": { "cbc:ID": "VAT" } },
      "cac:PartyLegalEntity": { "cbc:RegistrationName": p.name },
    },
  };
}

const builder = new XMLBuilder({ ignoreAttributes: false, attributeNamePrefix: "@", format: true, suppressEmptyNode: false });

/** A UBL 2.1 invoice in the CIUS-RO shape ANAF delivers. */
export function buildUbl(invoice: UblInvoice): string {
  const doc = {
    "?xml": { "@version": "1.0", "@encoding": "UTF-8" },
    Invoice: {
      "@xmlns": "urn:oasis:names:specification:ubl:schema:xsd:Invoice-2",
      "@xmlns:cac": "urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2",
      "@xmlns:cbc": "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2",
      "cbc:CustomizationID": "urn:cen.eu:en16931:2017#compliant#urn:efactura.mfinante.ro:CIUS-RO:1.0.1",
      "cbc:ID": invoice.invoice_number,
      "cbc:IssueDate": invoice.invoice_date,
      ...(invoice.due_date ? { "cbc:DueDate": invoice.due_date } : {}),
      "cbc:InvoiceTypeCode": "380",
      "cbc:DocumentCurrencyCode": invoice.currency,
      "cac:AccountingSupplierParty": party(invoice.supplier),
      "cac:AccountingCustomerParty": party(invoice.buyer),
      "cac:TaxTotal": { "cbc:TaxAmount": { "@currencyID": invoice.currency, "#text": money(invoice.vat_total) } },
      "cac:LegalMonetaryTotal": {
        "cbc:LineExtensionAmount": { "@currencyID": invoice.currency, "#text": money(invoice.subtotal) },
        "cbc:TaxExclusiveAmount": { "@currencyID": invoice.currency, "#text": money(invoice.subtotal) },
        "cbc:TaxInclusiveAmount": { "@currencyID": invoice.currency, "#text": money(invoice.total) },
        "cbc:PayableAmount": { "@currencyID": invoice.currency, "#text": money(invoice.total) },
      },
      "cac:InvoiceLine": invoice.lines.map((l, i) => ({
        "cbc:ID": String(i + 1),
        "cbc:InvoicedQuantity": { "@unitCode": UNIT_OUT[l.unit] ?? "H87", "#text": String(l.quantity) },
        "cbc:LineExtensionAmount": { "@currencyID": invoice.currency, "#text": money(l.line_amount) },
        "cac:Item": {
          "cbc:Name": l.description,
          ...(l.code ? { "cac:SellersItemIdentification": { "cbc:ID": l.code } } : {}),
          "cac:ClassifiedTaxCategory": { "cbc:ID": l.vat_rate > 0 ? "S" : "Z", "cbc:Percent": String(l.vat_rate), "cac:TaxScheme": { "cbc:ID": "VAT" } },
        },
        "cac:Price": { "cbc:PriceAmount": { "@currencyID": invoice.currency, "#text": money(l.unit_price) } },
      })),
    },
  };
  return builder.build(doc);
}

const parser = new XMLParser({
  ignoreAttributes: false,
  attributeNamePrefix: "@",
  removeNSPrefix: true,
  parseTagValue: false,
  isArray: (name) => name === "InvoiceLine",
  processEntities: true,
});

type Node = Record<string, unknown>;

function node(value: unknown): Node {
  return value && typeof value === "object" && !Array.isArray(value) ? (value as Node) : {};
}

function textOf(value: unknown): string {
  if (typeof value === "string" || typeof value === "number") return String(value).trim();
  const n = node(value);
  return typeof n["#text"] === "string" || typeof n["#text"] === "number" ? String(n["#text"]).trim() : "";
}

function amount(value: unknown): number {
  const n = Number(textOf(value));
  return Number.isFinite(n) ? n : 0;
}

function readParty(value: unknown): UblParty {
  const p = node(node(value).Party);
  const address = node(p.PostalAddress);
  const legal = node(p.PartyLegalEntity);
  const tax = node(p.PartyTaxScheme);
  const name = textOf(legal.RegistrationName) || textOf(node(p.PartyName).Name);
  return {
    name,
    cui: textOf(tax.CompanyID) || textOf(legal.CompanyID),
    address: textOf(address.StreetName),
    city: textOf(address.CityName),
    county: textOf(address.CountrySubentity),
  };
}

/** Reads an e-Factura UBL invoice; a file that is not one is refused with the reason. */
export function parseUbl(xml: string): UblInvoice {
  let doc: Node;
  try {
    doc = parser.parse(xml) as Node;
  } catch {
    throw new Error("XML invalid");
  }
  const inv = node(doc.Invoice);
  const number = textOf(inv.ID);
  if (!doc.Invoice || !number) throw new Error("nu este o factură UBL (e-Factura)");
  const currency = textOf(inv.DocumentCurrencyCode) || "RON";
  const totals = node(inv.LegalMonetaryTotal);
  const lines = (Array.isArray(inv.InvoiceLine) ? inv.InvoiceLine : []).map((raw): UblLine => {
    const l = node(raw);
    const item = node(l.Item);
    const qty = node(l.InvoicedQuantity);
    return {
      description: textOf(item.Name) || textOf(item.Description),
      quantity: amount(l.InvoicedQuantity),
      unit: UNIT_CODES[String(qty["@unitCode"] ?? "")] ?? "buc",
      unit_price: amount(node(l.Price).PriceAmount),
      line_amount: amount(l.LineExtensionAmount),
      vat_rate: amount(node(item.ClassifiedTaxCategory).Percent),
      code: textOf(node(item.SellersItemIdentification).ID) || undefined,
    };
  });
  const taxTotal = Array.isArray(inv.TaxTotal) ? inv.TaxTotal[0] : inv.TaxTotal;
  const subtotal = amount(totals.TaxExclusiveAmount) || amount(totals.LineExtensionAmount);
  const total = amount(totals.PayableAmount) || amount(totals.TaxInclusiveAmount);
  return {
    invoice_number: number,
    invoice_date: textOf(inv.IssueDate),
    due_date: textOf(inv.DueDate) || null,
    currency,
    supplier: readParty(inv.AccountingSupplierParty),
    buyer: readParty(inv.AccountingCustomerParty),
    lines,
    subtotal,
    vat_total: amount(node(taxTotal).TaxAmount),
    total,
  };
}
