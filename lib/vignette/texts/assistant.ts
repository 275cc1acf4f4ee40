import type { AssistantIntent, IntentKeywords } from "../assistant";

export type AssistantTextKey =
  | "button" | "assistant" | "procedures" | "greeting"
  | "i_not_received" | "i_check_vignette" | "i_order_status" | "i_delivery_time" | "i_wrong_data" | "i_price" | "i_how_to_buy" | "i_invoice" | "i_payment" | "i_phone" | "i_human"
  | "cv_found_doc" | "cv_valid_comma" | "cv_valid_space" | "cv_active_help" | "cv_active_ok" | "cv_expired_on" | "cv_no_longer" | "cv_inactive_help" | "cv_inactive_ok"
  | "cv_other" | "cv_other_links" | "cv_help_no_order" | "cv_not_found" | "cv_error" | "range_from_until" | "range_until" | "range_from" | "join_and"
  | "plate_not_recognized" | "no_match" | "escalate_prompt" | "escalate_sent" | "send_error" | "esc_need_message" | "signal_sent_short"
  | "btn_send_signal" | "btn_buy_now" | "btn_download" | "btn_back" | "btn_send" | "btn_sending" | "ph_message" | "ph_contact" | "ph_plate" | "ph_input" | "aria_open" | "aria_close" | "aria_send";

export interface AssistantLanguage {
  texts: Partial<Record<AssistantTextKey, string>>;
  keywords: IntentKeywords;
  replies: Partial<Record<AssistantIntent, string>>;
}

const ro: AssistantLanguage = {
  texts: {
    button: "Asistent comenzi",
    assistant: "Asistent comenzi",
    procedures: "Răspunsuri rapide despre comenzi",
    greeting: "Bună! Te ajut cu comanda ta de vinietă. Ce s-a întâmplat?",
    i_not_received: "Verifică și folderul Spam. Îți poți vedea comenzile aici: {ordersUrl}. Scrie-mi numărul de înmatriculare și mă uit acum.",
    i_check_vignette: "Scrie-mi numărul de înmatriculare și verific dacă are vinietă.",
    i_order_status: "Scrie-mi numărul de înmatriculare și îți spun starea comenzii.",
    i_delivery_time: "De regulă vinieta se emite în câteva minute după plată; uneori durează până la câteva ore.",
    i_wrong_data: "Dacă ai greșit numărul sau data, trimite-ne un semnal și corectăm înainte de emitere.",
    i_price: "Prețurile sunt în tabelul de pe pagină; comisionul de procesare a cardului se adaugă la plată.",
    i_how_to_buy: "Alegi durata, introduci numărul, lași emailul și plătești cu cardul — sus pe pagină.",
    i_invoice: "Factura vine pe email după emitere. Pentru date de firmă, trimite-ne un semnal.",
    i_payment: "Plata se face cu cardul, Apple Pay sau Google Pay. Dacă plata a eșuat, o poți relua din {ordersUrl}.",
    i_phone: "Ne găsești la {phone} sau pe email la {email}.",
    i_human: "Trimite-ne un semnal și te contactează un coleg. Email: {email}.",
    cv_found_doc: "Am găsit vinieta pentru {plate}{valid}. O poți descărca mai jos.",
    cv_valid_comma: ", valabilă {range}",
    cv_valid_space: " valabilă {range}",
    cv_active_help: "Numărul {plate} are o vinietă activă{valid}. Documentul nu e încă atașat; trimite-ne un semnal și ți-l trimitem.",
    cv_active_ok: "Da, numărul {plate} are o vinietă activă{valid}.",
    cv_expired_on: "a expirat pe {until}",
    cv_no_longer: "nu mai este valabilă",
    cv_inactive_help: "Vinieta pentru {plate} {expired}. Dacă ai plătit de curând, trimite-ne un semnal.",
    cv_inactive_ok: "Vinieta pentru {plate} {expired}. Poți cumpăra una nouă.",
    cv_other: "Pentru {plate} nu am găsit {curName}, dar are vinietă activă pentru {names}.",
    cv_other_links: "Vezi {names}: {links}",
    cv_help_no_order: "Nu găsesc nicio comandă pentru {plate}. Trimite-ne un semnal sau cumpără acum.",
    cv_not_found: "Nu am găsit nicio vinietă pentru {plate}.",
    cv_error: "Nu am putut verifica acum. Încearcă din nou sau trimite-ne un semnal.",
    range_from_until: "de la {from} până la {until}",
    range_until: "până la {until}",
    range_from: "de la {from}",
    join_and: " și ",
    plate_not_recognized: "Nu am recunoscut un număr de înmatriculare. Scrie-l, de exemplu B 123 ABC.",
    no_match: "Nu sunt sigur că am înțeles. Poți trimite un semnal echipei de suport.",
    escalate_prompt: "Scrie pe scurt problema și, dacă vrei, un contact. Echipa noastră revine.",
    escalate_sent: "Am trimis semnalul. Revenim cât de repede putem.",
    send_error: "Nu am putut trimite. Scrie-ne la {email}.",
    esc_need_message: "Scrie mesajul (cel puțin 3 caractere).",
    signal_sent_short: "Semnal trimis ✓",
    btn_send_signal: "Trimite semnal la suport",
    btn_buy_now: "Cumpără acum",
    btn_download: "Descarcă vinieta",
    btn_back: "Înapoi",
    btn_send: "Trimite",
    btn_sending: "Se trimite…",
    ph_message: "Mesajul tău",
    ph_contact: "Email sau telefon (opțional)",
    ph_plate: "Număr (opțional)",
    ph_input: "Scrie o întrebare sau numărul…",
    aria_open: "Deschide asistentul",
    aria_close: "Închide asistentul",
    aria_send: "Trimite mesajul",
  },
  keywords: {
    not_received: ["nu am primit", "nu a ajuns", "nu gasesc vinieta", "spam"],
    check_vignette: ["am vinieta", "verifica vinieta", "verific vinieta", "e valabila", "este activa"],
    order_status: ["stare comanda", "status comanda", "comanda mea", "unde e comanda"],
    delivery_time: ["cat dureaza", "in cat timp", "cand primesc"],
    wrong_data: ["gresit", "corectez", "greseala", "am gresit"],
    price: ["pret", "cat costa", "tarif"],
    how_to_buy: ["cum cumpar", "cum comand", "cumpar"],
    invoice: ["factura", "bon", "chitanta"],
    payment: ["plata", "card", "platesc", "refuzat"],
    phone: ["telefon", "numar de telefon", "sun"],
    human: ["operator", "om", "coleg", "suport"],
  },
  replies: { check_vignette: "Am vinietă pe numărul meu?", not_received: "Nu am primit emailul", how_to_buy: "Cum cumpăr?", wrong_data: "Vreau să corectez o comandă", invoice: "Vreau factură" },
};

const en: AssistantLanguage = {
  texts: {
    button: "Orders assistant",
    assistant: "Orders assistant",
    procedures: "Quick answers about orders",
    greeting: "Hi! I can help with your vignette order. What happened?",
    i_not_received: "Please check your Spam folder too. Your orders are here: {ordersUrl}. Type your licence plate and I will look now.",
    i_check_vignette: "Type the licence plate and I will check whether it has a vignette.",
    i_order_status: "Type the licence plate and I will tell you the order status.",
    i_delivery_time: "The vignette is usually issued within minutes of payment; sometimes it takes a few hours.",
    i_wrong_data: "If the plate or date is wrong, send us a signal and we correct it before issuing.",
    i_price: "Prices are in the table on this page; the card processing fee is added at payment.",
    i_how_to_buy: "Choose the duration, enter the plate, leave your e-mail and pay by card — at the top of the page.",
    i_invoice: "The invoice comes by e-mail after issuing. For company details, send us a signal.",
    i_payment: "You can pay by card, Apple Pay or Google Pay. If a payment failed, retry it from {ordersUrl}.",
    i_phone: "Call us at {phone} or write to {email}.",
    i_human: "Send us a signal and a colleague will contact you. E-mail: {email}.",
    cv_found_doc: "I found the vignette for {plate}{valid}. You can download it below.",
    cv_valid_comma: ", valid {range}",
    cv_valid_space: " valid {range}",
    cv_active_help: "Plate {plate} has an active vignette{valid}. The document is not attached yet; send us a signal and we will send it.",
    cv_active_ok: "Yes, plate {plate} has an active vignette{valid}.",
    cv_expired_on: "expired on {until}",
    cv_no_longer: "is no longer valid",
    cv_inactive_help: "The vignette for {plate} {expired}. If you paid recently, send us a signal.",
    cv_inactive_ok: "The vignette for {plate} {expired}. You can buy a new one.",
    cv_other: "For {plate} I found no {curName}, but it has an active vignette for {names}.",
    cv_other_links: "See {names}: {links}",
    cv_help_no_order: "I cannot find any order for {plate}. Send us a signal or buy now.",
    cv_not_found: "I found no vignette for {plate}.",
    cv_error: "I could not check right now. Try again or send us a signal.",
    range_from_until: "from {from} until {until}",
    range_until: "until {until}",
    range_from: "from {from}",
    join_and: " and ",
    plate_not_recognized: "I did not recognise a licence plate. Type it, for example AB12 CDE.",
    no_match: "I am not sure I understood. You can send a signal to our support team.",
    escalate_prompt: "Describe the problem briefly and, if you like, a contact. Our team will get back to you.",
    escalate_sent: "Signal sent. We will get back to you as soon as we can.",
    send_error: "Could not send. Write to us at {email}.",
    esc_need_message: "Type your message (at least 3 characters).",
    signal_sent_short: "Signal sent ✓",
    btn_send_signal: "Send a signal to support",
    btn_buy_now: "Buy now",
    btn_download: "Download the vignette",
    btn_back: "Back",
    btn_send: "Send",
    btn_sending: "Sending…",
    ph_message: "Your message",
    ph_contact: "E-mail or phone (optional)",
    ph_plate: "Plate (optional)",
    ph_input: "Ask a question or type the plate…",
    aria_open: "Open the assistant",
    aria_close: "Close the assistant",
    aria_send: "Send the message",
  },
  keywords: {
    not_received: ["not received", "didnt receive", "did not receive", "never arrived", "no email"],
    check_vignette: ["do i have", "check vignette", "is it valid", "valid vignette"],
    order_status: ["order status", "my order", "where is my order"],
    delivery_time: ["how long", "when will i"],
    wrong_data: ["wrong", "mistake", "correct"],
    price: ["price", "cost", "how much"],
    how_to_buy: ["how to buy", "how do i buy", "buy"],
    invoice: ["invoice", "receipt"],
    payment: ["payment", "card", "pay"],
    phone: ["phone", "call"],
    human: ["human", "agent", "person", "support"],
  },
  replies: { check_vignette: "Is there a vignette on my plate?", not_received: "I did not get the e-mail", how_to_buy: "How do I buy?", wrong_data: "I want to correct an order", invoice: "I need an invoice" },
};

const de: AssistantLanguage = {
  texts: {
    button: "Bestell-Assistent",
    assistant: "Bestell-Assistent",
    greeting: "Hallo! Ich helfe Ihnen bei Ihrer Vignettenbestellung. Was ist passiert?",
    plate_not_recognized: "Ich habe kein Kennzeichen erkannt. Geben Sie es ein, z. B. M AB 1234.",
    no_match: "Ich bin nicht sicher, ob ich Sie verstanden habe. Sie können dem Support ein Signal senden.",
    btn_send_signal: "Signal an den Support senden",
    btn_buy_now: "Jetzt kaufen",
    btn_download: "Vignette herunterladen",
    ph_input: "Frage oder Kennzeichen eingeben…",
  },
  keywords: {
    not_received: ["nicht erhalten", "nicht bekommen", "nicht angekommen", "keine email"],
    check_vignette: ["habe ich eine vignette", "vignette prufen", "gultig"],
    order_status: ["bestellstatus", "meine bestellung"],
    delivery_time: ["wie lange", "wann bekomme"],
    wrong_data: ["falsch", "fehler", "korrigieren"],
    price: ["preis", "kosten", "wie viel"],
    how_to_buy: ["wie kaufe", "kaufen"],
    invoice: ["rechnung", "quittung"],
    payment: ["zahlung", "karte", "bezahlen"],
    phone: ["telefon", "anrufen"],
    human: ["mensch", "mitarbeiter", "support"],
  },
  replies: { check_vignette: "Hat mein Kennzeichen eine Vignette?", not_received: "Ich habe die E-Mail nicht erhalten", how_to_buy: "Wie kaufe ich?", wrong_data: "Ich möchte eine Bestellung korrigieren" },
};

const hu: AssistantLanguage = {
  texts: {
    button: "Rendelési asszisztens",
    assistant: "Rendelési asszisztens",
    greeting: "Szia! Segítek a matricarendeléssel. Mi történt?",
    plate_not_recognized: "Nem ismertem fel rendszámot. Írja be, pl. AB CD 123.",
    btn_send_signal: "Jelzés küldése az ügyfélszolgálatnak",
    btn_buy_now: "Vásárlás most",
    btn_download: "Matrica letöltése",
    ph_input: "Kérdés vagy rendszám…",
  },
  keywords: {
    not_received: ["nem kaptam", "nem erkezett", "nem jott meg", "spam"],
    check_vignette: ["van matricam", "ervenyes", "ellenoriz"],
    order_status: ["rendeles allapota", "rendelesem"],
    delivery_time: ["mennyi ido", "mikor kapom"],
    wrong_data: ["rossz", "hibas", "javit"],
    price: ["ar", "mennyibe kerul"],
    how_to_buy: ["hogyan vasarol", "vasarolni"],
    invoice: ["szamla", "nyugta"],
    payment: ["fizetes", "kartya"],
    phone: ["telefon", "hivni"],
    human: ["ugyintezo", "ember", "ugyfelszolgalat"],
  },
  replies: { check_vignette: "Van matrica a rendszámomon?", not_received: "Nem kaptam meg az e-mailt", how_to_buy: "Hogyan vásárolok?", wrong_data: "Javítani szeretnék egy rendelést" },
};

const pl: AssistantLanguage = {
  texts: {
    button: "Asystent zamówień",
    assistant: "Asystent zamówień",
    greeting: "Cześć! Pomogę z zamówieniem winiety. Co się stało?",
    plate_not_recognized: "Nie rozpoznałem numeru rejestracyjnego. Wpisz go, np. WA 12345.",
    btn_send_signal: "Wyślij sygnał do obsługi",
    btn_buy_now: "Kup teraz",
    btn_download: "Pobierz winietę",
    ph_input: "Pytanie lub numer…",
  },
  keywords: {
    not_received: ["nie dostalem", "nie otrzymalem", "nie doszlo", "spam"],
    check_vignette: ["czy mam winiete", "sprawdz winiete", "wazna"],
    order_status: ["status zamowienia", "moje zamowienie"],
    delivery_time: ["jak dlugo", "kiedy dostane"],
    wrong_data: ["blad", "bledny", "poprawic"],
    price: ["cena", "ile kosztuje"],
    how_to_buy: ["jak kupic", "kupic"],
    invoice: ["faktura", "paragon"],
    payment: ["platnosc", "karta", "zaplacic"],
    phone: ["telefon", "zadzwonic"],
    human: ["konsultant", "czlowiek", "obsluga"],
  },
  replies: { check_vignette: "Czy mam winietę na mój numer?", not_received: "Nie dostałem e-maila", how_to_buy: "Jak kupić?", wrong_data: "Chcę poprawić zamówienie" },
};

const el: AssistantLanguage = {
  texts: {
    button: "Βοηθός παραγγελιών",
    assistant: "Βοηθός παραγγελιών",
    greeting: "Γεια! Σας βοηθώ με την παραγγελία βινιέτας. Τι συνέβη;",
    plate_not_recognized: "Δεν αναγνώρισα αριθμό κυκλοφορίας. Γράψτε τον, π.χ. ABC 1234.",
    btn_send_signal: "Αποστολή σήματος στην υποστήριξη",
    btn_buy_now: "Αγορά τώρα",
    btn_download: "Λήψη βινιέτας",
    ph_input: "Ερώτηση ή αριθμός…",
  },
  keywords: {
    not_received: ["δεν ελαβα", "δεν ηρθε", "δεν παρελαβα", "spam"],
    check_vignette: ["εχω βινιετα", "ελεγχος βινιετας", "ισχυει"],
    order_status: ["κατασταση παραγγελιας", "η παραγγελια μου"],
    delivery_time: ["ποσο χρονο", "ποτε θα"],
    wrong_data: ["λαθος", "διορθωση"],
    price: ["τιμη", "ποσο κοστιζει"],
    how_to_buy: ["πως αγοραζω", "αγορα"],
    invoice: ["τιμολογιο", "αποδειξη"],
    payment: ["πληρωμη", "καρτα"],
    phone: ["τηλεφωνο"],
    human: ["ανθρωπος", "υπαλληλος", "υποστηριξη"],
  },
  replies: { check_vignette: "Έχω βινιέτα στον αριθμό μου;", not_received: "Δεν έλαβα το email", how_to_buy: "Πώς αγοράζω;", wrong_data: "Θέλω να διορθώσω μια παραγγελία" },
};

const tr: AssistantLanguage = {
  texts: {
    button: "Sipariş asistanı",
    assistant: "Sipariş asistanı",
    greeting: "Merhaba! Vinyet siparişinizde yardımcı olurum. Ne oldu?",
    plate_not_recognized: "Plaka tanıyamadım. Örneğin 34 AB 1234 şeklinde yazın.",
    btn_send_signal: "Destek ekibine bildir",
    btn_buy_now: "Şimdi satın al",
    btn_download: "Vinyeti indir",
    ph_input: "Soru veya plaka…",
  },
  keywords: {
    not_received: ["almadim", "gelmedi", "ulasmadi", "spam"],
    check_vignette: ["vinyetim var mi", "vinyet kontrol", "gecerli mi"],
    order_status: ["siparis durumu", "siparisim"],
    delivery_time: ["ne kadar surer", "ne zaman"],
    wrong_data: ["yanlis", "hata", "duzelt"],
    price: ["fiyat", "ne kadar"],
    how_to_buy: ["nasil alirim", "satin al"],
    invoice: ["fatura", "fis"],
    payment: ["odeme", "kart"],
    phone: ["telefon", "aramak"],
    human: ["temsilci", "insan", "destek"],
  },
  replies: { check_vignette: "Plakamda vinyet var mı?", not_received: "E-postayı almadım", how_to_buy: "Nasıl satın alırım?", wrong_data: "Bir siparişi düzeltmek istiyorum" },
};

const sr: AssistantLanguage = {
  texts: {
    button: "Asistent za porudžbine",
    assistant: "Asistent za porudžbine",
    greeting: "Zdravo! Pomažem oko porudžbine vinjete. Šta se desilo?",
    plate_not_recognized: "Nisam prepoznao registarski broj. Upišite ga, npr. BG 123 AB.",
    btn_send_signal: "Pošalji signal podršci",
    btn_buy_now: "Kupi odmah",
    btn_download: "Preuzmi vinjetu",
    ph_input: "Pitanje ili registarski broj…",
  },
  keywords: {
    not_received: ["nisam dobio", "nije stiglo", "nisam primio", "spam"],
    check_vignette: ["imam li vinjetu", "proveri vinjetu", "vazi"],
    order_status: ["status porudzbine", "moja porudzbina"],
    delivery_time: ["koliko traje", "kada cu"],
    wrong_data: ["pogresno", "greska", "ispravi"],
    price: ["cena", "koliko kosta"],
    how_to_buy: ["kako da kupim", "kupiti"],
    invoice: ["racun", "faktura"],
    payment: ["placanje", "kartica"],
    phone: ["telefon", "pozvati"],
    human: ["operater", "covek", "podrska"],
  },
  replies: { check_vignette: "Da li moj broj ima vinjetu?", not_received: "Nisam dobio e-mail", how_to_buy: "Kako da kupim?", wrong_data: "Želim da ispravim porudžbinu" },
};

const it: AssistantLanguage = {
  texts: {
    button: "Assistente ordini",
    assistant: "Assistente ordini",
    greeting: "Ciao! Ti aiuto con l'ordine della vignetta. Cos'è successo?",
    plate_not_recognized: "Non ho riconosciuto una targa. Scrivila, ad esempio AB 123 CD.",
    btn_send_signal: "Invia una segnalazione al supporto",
    btn_buy_now: "Acquista ora",
    btn_download: "Scarica la vignetta",
    ph_input: "Domanda o targa…",
  },
  keywords: {
    not_received: ["non ho ricevuto", "non e arrivata", "non arriva", "spam"],
    check_vignette: ["ho la vignetta", "verifica vignetta", "e valida"],
    order_status: ["stato ordine", "il mio ordine"],
    delivery_time: ["quanto tempo", "quando ricevo"],
    wrong_data: ["sbagliato", "errore", "correggere"],
    price: ["prezzo", "quanto costa"],
    how_to_buy: ["come acquisto", "comprare"],
    invoice: ["fattura", "ricevuta"],
    payment: ["pagamento", "carta"],
    phone: ["telefono", "chiamare"],
    human: ["operatore", "persona", "supporto"],
  },
  replies: { check_vignette: "La mia targa ha la vignetta?", not_received: "Non ho ricevuto l'email", how_to_buy: "Come acquisto?", wrong_data: "Voglio correggere un ordine" },
};

const bg: AssistantLanguage = {
  texts: {
    button: "Асистент за поръчки",
    assistant: "Асистент за поръчки",
    greeting: "Здравейте! Помагам с поръчката на винетка. Какво се случи?",
    plate_not_recognized: "Не разпознах регистрационен номер. Напишете го, напр. CB 1234 AB.",
    btn_send_signal: "Изпрати сигнал до поддръжката",
    btn_buy_now: "Купи сега",
    btn_download: "Изтегли винетката",
    ph_input: "Въпрос или номер…",
  },
  keywords: {
    not_received: ["не получих", "не е пристигнала", "не дойде", "spam"],
    check_vignette: ["имам ли винетка", "провери винетка", "валидна"],
    order_status: ["статус на поръчка", "моята поръчка"],
    delivery_time: ["колко време", "кога ще"],
    wrong_data: ["грешен", "грешка", "поправя"],
    price: ["цена", "колко струва"],
    how_to_buy: ["как да купя", "купя"],
    invoice: ["фактура", "касова бележка"],
    payment: ["плащане", "карта"],
    phone: ["телефон", "обадя"],
    human: ["оператор", "човек", "поддръжка"],
  },
  replies: { check_vignette: "Има ли винетка на номера ми?", not_received: "Не получих имейла", how_to_buy: "Как да купя?", wrong_data: "Искам да поправя поръчка" },
};

const languages: Record<string, AssistantLanguage> = { ro, en, de, hu, pl, el, tr, sr, it, bg };

/** A language's set; one the assistant does not speak reads English. */
export const assistantLanguage = (locale: string): AssistantLanguage => languages[locale] ?? en;
export const englishAssistant = en;

/** A text with its placeholders filled; a missing key reads English, then nothing. */
export function assistantText(locale: string, key: AssistantTextKey, values: Record<string, string> = {}): string {
  const template = assistantLanguage(locale).texts[key] ?? en.texts[key] ?? "";
  return template.replace(/\{(\w+)\}/g, (_, name: string) => values[name] ?? "");
}

export const ASSISTANT_DATE_LOCALES: Record<string, string> = {
  ro: "ro-RO", en: "en-GB", de: "de-DE", hu: "hu-HU", pl: "pl-PL", el: "el-GR", tr: "tr-TR", sr: "sr-Latn-RS", it: "it-IT", bg: "bg-BG",
};

/** The operator's support line; settings of the deployment. */
export const TOLL_SUPPORT_EMAIL = process.env.NEXT_PUBLIC_TOLL_SUPPORT_EMAIL ?? "suport@lomtoll.ro";
export const TOLL_SUPPORT_PHONE = process.env.NEXT_PUBLIC_TOLL_SUPPORT_PHONE ?? "+40 21 300 1430";
