"use client";

import { useDeferredValue, useState } from "react";
import Link from "next/link";
import { keepPreviousData, useQuery, useQueryClient } from "@tanstack/react-query";
import { Activity, Banknote, FileText, Handshake, LoaderCircle, Plus, Share2, Truck } from "lucide-react";
import { toast } from "sonner";
import { DroppedFields, wideColumn } from "@/components/ui/list-table";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { Pagination } from "@/components/ui/pagination";
import { SearchField } from "@/components/ui/search-field";
import { useSaveAction } from "@/components/ui/use-save-action";
import { buttonClass, cellClass, DialogActions, Field, inputClass, PageHeader } from "@/components/purchases/page-parts";
import { freightExchangesApi } from "@/lib/api/freight-exchanges";
import { tripCostsApi, tripsApi, type Trip } from "@/lib/api/trips";
import { useAuthStore } from "@/lib/auth/store";
import { publishOutcome, publishTrip } from "@/lib/transport/exchanges";
import { emptyNewTrip, listRouteText, newTripBody, priceText, TRIP_STATUSES, tripActions, tripCountText, tripStatusLabels, type NewTripValues, type TripAction } from "@/lib/transport/trips";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { usePagination } from "@/lib/ui/use-pagination";
import { onDemand, useLoadWhenIdle, useOnDemand } from "@/components/ui/on-demand";
import { invalidateKeys, TableOrCards, TripStatusBadge } from "./parts";

const tripDialogs = onDemand(() => import("./trip-dialogs"));
const DEFERRED = [tripDialogs] as const;

function NewTripDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  const queryClient = useQueryClient();
  const [values, setValues] = useState<NewTripValues>(emptyNewTrip);
  const { saving, runSave } = useSaveAction();
  const set = <K extends keyof NewTripValues>(key: K, value: NewTripValues[K]) => setValues((v) => ({ ...v, [key]: value }));
  const close = () => {
    setValues(emptyNewTrip);
    onClose();
  };
  const save = () =>
    runSave(async (done) => {
      await tripsApi.create(newTripBody(values));
      done("Cursă creată.");
      await invalidateKeys(queryClient, ["transport-trips"]);
      close();
    }, "Eroare.");
  return (
    <PanelDialog
      open={open}
      onClose={close}
      title="Cursă nouă"
      footer={
        <DialogActions onCancel={close} onConfirm={() => void save()} disabled={!values.code || saving}>
          <Plus className="h-4 w-4" aria-hidden /> Creează
        </DialogActions>
      }
    >
      <div className="grid gap-3 sm:grid-cols-2">
        <Field label="Cod cursă *">
          <input className={inputClass} value={values.code} placeholder="ex: TR-2026-0001" onChange={(e) => set("code", e.target.value)} />
        </Field>
        <Field label="Preț agreat">
          <input className={inputClass} type="number" value={values.agreed_price} onChange={(e) => set("agreed_price", e.target.value)} />
        </Field>
        <Field label="Origine">
          <input className={inputClass} value={values.origin_address} onChange={(e) => set("origin_address", e.target.value)} />
        </Field>
        <Field label="Destinație">
          <input className={inputClass} value={values.dest_address} onChange={(e) => set("dest_address", e.target.value)} />
        </Field>
        <Field label="Descriere marfă" className="sm:col-span-2">
          <input className={inputClass} value={values.cargo_description} onChange={(e) => set("cargo_description", e.target.value)} />
        </Field>
        <label className="flex items-center gap-2 text-sm sm:col-span-2">
          <input type="checkbox" checked={values.is_dangerous} onChange={(e) => set("is_dangerous", e.target.checked)} />
          Marfă periculoasă (ADR) — necesită vehicul + șofer cu certificat ADR
        </label>
      </div>
    </PanelDialog>
  );
}

type OpenDialog = { kind: "tracking" | "costs" | "allocate" | "subcontract"; trip: Trip } | null;

const ACTION_VIEW: Record<TripAction, { label: string; title?: string; icon: typeof Activity }> = {
  tracking: { label: " Tracking", title: "Tracking & ETA", icon: Activity },
  costs: { label: " Costuri", title: "Costuri & profit", icon: Banknote },
  allocate: { label: " Alocă", icon: Truck },
  subcontract: { label: " Subcontract", title: "Subcontractează", icon: Handshake },
  invoice: { label: " Facturează", icon: FileText },
  exchange: { label: " Pe bursă", title: "Publică pe bursele de transport conectate", icon: Share2 },
};

function TripActions({ trip, onOpen, compact }: { trip: Trip; onOpen: (dialog: OpenDialog) => void; compact?: boolean }) {
  const queryClient = useQueryClient();
  const actions = useSaveAction<"invoice" | "exchange">();
  const busyWith = (action: string) => (action === "invoice" || action === "exchange") && actions.isSaving(action);

  const invoice = async () => {
    if (!(await confirmDialog(`Emiți factura pentru ${trip.code}?`))) return;
    await actions.runSave(
      async (done) => {
        const answer = await tripCostsApi.invoice(trip.id);
        done(`Factură ${answer.invoice_number} creată.`);
        await invalidateKeys(queryClient, ["transport-trips", "invoices"]);
      },
      "Facturare eșuată.",
      undefined,
      "invoice",
    );
  };

  const publish = () =>
    actions.runSave(
      async (done) => {
        const offer = await publishTrip(trip, {
          createOffer: freightExchangesApi.createOffer,
          listOffers: () => freightExchangesApi.listOffers(),
          publishOffer: freightExchangesApi.publishOffer,
        });
        const outcome = publishOutcome(offer);
        if (outcome.kind === "success") done(outcome.text);
        else toast.info(outcome.text);
        await invalidateKeys(queryClient, ["freight-offers"]);
      },
      "Publicare pe bursă eșuată.",
      undefined,
      "exchange",
    );

  return (
    <div className="flex flex-wrap justify-end gap-1">
      {tripActions(trip.status).map((action) => {
        const view = ACTION_VIEW[action];
        const Icon = busyWith(action) ? LoaderCircle : view.icon;
        const onClick =
          action === "invoice" ? () => void invoice() : action === "exchange" ? () => void publish() : () => onOpen({ kind: action, trip });
        return (
          <button
            key={action}
            type="button"
            title={view.title ?? view.label.trim()}
            aria-label={compact ? `${view.label.trim()} ${trip.code}` : undefined}
            className={buttonClass.small}
            disabled={actions.saving && (action === "invoice" || action === "exchange")}
            onClick={onClick}
          >
            <Icon className={`h-3.5 w-3.5 ${busyWith(action) ? "animate-spin" : ""}`} aria-hidden />
            {compact ? null : view.label}
          </button>
        );
      })}
    </div>
  );
}

export function TripsPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [typed, setTyped] = useState("");
  const search = useDeferredValue(typed);
  const [status, setStatus] = useState("");
  const { page, perPage, offset, setPage, setPerPage } = usePagination({ resetKey: `${search}-${status}` });
  const [creating, setCreating] = useState(false);
  const [dialog, setDialog] = useState<OpenDialog>(null);
  const dialogs = useOnDemand(tripDialogs, dialog !== null);
  useLoadWhenIdle(DEFERRED);

  const list = useQuery({
    queryKey: ["transport-trips", companyId, page, perPage, search, status],
    queryFn: () => tripsApi.list({ q: search, status, limit: perPage, offset }),
    staleTime: 30_000,
    enabled: companyId !== null,
    placeholderData: keepPreviousData,
  });
  const rows = list.data?.items ?? [];

  return (
    <div className="space-y-4">
      <PageHeader title="Curse" subtitle={list.isLoading || !list.data ? undefined : tripCountText(list.data.count)}>
        <button type="button" className={buttonClass.primary} onClick={() => setCreating(true)}>
          <Plus className="h-4 w-4" aria-hidden /> Cursă nouă
        </button>
      </PageHeader>

      <div className="flex flex-wrap items-center gap-3">
        <div className="relative min-w-64 flex-1">
          <SearchField value={typed} onChange={setTyped} placeholder="Caută cod, marfă..." label="Caută curse" />
          {list.isFetching ? <LoaderCircle className="absolute right-2 top-2.5 h-4 w-4 animate-spin text-slate-400" aria-label="Se încarcă" /> : null}
        </div>
        <select aria-label="Stare" className="rounded-md border border-slate-300 bg-white px-2 py-2 text-sm" value={status} onChange={(e) => setStatus(e.target.value)}>
          <option value="">Toate stările</option>
          {TRIP_STATUSES.map((s) => (
            <option key={s} value={s}>
              {tripStatusLabels[s]}
            </option>
          ))}
        </select>
      </div>

      <TableOrCards
        headers={["Cod", "Traseu", "Marfă", "Preț", "Vehicul/Șofer", "Stare", "Acțiuni"]}
        wideHeaders={["Marfă", "Vehicul/Șofer"]}
        rows={rows}
        read={list}
        empty="Nicio cursă. Creează prima."
        row={(trip) => (
          <tr key={trip.id} data-testid="trip-row">
            <td className={`${cellClass} whitespace-nowrap`}>
              <Link href={`/transport/curse/${trip.id}`} className="font-medium text-indigo-700 hover:underline">
                {trip.code}
              </Link>
              {trip.is_dangerous ? (
                <span title="ADR" className="ml-1 text-red-600">
                  ⚠
                </span>
              ) : null}
              <DroppedFields fields={[trip.cargo_description, trip.vehicle_id ? "Alocat" : "neasignat"]} />
            </td>
            <td className={cellClass}>{listRouteText(trip.origin_address, trip.dest_address)}</td>
            <td className={`${cellClass} ${wideColumn}`}>{trip.cargo_description}</td>
            <td className={`${cellClass} whitespace-nowrap`}>{priceText(trip.agreed_price, trip.currency)}</td>
            <td className={`${cellClass} ${wideColumn}`}>{trip.vehicle_id ? "Alocat" : <span className="text-slate-400">neasignat</span>}</td>
            <td className={cellClass}>
              <TripStatusBadge status={trip.status} />
            </td>
            {/* Room for two labelled actions a line: a trip's four keep the row two lines high. */}
            <td className={`${cellClass} min-w-[14rem]`}>
              <TripActions trip={trip} onOpen={setDialog} />
            </td>
          </tr>
        )}
        card={(trip) => (
          <article key={trip.id} className="rounded-xl border border-slate-200 bg-white p-3 text-sm">
            <div className="flex items-center justify-between gap-2">
              <Link href={`/transport/curse/${trip.id}`} className="font-medium text-indigo-700">
                {trip.code}
                {trip.is_dangerous ? <span title="ADR" className="ml-1 text-red-600">⚠</span> : null}
              </Link>
              <TripStatusBadge status={trip.status} />
            </div>
            <p className="text-slate-700">{listRouteText(trip.origin_address, trip.dest_address)}</p>
            <p className="text-slate-500">
              {trip.cargo_description} · {priceText(trip.agreed_price, trip.currency)} · {trip.vehicle_id ? "Alocat" : "neasignat"}
            </p>
            <div className="mt-2">
              <TripActions trip={trip} onOpen={setDialog} compact />
            </div>
          </article>
        )}
      />

      <Pagination page={page} perPage={perPage} total={list.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />

      <NewTripDialog open={creating} onClose={() => setCreating(false)} />
      {dialogs && dialog?.kind === "tracking" ? <dialogs.TripTrackingModal trip={dialog.trip} onClose={() => setDialog(null)} /> : null}
      {dialogs && dialog?.kind === "costs" ? <dialogs.TripCostsModal trip={dialog.trip} onClose={() => setDialog(null)} /> : null}
      {dialogs && dialog?.kind === "allocate" ? <dialogs.DispatchModal trip={dialog.trip} onClose={() => setDialog(null)} /> : null}
      {dialogs && dialog?.kind === "subcontract" ? <dialogs.SubcontractModal trip={dialog.trip} onClose={() => setDialog(null)} /> : null}
    </div>
  );
}
