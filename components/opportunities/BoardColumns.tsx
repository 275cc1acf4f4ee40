"use client";

import { useState } from "react";
import { DndContext, DragOverlay, KeyboardSensor, PointerSensor, useDraggable, useDroppable, useSensor, useSensors, type DragEndEvent } from "@dnd-kit/core";
import { OPPORTUNITY_STAGES, opportunityStageLabels, type Opportunity, type OpportunityHealth, type OpportunityStage } from "@/lib/api/opportunities";
import { wholeRo } from "@/lib/opportunities/pipeline";
import { OpportunityCard } from "./OpportunityCard";

export interface BoardProps {
  byStage: Record<OpportunityStage, Opportunity[]>;
  /** Null while the summary has no answer: the heads then show no totals rather than zeros. */
  summary: Map<OpportunityStage, { count: number; total: string | number }> | null;
  health: Map<number, OpportunityHealth>;
  onMove: (o: Opportunity, stage: OpportunityStage) => void;
  onGenerateOffer: (o: Opportunity) => void;
}

interface DragData {
  opportunity_id: number;
  current_stage: OpportunityStage;
}

function DraggableCard({ o, health, onGenerateOffer }: { o: Opportunity; health: OpportunityHealth | undefined; onGenerateOffer: (o: Opportunity) => void }) {
  const data: DragData = { opportunity_id: o.id, current_stage: o.stage };
  const { attributes, listeners, setNodeRef, isDragging } = useDraggable({ id: `opportunity-${o.id}`, data });
  return (
    <div ref={setNodeRef} {...attributes} {...listeners} aria-roledescription="card mutabil" className={`cursor-grab touch-none ${isDragging ? "opacity-40" : ""}`}>
      <OpportunityCard opportunity={o} health={health} onGenerateOffer={onGenerateOffer} />
    </div>
  );
}

function Column({ stage, children, head }: { stage: OpportunityStage; children: React.ReactNode; head: string }) {
  const { setNodeRef, isOver } = useDroppable({ id: stage });
  return (
    <section
      ref={setNodeRef}
      aria-label={opportunityStageLabels[stage]}
      data-testid={`stage-${stage}`}
      className={`flex w-56 shrink-0 flex-col rounded-xl border p-2 ${isOver ? "border-indigo-400 bg-indigo-50" : "border-slate-200 bg-slate-50"}`}
    >
      <header className="mb-2 px-1">
        <h2 className="text-sm font-semibold text-slate-800">{opportunityStageLabels[stage]}</h2>
        <p className="text-xs text-slate-500">{head}</p>
      </header>
      <div className="flex min-h-24 flex-1 flex-col gap-2">{children}</div>
    </section>
  );
}

/** The six stage columns with drag and drop; a card dropped on its own column makes no call. */
export default function BoardColumns({ byStage, summary, health, onMove, onGenerateOffer }: BoardProps) {
  const sensors = useSensors(useSensor(PointerSensor, { activationConstraint: { distance: 5 } }), useSensor(KeyboardSensor));
  const [dragging, setDragging] = useState<Opportunity | null>(null);
  const all = OPPORTUNITY_STAGES.flatMap((s) => byStage[s]);

  const onDragEnd = (event: DragEndEvent) => {
    setDragging(null);
    const data = event.active.data.current as DragData | undefined;
    const target = event.over?.id as OpportunityStage | undefined;
    if (!data || !target || target === data.current_stage) return;
    const o = all.find((x) => x.id === data.opportunity_id);
    if (o) onMove(o, target);
  };

  return (
    <DndContext
      sensors={sensors}
      onDragStart={(e) => setDragging(all.find((x) => x.id === (e.active.data.current as DragData | undefined)?.opportunity_id) ?? null)}
      onDragCancel={() => setDragging(null)}
      onDragEnd={onDragEnd}
    >
      <div className="flex gap-3 overflow-x-auto pb-2">
        {OPPORTUNITY_STAGES.map((stage) => {
          const s = summary?.get(stage);
          return (
            <Column key={stage} stage={stage} head={summary ? `${s?.count ?? 0} • ${wholeRo(s?.total ?? 0)} RON` : "—"}>
              {byStage[stage].map((o) => (
                <DraggableCard key={o.id} o={o} health={health.get(o.id)} onGenerateOffer={onGenerateOffer} />
              ))}
            </Column>
          );
        })}
      </div>
      <DragOverlay>{dragging ? <OpportunityCard opportunity={dragging} health={health.get(dragging.id)} onGenerateOffer={() => undefined} /> : null}</DragOverlay>
    </DndContext>
  );
}
