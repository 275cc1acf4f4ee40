/** Texts shared by the three products of one language. */
export interface TollCommonTexts {
  myOrders: string;
  languageAria: string;
  tbSecurePayment: string;
  tbGdpr: string;
  tbOfficial: string;
  tbEmailSms: string;
  tbSsl: string;
  tbCards: string;
  steps: [string, string, string, string];
  loadError: string;
  saleUnavailable: string;
  paymentInitError: string;
  vignetteWord: string;
  step1Title: string;
  mostChosen: string;
  bestValue: string;
  vehicleType: string;
  vehicleLabels: { car: string; moto: string; van: string; autorulota: string };
  motoFreeTitle: string;
  motoFreeBody: string;
  vanTitle: string;
  vanBody: string;
  vanCta: string;
  plateLabel: string;
  platePlaceholder: string;
  plateCountryLabel: string;
  validFromLabel: string;
  contactTitle: string;
  emailPlaceholder: string;
  phonePlaceholder: string;
  smsTitle: string;
  smsDesc: string;
  smsAddPhone: string;
  contactNote: string;
  reviewTitle: string;
  smsRow: string;
  feeRow: string;
  totalRow: string;
  numberRow: string;
  emailRow: string;
  validFromRow: string;
  consent: string;
  payButton: string;
  payNow: string;
  payPreparing: string;
  continueToPayment: string;
  consentPrompt: string;
  back: string;
  continue: string;
  backToContact: string;
  countries: Record<string, string>;
  countryOther: string;
  tableColDuration: string;
  tableColPrice: string;
  howToTitle: string;
  howToSteps: [string, string][];
  whyTitle: string;
  whyItems: [string, string][];
  faqTitle: string;
  disclaimer: string;
  promoKicker: string;
  promoTitle: string;
  promoBody: string;
  promoCta: string;
  successOrderAnother: string;
  successThanks: string;
  successError: string;
  successLoadingStatus: string;
  successNoOrder: string;
  successMissingId: string;
  successRowVignette: string;
  successRowNumber: string;
  successRowValid: string;
  successRowCode: string;
  successRowTotal: string;
  statusLabels: Record<"pending" | "paid" | "emitted" | "failed" | "refunded" | "cancelled", string>;
  consentTitle: string;
  consentMore: string;
}

export interface TollFaq {
  q: string;
  a: string;
}

/** Texts of one product in one language. */
export interface TollProductTexts {
  metaTitle: string;
  metaDescription: string;
  keywords: string[];
  ogTitle: string;
  ogDescription: string;
  productName: string;
  productDescription: string;
  breadcrumbName: string;
  howToName: string;
  heroKicker: string;
  heroTitleLead: string;
  heroTitleAccent: string;
  heroLead: string;
  heroPricePill: string;
  priceTitle: string;
  priceBody: string;
  aboutTitle: string;
  aboutParas: string[];
  faq: TollFaq[];
  durationLabels: Record<string, string>;
  durationHints: Record<string, string>;
}

export type TollTexts = TollCommonTexts & TollProductTexts & { locale: string; consentBody: string; consentAccept: string; consentReject: string };

/** One language: its shared texts, each product's texts, and the two trailer questions of BG. */
export interface TollLanguagePack {
  common: TollCommonTexts;
  products: Record<"BG" | "RO" | "POD", TollProductTexts>;
  trailerFaq: TollFaq[];
}

/** A language written over English: whatever it leaves out is read in English. */
export interface TollPartialPack {
  common: Partial<TollCommonTexts>;
  products: Partial<Record<"BG" | "RO" | "POD", Partial<TollProductTexts>>>;
  trailerFaq?: TollFaq[];
}
