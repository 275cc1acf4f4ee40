import type { TollLocale } from "../toll-locales";

export interface TrailerTexts {
  title: string;
  bullets: { b: string; t: string }[];
  enterPlate: string;
  addTrailer: string;
  trailerInfo: string;
  trailerPlateLabel: string;
  extraVignette: string;
  summary: string;
  vinLabel: string;
  vinHint: string;
}

export interface RegistrationTexts {
  countryLabel: string;
  countryHint: string;
  searchPlaceholder: string;
  mismatch: (country: string) => string;
  formatWarn: (country: string, example: string) => string;
  formatOk: string;
}

export interface PaymentTexts {
  payWithCard: string;
  secureNote: string;
  acceptedTitle: string;
}

const trailer: Partial<Record<TollLocale, TrailerTexts>> = {
  ro: {
    title: "Autorulotă sau remorcă",
    bullets: [
      { b: "Până la 3,5 t împreună:", t: " ajunge vinieta mașinii." },
      { b: "Peste 3,5 t împreună:", t: " cumperi o vinietă de categoria 3 pentru remorcă, pe numărul ei." },
      { b: "Contează masele maxime din talon:", t: " 2.200 kg + 1.500 kg = 3.700 kg, deci două viniete." },
    ],
    enterPlate: "Introdu numărul mașinii care tractează.",
    addTrailer: "Adaugă vinietă pentru remorcă / rulotă",
    trailerInfo: "Când am nevoie?",
    trailerPlateLabel: "Numărul remorcii",
    extraVignette: "Vinietă suplimentară",
    summary: "Vinietă remorcă",
    vinLabel: "Serie de șasiu (VIN)",
    vinHint: "17 caractere, din talon (câmpul E).",
  },
  en: {
    title: "Caravan or trailer",
    bullets: [
      { b: "Up to 3.5 t combined:", t: " the car's vignette is enough." },
      { b: "Above 3.5 t combined:", t: " buy an extra Category 3 vignette for the trailer, on its own plate." },
      { b: "The maximum permissible masses from the documents count:", t: " 2,200 kg + 1,500 kg = 3,700 kg, so two vignettes." },
    ],
    enterPlate: "Enter the plate of the towing car.",
    addTrailer: "Add a vignette for the trailer / caravan",
    trailerInfo: "When do I need it?",
    trailerPlateLabel: "Trailer plate",
    extraVignette: "Extra vignette",
    summary: "Trailer vignette",
    vinLabel: "Chassis number (VIN)",
    vinHint: "17 characters, from the registration document (field E).",
  },
  de: {
    title: "Wohnwagen oder Anhänger",
    bullets: [
      { b: "Bis 3,5 t zusammen:", t: " die Vignette des Autos genügt." },
      { b: "Über 3,5 t zusammen:", t: " eine zusätzliche Vignette der Kategorie 3 für den Anhänger, auf dessen Kennzeichen." },
      { b: "Es zählen die zulässigen Gesamtmassen laut Papieren:", t: " 2.200 kg + 1.500 kg = 3.700 kg, also zwei Vignetten." },
    ],
    enterPlate: "Geben Sie das Kennzeichen des Zugfahrzeugs ein.",
    addTrailer: "Vignette für Anhänger / Wohnwagen hinzufügen",
    trailerInfo: "Wann brauche ich sie?",
    trailerPlateLabel: "Kennzeichen des Anhängers",
    extraVignette: "Zusätzliche Vignette",
    summary: "Anhänger-Vignette",
    vinLabel: "Fahrgestellnummer (FIN)",
    vinHint: "17 Zeichen, aus dem Fahrzeugschein (Feld E).",
  },
};

const registration: Partial<Record<TollLocale, RegistrationTexts>> = {
  ro: {
    countryLabel: "Țara de înmatriculare",
    countryHint: "Țara din care este mașina, nu țara în care călătorești.",
    searchPlaceholder: "Caută țara…",
    mismatch: (country) => `Ai ales ${country} ca țară de înmatriculare. Mașina ta este chiar înmatriculată acolo? Alege țara din certificatul de înmatriculare.`,
    formatWarn: (country, example) => `Numărul nu pare în formatul oficial pentru ${country} (ex. ${example}). Verifică-l — dacă e corect, îl poți lăsa așa.`,
    formatOk: "Format corect",
  },
  en: {
    countryLabel: "Country of registration",
    countryHint: "The country your car comes from, not the one you travel to.",
    searchPlaceholder: "Search country…",
    mismatch: (country) => `You picked ${country} as the country of registration. Is your car really registered there? Pick the country on your registration document.`,
    formatWarn: (country, example) => `This does not look like an official ${country} plate (e.g. ${example}). Check it — if it is right, you can leave it.`,
    formatOk: "Format looks right",
  },
  de: {
    countryLabel: "Zulassungsland",
    countryHint: "Das Land, aus dem Ihr Auto kommt, nicht Ihr Reiseziel.",
    searchPlaceholder: "Land suchen…",
    mismatch: (country) => `Sie haben ${country} als Zulassungsland gewählt. Ist Ihr Auto wirklich dort zugelassen? Wählen Sie das Land aus dem Fahrzeugschein.`,
    formatWarn: (country, example) => `Das sieht nicht wie ein offizielles Kennzeichen aus ${country} aus (z. B. ${example}). Bitte prüfen — wenn es stimmt, können Sie es so lassen.`,
    formatOk: "Format korrekt",
  },
};

const payment: Partial<Record<TollLocale, PaymentTexts>> = {
  ro: { payWithCard: "sau plătește cu cardul", secureNote: "Plată securizată · date criptate", acceptedTitle: "Metode de plată acceptate" },
  en: { payWithCard: "or pay by card", secureNote: "Secure payment · encrypted data", acceptedTitle: "Accepted payment methods" },
  de: { payWithCard: "oder mit Karte zahlen", secureNote: "Sichere Zahlung · verschlüsselte Daten", acceptedTitle: "Akzeptierte Zahlungsarten" },
  hu: { payWithCard: "vagy fizessen kártyával", secureNote: "Biztonságos fizetés · titkosított adatok", acceptedTitle: "Elfogadott fizetési módok" },
  pl: { payWithCard: "lub zapłać kartą", secureNote: "Bezpieczna płatność · szyfrowane dane", acceptedTitle: "Akceptowane metody płatności" },
  el: { payWithCard: "ή πληρώστε με κάρτα", secureNote: "Ασφαλής πληρωμή · κρυπτογραφημένα δεδομένα", acceptedTitle: "Αποδεκτοί τρόποι πληρωμής" },
  tr: { payWithCard: "veya kartla ödeyin", secureNote: "Güvenli ödeme · şifreli veriler", acceptedTitle: "Kabul edilen ödeme yöntemleri" },
  sr: { payWithCard: "ili platite karticom", secureNote: "Sigurno plaćanje · šifrovani podaci", acceptedTitle: "Prihvaćeni načini plaćanja" },
  it: { payWithCard: "o paga con la carta", secureNote: "Pagamento sicuro · dati cifrati", acceptedTitle: "Metodi di pagamento accettati" },
  bg: { payWithCard: "или платете с карта", secureNote: "Сигурно плащане · криптирани данни", acceptedTitle: "Приети методи на плащане" },
};

const pick = <T,>(table: Partial<Record<TollLocale, T>>, locale: string): T => table[locale as TollLocale] ?? (table.en as T);

export const trailerTexts = (locale: string) => pick(trailer, locale);
export const registrationTexts = (locale: string) => pick(registration, locale);
export const paymentTexts = (locale: string) => pick(payment, locale);
