import { ownEntry } from "@/lib/format/own-key";

type TollLocale = "ro" | "en" | "de" | "hu" | "pl" | "el" | "tr" | "sr" | "it" | "bg";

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
  hu: {
    title: "Lakókocsi vagy utánfutó",
    bullets: [
      { b: "Együtt legfeljebb 3,5 t:", t: " elég az autó matricája." },
      { b: "Együtt 3,5 t felett:", t: " az utánfutóra külön 3. kategóriás matrica kell, a saját rendszámára." },
      { b: "A forgalmi szerinti megengedett legnagyobb tömegek számítanak:", t: " 2200 kg + 1500 kg = 3700 kg, tehát két matrica." },
    ],
    enterPlate: "Adja meg a vontató autó rendszámát.",
    addTrailer: "Matrica hozzáadása az utánfutóhoz / lakókocsihoz",
    trailerInfo: "Mikor kell?",
    trailerPlateLabel: "Utánfutó rendszáma",
    extraVignette: "További matrica",
    summary: "Utánfutó-matrica",
    vinLabel: "Alvázszám (VIN)",
    vinHint: "17 karakter, a forgalmi engedélyből (E mező).",
  },
  pl: {
    title: "Przyczepa kempingowa lub przyczepa",
    bullets: [
      { b: "Do 3,5 t łącznie:", t: " wystarczy winieta samochodu." },
      { b: "Powyżej 3,5 t łącznie:", t: " kupujesz dodatkową winietę kategorii 3 dla przyczepy, na jej numer." },
      { b: "Liczą się dopuszczalne masy całkowite z dowodów:", t: " 2200 kg + 1500 kg = 3700 kg, czyli dwie winiety." },
    ],
    enterPlate: "Wpisz numer samochodu ciągnącego.",
    addTrailer: "Dodaj winietę dla przyczepy / kampera",
    trailerInfo: "Kiedy jest potrzebna?",
    trailerPlateLabel: "Numer przyczepy",
    extraVignette: "Dodatkowa winieta",
    summary: "Winieta przyczepy",
    vinLabel: "Numer VIN",
    vinHint: "17 znaków, z dowodu rejestracyjnego (pole E).",
  },
  el: {
    title: "Τροχόσπιτο ή ρυμουλκούμενο",
    bullets: [
      { b: "Έως 3,5 t μαζί:", t: " αρκεί η βινιέτα του αυτοκινήτου." },
      { b: "Πάνω από 3,5 t μαζί:", t: " αγοράζετε επιπλέον βινιέτα κατηγορίας 3 για το ρυμουλκούμενο, με τον δικό του αριθμό." },
      { b: "Μετρούν οι μέγιστες επιτρεπόμενες μάζες από τα έγγραφα:", t: " 2.200 kg + 1.500 kg = 3.700 kg, άρα δύο βινιέτες." },
    ],
    enterPlate: "Εισάγετε τον αριθμό του ρυμουλκού οχήματος.",
    addTrailer: "Προσθήκη βινιέτας για ρυμουλκούμενο / τροχόσπιτο",
    trailerInfo: "Πότε χρειάζεται;",
    trailerPlateLabel: "Αριθμός ρυμουλκούμενου",
    extraVignette: "Επιπλέον βινιέτα",
    summary: "Βινιέτα ρυμουλκούμενου",
    vinLabel: "Αριθμός πλαισίου (VIN)",
    vinHint: "17 χαρακτήρες, από την άδεια κυκλοφορίας (πεδίο E).",
  },
  tr: {
    title: "Karavan veya römork",
    bullets: [
      { b: "Toplam 3,5 t'ye kadar:", t: " aracın vinyeti yeterlidir." },
      { b: "Toplam 3,5 t üzeri:", t: " römork için kendi plakasına ek bir 3. kategori vinyet alınır." },
      { b: "Ruhsattaki azami izin verilen ağırlıklar geçerlidir:", t: " 2.200 kg + 1.500 kg = 3.700 kg, yani iki vinyet." },
    ],
    enterPlate: "Çeken aracın plakasını girin.",
    addTrailer: "Römork / karavan için vinyet ekle",
    trailerInfo: "Ne zaman gerekir?",
    trailerPlateLabel: "Römork plakası",
    extraVignette: "Ek vinyet",
    summary: "Römork vinyeti",
    vinLabel: "Şasi numarası (VIN)",
    vinHint: "17 karakter, ruhsattan (E alanı).",
  },
  sr: {
    title: "Kamp prikolica ili prikolica",
    bullets: [
      { b: "Do 3,5 t zajedno:", t: " dovoljna je vinjeta automobila." },
      { b: "Preko 3,5 t zajedno:", t: " kupuje se dodatna vinjeta kategorije 3 za prikolicu, na njen broj." },
      { b: "Računaju se najveće dozvoljene mase iz dokumenata:", t: " 2.200 kg + 1.500 kg = 3.700 kg, dakle dve vinjete." },
    ],
    enterPlate: "Unesite broj vučnog vozila.",
    addTrailer: "Dodaj vinjetu za prikolicu / kamp prikolicu",
    trailerInfo: "Kada je potrebna?",
    trailerPlateLabel: "Broj prikolice",
    extraVignette: "Dodatna vinjeta",
    summary: "Vinjeta prikolice",
    vinLabel: "Broj šasije (VIN)",
    vinHint: "17 znakova, iz saobraćajne dozvole (polje E).",
  },
  it: {
    title: "Roulotte o rimorchio",
    bullets: [
      { b: "Fino a 3,5 t insieme:", t: " basta la vignetta dell'auto." },
      { b: "Oltre 3,5 t insieme:", t: " si acquista una vignetta aggiuntiva di categoria 3 per il rimorchio, sulla sua targa." },
      { b: "Contano le masse massime ammesse dai documenti:", t: " 2.200 kg + 1.500 kg = 3.700 kg, quindi due vignette." },
    ],
    enterPlate: "Inserisci la targa dell'auto trainante.",
    addTrailer: "Aggiungi una vignetta per rimorchio / roulotte",
    trailerInfo: "Quando serve?",
    trailerPlateLabel: "Targa del rimorchio",
    extraVignette: "Vignetta aggiuntiva",
    summary: "Vignetta rimorchio",
    vinLabel: "Numero di telaio (VIN)",
    vinHint: "17 caratteri, dal libretto (campo E).",
  },
  bg: {
    title: "Каравана или ремарке",
    bullets: [
      { b: "До 3,5 t общо:", t: " стига винетката на колата." },
      { b: "Над 3,5 t общо:", t: " купувате допълнителна винетка категория 3 за ремаркето, на неговия номер." },
      { b: "Важат максималните допустими маси от документите:", t: " 2200 kg + 1500 kg = 3700 kg, значи две винетки." },
    ],
    enterPlate: "Въведете номера на теглещия автомобил.",
    addTrailer: "Добави винетка за ремарке / каравана",
    trailerInfo: "Кога е нужна?",
    trailerPlateLabel: "Номер на ремаркето",
    extraVignette: "Допълнителна винетка",
    summary: "Винетка за ремарке",
    vinLabel: "Номер на рамата (VIN)",
    vinHint: "17 знака, от талона (поле E).",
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
  hu: {
    countryLabel: "Forgalmi engedély szerinti ország",
    countryHint: "Az az ország, ahol az autót nyilvántartják, nem az úti cél.",
    searchPlaceholder: "Ország keresése…",
    mismatch: (country) => `Nyilvántartási országként ${country} lett kiválasztva. Tényleg ott van forgalomba helyezve az autó? Válassza a forgalmi engedélyben szereplő országot.`,
    formatWarn: (country, example) => `A rendszám nem tűnik hivatalos ${country} formátumúnak (pl. ${example}). Ellenőrizze — ha helyes, így is hagyhatja.`,
    formatOk: "Helyes formátum",
  },
  pl: {
    countryLabel: "Kraj rejestracji",
    countryHint: "Kraj, w którym zarejestrowano auto, a nie cel podróży.",
    searchPlaceholder: "Szukaj kraju…",
    mismatch: (country) => `Wybrano ${country} jako kraj rejestracji. Czy auto jest naprawdę tam zarejestrowane? Wybierz kraj z dowodu rejestracyjnego.`,
    formatWarn: (country, example) => `Numer nie wygląda na oficjalny format dla: ${country} (np. ${example}). Sprawdź go — jeśli jest poprawny, możesz go zostawić.`,
    formatOk: "Poprawny format",
  },
  el: {
    countryLabel: "Χώρα ταξινόμησης",
    countryHint: "Η χώρα όπου είναι ταξινομημένο το όχημα, όχι ο προορισμός σας.",
    searchPlaceholder: "Αναζήτηση χώρας…",
    mismatch: (country) => `Επιλέξατε ${country} ως χώρα ταξινόμησης. Είναι πράγματι ταξινομημένο εκεί το όχημα; Επιλέξτε τη χώρα της άδειας κυκλοφορίας.`,
    formatWarn: (country, example) => `Ο αριθμός δεν μοιάζει με επίσημη μορφή για ${country} (π.χ. ${example}). Ελέγξτε τον — αν είναι σωστός, μπορείτε να τον αφήσετε.`,
    formatOk: "Σωστή μορφή",
  },
  tr: {
    countryLabel: "Tescil ülkesi",
    countryHint: "Aracın tescilli olduğu ülke, gideceğiniz ülke değil.",
    searchPlaceholder: "Ülke ara…",
    mismatch: (country) => `Tescil ülkesi olarak ${country} seçtiniz. Aracınız gerçekten orada mı tescilli? Ruhsattaki ülkeyi seçin.`,
    formatWarn: (country, example) => `Plaka ${country} için resmi biçimde görünmüyor (örn. ${example}). Kontrol edin — doğruysa böyle bırakabilirsiniz.`,
    formatOk: "Biçim doğru",
  },
  sr: {
    countryLabel: "Zemlja registracije",
    countryHint: "Zemlja u kojoj je vozilo registrovano, ne zemlja u koju putujete.",
    searchPlaceholder: "Pretraži zemlju…",
    mismatch: (country) => `Izabrali ste ${country} kao zemlju registracije. Da li je vozilo zaista tamo registrovano? Izaberite zemlju iz saobraćajne dozvole.`,
    formatWarn: (country, example) => `Broj ne izgleda kao zvanični format za ${country} (npr. ${example}). Proverite ga — ako je tačan, možete ga ostaviti.`,
    formatOk: "Format je ispravan",
  },
  it: {
    countryLabel: "Paese di immatricolazione",
    countryHint: "Il paese in cui è immatricolata l'auto, non quello in cui viaggi.",
    searchPlaceholder: "Cerca paese…",
    mismatch: (country) => `Hai scelto ${country} come paese di immatricolazione. L'auto è davvero immatricolata lì? Scegli il paese del libretto.`,
    formatWarn: (country, example) => `La targa non sembra nel formato ufficiale per ${country} (es. ${example}). Controllala — se è corretta, puoi lasciarla così.`,
    formatOk: "Formato corretto",
  },
  bg: {
    countryLabel: "Държава на регистрация",
    countryHint: "Държавата, в която е регистриран автомобилът, а не тази, в която пътувате.",
    searchPlaceholder: "Търсене на държава…",
    mismatch: (country) => `Избрахте ${country} като държава на регистрация. Наистина ли автомобилът е регистриран там? Изберете държавата от талона.`,
    formatWarn: (country, example) => `Номерът не изглежда в официалния формат за ${country} (напр. ${example}). Проверете го — ако е верен, можете да го оставите.`,
    formatOk: "Форматът е верен",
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

const pick = <T,>(table: Partial<Record<TollLocale, T>>, locale: string): T => ownEntry<TollLocale, T>(table, locale) ?? (table.en as T);

export const trailerTexts = (locale: string) => pick(trailer, locale);
export const registrationTexts = (locale: string) => pick(registration, locale);
export const paymentTexts = (locale: string) => pick(payment, locale);
