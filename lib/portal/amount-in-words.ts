const UNITS = ["zero", "unu", "doi", "trei", "patru", "cinci", "șase", "șapte", "opt", "nouă"];
const TEENS = ["zece", "unsprezece", "doisprezece", "treisprezece", "paisprezece", "cincisprezece", "șaisprezece", "șaptesprezece", "optsprezece", "nouăsprezece"];
const TENS = ["", "", "douăzeci", "treizeci", "patruzeci", "cincizeci", "șaizeci", "șaptezeci", "optzeci", "nouăzeci"];

function tens(m: number): string {
  if (m < 10) return UNITS[m];
  if (m < 20) return TEENS[m - 10];
  const unit = m % 10;
  return TENS[Math.floor(m / 10)] + (unit ? ` și ${UNITS[unit]}` : "");
}

function hundreds(m: number): string {
  if (m < 100) return tens(m);
  const h = Math.floor(m / 100);
  const head = h === 1 ? "o sută" : h === 2 ? "două sute" : `${tens(h)} sute`;
  const rest = m % 100;
  return rest ? `${head} ${tens(rest)}` : head;
}

/** Count of a scale word ("mie", "milion", "miliard") in the forms the thousands set: one, two, up to 19, 20 and above. */
function scaled(k: number, one: string, two: string, plural: string): string {
  if (k === 1) return one;
  if (k === 2) return two;
  if (k <= 19) return `${hundreds(k)} ${plural}`;
  return `${hundreds(k)} de ${plural}`;
}

const MAX_WHOLE = 999_999_999_999;

/** An integer 0–999,999,999,999 in Romanian words, masculine forms throughout. */
export function numberInWords(n: number): string {
  if (n === 0) return "zero";
  const groups: [number, string, string, string][] = [
    [Math.floor(n / 1e9), "un miliard", "două miliarde", "miliarde"],
    [Math.floor(n / 1e6) % 1000, "un milion", "două milioane", "milioane"],
    [Math.floor(n / 1000) % 1000, "o mie", "două mii", "mii"],
  ];
  const parts = groups.filter(([k]) => k > 0).map(([k, one, two, plural]) => scaled(k, one, two, plural));
  const r = n % 1000;
  if (r > 0) parts.push(hundreds(r));
  return parts.join(" ");
}

/**
 * "O mie două sute treizeci și patru lei și cincizeci și șase bani": the total of an invoice in words.
 * A storno total reads "Minus …"; a total that is not a number or is beyond the words answers "",
 * so the page shows no words rather than wrong ones.
 */
export function amountInWords(amount: number, currency = "RON"): string {
  if (!Number.isFinite(amount)) return "";
  const cents = Math.round(100 * Math.abs(amount));
  const whole = Math.floor(cents / 100);
  if (whole > MAX_WHOLE) return "";
  const rest = cents % 100;
  const ron = currency.toUpperCase() === "RON";
  const unit = ron ? (whole === 1 ? "leu" : "lei") : currency.toLowerCase();
  const sub = ron ? (rest === 1 ? "ban" : "bani") : "subunități";
  let text = `${numberInWords(whole)} ${unit}`;
  if (rest > 0) text += ` și ${numberInWords(rest)} ${sub}`;
  if (amount < 0 && cents > 0) return `Minus ${text}`;
  return text.charAt(0).toUpperCase() + text.slice(1);
}
