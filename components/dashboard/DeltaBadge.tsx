import { ArrowDown, ArrowRight, ArrowUp } from "lucide-react";
import { deltaBadgeView } from "@/lib/dashboard/figures";

const TONE = {
  good: "bg-emerald-50 text-emerald-700",
  bad: "bg-red-50 text-red-700",
  flat: "bg-slate-100 text-slate-500",
  new: "bg-indigo-50 text-indigo-700",
} as const;

export function DeltaBadge({ delta, goodWhenUp }: { delta: number | null; goodWhenUp: boolean }) {
  const view = deltaBadgeView(delta, goodWhenUp);
  const Arrow = view.arrow === "up" ? ArrowUp : view.arrow === "down" ? ArrowDown : view.arrow === "flat" ? ArrowRight : null;
  return (
    <span data-tone={view.tone} className={`inline-flex items-center gap-0.5 rounded px-1.5 py-0.5 text-xs font-medium ${TONE[view.tone]}`}>
      {Arrow ? <Arrow className="h-3 w-3" aria-hidden /> : null}
      {view.text}
    </span>
  );
}
