import { amountInWords } from "./amount-in-words";

/** The sample invoice of /factura: fixed sample content. */
export interface SampleInvoice {
  id: string;
  issuer: string;
  address: string;
  cui: string;
  regCom: string;
  client: string;
  clientCui: string;
  date: string;
  dueDate: string;
  lines: { name: string; fiscalRisk: string; quantity: string; price: string; tax: string; total: string }[];
  subtotal: string;
  total: string;
  totalInWords: string;
  iban: string;
  bic: string;
  treasury: string;
}

export const SAMPLE_INVOICE: SampleInvoice = {
  id: "DEMO-0001",
  issuer: "Demo Construct SRL",
  address: "Str. Fabricii nr. 12, Sector 6, București, cod poștal 060821, clădirea Atrium Business Center, intrarea B, etaj 3, birou 304",
  cui: "RO16000001",
  regCom: "J40/1234/2015",
  client: "Alfa Distribuție Mărăști SRL",
  clientCui: "RO16000010",
  date: "18.12.2026",
  dueDate: "02.01.2027",
  lines: [
    { name: "Ciment Portland 40kg", fiscalRisk: "risc fiscal scăzut", quantity: "20", price: "32.50", tax: "136.50", total: "786.50" },
    { name: "Manoperă zidărie", fiscalRisk: "risc fiscal scăzut", quantity: "8", price: "85.00", tax: "142.80", total: "822.80" },
  ],
  subtotal: "1330.00",
  total: "1609.30",
  totalInWords: amountInWords(1609.3),
  iban: "RO49RNCB0082044187360001",
  bic: "RNCBROBU",
  treasury: "RO12TREZ7005069XXX012345",
};

/**
 * The standard PDF fonts cannot write ă, ș, ț (nor their capitals or cedilla forms): those
 * letters go as their base letters; â and î are in the fonts' own encoding and stay.
 */
export function pdfSafeText(text: string): string {
  return text.replace(/[ăĂșşȘŞțţȚŢ]/g, (c) => ({ ă: "a", Ă: "A", ș: "s", ş: "s", Ș: "S", Ş: "S", ț: "t", ţ: "t", Ț: "T", Ţ: "T" })[c]!);
}
