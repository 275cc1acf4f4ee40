/** The assistant's intents, in scoring order (an earlier one wins a tie). */
export const assistantIntents = [
  "not_received",
  "check_vignette",
  "order_status",
  "delivery_time",
  "wrong_data",
  "price",
  "how_to_buy",
  "invoice",
  "payment",
  "phone",
  "human",
] as const;

export type AssistantIntent = (typeof assistantIntents)[number];

export interface IntentTraits {
  plateMode?: "help" | "check";
  signal?: boolean;
  replies?: AssistantIntent[];
}

export const intentTraits: Record<AssistantIntent, IntentTraits> = {
  not_received: { plateMode: "help", signal: true },
  check_vignette: { plateMode: "check" },
  order_status: { plateMode: "help" },
  delivery_time: { signal: true },
  wrong_data: { signal: true },
  price: { replies: ["how_to_buy", "invoice"] },
  how_to_buy: {},
  invoice: { signal: true },
  payment: { signal: true },
  phone: { signal: true },
  human: { signal: true },
};

export type IntentKeywords = Partial<Record<AssistantIntent, readonly string[]>>;

/** Lower case, no diacritics or apostrophes, punctuation as spaces, spaces collapsed. */
export function foldText(text: string): string {
  return text
    .toLowerCase()
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "")
    .replace(/['’`ʼ]/g, "")
    .replace(/[^\p{L}\p{N} ]+/gu, " ")
    .replace(/\s+/g, " ")
    .trim();
}

const isCandidate = (word: string) => word.length >= 4 && word.length <= 12 && /[A-Z]/.test(word) && /\d/.test(word);

/** The plate in a typed message: a word, else (short messages) words typed apart. */
export function detectPlate(message: string): string | null {
  const words = message
    .toUpperCase()
    .replace(/[^A-Z0-9 ]/g, " ")
    .split(" ")
    .filter(Boolean);
  const single = words.find(isCandidate);
  if (single) return single;
  if (words.length > 6) return null;
  for (let size = Math.min(4, words.length); size >= 2; size--) {
    for (let start = 0; start + size <= words.length; start++) {
      const joined = words.slice(start, start + size).join("");
      if (isCandidate(joined)) return joined;
    }
  }
  return null;
}

export const wordCount = (message: string): number => message.trim().split(/\s+/).filter(Boolean).length;

/** The intent whose matched keywords are longest in total; none when nothing matched. */
export function scoreIntent(message: string, own: IntentKeywords, english: IntentKeywords): AssistantIntent | null {
  const folded = foldText(message);
  let best: AssistantIntent | null = null;
  let bestScore = 0;
  for (const intent of assistantIntents) {
    let score = 0;
    for (const keyword of [...(own[intent] ?? []), ...(english[intent] ?? [])]) {
      const k = foldText(keyword);
      if (k && folded.includes(k)) score += k.length;
    }
    if (score > bestScore) {
      best = intent;
      bestScore = score;
    }
  }
  return best;
}

/** The support form's plate: normalized, at most 12. */
export const supportPlate = (text: string): string => text.toUpperCase().replace(/[^A-Z0-9]/g, "").slice(0, 12);

export const SUPPORT_MESSAGE_MIN = 3;
export const supportMessageValid = (text: string): boolean => text.trim().length >= SUPPORT_MESSAGE_MIN;

/** A document link is opened only when it is a web address or a path on the service. */
export function safeDocumentUrl(url: string): string {
  const value = url.trim();
  if (!value) return "";
  if (value.startsWith("/") && !value.startsWith("//")) return value;
  try {
    const parsed = new URL(value);
    return parsed.protocol === "http:" || parsed.protocol === "https:" ? value : "";
  } catch {
    return "";
  }
}

/** Where to follow a repay answer: an absolute web address only. */
export function safeCheckoutUrl(url: string): string | null {
  try {
    const parsed = new URL(url);
    return parsed.protocol === "http:" || parsed.protocol === "https:" ? parsed.href : null;
  } catch {
    return null;
  }
}
