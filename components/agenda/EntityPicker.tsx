"use client";

import { useEffect, useRef, useState } from "react";
import { Loader2 } from "lucide-react";
import { inputClass } from "@/components/documents/form-classes";
import { ReadFailure } from "@/components/ui/read-gate";
import { agendaApi, agendaEntityTypeLabels, type AgendaEntityType, type EntitySearchResult } from "@/lib/api/agenda";

const TYPES: AgendaEntityType[] = ["client", "contract", "offer", "opportunity", "invoice"];
const SEARCH_DELAY_MS = 300;

/** Finds one business record of a chosen kind, for a card link. */
export function EntityPicker({ onPick }: { onPick: (result: EntitySearchResult) => void }) {
  const [type, setType] = useState<AgendaEntityType>("client");
  const [text, setText] = useState("");
  const [results, setResults] = useState<EntitySearchResult[]>([]);
  const [searching, setSearching] = useState(false);
  const [noneFound, setNoneFound] = useState(false);
  // A failed search is told with its retry, never as "Niciun rezultat." nor as nothing.
  const [failure, setFailure] = useState<{ error: unknown } | null>(null);
  const [attempt, setAttempt] = useState(0);
  // Each change of text or type starts a new round; answers of an older round are dropped.
  const round = useRef(0);

  useEffect(() => {
    const mine = ++round.current;
    const query = text.trim();
    setNoneFound(false);
    setFailure(null);
    if (query.length < 2) {
      setResults([]);
      setSearching(false);
      return;
    }
    const timer = window.setTimeout(() => {
      setSearching(true);
      agendaApi.searchEntities(type, query).then(
        (found) => {
          if (round.current !== mine) return;
          setResults(found.slice(0, 10));
          setNoneFound(found.length === 0);
          setSearching(false);
        },
        (error: unknown) => {
          if (round.current !== mine) return;
          setResults([]);
          setFailure({ error });
          setSearching(false);
        },
      );
    }, SEARCH_DELAY_MS);
    return () => window.clearTimeout(timer);
  }, [text, type, attempt]);

  const label = agendaEntityTypeLabels[type];
  return (
    <div className="space-y-2 rounded-lg border border-slate-200 bg-slate-50 p-2">
      <div role="group" aria-label="Tip înregistrare" className="flex flex-wrap gap-1">
        {TYPES.map((t) => (
          <button
            key={t}
            type="button"
            aria-pressed={t === type}
            onClick={() => setType(t)}
            className={`rounded px-2 py-0.5 text-xs font-medium ${t === type ? "bg-slate-900 text-white" : "bg-white text-slate-700 ring-1 ring-slate-200"}`}
          >
            {agendaEntityTypeLabels[t]}
          </button>
        ))}
      </div>
      <input aria-label="Caută înregistrare" value={text} onChange={(e) => setText(e.target.value)} placeholder={`Caută ${label.toLowerCase()}...`} className={inputClass} />
      {searching ? (
        <p className="inline-flex items-center gap-1 text-xs text-slate-500">
          <Loader2 className="h-3 w-3 animate-spin" aria-hidden /> Caut...
        </p>
      ) : failure ? (
        <ReadFailure error={failure.error} onRetry={async () => setAttempt((n) => n + 1)} />
      ) : results.length > 0 ? (
        <ul className="space-y-1">
          {results.map((r) => (
            <li key={`${r.entity_type}-${r.entity_id}`}>
              <button
                type="button"
                className="w-full rounded px-2 py-1 text-left text-sm hover:bg-white"
                onClick={() => {
                  onPick(r);
                  round.current++;
                  setText("");
                  setResults([]);
                }}
              >
                {r.label}
              </button>
            </li>
          ))}
        </ul>
      ) : noneFound && text.trim().length >= 2 ? (
        <p className="text-xs text-slate-500">Niciun rezultat.</p>
      ) : null}
    </div>
  );
}
