"use client";

import { useEffect, useRef, useState, type FormEvent, type KeyboardEvent } from "react";
import { usePathname, useRouter } from "next/navigation";
import { useQueryClient } from "@tanstack/react-query";
import { Minus, SendHorizontal, Sparkles, X } from "lucide-react";
import { useAuthStore } from "@/lib/auth/store";
import { cancelProposal, confirmProposal, sendQuestion } from "@/lib/assistant/conversation";
import { useCopilotStore } from "@/lib/assistant/store";
import { useDockLifecycle } from "@/lib/assistant/use-dock-lifecycle";
import { AssistantDockButton } from "./assistant-dock-button";
import { AssistantMessage } from "./assistant-message";

const STARTERS = ["Caută clientul", "Care e soldul lui", "Fă o factură pentru", "Deschide facturi"] as const;

/** "Copilot LOM": the assistant beside every signed-in page. */
export function AssistantDock() {
  const hasUser = useAuthStore((s) => s.user !== null);
  return hasUser ? <SignedInDock /> : null;
}

function SignedInDock() {
  const router = useRouter();
  const pathname = usePathname();
  const queryClient = useQueryClient();
  const open = useCopilotStore((s) => s.open);
  const minimized = useCopilotStore((s) => s.minimized);
  const messages = useCopilotStore((s) => s.messages);
  const contextChanged = useCopilotStore((s) => s.contextChanged);
  const queued = useCopilotStore((s) => s.queued);
  const [field, setField] = useState("");
  const fieldRef = useRef<HTMLTextAreaElement>(null);
  const endRef = useRef<HTMLDivElement>(null);
  const busy = messages.some((m) => m.pending);

  useDockLifecycle(pathname);

  useEffect(() => {
    if (!open || queued === null || busy) return;
    const question = useCopilotStore.getState().consumeQueued();
    if (question) void sendQuestion(question);
  }, [open, queued, busy]);

  useEffect(() => {
    endRef.current?.scrollIntoView?.({ block: "end" });
  }, [messages.length, open, minimized]);

  const submit = () => {
    if (busy || field.trim().length < 2) return;
    const text = field;
    setField("");
    void sendQuestion(text);
  };

  const onSubmit = (event: FormEvent) => {
    event.preventDefault();
    submit();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === "Enter" && !event.shiftKey && !event.nativeEvent.isComposing) {
      event.preventDefault();
      submit();
    }
  };

  const putStarter = (starter: string) => {
    setField(`${starter} `);
    fieldRef.current?.focus();
  };

  const effects = {
    invalidateAll: () => void queryClient.invalidateQueries(),
    navigate: (path: string) => router.push(path),
  };

  if (!open) {
    return <AssistantDockButton onOpen={() => useCopilotStore.getState().openDock()} />;
  }

  return (
    <section
      aria-label="Copilot LOM"
      className="fixed bottom-20 right-4 z-50 flex w-[22rem] max-w-[calc(100vw-2rem)] flex-col overflow-hidden rounded-2xl border border-slate-200 bg-white shadow-xl md:bottom-3 md:left-4 md:right-auto"
    >
      <header className="flex items-center gap-2 border-b border-slate-100 bg-gradient-to-r from-indigo-600 to-sky-500 px-3 py-2 text-white">
        <Sparkles className="h-4 w-4" aria-hidden />
        <h2 className="flex-1 text-sm font-semibold">Copilot LOM</h2>
        <button
          type="button"
          aria-label="Minimizează"
          title="Minimizează"
          onClick={() => useCopilotStore.getState().toggleMinimize()}
          className="rounded p-1 hover:bg-white/20"
        >
          <Minus className="h-4 w-4" aria-hidden />
        </button>
        <button
          type="button"
          aria-label="Închide"
          title="Închide"
          onClick={() => useCopilotStore.getState().close()}
          className="rounded p-1 hover:bg-white/20"
        >
          <X className="h-4 w-4" aria-hidden />
        </button>
      </header>
      {minimized ? null : (
        <>
          <div className="flex max-h-[28rem] min-h-[12rem] flex-col gap-3 overflow-y-auto px-3 py-3" aria-live="polite">
            {messages.length === 0 ? (
              <div>
                <p className="text-sm text-slate-600">
                  Întreabă-mă orice sau spune-mi ce să fac: caut date, navighez sau pregătesc o factură.
                </p>
                <div className="mt-3 flex flex-wrap gap-2">
                  {STARTERS.map((starter) => (
                    <button
                      key={starter}
                      type="button"
                      onClick={() => putStarter(starter)}
                      className="rounded-full border border-indigo-200 bg-indigo-50 px-3 py-1 text-xs text-indigo-700 hover:bg-indigo-100"
                    >
                      {starter}
                    </button>
                  ))}
                </div>
              </div>
            ) : (
              messages.map((message) => (
                <AssistantMessage
                  key={message.id}
                  message={message}
                  onNavigate={(href) => router.push(href)}
                  onConfirm={(id) => void confirmProposal(id, effects)}
                  onCancel={cancelProposal}
                />
              ))
            )}
            <div ref={endRef} />
          </div>
          {contextChanged ? (
            <p className="border-t border-amber-100 bg-amber-50 px-3 py-1.5 text-xs text-amber-800">
              Ai schimbat pagina — contextul s-a actualizat.
            </p>
          ) : null}
          <form onSubmit={onSubmit} className="flex items-end gap-2 border-t border-slate-100 p-2">
            <textarea
              ref={fieldRef}
              rows={1}
              value={field}
              onChange={(event) => setField(event.target.value)}
              onKeyDown={onKeyDown}
              placeholder="Scrie o comandă sau o întrebare…"
              className="max-h-32 min-h-9 flex-1 resize-none rounded-lg border border-slate-200 px-3 py-2 text-sm outline-none focus:border-indigo-400"
            />
            <button
              type="submit"
              aria-label="Trimite"
              disabled={busy}
              className="flex h-9 w-9 items-center justify-center rounded-lg bg-indigo-600 text-white hover:bg-indigo-700 disabled:opacity-50"
            >
              <SendHorizontal className="h-4 w-4" aria-hidden />
            </button>
          </form>
        </>
      )}
    </section>
  );
}
