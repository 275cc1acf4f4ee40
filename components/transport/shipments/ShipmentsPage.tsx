"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Link2, Package, Plus, Trash2, Truck, X } from "lucide-react";
import { toast } from "sonner";
import { StatusBadge } from "@/components/invoices/StatusBadge";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { awaitsLaterReads, LaterReadFailure } from "@/components/ui/read-gate";
import { Pagination } from "@/components/ui/pagination";
import { SearchField } from "@/components/ui/search-field";
import { startSave, useSaveAction } from "@/components/ui/use-save-action";
import { buttonClass, cellClass, Field, inputClass, PageHeader } from "@/components/purchases/page-parts";
import { shipmentsApi, type Shipment } from "@/lib/api/shipments";
import { tripsApi } from "@/lib/api/trips";
import { useAuthStore } from "@/lib/auth/store";
import { typedNumber } from "@/lib/transport/fleet";
import { shipmentStatusLabels, shipmentStatusTones, unitCostText } from "@/lib/transport/planning";
import { resolveTripId } from "@/lib/transport/shipments";
import { useTripPicker } from "../planning/trip-picker";
import { invalidateKeys, removeAfterConfirm, TableOrCards, useSearchedList } from "../parts";
import { ownEntry } from "@/lib/format/own-key";

export function ShipmentBadge({ status }: { status: string }) {
  return <StatusBadge tone={ownEntry(shipmentStatusTones, status) ?? "grey"}>{ownEntry(shipmentStatusLabels, status) ?? status}</StatusBadge>;
}

function NewShipmentDialog({ onClose }: { onClose: () => void }) {
  const queryClient = useQueryClient();
  const [code, setCode] = useState("");
  const [notes, setNotes] = useState("");
  const { saving, runSave } = useSaveAction();
  const save = () =>
    runSave(async (done) => {
      await shipmentsApi.create({ code, notes });
      done("Expediție creată.");
      await invalidateKeys(queryClient, ["transport-shipments", "transport-shipments-picker"]);
      onClose();
    }, "Eroare.");
  return (
    <PanelDialog
      open
      onClose={onClose}
      title="Expediție nouă"
      footer={
        <button type="button" className={buttonClass.primary} disabled={!code || saving} onClick={() => void save()}>
          <Plus className="h-4 w-4" aria-hidden /> Creează
        </button>
      }
    >
      <div className="grid gap-3">
        <Field label="Cod expediție *">
          <input className={inputClass} placeholder="ex: EXP-2026-0001" value={code} onChange={(e) => setCode(e.target.value)} />
        </Field>
        <Field label="Note">
          <textarea rows={2} className={inputClass} value={notes} onChange={(e) => setNotes(e.target.value)} />
        </Field>
      </div>
    </PanelDialog>
  );
}

export function ShipmentDialog({ row, onClose }: { row: Shipment; onClose: () => void }) {
  const queryClient = useQueryClient();
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const detail = useQuery({ queryKey: ["transport-shipment", row.id], queryFn: () => shipmentsApi.get(row.id), placeholderData: row });
  const trips = useTripPicker(companyId, 200);
  const s = detail.data ?? row;
  const [line, setLine] = useState({ description: "", weight_kg: "", pallets: "" });
  const [tripId, setTripId] = useState("");
  const { saving, runSave } = useSaveAction();
  const refresh = () => invalidateKeys(queryClient, ["transport-shipment", "transport-shipments"]);
  const addLine = () =>
    runSave(async () => {
      await shipmentsApi.addLine(s.id, { description: line.description, weight_kg: typedNumber(line.weight_kg), pallets: typedNumber(line.pallets) });
      setLine({ description: "", weight_kg: "", pallets: "" });
      await refresh();
    }, "Eroare.");
  const attach = () =>
    runSave(async (done) => {
      await shipmentsApi.attachTrip(s.id, Number(tripId));
      done("Cursă atașată.");
      setTripId("");
      await refresh();
    }, "Eroare.");
  const deleteLine = async (lineId: number) => {
    const outcome = startSave();
    try {
      await shipmentsApi.deleteLine(s.id, lineId);
      outcome.settle();
      await refresh();
    } catch {
      // Nothing of its own: the dialog keeps its state.
    }
  };
  const detach = async (code: string) => {
    let id: number | null;
    try {
      id = await resolveTripId(code, trips.data?.items ?? [], async (q) => (await tripsApi.list({ q })).items);
    } catch {
      id = null;
    }
    // A trip the picker does not hold and the search cannot find would otherwise do nothing at all.
    if (id === null) {
      toast.error("Eroare.");
      return;
    }
    const outcome = startSave();
    try {
      await shipmentsApi.detachTrip(s.id, id);
      outcome.settle();
      await refresh();
    } catch {
      // As with lines: nothing of its own on failure.
    }
  };
  const c = s.costing;
  return (
    <PanelDialog
      open
      onClose={onClose}
      title={` Expediția ${s.code}`}
      footer={
        <button type="button" className={buttonClass.secondary} onClick={onClose}>
          Închide
        </button>
      }
    >
      <div className="space-y-4 text-sm">
        <div className="grid grid-cols-2 gap-2 sm:grid-cols-4">
          <div>
            <p className="text-xs text-slate-500">Cost curse</p>
            <p className="font-semibold">
              {c.total_trip_cost} {c.currency}
            </p>
          </div>
          <div>
            <p className="text-xs text-slate-500">Greutate</p>
            <p className="font-semibold">{s.total_weight_kg} kg</p>
          </div>
          <div>
            <p className="text-xs text-slate-500">Cost / tonă</p>
            <p className="font-semibold">{unitCostText(c.cost_per_ton, c.currency)}</p>
          </div>
          <div>
            <p className="text-xs text-slate-500">Cost / palet</p>
            <p className="font-semibold">{unitCostText(c.cost_per_pallet, c.currency)}</p>
          </div>
        </div>
        <section className="space-y-1">
          <h3 className="flex items-center gap-1 font-semibold">
            <Package className="h-4 w-4" aria-hidden /> Linii marfă
          </h3>
          {s.lines.length === 0 ? <p className="text-slate-500">Nicio linie încă.</p> : null}
          {s.lines.map((l) => (
            <div key={l.id} className="flex items-center justify-between" data-testid="shipment-line">
              <span>
                {l.description || "—"} · {l.weight_kg} kg · {l.pallets} paleți
              </span>
              <button type="button" className={buttonClass.danger} aria-label="Șterge linia" onClick={() => void deleteLine(l.id)}>
                <Trash2 className="h-3.5 w-3.5" aria-hidden />
              </button>
            </div>
          ))}
          <div className="grid grid-cols-[1fr_6rem_6rem_auto] gap-2">
            <input aria-label="Descriere" placeholder="Descriere" className={inputClass} value={line.description} onChange={(e) => setLine({ ...line, description: e.target.value })} />
            <input aria-label="kg" placeholder="kg" type="number" className={inputClass} value={line.weight_kg} onChange={(e) => setLine({ ...line, weight_kg: e.target.value })} />
            <input aria-label="paleți" placeholder="paleți" type="number" className={inputClass} value={line.pallets} onChange={(e) => setLine({ ...line, pallets: e.target.value })} />
            <button type="button" className={buttonClass.small} disabled={saving} onClick={() => void addLine()}>
              Adaugă
            </button>
          </div>
        </section>
        <section className="space-y-1">
          <h3 className="flex items-center gap-1 font-semibold">
            <Truck className="h-4 w-4" aria-hidden /> Curse consolidate
          </h3>
          {s.trip_codes.length === 0 ? <p className="text-slate-500">Nicio cursă atașată.</p> : null}
          <div className="flex flex-wrap gap-1">
            {s.trip_codes.map((code) => (
              <span key={code} className="inline-flex items-center gap-1 rounded-full bg-indigo-50 px-2 py-0.5 text-xs text-indigo-800" data-testid="trip-chip">
                {code}
                <button type="button" aria-label={`Detașează ${code}`} onClick={() => void detach(code)}>
                  <X className="h-3 w-3" aria-hidden />
                </button>
              </span>
            ))}
          </div>
          <div className="flex gap-2">
            <select aria-label="Atașează cursă" className={inputClass} value={tripId} onChange={(e) => setTripId(e.target.value)}>
              <option value="">— alege cursă —</option>
              {trips.data?.items.map((t) => (
                <option key={t.id} value={String(t.id)}>
                  {t.code}
                </option>
              ))}
            </select>
            <button type="button" className={buttonClass.small} disabled={!tripId || saving || awaitsLaterReads([trips])} onClick={() => void attach()}>
              <Link2 className="h-3.5 w-3.5" aria-hidden /> Atașează
            </button>
          </div>
          <LaterReadFailure read={trips} className="" />
        </section>
      </div>
    </PanelDialog>
  );
}

export function ShipmentsPage() {
  const queryClient = useQueryClient();
  const [creating, setCreating] = useState(false);
  const [open, setOpen] = useState<Shipment | null>(null);
  const { typed, setTyped, page, perPage, setPage, setPerPage, list } = useSearchedList("transport-shipments", shipmentsApi.list);
  const rows = list.data?.items ?? [];
  const remove = (s: Shipment) =>
    removeAfterConfirm(queryClient, { question: `Ștergi expediția ${s.code}?`, remove: () => shipmentsApi.remove(s.id), done: "Expediție ștearsă.", keys: ["transport-shipments", "transport-shipments-picker"] });
  const del = (s: Shipment) => (
    <button
      type="button"
      className={buttonClass.danger}
      aria-label={`Șterge ${s.code}`}
      onClick={(e) => {
        e.stopPropagation();
        void remove(s);
      }}
    >
      <Trash2 className="h-3.5 w-3.5" aria-hidden />
    </button>
  );
  return (
    <div className="space-y-4">
      <PageHeader title="Expediții" subtitle="Grupează marfa pe expediții și consolidează mai multe curse. Cost pe tonă și pe palet.">
        <button type="button" className={buttonClass.primary} onClick={() => setCreating(true)}>
          <Plus className="h-4 w-4" aria-hidden /> Expediție nouă
        </button>
      </PageHeader>
      <SearchField value={typed} onChange={setTyped} placeholder="Caută cod expediție…" label="Caută expediții" />
      <TableOrCards
        headers={["Cod", "Stare", "Greutate", "Paleți", "Curse", "Cost/tonă", "Cost/palet", "Acțiuni"]}
        rows={rows}
        read={list}
        empty="Nicio expediție. Creează prima."
        row={(s) => (
          <tr key={s.id} className="cursor-pointer hover:bg-slate-50" data-testid="shipment-row" onClick={() => setOpen(s)}>
            <td className={`${cellClass} font-medium`}>{s.code}</td>
            <td className={cellClass}>
              <ShipmentBadge status={s.status} />
            </td>
            <td className={cellClass}>{s.total_weight_kg} kg</td>
            <td className={cellClass}>{s.total_pallets}</td>
            <td className={cellClass}>{s.trip_codes.length}</td>
            <td className={cellClass}>{unitCostText(s.costing.cost_per_ton, s.costing.currency)}</td>
            <td className={cellClass}>{unitCostText(s.costing.cost_per_pallet, s.costing.currency)}</td>
            <td className={cellClass}>{del(s)}</td>
          </tr>
        )}
        card={(s) => (
          <article key={s.id} className="rounded-xl border border-slate-200 bg-white p-3 text-sm" onClick={() => setOpen(s)}>
            <div className="flex items-center justify-between">
              <span className="font-medium">{s.code}</span>
              <ShipmentBadge status={s.status} />
            </div>
            <p className="text-slate-600">
              {s.total_weight_kg} kg · {s.total_pallets} paleți · {s.trip_codes.length} curse
            </p>
            <p className="text-slate-600">
              Cost/tonă: {unitCostText(s.costing.cost_per_ton, s.costing.currency)} · Cost/palet: {unitCostText(s.costing.cost_per_pallet, s.costing.currency)}
            </p>
            {del(s)}
          </article>
        )}
      />
      <Pagination page={page} perPage={perPage} total={list.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />
      {creating ? <NewShipmentDialog onClose={() => setCreating(false)} /> : null}
      {open ? <ShipmentDialog row={open} onClose={() => setOpen(null)} /> : null}
    </div>
  );
}
