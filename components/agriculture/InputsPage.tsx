"use client";

import { useDeferredValue, useState } from "react";
import { keepPreviousData, useQuery, useQueryClient } from "@tanstack/react-query";
import { BookOpen, Minus, PackagePlus, Plus } from "lucide-react";
import { DroppedFields, ListTable, wideColumn } from "@/components/ui/list-table";
import { onDemand, useLoadWhenIdle, useOnDemand } from "@/components/ui/on-demand";
import { Pagination } from "@/components/ui/pagination";
import { saveAndTell } from "@/components/ui/use-save-action";
import { agriInputsApi, type AgriInput } from "@/lib/api/agriculture";
import { formatQty, formatRon } from "@/lib/agriculture/display";
import { correctionDelta, inputCategories, inputSummary } from "@/lib/agriculture/inputs";
import { promptDialog } from "@/lib/ui/dialog-queue";
import { usePagination } from "@/lib/ui/use-pagination";
import { AgriPageHeader, AgriSearchBox, buttonClass, cellClass, EmptyRow, refetch, RowActions, useCompanyId, useDeactivate } from "./kit";
import { ReadFailureRow, failedRead } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";
import { INPUT_KEYS } from "./query-keys";
import { asReadNow } from "@/lib/ui/use-read-form";

// The input, receipt and journal dialogs follow the list.
const inputDialogs = onDemand(() => import("./InputDialogs"));
const pieces = [inputDialogs] as const;

const qty3 = (v: number | null | undefined) => formatQty(v, 3);

function InputName({ input }: { input: AgriInput }) {
  return (
    <>
      {input.name}
      {input.rating ? (
        <span className="ml-1 text-xs text-amber-600" title={`Rating ${input.rating}/5`}>
          ★{input.rating}
        </span>
      ) : null}
    </>
  );
}

export function InputsPage() {
  const companyId = useCompanyId();
  const queryClient = useQueryClient();
  const [typed, setTyped] = useState("");
  const search = useDeferredValue(typed);
  const { page, perPage, offset, setPage, setPerPage } = usePagination({ resetKey: search });
  const [editing, setEditing] = useState<AgriInput | null | "new">(null);
  const [receiving, setReceiving] = useState<AgriInput | null>(null);
  const [journal, setJournal] = useState<AgriInput | null>(null);
  const dialogs = useOnDemand(inputDialogs, editing !== null || receiving !== null || journal !== null);
  useLoadWhenIdle(pieces);
  const list = useQuery({
    queryKey: ["agri-inputs", companyId, page, perPage, search],
    queryFn: () => agriInputsApi.list({ q: search, limit: perPage, offset }),
    staleTime: 60_000,
    enabled: companyId !== null,
    placeholderData: keepPreviousData,
  });
  const rows = list.data?.items ?? [];
  const correct = async (input: AgriInput, sign: 1 | -1) => {
    const answer = await promptDialog(`${sign > 0 ? "Adaugă în" : "Scade din"} stoc „${input.name}" (${input.unit}):`, "0");
    const delta = correctionDelta(answer, sign);
    if (delta === null) return;
    await saveAndTell(async (done) => {
      await agriInputsApi.adjustStock(input.id, delta);
      done("Stoc actualizat.");
      await refetch(queryClient, INPUT_KEYS);
    }, "Eroare la stoc.");
  };
  const deactivate = useDeactivate<AgriInput>((input) => agriInputsApi.remove(input.id), (input) => `Dezactivezi „${input.name}"?`, "Input dezactivat.", INPUT_KEYS);
  const actions = (input: AgriInput) => (
    <RowActions name={input.name} active={input.is_active} onEdit={() => setEditing(input)} onDeactivate={() => void deactivate(input)}>
      <button type="button" className={buttonClass.icon} aria-label={`Recepție (intrare) ${input.name}`} title="Recepție (intrare)" onClick={() => setReceiving(input)}>
        <PackagePlus className="h-4 w-4" aria-hidden />
      </button>
      <button type="button" className={buttonClass.icon} aria-label={`Jurnal mișcări ${input.name}`} title="Jurnal mișcări" onClick={() => setJournal(input)}>
        <BookOpen className="h-4 w-4" aria-hidden />
      </button>
      <button type="button" className={buttonClass.icon} aria-label={`Corecție + stoc ${input.name}`} title="Corecție + stoc" onClick={() => void correct(input, 1)}>
        <Plus className="h-4 w-4" aria-hidden />
      </button>
      <button type="button" className={buttonClass.icon} aria-label={`Corecție − stoc ${input.name}`} title="Corecție − stoc" onClick={() => void correct(input, -1)}>
        <Minus className="h-4 w-4" aria-hidden />
      </button>
    </RowActions>
  );
  return (
    <div className="space-y-4">
      <AgriPageHeader title="Inputuri" count={list.data?.count} unit={["input", "inputuri"]} addLabel="Adaugă input" onAdd={() => setEditing("new")} />
      <AgriSearchBox value={typed} onChange={setTyped} placeholder="Caută după nume..." busy={list.isFetching} />
      <div className="hidden md:block">
        <ListTable headers={["Input", "Categorie", "Stoc", "Stoc min.", "Cost unitar", ""]} wideHeaders={["Stoc min.", "Categorie"]}>
          {failedRead(list) ? (
            <ReadFailureRow span={6} read={list} />
          ) : rows.length === 0 && !list.isFetching ? (
            <EmptyRow span={6}>Niciun input. Adaugă primul.</EmptyRow>
          ) : (
            rows.map((input) => {
              const summary = inputSummary(input);
              return (
                <tr key={input.id} data-testid="input-row" className={input.is_active ? "" : "text-slate-400"}>
                  <td className={cellClass}>
                    <div className="font-medium">
                      <InputName input={input} />
                    </div>
                    {summary ? <div className="text-xs text-slate-500">{summary}</div> : null}
                    <DroppedFields fields={[ownEntry(inputCategories, input.category) ?? input.category, `Stoc min. ${qty3(input.min_stock)}`]} />
                  </td>
                  <td className={`${cellClass} ${wideColumn}`}>{ownEntry(inputCategories, input.category) ?? input.category}</td>
                  <td className={`${cellClass} whitespace-nowrap ${input.low_stock ? "font-semibold text-red-700" : ""}`} data-testid="input-stock">
                    {qty3(input.stock_qty)} {input.unit}
                    {input.low_stock ? <span className="block text-xs">▼ sub minim</span> : null}
                  </td>
                  <td className={`${cellClass} ${wideColumn}`}>{qty3(input.min_stock)}</td>
                  <td className={`${cellClass} whitespace-nowrap`} data-testid="input-cost">
                    {formatRon(input.unit_cost)}
                  </td>
                  <td className={`${cellClass} whitespace-nowrap`}>
                    {actions(input)}
                  </td>
                </tr>
              );
            })
          )}
        </ListTable>
      </div>
      <ul className="space-y-2 md:hidden" aria-label="Inputuri">
        {rows.length === 0 && !list.isFetching ? <li className="py-6 text-center text-sm text-slate-500">Niciun input. Adaugă primul.</li> : null}
        {rows.map((input) => {
          const summary = inputSummary(input);
          return (
            <li key={input.id} data-testid="input-card" className={`rounded-xl border border-slate-200 bg-white p-3 text-sm ${input.is_active ? "" : "text-slate-400"}`}>
              <div className="flex items-start justify-between gap-2">
                <span className="font-medium">
                  <InputName input={input} />
                </span>
                <span className="text-xs text-slate-500">{ownEntry(inputCategories, input.category) ?? input.category}</span>
              </div>
              {summary ? <p className="text-xs text-slate-500">{summary}</p> : null}
              <p>
                <span className={input.low_stock ? "font-semibold text-red-700" : ""}>
                  Stoc: {qty3(input.stock_qty)} {input.unit}
                  {input.low_stock ? " ▼ sub minim" : ""}
                </span>
                {` · ${formatRon(input.unit_cost)}/${input.unit}`}
              </p>
              <div className="mt-2">{actions(input)}</div>
            </li>
          );
        })}
      </ul>
      <Pagination page={page} perPage={perPage} total={list.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />
      {editing && dialogs ? <dialogs.InputDialog input={editing === "new" ? null : asReadNow(editing, rows)} onClose={() => setEditing(null)} /> : null}
      {receiving && dialogs ? <dialogs.ReceiptDialog input={asReadNow(receiving, rows)} onClose={() => setReceiving(null)} /> : null}
      {journal && dialogs ? <dialogs.JournalDialog input={asReadNow(journal, rows)} onClose={() => setJournal(null)} /> : null}
    </div>
  );
}
