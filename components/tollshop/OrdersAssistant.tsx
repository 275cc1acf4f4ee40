"use client";

import { useEffect, useRef, useState } from "react";
import { vignettePublicApi } from "@/lib/api/vignette-public";
import {
  detectPlate,
  intentTraits,
  safeDocumentUrl,
  scoreIntent,
  supportMessageValid,
  supportPlate,
  wordCount,
  type AssistantIntent,
} from "@/lib/vignette/assistant";
import { getApiBase } from "@/lib/api/api-base";
import { tollShopSlugs, type TollProductCode } from "@/lib/vignette/records";
import {
  ASSISTANT_DATE_LOCALES,
  assistantButtonLabel,
  assistantText,
  loadAssistantTexts,
  TOLL_SUPPORT_EMAIL,
  TOLL_SUPPORT_PHONE,
  type AssistantTextKey,
  type AssistantTexts,
} from "@/lib/vignette/texts/assistant";

export const ASSISTANT_OPEN_EVENT = "lom-toll-assistant";

type Message = { id: number; from: "bot" | "user"; text: string };
type Offers = { signal?: boolean; buy?: boolean; download?: string };

const OPENING: AssistantIntent[] = ["check_vignette", "not_received", "how_to_buy", "wrong_data"];

/** The document link: a path lives on the service's origin, a web address is opened as it is. */
function documentHref(url: string): string {
  const safe = safeDocumentUrl(url);
  if (!safe || !safe.startsWith("/")) return safe;
  return getApiBase().replace(/\/api\/?$/, "") + safe;
}

export function OrdersAssistant({ code, locale, productName }: { code: TollProductCode; locale: string; productName: string }) {
  const slug = tollShopSlugs[code];
  const [open, setOpen] = useState(false);
  const [texts, setTexts] = useState<AssistantTexts | null>(null);
  const say = (key: AssistantTextKey, values?: Record<string, string>) => (texts ? assistantText(texts, key, values) : "");
  const reply = (intent: AssistantIntent) => texts?.own.replies[intent] ?? texts?.english.replies[intent] ?? intent;
  const [greeted, setGreeted] = useState(false);
  const [messages, setMessages] = useState<Message[]>([]);
  const [replies, setReplies] = useState<AssistantIntent[]>([]);
  const [offers, setOffers] = useState<Offers>({});
  const [input, setInput] = useState("");
  const awaiting = useRef<null | "check" | "help">(null);
  const plateMode = useRef<"check" | "help">("check");
  const topic = useRef<string>("general");
  const lastPlate = useRef("");
  const lastUserMessage = useRef("");
  const nextId = useRef(1);
  const timers = useRef<number[]>([]);
  const list = useRef<HTMLDivElement>(null);
  const [form, setForm] = useState({ open: false, message: "", contact: "", plate: "", sending: false, sent: false, error: "" });

  useEffect(() => {
    const show = () => setOpen(true);
    window.addEventListener(ASSISTANT_OPEN_EVENT, show);
    return () => {
      window.removeEventListener(ASSISTANT_OPEN_EVENT, show);
      timers.current.forEach((id) => window.clearTimeout(id));
    };
  }, []);

  const push = (from: Message["from"], text: string) => setMessages((m) => [...m, { id: nextId.current++, from, text }]);
  const later = (ms: number, run: () => void) => timers.current.push(window.setTimeout(run, ms));

  // The texts are fetched on the first opening, so the closed assistant costs the page nothing.
  useEffect(() => {
    if (!open || texts) return;
    let live = true;
    void loadAssistantTexts(locale).then((loaded) => live && setTexts(loaded));
    return () => {
      live = false;
    };
  }, [open, texts, locale]);

  useEffect(() => {
    if (open && texts && !greeted) {
      setGreeted(true);
      push("bot", say("greeting"));
      setReplies(OPENING);
    }
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [open, texts, greeted]);

  useEffect(() => {
    const el = list.current;
    if (el && typeof el.scrollTo === "function") el.scrollTo({ top: el.scrollHeight, behavior: "smooth" });
  }, [messages, form.open]);

  const answer = (intent: AssistantIntent) => {
    const traits = intentTraits[intent];
    topic.current = intent;
    push("bot", say(`i_${intent}` as AssistantTextKey, { ordersUrl: `/${slug}/cont`, phone: TOLL_SUPPORT_PHONE, email: TOLL_SUPPORT_EMAIL }));
    setReplies(traits.replies ?? []);
    setOffers({ signal: traits.signal });
    if (traits.plateMode) {
      plateMode.current = traits.plateMode;
      awaiting.current = traits.plateMode;
    }
  };

  const dateText = (iso: string) => {
    const date = new Date(`${iso}T00:00:00`);
    return Number.isNaN(date.getTime()) ? iso : date.toLocaleDateString(ASSISTANT_DATE_LOCALES[locale] ?? "en-GB");
  };

  const check = async (plate: string, mode: "check" | "help") => {
    lastPlate.current = plate;
    try {
      const status = await vignettePublicApi.plateStatus(plate, code);
      const from = status.valid_from ? dateText(status.valid_from) : "";
      const until = status.valid_until ? dateText(status.valid_until) : "";
      const range = from && until ? say("range_from_until", { from, until }) : until ? say("range_until", { until }) : from ? say("range_from", { from }) : "";
      const doc = documentHref(status.document_url);
      if (status.found && status.active && doc) {
        push("bot", say("cv_found_doc", { plate, valid: range ? say("cv_valid_comma", { range }) : "" }));
        setOffers({ download: doc });
      } else if (status.found && status.active) {
        const valid = range ? say("cv_valid_space", { range }) : "";
        push("bot", say(mode === "help" ? "cv_active_help" : "cv_active_ok", { plate, valid }));
        setOffers({ signal: mode === "help" });
      } else if (status.found) {
        const expired = status.valid_until ? say("cv_expired_on", { until }) : say("cv_no_longer");
        push("bot", say(mode === "help" ? "cv_inactive_help" : "cv_inactive_ok", { plate, expired }));
        setOffers({ buy: true, signal: mode === "help" });
      } else if (status.other_countries.some((o) => o.active)) {
        const others = status.other_countries.filter((o) => o.active);
        const names = others.map((o) => o.country_name || o.country_code).join(say("join_and"));
        const curName = productName;
        push("bot", `${say("cv_other", { plate, curName, names })} ${say("cv_other_links", { names, links: others.map((o) => `/${o.slug}`).join(" · ") })}`);
        setOffers({ buy: true, signal: mode === "help" });
      } else if (mode === "help") {
        push("bot", say("cv_help_no_order", { plate }));
        setOffers({ signal: true, buy: true });
      } else {
        push("bot", say("cv_not_found", { plate }));
        setOffers({ buy: true });
      }
    } catch {
      push("bot", say("cv_error"));
      setOffers({ signal: true });
    }
  };

  const send = () => {
    const text = input.trim();
    if (!text) return;
    push("user", text);
    lastUserMessage.current = text;
    setInput("");
    setReplies([]);
    setOffers({});
    const plate = detectPlate(text);
    if (awaiting.current || (plate && wordCount(text) <= 2)) {
      awaiting.current = null;
      if (!plate) {
        later(300, () => {
          push("bot", say("plate_not_recognized"));
          awaiting.current = plateMode.current;
        });
      } else {
        later(350, () => void check(plate, plateMode.current));
      }
      return;
    }
    const own = texts?.own.keywords ?? {};
    const english = texts?.english.keywords ?? {};
    const intent = scoreIntent(text, own, own === english ? {} : english);
    later(350, () => {
      if (intent) return answer(intent);
      topic.current = "general";
      push("bot", say("no_match"));
      setOffers({ signal: true });
    });
  };

  const quick = (intent: AssistantIntent) => {
    push("user", reply(intent));
    setOffers({});
    setReplies([]);
    later(250, () => answer(intent));
  };

  const openSignal = () => {
    setReplies([]);
    push("bot", say("escalate_prompt"));
    setForm((f) => ({ ...f, open: true, error: "", message: f.message || lastUserMessage.current, plate: f.plate || supportPlate(lastPlate.current) }));
  };

  const sendSignal = async () => {
    if (!supportMessageValid(form.message)) return setForm((f) => ({ ...f, error: say("esc_need_message") }));
    setForm((f) => ({ ...f, sending: true, error: "" }));
    try {
      await vignettePublicApi.support({ message: form.message.trim(), contact: form.contact.trim(), plate: form.plate.trim(), topic: topic.current }, code);
      setForm((f) => ({ ...f, sending: false, open: false, sent: true }));
      push("bot", say("escalate_sent"));
    } catch {
      setForm((f) => ({ ...f, sending: false, error: say("send_error", { email: TOLL_SUPPORT_EMAIL }) }));
    }
  };

  if (!open || !texts) return null;
  return (
    <section
      role="dialog"
      aria-label={say("assistant")}
      className="fixed inset-0 z-50 flex flex-col bg-white sm:inset-auto sm:bottom-4 sm:right-4 sm:h-[560px] sm:w-[380px] sm:rounded-2xl sm:border sm:border-slate-200 sm:shadow-2xl"
    >
      <header className="flex items-center gap-2 border-b border-slate-100 p-3">
        <div className="flex-1">
          <p className="font-semibold">{say("assistant")}</p>
          <p className="text-xs text-slate-500">{say("procedures")}</p>
        </div>
        <button type="button" aria-label={say("aria_close")} onClick={() => setOpen(false)} className="rounded-lg px-2 text-lg">
          ×
        </button>
      </header>
      <div ref={list} className="flex-1 space-y-2 overflow-auto p-3 text-sm" data-testid="assistant-messages">
        {messages.map((m) => (
          <p key={m.id} className={`max-w-[85%] rounded-2xl px-3 py-2 ${m.from === "bot" ? "bg-slate-100" : "ml-auto bg-indigo-600 text-white"}`}>
            {m.text}
          </p>
        ))}
        {replies.length ? (
          <div className="flex flex-wrap gap-1">
            {replies.map((r) => (
              <button key={r} type="button" onClick={() => quick(r)} className="rounded-full border border-indigo-300 px-2 py-1 text-xs text-indigo-700">
                {reply(r)}
              </button>
            ))}
          </div>
        ) : null}
        <div className="flex flex-wrap gap-2">
          {offers.download ? (
            <a href={offers.download} target="_blank" rel="noopener noreferrer" className="rounded-lg bg-emerald-600 px-3 py-1.5 text-xs font-semibold text-white">
              {say("btn_download")}
            </a>
          ) : null}
          {offers.buy ? (
            <button
              type="button"
              onClick={() => {
                setOpen(false);
                window.scrollTo({ top: 0, behavior: "smooth" });
              }}
              className="rounded-lg bg-indigo-600 px-3 py-1.5 text-xs font-semibold text-white"
            >
              {say("btn_buy_now")}
            </button>
          ) : null}
          {offers.signal && !form.open && !form.sent ? (
            <button type="button" onClick={openSignal} className="rounded-lg border border-slate-300 px-3 py-1.5 text-xs">
              {say("btn_send_signal")}
            </button>
          ) : null}
          {form.sent ? <span className="text-xs text-emerald-700">{say("signal_sent_short")}</span> : null}
        </div>
        {form.open ? (
          <div className="space-y-2 rounded-xl border border-slate-200 p-2">
            <textarea aria-label={say("ph_message")} placeholder={say("ph_message")} value={form.message} onChange={(e) => setForm((f) => ({ ...f, message: e.target.value }))} className="w-full rounded-lg border border-slate-300 p-2" />
            <input aria-label={say("ph_contact")} placeholder={say("ph_contact")} value={form.contact} onChange={(e) => setForm((f) => ({ ...f, contact: e.target.value }))} className="w-full rounded-lg border border-slate-300 p-2" />
            <input aria-label={say("ph_plate")} placeholder={say("ph_plate")} value={form.plate} onChange={(e) => setForm((f) => ({ ...f, plate: supportPlate(e.target.value) }))} className="w-full rounded-lg border border-slate-300 p-2" />
            {form.error ? (
              <p role="alert" className="text-xs text-red-600">
                {form.error}
              </p>
            ) : null}
            <div className="flex justify-between">
              <button type="button" onClick={() => setForm((f) => ({ ...f, open: false, error: "" }))} className="text-xs underline">
                {say("btn_back")}
              </button>
              <button type="button" disabled={form.sending} onClick={sendSignal} className="rounded-lg bg-indigo-600 px-3 py-1.5 text-xs font-semibold text-white">
                {form.sending ? say("btn_sending") : say("btn_send")}
              </button>
            </div>
          </div>
        ) : null}
      </div>
      <form
        className="flex gap-2 border-t border-slate-100 p-2"
        onSubmit={(e) => {
          e.preventDefault();
          send();
        }}
      >
        <input aria-label={say("ph_input")} placeholder={say("ph_input")} value={input} onChange={(e) => setInput(e.target.value)} className="flex-1 rounded-lg border border-slate-300 px-2 py-1.5 text-sm" />
        <button type="submit" aria-label={say("aria_send")} className="rounded-lg bg-indigo-600 px-3 text-white">
          ➤
        </button>
      </form>
    </section>
  );
}

/** The support line of the hero: the assistant's button and the support address. */
export function TollSupportCard({ locale }: { locale: string }) {
  return (
    <div className="flex flex-wrap items-center gap-3 rounded-xl bg-white p-3 text-sm shadow-sm">
      <button type="button" onClick={() => window.dispatchEvent(new Event(ASSISTANT_OPEN_EVENT))} className="rounded-lg bg-indigo-600 px-3 py-1.5 font-semibold text-white">
        {assistantButtonLabel(locale)}
      </button>
      <a href={`mailto:${TOLL_SUPPORT_EMAIL}`} className="text-indigo-700 underline">
        {TOLL_SUPPORT_EMAIL}
      </a>
    </div>
  );
}

