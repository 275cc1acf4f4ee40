"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Eye, FilePlus2, Trash2 } from "lucide-react";
import { ListTable } from "@/components/ui/list-table";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { Pagination } from "@/components/ui/pagination";
import { SearchField } from "@/components/ui/search-field";
import { useSaveAction } from "@/components/ui/use-save-action";
import { buttonClass, cellClass, EmptyRow, PageHeader } from "@/components/purchases/page-parts";
import { cmrApi, cmrStatusLabels, type CmrNote } from "@/lib/api/cmr";
import { tripsApi } from "@/lib/api/trips";
import { useAuthStore } from "@/lib/auth/store";
import { CmrPrintView } from "./CmrPrintView";
import { invalidateKeys, removeAfterConfirm, useSearchedList } from "./parts";
import { ReadFailureRow, failedRead } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";

function GenerateDialog({ companyId, onClose, onGenerated }: { companyId: unknown; onClose: () => void; onGenerated: (note: CmrNote) => void }) {
  const queryClient = useQueryClient();
  const trips = useQuery({ queryKey: ["transport-trips-cmr-picker", companyId], queryFn: () => tripsApi.list({ limit: 100 }) });
  const { saving, runSave } = useSaveAction();
  const generate = (tripId: number) =>
    runSave(async (done) => {
      const note = await cmrApi.generate(tripId);
      done(`CMR ${note.cmr_number} generat.`);
      await invalidateKeys(queryClient, ["transport-cmr"]);
      onGenerated(note);
    }, "Eroare.");
  const items = trips.data?.items ?? [];
  return (
    <PanelDialog open onClose={onClose} title="Alege cursa pentru CMR" reads={[trips]}>
      {trips.data && items.length === 0 ? <p className="text-sm text-slate-500">Nicio cursă.</p> : null}
      <ul className="divide-y divide-slate-100">
        {items.map((t) => (
          <li key={t.id} className="flex items-center justify-between gap-2 py-2 text-sm" data-testid="cmr-trip-option">
            <span>
              <span className="font-medium">{t.code}</span>{" "}
              <span className="text-slate-500">
                {t.origin_address} → {t.dest_address}
              </span>
            </span>
            <button type="button" className={buttonClass.small} disabled={saving} onClick={() => void generate(t.id)}>
              Generează
            </button>
          </li>
        ))}
      </ul>
    </PanelDialog>
  );
}

export function CmrPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const [choosing, setChoosing] = useState(false);
  const [viewing, setViewing] = useState<CmrNote | null>(null);
  const { typed, setTyped, page, perPage, setPage, setPerPage, list } = useSearchedList("transport-cmr", cmrApi.list);
  const rows = list.data?.items ?? [];
  const remove = (note: CmrNote) =>
    removeAfterConfirm(queryClient, { question: `Ștergi ${note.cmr_number}?`, danger: true, remove: () => cmrApi.remove(note.id), done: "CMR șters.", keys: ["transport-cmr"] });
  return (
    <div className="space-y-4">
      <PageHeader title="CMR (eCMR)" subtitle="Scrisori de trăsură generate din curse — Convenția CMR.">
        <SearchField value={typed} onChange={setTyped} placeholder="Caută nr. CMR, expeditor, cursă…" label="Caută CMR" className="relative w-64" />
        <button type="button" className={buttonClass.primary} onClick={() => setChoosing(true)}>
          <FilePlus2 className="h-4 w-4" aria-hidden /> Generează din cursă
        </button>
      </PageHeader>
      <ListTable headers={["Nr. CMR", "Expeditor", "Destinatar", "Preluare", "Livrare", "Stare", "Acțiuni"]}>
        {failedRead(list) ? (
          <ReadFailureRow span={7} read={list} />
        ) : list.data && rows.length === 0 ? (
          <EmptyRow span={7}>Niciun CMR. Generează din cursă.</EmptyRow>
        ) : (
          rows.map((n) => (
            <tr key={n.id} data-testid="cmr-row">
              <td className={cellClass}>
                <div className="font-medium">{n.cmr_number}</div>
                <div className="text-xs text-slate-500 md:hidden">
                  {n.sender_name} → {n.consignee_name}
                  <br />
                  {n.place_taking_over} → {n.place_delivery}
                </div>
              </td>
              <td className={cellClass}>{n.sender_name}</td>
              <td className={cellClass}>{n.consignee_name}</td>
              <td className={cellClass}>{n.place_taking_over}</td>
              <td className={cellClass}>{n.place_delivery}</td>
              <td className={cellClass}>{ownEntry(cmrStatusLabels, n.status) ?? n.status}</td>
              <td className={`${cellClass} whitespace-nowrap`}>
                <button type="button" className={buttonClass.icon} title="Vizualizează / Printează" aria-label="Vizualizează / Printează" onClick={() => setViewing(n)}>
                  <Eye className="h-4 w-4" aria-hidden />
                </button>
                <button type="button" className={buttonClass.danger} aria-label={`Șterge ${n.cmr_number}`} onClick={() => void remove(n)}>
                  <Trash2 className="h-4 w-4" aria-hidden />
                </button>
              </td>
            </tr>
          ))
        )}
      </ListTable>
      <Pagination page={page} perPage={perPage} total={list.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />
      {choosing ? (
        <GenerateDialog
          companyId={companyId}
          onClose={() => setChoosing(false)}
          onGenerated={(note) => {
            setChoosing(false);
            setViewing(note);
          }}
        />
      ) : null}
      {viewing ? <CmrPrintView note={viewing} onClose={() => setViewing(null)} /> : null}
    </div>
  );
}
