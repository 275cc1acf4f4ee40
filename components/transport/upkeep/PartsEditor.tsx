"use client";

import { useQuery } from "@tanstack/react-query";
import { Plus, Trash2 } from "lucide-react";
import { buttonClass, inputClass } from "@/components/purchases/page-parts";
import { awaitsLaterReads, LaterReadFailure } from "@/components/ui/read-gate";
import { maintenanceApi } from "@/lib/api/maintenance";
import { warehousesApi } from "@/lib/api/warehouses";
import { lineTotal, money2, partsTotal, type PartLine } from "@/lib/transport/maintenance";

let nextKey = 1;

/** The service warehouses and the parts of the chosen one: the dialog's save waits for both once asked. */
export function usePartsReads(companyId: string | number, warehouseId: string) {
  const warehouses = useQuery({ queryKey: ["service-warehouses", companyId], queryFn: () => warehousesApi.list("", "service") });
  const parts = useQuery({
    queryKey: ["spare-parts", companyId, warehouseId],
    queryFn: () => maintenanceApi.spareParts(Number(warehouseId)),
    enabled: warehouseId !== "",
  });
  return { warehouses, parts, waiting: awaitsLaterReads([warehouses, parts]) };
}

export function PartsEditor({
  reads: { warehouses, parts },
  warehouseId,
  onWarehouse,
  lines,
  onLines,
}: {
  reads: ReturnType<typeof usePartsReads>;
  warehouseId: string;
  onWarehouse: (id: string) => void;
  lines: PartLine[];
  onLines: (lines: PartLine[]) => void;
}) {
  const add = (line: Omit<PartLine, "key">) => onLines([...lines, { ...line, key: nextKey++ }]);
  const change = (key: number, patch: Partial<PartLine>) => onLines(lines.map((l) => (l.key === key ? { ...l, ...patch } : l)));
  return (
    <section className="space-y-2 rounded-md border border-slate-200 p-3" aria-label="Piese folosite">
      <div className="flex flex-wrap items-center gap-2">
        <span className="text-sm font-medium">Piese folosite</span>
        <select aria-label="Gestiune service" className="rounded-md border border-slate-300 px-2 py-1 text-sm" value={warehouseId} onChange={(e) => onWarehouse(e.target.value)}>
          <option value="">— gestiune service —</option>
          {warehouses.data?.map((w) => (
            <option key={w.id} value={String(w.id)}>
              {w.code} · {w.name}
            </option>
          ))}
        </select>
        <button type="button" className={buttonClass.small} onClick={() => add({ product_id: null, warehouse_id: null, description: "", quantity: "1", unit_cost: "0" })}>
          <Plus className="h-3.5 w-3.5" aria-hidden />
          Piesă manuală
        </button>
      </div>
      <LaterReadFailure read={warehouses} className="" />
      {warehouseId ? <LaterReadFailure read={parts} className="" /> : null}
      {warehouseId && parts.data ? (
        parts.data.length === 0 ? (
          <p className="text-xs text-slate-500">Nicio piesă în stoc în această gestiune.</p>
        ) : (
          <div className="flex flex-wrap gap-1">
            {parts.data.map((p) => (
              <button
                key={p.id}
                type="button"
                className="rounded-full border border-emerald-300 bg-emerald-50 px-2 py-0.5 text-xs text-emerald-800"
                onClick={() => add({ product_id: p.id, warehouse_id: Number(warehouseId), description: p.name, quantity: "1", unit_cost: String(p.unit_cost), available: p.available })}
              >
                {p.name} · {p.available} {p.unit}
              </button>
            ))}
          </div>
        )
      ) : null}
      {lines.length === 0 ? <p className="text-xs text-slate-500">Nicio piesă. Alege din stoc sau adaugă manual (piesă montată de service extern).</p> : null}
      {lines.map((l) => (
        // The description has a row of its own: beside the figures it kept only a few letters' width in the dialogs.
        <div key={l.key} className="grid grid-cols-[5rem_6rem_minmax(6rem,1fr)_auto_auto] items-center gap-2 text-sm" data-testid="part-line">
          <input aria-label="Descriere piesă" className={`${inputClass} col-span-5`} value={l.description} readOnly={l.product_id !== null} onChange={(e) => change(l.key, { description: e.target.value })} />
          <input aria-label="Cantitate" type="number" className={inputClass} value={l.quantity} onChange={(e) => change(l.key, { quantity: e.target.value })} />
          <input aria-label="Cost unitar" type="number" className={inputClass} value={l.unit_cost} onChange={(e) => change(l.key, { unit_cost: e.target.value })} />
          <span className="text-right" data-testid="line-total">
            {money2(lineTotal(l))}
          </span>
          {l.product_id !== null ? (
            <span className="rounded bg-emerald-100 px-1 text-xs text-emerald-800" title={`Stoc: ${l.available ?? ""}`}>
              stoc
            </span>
          ) : (
            <span className="rounded bg-slate-100 px-1 text-xs text-slate-700">extern</span>
          )}
          <button type="button" className={buttonClass.danger} aria-label="Elimină piesa" onClick={() => onLines(lines.filter((x) => x.key !== l.key))}>
            <Trash2 className="h-3.5 w-3.5" aria-hidden />
          </button>
        </div>
      ))}
      <p className="text-right text-sm font-medium">Total piese: {money2(partsTotal(lines))} RON</p>
    </section>
  );
}
