"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { RefreshCw, Trash2 } from "lucide-react";
import { ReadGate } from "@/components/ui/read-gate";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { buttonClass, inputClass } from "@/components/purchases/page-parts";
import { tripCostsApi, type Trip } from "@/lib/api/trips";
import { costTypeLabel, MANUAL_COST_TYPES, priceText, profitTone } from "@/lib/transport/trips";
import { invalidateKeys } from "./parts";
import { saveAndTell, useSaveAction } from "@/components/ui/use-save-action";

const PROFIT_CLASS = { green: "text-emerald-600", red: "text-red-600" } as const;

export function TripCostsModal({ trip, onClose }: { trip: Pick<Trip, "id" | "code">; onClose: () => void }) {
  const queryClient = useQueryClient();
  const costing = useQuery({ queryKey: ["trip-costing", trip.id], queryFn: () => tripCostsApi.get(trip.id) });
  const [type, setType] = useState<string>("toll");
  const [amount, setAmount] = useState("");
  const actions = useSaveAction<"recompute" | "add">();
  const data = costing.data;
  const tone = profitTone(data?.profit);

  const changed = () => invalidateKeys(queryClient, ["trip-costing", "transport-trips"]);

  const run = (kind: "recompute" | "add", call: () => Promise<unknown>, success: string) =>
    actions.runSave(
      async (done) => {
        await call();
        done(success);
        await changed();
      },
      "Eroare.",
      undefined,
      kind,
    );

  const add = async () => {
    if (await run("add", () => tripCostsApi.addCost(trip.id, type, Number(amount), ""), "Cost adăugat.")) setAmount("");
  };

  const remove = async (costId: number) => {
    await saveAndTell(async () => {
      await tripCostsApi.deleteCost(trip.id, costId);
      await changed();
    }, "Eroare.");
  };

  return (
    <PanelDialog
      open
      onClose={onClose}
      size="lg"
      title={`Costuri & profit — ${trip.code}`}
      footer={
        <button type="button" className={buttonClass.secondary} onClick={onClose}>
          Închide
        </button>
      }
    >
      <ReadGate reads={[costing]}>
        <div className="mb-3 flex justify-end">
          <button
            type="button"
            className={buttonClass.small}
            disabled={actions.isSaving("recompute")}
            onClick={() => void run("recompute", () => tripCostsApi.recompute(trip.id), "Combustibil recalculat din telemetrie.")}
          >
            <RefreshCw className={`h-3.5 w-3.5 ${actions.isSaving("recompute") ? "animate-spin" : ""}`} aria-hidden /> Recalculează combustibil
          </button>
        </div>
        <div className="grid grid-cols-3 gap-3 text-sm">
          <div className="rounded-lg border border-slate-200 p-3">
            <div className="text-xs text-slate-500">Venit</div>
            <div className="font-semibold" data-testid="costs-revenue">
              {data ? priceText(data.agreed_price, data.currency) : "—"}
            </div>
          </div>
          <div className="rounded-lg border border-slate-200 p-3">
            <div className="text-xs text-slate-500">Cost total</div>
            <div className="font-semibold" data-testid="costs-total">
              {data ? `${data.total_cost} ${data.currency}` : "—"}
            </div>
          </div>
          <div className="rounded-lg border border-slate-200 p-3">
            <div className="text-xs text-slate-500">Profit</div>
            <div className={`font-semibold ${tone ? PROFIT_CLASS[tone] : "text-slate-900"}`} data-testid="costs-profit">
              {data && data.profit !== null ? `${data.profit} ${data.currency}` : "—"}
            </div>
            {data && data.margin_pct !== null ? <div className="text-xs text-slate-500">{data.margin_pct}%</div> : null}
          </div>
        </div>
        <ul className="mt-4 divide-y divide-slate-100 rounded-lg border border-slate-200">
          {data && data.costs.length === 0 ? <li className="px-3 py-4 text-center text-sm text-slate-500">Niciun cost încă. Recalculează combustibilul sau adaugă manual.</li> : null}
          {data?.costs.map((line) => (
            <li key={line.id} className="flex items-start justify-between gap-2 px-3 py-2 text-sm" data-testid="cost-line">
              <div>
                <span className="font-medium">{costTypeLabel(line.cost_type)}</span>
                {line.source === "telematics" ? <span className="ml-1 rounded bg-sky-100 px-1 text-[10px] text-sky-800">CAN</span> : null}
                {line.fuel_liters !== null && line.fuel_liters !== undefined ? <span className="ml-1 text-xs text-slate-500">{line.fuel_liters} L</span> : null}
                {line.note ? <div className="text-xs text-slate-500">{line.note}</div> : null}
              </div>
              <div className="flex items-center gap-2 whitespace-nowrap">
                {line.amount} {line.currency}
                <button type="button" className={buttonClass.danger} aria-label={`Șterge ${costTypeLabel(line.cost_type)}`} onClick={() => void remove(line.id)}>
                  <Trash2 className="h-4 w-4" aria-hidden />
                </button>
              </div>
            </li>
          ))}
        </ul>
        <div className="mt-4 flex flex-wrap items-end gap-2">
          <label className="text-sm">
            <span className="mb-1 block text-xs text-slate-600">Tip</span>
            <select className={inputClass} value={type} onChange={(e) => setType(e.target.value)}>
              {MANUAL_COST_TYPES.map((t) => (
                <option key={t} value={t}>
                  {costTypeLabel(t)}
                </option>
              ))}
            </select>
          </label>
          <label className="text-sm">
            <span className="mb-1 block text-xs text-slate-600">Sumă</span>
            <input className={inputClass} type="number" value={amount} onChange={(e) => setAmount(e.target.value)} />
          </label>
          <button type="button" className={buttonClass.primary} disabled={amount === "" || actions.isSaving("add")} onClick={() => void add()}>
            Adaugă
          </button>
        </div>
      </ReadGate>
    </PanelDialog>
  );
}
