import type { AssistantIntent, IntentKeywords } from "../assistant";
import { ownEntry } from "@/lib/format/own-key";

export type AssistantTextKey =
  | "assistant" | "procedures" | "greeting"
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

/** The closed assistant's button, needed by the first paint; the rest loads when the panel opens. */
const buttonLabels: Record<string, string> = {
  ro: "Asistent comenzi",
  en: "Orders assistant",
  de: "Bestell-Assistent",
  hu: "Rendelési asszisztens",
  pl: "Asystent zamówień",
  el: "Βοηθός παραγγελιών",
  tr: "Sipariş asistanı",
  sr: "Asistent za porudžbine",
  it: "Assistente ordini",
  bg: "Асистент за поръчки",
};

export const assistantButtonLabel = (locale: string): string => ownEntry(buttonLabels, locale) ?? buttonLabels.en;

/** The languages the assistant speaks, each in its own chunk. */
const loaders: Record<string, () => Promise<{ default: AssistantLanguage }>> = {
  ro: () => import("./assistant-langs/ro"),
  en: () => import("./assistant-langs/en"),
  de: () => import("./assistant-langs/de"),
  hu: () => import("./assistant-langs/hu"),
  pl: () => import("./assistant-langs/pl"),
  el: () => import("./assistant-langs/el"),
  tr: () => import("./assistant-langs/tr"),
  sr: () => import("./assistant-langs/sr"),
  it: () => import("./assistant-langs/it"),
  bg: () => import("./assistant-langs/bg"),
};

export const assistantLocales = Object.keys(loaders);

/** The visitor's set and the English one it falls back on; an unknown language reads English. */
export interface AssistantTexts {
  own: AssistantLanguage;
  english: AssistantLanguage;
}

export async function loadAssistantTexts(locale: string): Promise<AssistantTexts> {
  const english = (await loaders.en()).default;
  const load = ownEntry(loaders, locale);
  return { own: load ? (await load()).default : english, english };
}

/** A text with its placeholders filled; a missing key reads English, then nothing. */
export function assistantText(texts: AssistantTexts, key: AssistantTextKey, values: Record<string, string> = {}): string {
  const template = texts.own.texts[key] ?? texts.english.texts[key] ?? "";
  return template.replace(/\{(\w+)\}/g, (_, name: string) => values[name] ?? "");
}

export const ASSISTANT_DATE_LOCALES: Record<string, string> = {
  ro: "ro-RO", en: "en-GB", de: "de-DE", hu: "hu-HU", pl: "pl-PL", el: "el-GR", tr: "tr-TR", sr: "sr-Latn-RS", it: "it-IT", bg: "bg-BG",
};

/** The operator's support line; settings of the deployment. */
export const TOLL_SUPPORT_EMAIL = process.env.NEXT_PUBLIC_TOLL_SUPPORT_EMAIL ?? "suport@lomtoll.ro";
export const TOLL_SUPPORT_PHONE = process.env.NEXT_PUBLIC_TOLL_SUPPORT_PHONE ?? "+40 21 300 1430";
