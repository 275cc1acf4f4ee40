"use client";

import { useState, type FormEvent } from "react";
import Link from "next/link";
import { useRouter } from "next/navigation";
import { ArrowRight, Loader2, Send, Sparkles } from "lucide-react";
import { assistantApi } from "@/lib/api/assistant";
import { safeActionHref } from "@/lib/assistant/proposal";
import { useAuthStore } from "@/lib/auth/store";
import { answerFromHelp, retrieveHelpContext, type HelpArticle, type HelpLocalAnswer } from "@/lib/help/help-model";

const MIN_QUESTION = 3;
const VISITOR_ANSWER = "Nu am găsit asta în ghid. Caută cu alte cuvinte sau intră în cont ca să întrebi asistentul AI.";
const UNAVAILABLE_ANSWER = "Asistentul nu este disponibil momentan. Încearcă căutarea în documentație.";

interface AiAnswer {
  text: string;
  action: { label: string; href: string } | null;
  sources: HelpArticle[];
  fromAi: boolean;
}

export interface AssistantAskProps {
  suggestions?: string[];
  compact?: boolean;
  placeholder?: string;
}

/** A question box: the guide answers first, the AI assistant for a signed-in user. */
export function AssistantAsk({ suggestions = [], compact = false, placeholder = "Scrie o întrebare…" }: AssistantAskProps) {
  const router = useRouter();
  const signedIn = useAuthStore((s) => Boolean(s.accessToken && s.user));
  const [text, setText] = useState("");
  const [local, setLocal] = useState<HelpLocalAnswer | null>(null);
  const [ai, setAi] = useState<AiAnswer | null>(null);
  const [fetching, setFetching] = useState(false);

  async function askAi(question: string) {
    setLocal(null);
    setAi(null);
    setFetching(true);
    const { articles, excerpts } = retrieveHelpContext(question, 3);
    try {
      const answer = await assistantApi.ask(question, excerpts);
      const href = safeActionHref(answer.action?.href);
      setAi({
        text: answer.answer ?? "",
        action: answer.action && href ? { label: answer.action.label, href } : null,
        sources: articles,
        fromAi: true,
      });
    } catch {
      setAi({ text: UNAVAILABLE_ANSWER, action: null, sources: [], fromAi: false });
    } finally {
      setFetching(false);
    }
  }

  async function ask(raw: string) {
    const question = raw.trim();
    if (question.length < MIN_QUESTION || fetching) return;
    setAi(null);
    // The guides answer first, so they must have arrived.
    await import("@/lib/help/curated-loaded");
    const found = answerFromHelp(question);
    if (found) {
      setLocal(found);
      return;
    }
    setLocal(null);
    if (!signedIn) {
      setAi({ text: VISITOR_ANSWER, action: null, sources: [], fromAi: false });
      return;
    }
    void askAi(question);
  }

  function onSubmit(event: FormEvent) {
    event.preventDefault();
    void ask(text);
  }

  const box = compact ? "p-3" : "p-4";
  const idle = !local && !ai && !fetching;

  return (
    <div className="space-y-3">
      <form onSubmit={onSubmit} className="flex items-center gap-2 rounded-xl border border-slate-200 bg-white px-3 py-1.5 shadow-sm">
        <Sparkles className="h-4 w-4 shrink-0 text-indigo-500" aria-hidden />
        <input
          value={text}
          onChange={(e) => {
            setText(e.target.value);
            setLocal(null);
            setAi(null);
          }}
          placeholder={placeholder}
          aria-label="Întrebare"
          className="h-9 min-w-0 flex-1 bg-transparent text-sm outline-none"
        />
        <button
          type="submit"
          aria-label="Trimite"
          disabled={fetching || text.trim().length < MIN_QUESTION}
          className="rounded-lg bg-indigo-600 p-2 text-white disabled:opacity-40"
        >
          <Send className="h-4 w-4" aria-hidden />
        </button>
      </form>

      {idle && suggestions.length > 0 ? (
        <div className="flex flex-wrap gap-2">
          {suggestions.map((s) => (
            <button
              key={s}
              type="button"
              onClick={() => {
                setText(s);
                void ask(s);
              }}
              className="rounded-full border border-slate-200 bg-white px-3 py-1 text-xs text-slate-600 hover:border-indigo-300 hover:text-indigo-700"
            >
              {s}
            </button>
          ))}
        </div>
      ) : null}

      {local ? (
        <div className={`rounded-xl border border-emerald-200 bg-emerald-50/60 ${box}`} data-testid="help-local-answer">
          <p className="text-xs font-semibold uppercase tracking-wide text-emerald-700">Din ghid</p>
          <p className="mt-1 whitespace-pre-line text-sm text-slate-800">{local.answer}</p>
          <div className="mt-3 flex flex-wrap items-center gap-3">
            <button
              type="button"
              onClick={() => router.push(local.action.href)}
              className="inline-flex items-center gap-1 rounded-lg bg-indigo-600 px-3 py-1.5 text-xs font-medium text-white"
            >
              {local.action.label} <ArrowRight className="h-3.5 w-3.5" aria-hidden />
            </button>
            <Link href={`/ajutor/${local.article.slug}`} className="text-xs font-medium text-indigo-700 hover:underline">
              Vezi ghidul complet
            </Link>
            {signedIn ? (
              <button type="button" onClick={() => void askAi(text.trim())} className="inline-flex items-center gap-1 text-xs font-medium text-slate-700 hover:text-indigo-700">
                <Sparkles className="h-3.5 w-3.5" aria-hidden /> Răspuns detaliat cu AI
              </button>
            ) : null}
          </div>
        </div>
      ) : null}

      {fetching ? (
        <p className="flex items-center gap-2 text-sm text-slate-500">
          <Loader2 className="h-4 w-4 animate-spin" aria-hidden /> Caut în documentație și formulez răspunsul…
        </p>
      ) : null}

      {ai ? (
        <div className={`rounded-xl border border-slate-200 bg-white ${box}`} data-testid="help-ai-answer">
          {ai.fromAi ? <p className="text-xs font-semibold uppercase tracking-wide text-indigo-700">Asistent AI</p> : null}
          <p className="mt-1 whitespace-pre-line text-sm text-slate-800">{ai.text}</p>
          {ai.action ? (
            <button
              type="button"
              onClick={() => router.push(ai.action!.href)}
              className="mt-3 inline-flex items-center gap-1 rounded-lg bg-indigo-600 px-3 py-1.5 text-xs font-medium text-white"
            >
              {ai.action.label} <ArrowRight className="h-3.5 w-3.5" aria-hidden />
            </button>
          ) : null}
          {ai.fromAi && ai.sources.length > 0 ? (
            <div className="mt-3 border-t border-slate-100 pt-2">
              <p className="text-xs font-semibold text-slate-500">Surse din ghid</p>
              <ul className="mt-1 flex flex-wrap gap-2">
                {ai.sources.map((a) => (
                  <li key={a.slug}>
                    <Link href={`/ajutor/${a.slug}`} className="text-xs text-indigo-700 hover:underline">
                      {a.title}
                    </Link>
                  </li>
                ))}
              </ul>
            </div>
          ) : null}
        </div>
      ) : null}
    </div>
  );
}
