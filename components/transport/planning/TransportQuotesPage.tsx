"use client";

import { useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { ArrowRightCircle, Plus, Trash2 } from "lucide-react";
import { StatusBadge } from "@/components/invoices/StatusBadge";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { Pagination } from "@/components/ui/pagination";
import { SearchField } from "@/components/ui/search-field";
import { type SaveWrite, useSaveAction } from "@/components/ui/use-save-action";
import { buttonClass, cellClass, Field, inputClass, PageHeader } from "@/components/purchases/page-parts";
import { transportQuotesApi, type TransportQuote } from "@/lib/api/transport-quotes";
import { typedNumber } from "@/lib/transport/fleet";
import { listRouteText } from "@/lib/transport/trips";
import { liveMarginText, quoteStatusLabels, quoteStatusTones } from "@/lib/transport/planning";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { invalidateKeys, TableOrCards, useSearchedList } from "../parts";
import { ownEntry } from "@/lib/format/own-key";

function NewQuoteDialog({ onClose }: { onClose: () => void }) {
  const queryClient = useQueryClient();
  const [v, setV] = useState({ code: "", origin_address: "", dest_address: "", cargo_description: "", estimated_cost: "0", offered_price: "0" });
  const { saving, runSave } = useSaveAction();
  const set = (key: keyof typeof v, value: string) => setV((x) => ({ ...x, [key]: value }));
  const save = () =>
    runSave(async (done) => {
      await transportQuotesApi.create({
        code: v.code,
        origin_address: v.origin_address,
        dest_address: v.dest_address,
        cargo_description: v.cargo_description,
        distance_est_km: null,
        estimated_cost: typedNumber(v.estimated_cost),
        offered_price: typedNumber(v.offered_price),
        currency: "RON",
      });
      done("Deviz creat.");
      await invalidateKeys(queryClient, ["transport-quotes"]);
      onClose();
    }, "Eroare.");
  return (
    <PanelDialog
      open
      onClose={onClose}
      title="Deviz nou"
      footer={
        <button type="button" className={buttonClass.primary} disabled={!v.code || saving} onClick={() => void save()}>
          <Plus className="h-4 w-4" aria-hidden /> Creează
        </button>
      }
    >
      <div className="grid gap-3 sm:grid-cols-2">
        <Field label="Cod deviz *">
          <input className={inputClass} placeholder="ex: DEV-2026-001" value={v.code} onChange={(e) => set("code", e.target.value)} />
        </Field>
        <Field label="Descriere marfă">
          <input className={inputClass} value={v.cargo_description} onChange={(e) => set("cargo_description", e.target.value)} />
        </Field>
        <Field label="Origine">
          <input className={inputClass} value={v.origin_address} onChange={(e) => set("origin_address", e.target.value)} />
        </Field>
        <Field label="Destinație">
          <input className={inputClass} value={v.dest_address} onChange={(e) => set("dest_address", e.target.value)} />
        </Field>
        <Field label="Cost estimat">
          <input type="number" className={inputClass} value={v.estimated_cost} onChange={(e) => set("estimated_cost", e.target.value)} />
        </Field>
        <Field label="Preț ofertat">
          <input type="number" className={inputClass} value={v.offered_price} onChange={(e) => set("offered_price", e.target.value)} />
        </Field>
      </div>
      <p className="mt-3 text-sm font-medium" data-testid="live-margin">
        Marjă estimată: {liveMarginText(v.estimated_cost, v.offered_price)}%
      </p>
    </PanelDialog>
  );
}

function QuoteActions({ quote }: { quote: TransportQuote }) {
  const queryClient = useQueryClient();
  const { saving: busy, runSave: runBusyWrite } = useSaveAction();
  const run = async (work: SaveWrite) => {
    await runBusyWrite(work, "Eroare.");
  };
  const convert = () =>
    run(async (done) => {
      const answer = await transportQuotesApi.convert(quote.id);
      done(`Convertit în cursa ${answer.trip_code}.`);
      await invalidateKeys(queryClient, ["transport-quotes", "transport-trips", "transport-trips-picker"]);
    });
  const remove = async () => {
    if (!(await confirmDialog(`Ștergi devizul ${quote.code}?`))) return;
    await run(async (done) => {
      await transportQuotesApi.remove(quote.id);
      done("Deviz șters.");
      await invalidateKeys(queryClient, ["transport-quotes"]);
    });
  };
  return (
    <div className="flex justify-end gap-1">
      {quote.status !== "converted" ? (
        <button type="button" className={buttonClass.small} title="Convertește în cursă" disabled={busy} onClick={() => void convert()}>
          <ArrowRightCircle className="h-3.5 w-3.5" aria-hidden /> În cursă
        </button>
      ) : null}
      <button type="button" className={buttonClass.danger} aria-label={`Șterge ${quote.code}`} disabled={busy} onClick={() => void remove()}>
        <Trash2 className="h-3.5 w-3.5" aria-hidden />
      </button>
    </div>
  );
}

export function TransportQuotesPage() {
  const [creating, setCreating] = useState(false);
  const { typed, setTyped, page, perPage, setPage, setPerPage, list } = useSearchedList("transport-quotes", transportQuotesApi.list);
  const rows = list.data?.items ?? [];
  const badge = (q: TransportQuote) => <StatusBadge tone={ownEntry(quoteStatusTones, q.status) ?? "grey"}>{ownEntry(quoteStatusLabels, q.status) ?? q.status}</StatusBadge>;
  return (
    <div className="space-y-4">
      <PageHeader title="Devize" subtitle="Estimări de transport — preț ofertat → conversie în cursă.">
        <button type="button" className={buttonClass.primary} onClick={() => setCreating(true)}>
          <Plus className="h-4 w-4" aria-hidden /> Deviz nou
        </button>
      </PageHeader>
      <SearchField value={typed} onChange={setTyped} placeholder="Caută cod, traseu, marfă…" label="Caută devize" />
      <TableOrCards
        headers={["Cod", "Traseu", "Marfă", "Cost est.", "Preț ofertat", "Marjă", "Stare", "Acțiuni"]}
        rows={rows}
        read={list}
        empty="Niciun deviz. Creează primul."
        row={(q) => (
          <tr key={q.id} data-testid="quote-row">
            <td className={cellClass}>{q.code}</td>
            <td className={cellClass}>{listRouteText(q.origin_address, q.dest_address)}</td>
            <td className={cellClass}>{q.cargo_description}</td>
            <td className={cellClass}>
              {q.estimated_cost} {q.currency}
            </td>
            <td className={cellClass}>
              {q.offered_price} {q.currency}
            </td>
            <td className={cellClass}>{q.margin_pct}%</td>
            <td className={cellClass}>{badge(q)}</td>
            <td className={cellClass}>
              <QuoteActions quote={q} />
            </td>
          </tr>
        )}
        card={(q) => (
          <article key={q.id} className="rounded-xl border border-slate-200 bg-white p-3 text-sm">
            <div className="flex items-center justify-between">
              <span className="font-medium">{q.code}</span>
              {badge(q)}
            </div>
            <p>{listRouteText(q.origin_address, q.dest_address)}</p>
            <p className="text-slate-600">
              Cost: {q.estimated_cost} {q.currency} · Ofertat: {q.offered_price} {q.currency} · Marjă {q.margin_pct}%
            </p>
            <QuoteActions quote={q} />
          </article>
        )}
      />
      <Pagination page={page} perPage={perPage} total={list.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />
      {creating ? <NewQuoteDialog onClose={() => setCreating(false)} /> : null}
    </div>
  );
}
