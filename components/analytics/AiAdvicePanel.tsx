"use client";

import { useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { LoaderCircle, Sparkles } from "lucide-react";
import { toast } from "sonner";
import { errorText } from "@/lib/api/error-text";
import { insightsApi, type AdviceItem } from "@/lib/api/insights";
import { impactBadgeClass, timeAgo } from "@/lib/analytics/kit";
import { gateReads } from "@/components/ui/read-gate";

interface ShownAdvice {
  advice: AdviceItem[];
  source: "ai" | "heuristic";
  generatedAt: string | null;
}

export function AiAdvicePanel({ from, to, aiAvailable, suggestions }: { from: string; to: string; aiAvailable: boolean; suggestions: AdviceItem[] }) {
  const [shown, setShown] = useState<ShownAdvice>({ advice: suggestions, source: "heuristic", generatedAt: null });
  const [running, setRunning] = useState(false);
  const [historyOpen, setHistoryOpen] = useState(false);
  const history = useQuery({ queryKey: ["ai-advice-history"], queryFn: () => insightsApi.aiAdviceHistory(), enabled: historyOpen });

  const generate = async () => {
    setRunning(true);
    try {
      const answer = await insightsApi.aiAdvice(from, to);
      setShown({ advice: answer.advice, source: answer.source, generatedAt: answer.generated_at });
      if (answer.source === "heuristic") toast.info("AI indisponibil momentan — afișez sugestiile de bază.");
    } catch (error) {
      toast.error(errorText(error, "Nu am putut genera sfaturi."));
    } finally {
      setRunning(false);
    }
  };

  return (
    <section className="min-w-0 rounded-lg border border-slate-200 bg-white p-4" aria-label="Sugestii pentru îmbunătățire">
      <div className="mb-3 flex flex-wrap items-center justify-between gap-2">
        <div className="flex flex-wrap items-center gap-2">
          <h2 className="text-base font-semibold text-slate-900">Sugestii pentru îmbunătățire</h2>
          {shown.source === "ai" ? <span className="rounded bg-violet-100 px-1.5 py-0.5 text-xs font-semibold text-violet-700">AI</span> : null}
          {shown.generatedAt ? <span className="text-xs text-slate-500">{`generat ${timeAgo(shown.generatedAt)}`}</span> : null}
        </div>
        {aiAvailable ? (
          <div className="flex gap-2">
            <button type="button" onClick={() => setHistoryOpen((o) => !o)} className="rounded-md border border-slate-300 px-3 py-1.5 text-sm text-slate-700 hover:bg-slate-50">
              {historyOpen ? "Ascunde istoric" : "Istoric"}
            </button>
            <button type="button" onClick={generate} disabled={running} className="flex items-center gap-1.5 rounded-md bg-violet-600 px-3 py-1.5 text-sm text-white hover:bg-violet-700 disabled:opacity-60">
              {running ? <LoaderCircle className="h-4 w-4 animate-spin" aria-hidden /> : <Sparkles className="h-4 w-4" aria-hidden />}
              Generează cu AI
            </button>
          </div>
        ) : null}
      </div>

      {historyOpen ? (
        <section aria-label="Istoric sfaturi AI" className="mb-3 rounded-md bg-slate-50 p-3">
          <h3 className="mb-2 text-sm font-medium text-slate-800">Istoric sfaturi AI</h3>
          {gateReads([history], { loading: <p className="text-sm text-slate-500">Se încarcă…</p> }) ??
            (history.data && history.data.history.length === 0 ? (
              <p className="text-sm text-slate-500">Încă nu ai generat sfaturi AI.</p>
            ) : (
              <ul className="space-y-1">
                {(history.data?.history ?? []).map((entry) => (
                  <li key={entry.generated_at} className="flex items-center justify-between gap-2 text-sm">
                    <span className="text-slate-600">{`${timeAgo(entry.generated_at)} · ${entry.advice.length} sugestii`}</span>
                    <button type="button" className="text-indigo-600 hover:underline" onClick={() => setShown({ advice: entry.advice, source: "ai", generatedAt: entry.generated_at })}>
                      Afișează
                    </button>
                  </li>
                ))}
              </ul>
            ))}
        </section>
      ) : null}

      <ul className="grid gap-3 md:grid-cols-2">
        {shown.advice.map((a, i) => (
          <li key={`${a.title}-${i}`} className="rounded-md border border-slate-200 p-3">
            <div className="flex items-start justify-between gap-2">
              <span className="text-sm font-medium text-slate-900">{a.title}</span>
              <span className={`shrink-0 rounded px-1.5 py-0.5 text-xs ${impactBadgeClass(a.impact)}`}>{a.impact}</span>
            </div>
            <p className="mt-1 text-sm text-slate-600">{a.detail}</p>
          </li>
        ))}
      </ul>

      {!aiAvailable ? <p className="mt-3 text-xs text-slate-500">Activează AI din Setări → Integrări → Asistent AI pentru sfaturi personalizate generate automat.</p> : null}
    </section>
  );
}
