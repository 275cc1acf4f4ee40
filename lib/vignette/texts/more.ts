import type { TollPartialPack } from "./types";

interface Brief {
  myOrders: string;
  steps: [string, string, string, string];
  vignetteWord: string;
  step1Title: string;
  plateLabel: string;
  validFromLabel: string;
  contactTitle: string;
  reviewTitle: string;
  totalRow: string;
  consent: string;
  payNow: string;
  continueToPayment: string;
  back: string;
  continue: string;
  successThanks: string;
  faqTitle: string;
  tableColDuration: string;
  tableColPrice: string;
  names: { BG: string; RO: string; POD: string };
  heroLead: string;
  days: (n: number) => string;
  months: (n: number) => string;
  weekend: string;
  mismatchHint?: string;
}

/** The headline texts of a language; the rest is read in English. */
function pack(b: Brief): TollPartialPack {
  const durations = { "1d": b.days(1), weekend: b.weekend, "7d": b.days(7), "10d": b.days(10), "30d": b.days(30), "60d": b.days(60), "3m": b.months(3), "1y": b.months(12) };
  const product = (code: "BG" | "RO" | "POD") => ({
    metaTitle: `${b.names[code]} — LOM TOLL`,
    ogTitle: b.names[code],
    productName: b.names[code],
    breadcrumbName: b.names[code],
    heroTitleLead: `${b.names[code]} `,
    heroTitleAccent: "· LOM TOLL",
    heroLead: b.heroLead,
    priceTitle: b.names[code],
    ...(code === "POD" ? {} : { durationLabels: durations }),
  });
  return {
    common: {
      myOrders: b.myOrders,
      steps: b.steps,
      vignetteWord: b.vignetteWord,
      step1Title: b.step1Title,
      plateLabel: b.plateLabel,
      validFromLabel: b.validFromLabel,
      contactTitle: b.contactTitle,
      reviewTitle: b.reviewTitle,
      totalRow: b.totalRow,
      consent: b.consent,
      payNow: b.payNow,
      continueToPayment: b.continueToPayment,
      back: b.back,
      continue: b.continue,
      successThanks: b.successThanks,
      faqTitle: b.faqTitle,
      tableColDuration: b.tableColDuration,
      tableColPrice: b.tableColPrice,
    },
    products: { BG: product("BG"), RO: product("RO"), POD: product("POD") },
  };
}

export const hu = pack({
  myOrders: "Rendeléseim",
  steps: ["Időtartam", "Jármű", "Kapcsolat", "Fizetés"],
  vignetteWord: "Matrica",
  step1Title: "Válassza ki az időtartamot",
  plateLabel: "Rendszám",
  validFromLabel: "Érvényes ettől",
  contactTitle: "Hová küldjük a matricát?",
  reviewTitle: "Ellenőrzés és fizetés",
  totalRow: "Összesen",
  consent: "Elfogadom a feltételeket és adataim kezelését a matrica kiállításához.",
  payNow: "Fizetés: {total}",
  continueToPayment: "Tovább a fizetéshez",
  back: "Vissza",
  continue: "Tovább",
  successThanks: "Köszönjük a rendelést!",
  faqTitle: "Gyakori kérdések",
  tableColDuration: "Időtartam",
  tableColPrice: "Ár",
  names: { BG: "Bolgár autópálya-matrica", RO: "Román autópálya-matrica", POD: "Fetești hídvám" },
  heroLead: "Válasszon időtartamot, adja meg a rendszámot, és fizessen kártyával.",
  days: (n) => `${n} nap`,
  months: (n) => `${n} hónap`,
  weekend: "Hétvége",
});

export const pl = pack({
  myOrders: "Moje zamówienia",
  steps: ["Okres", "Pojazd", "Kontakt", "Płatność"],
  vignetteWord: "Winieta",
  step1Title: "Wybierz okres",
  plateLabel: "Numer rejestracyjny",
  validFromLabel: "Ważna od",
  contactTitle: "Gdzie wysłać winietę?",
  reviewTitle: "Sprawdź i zapłać",
  totalRow: "Razem",
  consent: "Akceptuję regulamin i przetwarzanie danych w celu wydania winiety.",
  payNow: "Zapłać {total}",
  continueToPayment: "Przejdź do płatności",
  back: "Wstecz",
  continue: "Dalej",
  successThanks: "Dziękujemy za zamówienie!",
  faqTitle: "Najczęstsze pytania",
  tableColDuration: "Okres",
  tableColPrice: "Cena",
  names: { BG: "Winieta Bułgaria", RO: "Winieta Rumunia", POD: "Opłata za most Fetești" },
  heroLead: "Wybierz okres, wpisz numer rejestracyjny i zapłać kartą.",
  days: (n) => (n === 1 ? "1 dzień" : `${n} dni`),
  months: (n) => (n === 3 ? "3 miesiące" : `${n} miesięcy`),
  weekend: "Weekend",
});

export const el = pack({
  myOrders: "Οι παραγγελίες μου",
  steps: ["Διάρκεια", "Όχημα", "Επικοινωνία", "Πληρωμή"],
  vignetteWord: "Βινιέτα",
  step1Title: "Επιλέξτε διάρκεια",
  plateLabel: "Αριθμός κυκλοφορίας",
  validFromLabel: "Ισχύει από",
  contactTitle: "Πού να στείλουμε τη βινιέτα;",
  reviewTitle: "Έλεγχος και πληρωμή",
  totalRow: "Σύνολο",
  consent: "Αποδέχομαι τους όρους και την επεξεργασία των δεδομένων μου για την έκδοση της βινιέτας.",
  payNow: "Πληρωμή {total}",
  continueToPayment: "Συνέχεια στην πληρωμή",
  back: "Πίσω",
  continue: "Συνέχεια",
  successThanks: "Ευχαριστούμε για την παραγγελία!",
  faqTitle: "Συχνές ερωτήσεις",
  tableColDuration: "Διάρκεια",
  tableColPrice: "Τιμή",
  names: { BG: "Βινιέτα Βουλγαρίας", RO: "Βινιέτα Ρουμανίας", POD: "Διόδια γέφυρας Fetești" },
  heroLead: "Επιλέξτε διάρκεια, εισάγετε τον αριθμό κυκλοφορίας και πληρώστε με κάρτα.",
  days: (n) => (n === 1 ? "1 ημέρα" : `${n} ημέρες`),
  months: (n) => `${n} μήνες`,
  weekend: "Σαββατοκύριακο",
});

export const tr = pack({
  myOrders: "Siparişlerim",
  steps: ["Süre", "Araç", "İletişim", "Ödeme"],
  vignetteWord: "Vinyet",
  step1Title: "Süreyi seçin",
  plateLabel: "Plaka",
  validFromLabel: "Geçerlilik başlangıcı",
  contactTitle: "Vinyeti nereye gönderelim?",
  reviewTitle: "Kontrol et ve öde",
  totalRow: "Toplam",
  consent: "Vinyetin düzenlenmesi için şartları ve verilerimin işlenmesini kabul ediyorum.",
  payNow: "{total} öde",
  continueToPayment: "Ödemeye geç",
  back: "Geri",
  continue: "Devam",
  successThanks: "Siparişiniz için teşekkürler!",
  faqTitle: "Sık sorulan sorular",
  tableColDuration: "Süre",
  tableColPrice: "Fiyat",
  names: { BG: "Bulgaristan vinyeti", RO: "Romanya vinyeti", POD: "Fetești köprü geçişi" },
  heroLead: "Süreyi seçin, plakayı girin ve kartla ödeyin.",
  days: (n) => `${n} gün`,
  months: (n) => `${n} ay`,
  weekend: "Hafta sonu",
});

export const sr = pack({
  myOrders: "Moje porudžbine",
  steps: ["Trajanje", "Vozilo", "Kontakt", "Plaćanje"],
  vignetteWord: "Vinjeta",
  step1Title: "Izaberite trajanje",
  plateLabel: "Registarski broj",
  validFromLabel: "Važi od",
  contactTitle: "Gde da pošaljemo vinjetu?",
  reviewTitle: "Proverite i platite",
  totalRow: "Ukupno",
  consent: "Prihvatam uslove i obradu podataka radi izdavanja vinjete.",
  payNow: "Plati {total}",
  continueToPayment: "Nastavi na plaćanje",
  back: "Nazad",
  continue: "Nastavi",
  successThanks: "Hvala na porudžbini!",
  faqTitle: "Česta pitanja",
  tableColDuration: "Trajanje",
  tableColPrice: "Cena",
  names: { BG: "Vinjeta za Bugarsku", RO: "Vinjeta za Rumuniju", POD: "Putarina za most Fetești" },
  heroLead: "Izaberite trajanje, unesite registarski broj i platite karticom.",
  days: (n) => (n === 1 ? "1 dan" : `${n} dana`),
  months: (n) => (n === 3 ? "3 meseca" : `${n} meseci`),
  weekend: "Vikend",
});

export const it = pack({
  myOrders: "I miei ordini",
  steps: ["Durata", "Veicolo", "Contatto", "Pagamento"],
  vignetteWord: "Vignetta",
  step1Title: "Scegli la durata",
  plateLabel: "Targa",
  validFromLabel: "Valida dal",
  contactTitle: "Dove inviamo la vignetta?",
  reviewTitle: "Controlla e paga",
  totalRow: "Totale",
  consent: "Accetto i termini e il trattamento dei dati per l'emissione della vignetta.",
  payNow: "Paga {total}",
  continueToPayment: "Vai al pagamento",
  back: "Indietro",
  continue: "Continua",
  successThanks: "Grazie per l'ordine!",
  faqTitle: "Domande frequenti",
  tableColDuration: "Durata",
  tableColPrice: "Prezzo",
  names: { BG: "Vignetta Bulgaria", RO: "Vignetta Romania", POD: "Pedaggio ponte Fetești" },
  heroLead: "Scegli la durata, inserisci la targa e paga con la carta.",
  days: (n) => (n === 1 ? "1 giorno" : `${n} giorni`),
  months: (n) => `${n} mesi`,
  weekend: "Weekend",
});

export const bg = pack({
  myOrders: "Моите поръчки",
  steps: ["Срок", "Превозно средство", "Контакт", "Плащане"],
  vignetteWord: "Винетка",
  step1Title: "Изберете срок",
  plateLabel: "Регистрационен номер",
  validFromLabel: "Валидна от",
  contactTitle: "Къде да изпратим винетката?",
  reviewTitle: "Проверка и плащане",
  totalRow: "Общо",
  consent: "Приемам условията и обработката на данните ми за издаване на винетката.",
  payNow: "Плати {total}",
  continueToPayment: "Към плащането",
  back: "Назад",
  continue: "Напред",
  successThanks: "Благодарим за поръчката!",
  faqTitle: "Често задавани въпроси",
  tableColDuration: "Срок",
  tableColPrice: "Цена",
  names: { BG: "Винетка за България", RO: "Винетка за Румъния", POD: "Такса мост Фетещ" },
  heroLead: "Изберете срок, въведете регистрационния номер и платете с карта.",
  days: (n) => (n === 1 ? "1 ден" : `${n} дни`),
  months: (n) => `${n} месеца`,
  weekend: "Уикенд",
});
