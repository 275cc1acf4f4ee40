"use client";

import { useEffect, useMemo, useState } from "react";
import dynamic from "next/dynamic";
import Link from "next/link";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { ReadFailure, gateReads } from "@/components/ui/read-gate";
import { Plus } from "lucide-react";
import { toast } from "sonner";
import { inputClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { errorText } from "@/lib/api/error-text";
import {
  OPPORTUNITY_STAGES,
  opportunitiesApi,
  opportunityStageLabels,
  type Opportunity,
  type OpportunityHealth,
  type OpportunityStage,
} from "@/lib/api/opportunities";
import { offersQueryKey } from "@/lib/api/offers";
import { useAuthStore } from "@/lib/auth/store";
import { splitQuickAdd, todaysActions, wholeRo } from "@/lib/opportunities/pipeline";
import { OpportunityCard } from "./OpportunityCard";
import { ownEntry } from "@/lib/format/own-key";
import { saveAndTell, startSave } from "@/components/ui/use-save-action";

// Drag and drop comes with the board, not with every page's first load.
const BoardColumns = dynamic(() => import("./BoardColumns"), {
  ssr: false,
  loading: () => <p className="text-sm text-slate-500">Se încarcă…</p>,
});

const FRESH = 60_000;
const BOARD_KEYS = [["oportunitati"], ["oportunitati-summary"], ["oportunitati-metrics"], ["oportunitati-health"]];

function useNarrow(): boolean {
  const [narrow, setNarrow] = useState(false);
  useEffect(() => {
    const query = window.matchMedia("(max-width: 767px)");
    const update = () => setNarrow(query.matches);
    update();
    query.addEventListener("change", update);
    return () => query.removeEventListener("change", update);
  }, []);
  return narrow;
}

function Metric({ title, value, note, warn = false }: { title: string; value: string; note: string; warn?: boolean }) {
  return (
    <div className={`rounded-xl border p-3 ${warn ? "border-amber-300 bg-amber-50" : "border-slate-200 bg-white"}`}>
      <p className="text-xs font-medium text-slate-500">{title}</p>
      <p className={`text-xl font-semibold tabular-nums ${warn ? "text-amber-800" : "text-slate-900"}`}>{value}</p>
      <p className="text-xs text-slate-500">{note}</p>
    </div>
  );
}

const NewOpportunityDialog = dynamic(() => import("./NewOpportunityDialog").then((m) => m.NewOpportunityDialog), { ssr: false });

export function OpportunitiesBoard() {
  const queryClient = useQueryClient();
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const narrow = useNarrow();
  const [quick, setQuick] = useState("");
  const [adding, setAdding] = useState(false);
  const [creating, setCreating] = useState(false);
  const [tab, setTab] = useState<OpportunityStage>("lead");

  const list = useQuery({ queryKey: ["oportunitati", companyId], queryFn: () => opportunitiesApi.list({ limit: 500 }), staleTime: FRESH });
  const summary = useQuery({ queryKey: ["oportunitati-summary", companyId], queryFn: () => opportunitiesApi.pipelineSummary(), staleTime: FRESH });
  const metrics = useQuery({ queryKey: ["oportunitati-metrics", companyId], queryFn: () => opportunitiesApi.metrics(), staleTime: FRESH });
  const health = useQuery({ queryKey: ["oportunitati-health", companyId], queryFn: () => opportunitiesApi.health(), staleTime: FRESH });

  const refetchAll = () => Promise.all(BOARD_KEYS.map((queryKey) => queryClient.invalidateQueries({ queryKey })));

  const deals = useMemo(() => list.data?.items ?? [], [list.data]);
  const byStage = useMemo(() => {
    const out = Object.fromEntries(OPPORTUNITY_STAGES.map((s) => [s, [] as Opportunity[]])) as Record<OpportunityStage, Opportunity[]>;
    for (const o of deals) (ownEntry(out, o.stage) ?? out.lead).push(o);
    return out;
  }, [deals]);
  const summaryMap = useMemo(() => new Map((summary.data ?? []).map((s) => [s.stage, { count: s.count, total: s.total_value }])), [summary.data]);
  const healthMap = useMemo(() => new Map<number, OpportunityHealth>((health.data ?? []).map((h) => [h.id, h])), [health.data]);
  const today = useMemo(() => todaysActions(health.data ?? [], deals), [health.data, deals]);

  const move = async (o: Opportunity, stage: OpportunityStage) => {
    await saveAndTell(async () => {
      await opportunitiesApi.updateStage(o.id, stage);
    }, "Update eșuat.");
    await refetchAll();
  };

  const generateOffer = async (o: Opportunity) => {
    const outcome = startSave();
    try {
      const answer = await opportunitiesApi.convertToOffer(o.id);
      outcome.done(`Ofertă ${answer.offer_number} generată.`);
      await Promise.all([refetchAll(), queryClient.invalidateQueries({ queryKey: offersQueryKey })]);
    } catch {
      toast.error("Convertire eșuată.");
    }
  };

  const quickAdd = async () => {
    if (!quick.trim() || adding) return;
    const { title, value } = splitQuickAdd(quick);
    setAdding(true);
    const outcome = startSave();
    try {
      await opportunitiesApi.create({ title, lead_name: title, estimated_value: value, stage: "lead", source: "quick-add" });
      outcome.done("Oportunitate adăugată.");
      setQuick("");
      await refetchAll();
    } catch {
      toast.error("Eroare la adăugare.");
    } finally {
      setAdding(false);
    }
  };

  const m = metrics.data;
  return (
    <div className="space-y-4">
      <header className="flex flex-wrap items-end justify-between gap-3">
        <h1 className="text-2xl font-semibold text-slate-900">Oportunități</h1>
        <button type="button" onClick={() => setCreating(true)} className={primaryButton}>
          <Plus className="h-4 w-4" aria-hidden /> Detalii complete
        </button>
      </header>

      {gateReads([metrics], { loading: null }) ??
        (m ? (
          <div className="grid gap-3 sm:grid-cols-2 lg:grid-cols-4">
            <Metric title="Pipeline deschis" value={`${wholeRo(m.open_value)} RON`} note={`${m.open_count} deal-uri`} />
            <Metric title="Valoare ponderată" value={`${wholeRo(m.weighted_value)} RON`} note="forecast realist" />
            <Metric title="Rată câștig" value={`${wholeRo(m.win_rate)}%`} note={`${m.won_count} din ${m.won_count + m.lost_count}`} />
            <Metric title="Stagnante" value={wholeRo(m.stagnant_count)} note={`sănătate medie ${wholeRo(m.avg_health)}/100`} warn={m.stagnant_count > 0} />
          </div>
        ) : null)}

      <div className="rounded-xl border border-slate-200 bg-white p-3">
        <form
          className="flex gap-2"
          onSubmit={(e) => {
            e.preventDefault();
            void quickAdd();
          }}
        >
          <input
            aria-label="Notează rapid o oportunitate"
            placeholder="Notează rapid o oportunitate… ex: Website nou ACME 5000"
            value={quick}
            onChange={(e) => setQuick(e.target.value)}
            className={inputClass}
          />
          <button type="submit" disabled={adding || !quick.trim()} className={secondaryButton}>
            Adaugă
          </button>
        </form>
        <p className="mt-1 text-xs text-slate-500">Apasă Enter ca să adaugi. Numărul de la final devine valoarea estimată; o detaliezi ulterior.</p>
      </div>

      {/* The columns' totals, the health badges and today's actions come from these: their failure is said, never shown as zeros. */}
      {gateReads([summary, health], { loading: null })}

      {today.length > 0 ? (
        <section aria-label="Acțiuni de azi" className="rounded-xl border border-amber-200 bg-amber-50 p-3">
          <h2 className="mb-1 text-sm font-semibold text-amber-900">Acțiuni de azi</h2>
          <ul className="space-y-1 text-sm">
            {today.map(({ opportunity, health: h }) => (
              <li key={opportunity.id}>
                <Link href={`/oportunitati/${opportunity.id}`} className="font-medium text-slate-900 hover:underline">
                  {opportunity.title}
                </Link>
                <span className="text-slate-700"> — {h.top_action}</span>
              </li>
            ))}
          </ul>
        </section>
      ) : null}

      {list.isError ? (
        <ReadFailure error={list.error} fallback="Eroare la încărcare." onRetry={() => list.refetch()} />
      ) : list.isLoading ? (
        <p className="text-sm text-slate-500">Se încarcă…</p>
      ) : narrow ? (
        <div className="space-y-3">
          <div role="tablist" aria-label="Stadii" className="flex gap-1 overflow-x-auto">
            {OPPORTUNITY_STAGES.map((s) => (
              <button
                key={s}
                type="button"
                role="tab"
                aria-selected={tab === s}
                onClick={() => setTab(s)}
                className={`whitespace-nowrap rounded-md px-3 py-1.5 text-sm ${tab === s ? "bg-slate-900 text-white" : "border border-slate-300 bg-white"}`}
              >
                {opportunityStageLabels[s]} · {byStage[s].length}
              </button>
            ))}
          </div>
          {byStage[tab].length === 0 ? (
            <p className="text-sm text-slate-500">Nicio oportunitate în acest stadiu.</p>
          ) : (
            byStage[tab].map((o) => (
              <OpportunityCard
                key={o.id}
                opportunity={o}
                health={healthMap.get(o.id)}
                onGenerateOffer={(x) => void generateOffer(x)}
                offerLabel="Ofertă"
                footer={
                  <select aria-label={`Stadiu ${o.title}`} value={o.stage} onChange={(e) => void move(o, e.target.value as OpportunityStage)} className={`${inputClass} mt-1`}>
                    {OPPORTUNITY_STAGES.map((s) => (
                      <option key={s} value={s}>
                        {opportunityStageLabels[s]}
                      </option>
                    ))}
                  </select>
                }
              />
            ))
          )}
        </div>
      ) : (
        <BoardColumns byStage={byStage} summary={summary.data === undefined ? null : summaryMap} health={healthMap} onMove={(o, s) => void move(o, s)} onGenerateOffer={(o) => void generateOffer(o)} />
      )}

      {creating ? <NewOpportunityDialog open={creating} onClose={() => setCreating(false)} onCreated={() => void refetchAll()} /> : null}
    </div>
  );
}
