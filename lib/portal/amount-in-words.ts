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

/** An integer 0–999,999 in Romanian words, masculine forms throughout. */
export function numberInWords(n: number): string {
  if (n === 0) return "zero";
  const k = Math.floor(n / 1000);
  const r = n % 1000;
  const parts: string[] = [];
  if (k === 1) parts.push("o mie");
  else if (k === 2) parts.push("două mii");
  else if (k >= 3 && k <= 19) parts.push(`${hundreds(k)} mii`);
  else if (k >= 20) parts.push(`${hundreds(k)} de mii`);
  if (r > 0) parts.push(hundreds(r));
  return parts.join(" ");
}

/** "O mie două sute treizeci și patru lei și cincizeci și șase bani": the total of an invoice in words. */
export function amountInWords(amount: number, currency = "RON"): string {
  const cents = Math.round(100 * amount);
  const whole = Math.floor(cents / 100);
  const rest = cents % 100;
  const ron = currency.toUpperCase() === "RON";
  const unit = ron ? (whole === 1 ? "leu" : "lei") : currency.toLowerCase();
  const sub = ron ? (rest === 1 ? "ban" : "bani") : "subunități";
  let text = `${numberInWords(whole)} ${unit}`;
  if (rest > 0) text += ` și ${numberInWords(rest)} ${sub}`;
  return text.charAt(0).toUpperCase() + text.slice(1);
}
