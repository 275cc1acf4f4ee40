"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Check, CheckCircle2, LoaderCircle, ThumbsDown, ThumbsUp } from "lucide-react";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { gateReads } from "@/components/ui/read-gate";
import { errorText } from "@/lib/api/error-text";
import { driverApi, type DriverTrip } from "@/lib/api/transport-drivers";
import { activeBreak, driverCardAction, driverRouteText, driverTripStatusLabel, stopToast } from "@/lib/transport/driver-app";
import { readState } from "@/lib/query/read-state";
import { promptDialog } from "@/lib/ui/dialog-queue";
import { saveAndTell } from "@/components/ui/use-save-action";

const btn = "inline-flex items-center justify-center gap-1 rounded-md px-3 py-2 text-sm font-medium disabled:opacity-50";
const primary = `${btn} bg-slate-900 text-white`;
const secondary = `${btn} border border-slate-300 bg-white text-slate-700`;

function useDriverAction() {
  const queryClient = useQueryClient();
  return (key: "driver-trips" | "driver-breaks", call: () => Promise<unknown>, success: string): Promise<boolean> =>
    saveAndTell(async (done) => {
      await call();
      done(success);
      await queryClient.invalidateQueries({ queryKey: [key] });
    }, "Eroare.");
}

function PodDialog({ trip, onClose }: { trip: DriverTrip; onClose: () => void }) {
  const run = useDriverAction();
  const [file, setFile] = useState<File | null>(null);
  const [signature, setSignature] = useState("");
  const [note, setNote] = useState("");
  const [sending, setSending] = useState(false);
  const confirm = async () => {
    setSending(true);
    const fields = { note, signature_name: signature };
    const ok = await run("driver-trips", () => (file ? driverApi.podPhoto(trip.id, file, fields) : driverApi.pod(trip.id, fields)), "Livrare confirmată (POD).");
    setSending(false);
    if (ok) onClose();
  };
  return (
    <PanelDialog
      open
      onClose={onClose}
      title={`Confirmă livrarea — ${trip.code}`}
      description="Înregistrează dovada livrării (POD): foto + nume semnatar."
      footer={
        <>
          <button type="button" className={secondary} onClick={onClose}>
            Anulează
          </button>
          <button type="button" className={primary} disabled={sending} onClick={() => void confirm()}>
            <CheckCircle2 className="h-4 w-4" aria-hidden /> Confirmă
          </button>
        </>
      }
    >
      <div className="space-y-3 text-sm">
        <label className="block">
          <span className="mb-1 block text-xs font-medium text-slate-600">Fotografie POD</span>
          <span className="flex items-center gap-2 rounded-md border border-dashed border-slate-300 px-3 py-3 text-slate-600">
            {file ? file.name : "Fă o poză / alege imagine"}
          </span>
          <input
            type="file"
            accept="image/*"
            capture="environment"
            className="sr-only"
            aria-label="Fotografie POD"
            onChange={(e) => setFile(e.target.files?.[0] ?? null)}
          />
        </label>
        <label className="block">
          <span className="mb-1 block text-xs font-medium text-slate-600">Nume semnatar (recepție)</span>
          <input className="w-full rounded-md border border-slate-300 px-2 py-1.5" placeholder="ex: Ion Popescu" value={signature} onChange={(e) => setSignature(e.target.value)} />
        </label>
        <label className="block">
          <span className="mb-1 block text-xs font-medium text-slate-600">Observații</span>
          <textarea className="w-full rounded-md border border-slate-300 px-2 py-1.5" rows={3} placeholder="ex: marfă predată integral" value={note} onChange={(e) => setNote(e.target.value)} />
        </label>
      </div>
    </PanelDialog>
  );
}

function TripCard({ trip, onPod }: { trip: DriverTrip; onPod: () => void }) {
  const run = useDriverAction();
  const [busy, setBusy] = useState<"answer" | "start" | number | null>(null);
  const action = driverCardAction(trip);

  const withBusy = async (key: "answer" | "start" | number, work: () => Promise<unknown>) => {
    setBusy(key);
    try {
      await work();
    } finally {
      setBusy(null);
    }
  };

  const refuse = () =>
    withBusy("answer", async () => {
      const reason = await promptDialog("Motiv refuz cursă:");
      // Dismissing the prompt refuses nothing; an empty confirmed reason still refuses.
      if (reason === undefined) return;
      await run("driver-trips", () => driverApi.reject(trip.id, reason), "Cursă refuzată. Dispecerul va realoca.");
    });

  return (
    <article className="rounded-xl border border-slate-200 bg-white p-3 shadow-sm" data-testid="driver-trip">
      <div className="flex items-center justify-between gap-2">
        <div className="font-semibold">
          {trip.code}
          {trip.is_dangerous ? <span className="ml-1 text-xs text-red-600"> ADR</span> : null}
          {trip.driver_acceptance === "accepted" ? <span className="ml-1 text-xs text-emerald-600"> Acceptată</span> : null}
          {trip.driver_acceptance === "rejected" ? <span className="ml-1 text-xs text-red-600"> Refuzată</span> : null}
        </div>
        <span className="text-xs text-slate-500">{driverTripStatusLabel(trip.status)}</span>
      </div>
      <p className="mt-1 text-sm text-slate-800">{driverRouteText(trip)}</p>
      {trip.cargo_description ? <p className="text-xs text-slate-500">{trip.cargo_description}</p> : null}
      {trip.vehicle_plate ? <p className="text-xs text-slate-500">{trip.vehicle_plate}</p> : null}
      {trip.stops.length ? (
        <ul className="mt-2 space-y-1">
          {trip.stops.map((stop) => {
            const label = stop.stop_type === "pickup" ? "Încărcare" : "Descărcare";
            const dot = stop.status === "done" ? "bg-emerald-500" : stop.status === "arrived" ? "bg-amber-500" : "bg-slate-300";
            return (
              <li key={stop.id} className="flex items-center gap-2 text-sm" data-testid="driver-stop">
                <span className={`h-2 w-2 shrink-0 rounded-full ${dot}`} aria-hidden />
                <span className="flex-1">
                  {label}
                  {stop.address ? ` · ${stop.address}` : ""}
                </span>
                {stop.status === "pending" ? (
                  <button
                    type="button"
                    className={secondary}
                    disabled={busy === stop.id}
                    onClick={() => void withBusy(stop.id, () => run("driver-trips", () => driverApi.arrive(trip.id, stop.id), stopToast("arrive", stop.stop_type)))}
                  >
                    Am sosit
                  </button>
                ) : stop.status === "arrived" ? (
                  <button
                    type="button"
                    className={secondary}
                    disabled={busy === stop.id}
                    onClick={() => void withBusy(stop.id, () => run("driver-trips", () => driverApi.depart(trip.id, stop.id), stopToast("depart", stop.stop_type)))}
                  >
                    Finalizat
                  </button>
                ) : (
                  <Check className="h-4 w-4 text-emerald-600" aria-label="Finalizată" />
                )}
              </li>
            );
          })}
        </ul>
      ) : null}
      <div className="mt-3 flex flex-wrap gap-2">
        {action === "answer" ? (
          <>
            <button
              type="button"
              className={primary}
              disabled={busy === "answer"}
              onClick={() => void withBusy("answer", () => run("driver-trips", () => driverApi.accept(trip.id), "Cursă acceptată."))}
            >
              <ThumbsUp className="h-4 w-4" aria-hidden /> Accept
            </button>
            <button type="button" className={secondary} disabled={busy === "answer"} onClick={() => void refuse()}>
              <ThumbsDown className="h-4 w-4" aria-hidden /> Refuz
            </button>
          </>
        ) : null}
        {action === "start" ? (
          <button
            type="button"
            className={primary}
            disabled={busy === "start"}
            onClick={() => void withBusy("start", () => run("driver-trips", () => driverApi.setStatus(trip.id, "in_transit"), "Cursă pornită."))}
          >
            {busy === "start" ? <LoaderCircle className="h-4 w-4 animate-spin" aria-hidden /> : null}
            Pornește cursa
          </button>
        ) : null}
        {action === "pod" ? (
          <button type="button" className={primary} onClick={onPod}>
            <CheckCircle2 className="h-4 w-4" aria-hidden /> Confirmă livrarea (POD)
          </button>
        ) : null}
        {action === "delivered" ? (
          <span className="inline-flex items-center gap-1 text-sm font-medium text-emerald-700">
            <CheckCircle2 className="h-4 w-4" aria-hidden /> Livrată
          </span>
        ) : null}
      </div>
    </article>
  );
}

function BreakBar() {
  const run = useDriverAction();
  const breaks = useQuery({ queryKey: ["driver-breaks"], queryFn: () => driverApi.breaks(), refetchInterval: 60_000 });
  const [busy, setBusy] = useState(false);
  const open = activeBreak(breaks.data);
  const act = async (call: () => Promise<unknown>, success: string) => {
    setBusy(true);
    await run("driver-breaks", call, success);
    setBusy(false);
  };
  // Without its answer the bar cannot know whether a break is open: it says so rather than offer one.
  const unread = gateReads([breaks], { loading: null });
  if (unread) return unread;
  return open ? (
    <div className="flex items-center justify-between gap-2 rounded-xl bg-amber-100 px-3 py-2 text-sm text-amber-900" data-testid="break-bar">
      <span>Pauză în desfășurare</span>
      <button type="button" className={secondary} disabled={busy} onClick={() => void act(() => driverApi.breakStop(), "Pauză încheiată.")}>
        Încheie pauza
      </button>
    </div>
  ) : (
    <div className="flex items-center justify-between gap-2 rounded-xl bg-white px-3 py-2 text-sm text-slate-600 ring-1 ring-slate-200" data-testid="break-bar">
      <span>Fără pauză activă</span>
      <button type="button" className={secondary} disabled={busy} onClick={() => void act(() => driverApi.breakStart("", null), "Pauză pornită.")}>
        Începe pauză
      </button>
    </div>
  );
}

export function DriverAppPage() {
  const trips = useQuery({ queryKey: ["driver-trips"], queryFn: () => driverApi.trips(true), refetchInterval: 30_000 });
  const [pod, setPod] = useState<DriverTrip | null>(null);
  return (
    <div className="space-y-3">
      <h1 className="flex items-center gap-2 text-lg font-semibold">
        Cursele mele
        {trips.isFetching ? <LoaderCircle className="h-4 w-4 animate-spin text-slate-400" aria-label="Se încarcă" /> : null}
      </h1>
      {/* A refusal of the trips (no driver behind the account) is said once, not again by the break bar. */}
      {readState([trips]).kind === "failed" ? null : <BreakBar />}
      {gateReads([trips]) ?? (
        <>
          {trips.data?.map((trip) => (
            <TripCard key={trip.id} trip={trip} onPod={() => setPod(trip)} />
          ))}
          {trips.data && trips.data.length === 0 ? <p className="py-6 text-center text-sm text-slate-500">Nicio cursă activă. Bună treabă!</p> : null}
        </>
      )}
      {pod ? <PodDialog trip={pod} onClose={() => setPod(null)} /> : null}
    </div>
  );
}
