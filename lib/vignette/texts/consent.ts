import { ownEntry } from "@/lib/format/own-key";

/** The cookie banner's texts, small enough to travel with every shop page. */
export interface ConsentTexts {
  body: string;
  accept: string;
  reject: string;
}

const sets: Record<string, ConsentTexts> = {
  ro: { body: "Folosim cookie-uri pentru a măsura performanța reclamelor. Le activăm doar cu acordul tău.", accept: "Accept", reject: "Refuz" },
  en: { body: "We use cookies to measure how our ads perform. We turn them on only with your consent.", accept: "Accept", reject: "Decline" },
  de: { body: "Wir verwenden Cookies, um die Wirkung unserer Werbung zu messen. Nur mit Ihrer Zustimmung.", accept: "Akzeptieren", reject: "Ablehnen" },
  hu: { body: "Sütiket használunk hirdetéseink mérésére. Csak az Ön hozzájárulásával.", accept: "Elfogadom", reject: "Elutasítom" },
  pl: { body: "Używamy plików cookie do mierzenia skuteczności reklam. Tylko za Twoją zgodą.", accept: "Akceptuję", reject: "Odrzucam" },
  el: { body: "Χρησιμοποιούμε cookies για τη μέτρηση των διαφημίσεων. Μόνο με τη συγκατάθεσή σας.", accept: "Αποδοχή", reject: "Απόρριψη" },
  tr: { body: "Reklam performansını ölçmek için çerez kullanıyoruz. Yalnızca onayınızla.", accept: "Kabul et", reject: "Reddet" },
  sr: { body: "Koristimo kolačiće za merenje uspešnosti oglasa. Samo uz vašu saglasnost.", accept: "Prihvatam", reject: "Odbijam" },
  it: { body: "Usiamo i cookie per misurare l'efficacia degli annunci. Solo con il tuo consenso.", accept: "Accetto", reject: "Rifiuto" },
  bg: { body: "Използваме бисквитки, за да измерваме рекламите си. Само с вашето съгласие.", accept: "Приемам", reject: "Отказвам" },
};

export const consentTexts = (locale: string): ConsentTexts => ownEntry(sets, locale) ?? sets.en;
