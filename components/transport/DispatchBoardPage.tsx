"use client";

import { useRef, useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { CheckCircle2, Truck, Users } from "lucide-react";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { gateReads } from "@/components/ui/read-gate";
import { useSaveAction } from "@/components/ui/use-save-action";
import { buttonClass, DialogActions, Field, inputClass, PageHeader } from "@/components/purchases/page-parts";
import { dispatchApi, tripsApi, type DispatchBoard, type PreflightResult } from "@/lib/api/trips";
import { useAuthStore } from "@/lib/auth/store";
import { boardRemainingText, boardRemainingTone, toneText } from "@/lib/transport/driving-time";
import { listRouteText } from "@/lib/transport/trips";
import { invalidateKeys } from "./parts";

type BoardTrip = DispatchBoard["unassigned"][number];

function Dot({ busy }: { busy: boolean }) {
  return <span className={`inline-block h-2 w-2 rounded-full ${busy ? "bg-amber-500" : "bg-emerald-500"}`} aria-hidden />;
}

/** The board's allocation: a check result belongs to the pair it was asked for. */
export function BoardDispatchDialog({ trip, board, onClose }: { trip: BoardTrip; board: DispatchBoard; onClose: () => void }) {
  const queryClient = useQueryClient();
  const [vehicleId, setVehicleId] = useState("");
  const [driverId, setDriverId] = useState("");
  const [check, setCheck] = useState<PreflightResult | null>(null);
  const [checking, setChecking] = useState(false);
  const { saving, runSave } = useSaveAction();
  // The pair now chosen: a check answer that comes back for another pair is dropped.
  const pair = useRef("");
  pair.current = `${vehicleId}|${driverId}`;

  const choose = (next: { vehicle?: string; driver?: string }) => {
    if (next.vehicle !== undefined) setVehicleId(next.vehicle);
    if (next.driver !== undefined) setDriverId(next.driver);
    setCheck(null);
  };

  const runCheck = async () => {
    const asked = pair.current;
    setChecking(true);
    setCheck(null);
    try {
      const answer = await dispatchApi.preflight(trip.id, Number(vehicleId), Number(driverId));
      if (pair.current === asked) setCheck(answer);
    } catch {
      // A failed check shows nothing and leaves the allocation open.
    } finally {
      setChecking(false);
    }
  };

  const allocate = () =>
    runSave(async (done) => {
      await tripsApi.dispatch(trip.id, Number(vehicleId), Number(driverId), "");
      done(`Cursa ${trip.code} alocată.`);
      await invalidateKeys(queryClient, ["dispatch-board", "transport-trips"]);
      onClose();
    }, "Alocare eșuată.");

  const both = Boolean(vehicleId && driverId);
  const shown = check;
  return (
    <PanelDialog
      open
      onClose={onClose}
      title={`Alocă cursa ${trip.code}`}
      footer={
        <DialogActions onCancel={onClose} onConfirm={() => void allocate()} disabled={!both || saving || (shown !== null && !shown.ok)}>
          <Truck className="h-4 w-4" aria-hidden /> Alocă
        </DialogActions>
      }
    >
      {trip.is_dangerous ? <p className="mb-2 text-sm font-medium text-red-600">⚠ Marfă ADR — necesită vehicul + șofer cu certificat ADR.</p> : null}
      <div className="space-y-3">
        <Field label="Vehicul">
          <select className={inputClass} value={vehicleId} onChange={(e) => choose({ vehicle: e.target.value })}>
            <option value="">— alege vehicul —</option>
            {board.vehicles.map((v) => (
              <option key={v.id} value={v.id}>
                {v.plate}
                {v.busy ? " (ocupat)" : ""}
                {v.has_adr ? " · ADR" : ""}
                {v.expired_docs > 0 ? ` · ${v.expired_docs} doc exp` : ""}
              </option>
            ))}
          </select>
        </Field>
        <Field label="Șofer">
          <select className={inputClass} value={driverId} onChange={(e) => choose({ driver: e.target.value })}>
            <option value="">— alege șofer —</option>
            {board.drivers.map((d) => (
              <option key={d.id} value={d.id}>
                {d.name}
                {d.busy ? " (ocupat)" : ""}
                {` · ${boardRemainingText(d.driving_remaining_min)} rămas`}
                {d.has_adr ? " · ADR" : ""}
              </option>
            ))}
          </select>
        </Field>
        {both ? (
          <button type="button" className="text-sm text-indigo-700 hover:underline disabled:opacity-50" disabled={checking} onClick={() => void runCheck()}>
            {checking ? "Se verifică…" : "Verifică disponibilitate & conformitate"}
          </button>
        ) : null}
        {shown ? (
          <div className="space-y-1" data-testid="preflight-result">
            {shown.blocking.map((m) => (
              <p key={`b-${m}`} className="rounded-md bg-red-50 px-3 py-2 text-sm text-red-700">
                {m}
              </p>
            ))}
            {shown.warnings.map((m) => (
              <p key={`w-${m}`} className="rounded-md bg-amber-50 px-3 py-2 text-sm text-amber-800">
                {m}
              </p>
            ))}
            {shown.ok && shown.warnings.length === 0 ? (
              <p className="flex items-center gap-1 rounded-md bg-emerald-50 px-3 py-2 text-sm text-emerald-700">
                <CheckCircle2 className="h-4 w-4" aria-hidden /> Totul în regulă.
              </p>
            ) : null}
          </div>
        ) : null}
      </div>
    </PanelDialog>
  );
}

export function DispatchBoardPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const board = useQuery({ queryKey: ["dispatch-board", companyId], queryFn: () => dispatchApi.board(), enabled: companyId !== null, refetchInterval: 30_000 });
  const [allocating, setAllocating] = useState<BoardTrip | null>(null);
  const data = board.data;

  return (
    <div className="space-y-4">
      <PageHeader title=" Panou dispecer" subtitle="Curse neasignate ↔ flotă disponibilă. Alocare cu verificări (ore conducere, documente, ADR)." />
      {data ? (
        <div className="grid gap-4 lg:grid-cols-3">
          <section className="rounded-xl border border-slate-200 bg-white p-3">
            <h2 className="mb-2 text-sm font-semibold">Curse de alocat ({data.unassigned.length})</h2>
            {data.unassigned.length === 0 ? <p className="text-sm text-slate-500">Nicio cursă de alocat.</p> : null}
            <ul className="space-y-2">
              {data.unassigned.map((t) => (
                <li key={t.id} className="rounded-lg border border-slate-200 p-2 text-sm" data-testid="board-trip">
                  <div className="flex items-center justify-between gap-2">
                    <span className="font-medium">
                      {t.code}
                      {t.is_dangerous ? <span className="ml-1 text-red-600">⚠</span> : null}
                    </span>
                    <button type="button" className={buttonClass.small} onClick={() => setAllocating(t)}>
                      Alocă
                    </button>
                  </div>
                  <div className="text-slate-600">{t.origin || t.dest ? listRouteText(t.origin, t.dest) : "traseu nespecificat"}</div>
                  {t.cargo ? <div className="text-xs text-slate-500">{t.cargo}</div> : null}
                </li>
              ))}
            </ul>
          </section>
          <section className="rounded-xl border border-slate-200 bg-white p-3">
            <h2 className="mb-2 flex items-center gap-1 text-sm font-semibold">
              <Truck className="h-4 w-4" aria-hidden /> Vehicule
            </h2>
            <ul className="space-y-1 text-sm">
              {data.vehicles.map((v) => (
                <li key={v.id} className="flex items-center gap-2">
                  <Dot busy={v.busy} />
                  <span className="font-medium">{v.plate}</span>
                  {v.has_adr ? <span className="rounded bg-purple-100 px-1 text-xs text-purple-800">ADR</span> : null}
                  {v.expired_docs > 0 ? (
                    <span title="documente expirate" className="rounded bg-red-100 px-1 text-xs text-red-700">
                      {v.expired_docs} exp
                    </span>
                  ) : null}
                  <span className="ml-auto text-xs text-slate-500">{v.busy ? v.current_trip : "liber"}</span>
                </li>
              ))}
            </ul>
          </section>
          <section className="rounded-xl border border-slate-200 bg-white p-3">
            <h2 className="mb-2 flex items-center gap-1 text-sm font-semibold">
              <Users className="h-4 w-4" aria-hidden /> Șoferi
            </h2>
            <ul className="space-y-1 text-sm">
              {data.drivers.map((d) => (
                <li key={d.id} className="flex items-center gap-2">
                  <Dot busy={d.busy} />
                  <span className="font-medium">{d.name}</span>
                  {d.has_adr ? <span className="rounded bg-purple-100 px-1 text-xs text-purple-800">ADR</span> : null}
                  {d.expired_docs > 0 ? (
                    <span title="documente expirate" className="rounded bg-red-100 px-1 text-xs text-red-700">
                      {d.expired_docs} exp
                    </span>
                  ) : null}
                  <span className={`ml-auto text-xs ${toneText[boardRemainingTone(d.driving_remaining_min)]}`}>{boardRemainingText(d.driving_remaining_min)}</span>
                </li>
              ))}
            </ul>
          </section>
        </div>
      ) : (
        gateReads([board])
      )}
      {allocating && data ? <BoardDispatchDialog trip={allocating} board={data} onClose={() => setAllocating(null)} /> : null}
    </div>
  );
}
