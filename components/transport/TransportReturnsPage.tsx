"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Plus } from "lucide-react";
import { StatusBadge } from "@/components/invoices/StatusBadge";
import { ListTable } from "@/components/ui/list-table";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { Pagination } from "@/components/ui/pagination";
import { SearchField } from "@/components/ui/search-field";
import { useSaveAction, saveAndTell } from "@/components/ui/use-save-action";
import { buttonClass, cellClass, DialogActions, EmptyRow, Field, inputClass, PageHeader } from "@/components/purchases/page-parts";
import { transportReturnsApi, type TransportReturn } from "@/lib/api/transport-returns";
import { tripsApi } from "@/lib/api/trips";
import { useAuthStore } from "@/lib/auth/store";
import { returnBadge, returnStatuses } from "@/lib/transport/flow";
import { invalidateKeys, useSearchedList } from "./parts";
import { ReadFailureRow, failedRead } from "@/components/ui/read-gate";

function NewReturnDialog({ companyId, onClose }: { companyId: unknown; onClose: () => void }) {
  const queryClient = useQueryClient();
  const trips = useQuery({ queryKey: ["transport-trips-picker", companyId, 200], queryFn: () => tripsApi.list({ limit: 200 }) });
  const [code, setCode] = useState("");
  const [tripId, setTripId] = useState("");
  const [reason, setReason] = useState("");
  const { saving, runSave } = useSaveAction();
  const save = () =>
    runSave(async (done) => {
      await transportReturnsApi.create({ code: code.trim(), trip_id: tripId ? Number(tripId) : null, reason });
      done("Retur creat.");
      await invalidateKeys(queryClient, ["transport-returns"]);
      onClose();
    }, "Eroare.");
  return (
    <PanelDialog open onClose={onClose} title="Retur nou" reads={[trips]} footer={<DialogActions onCancel={onClose} onConfirm={() => void save()} disabled={!code.trim() || saving}> Creează</DialogActions>}>
      <div className="grid gap-3">
        <Field label="Cod retur *">
          <input className={inputClass} placeholder="ex: RET-2026-0001" value={code} onChange={(e) => setCode(e.target.value)} />
        </Field>
        <Field label="Cursă (opțional)">
          <select className={inputClass} value={tripId} onChange={(e) => setTripId(e.target.value)}>
            <option value="">— fără cursă —</option>
            {trips.data?.items.map((t) => (
              <option key={t.id} value={t.id}>
                {t.code} · {t.origin_address} → {t.dest_address}
              </option>
            ))}
          </select>
        </Field>
        <Field label="Motiv">
          <input className={inputClass} placeholder="ex: marfă deteriorată" value={reason} onChange={(e) => setReason(e.target.value)} />
        </Field>
      </div>
    </PanelDialog>
  );
}

function StatusSelect({ item }: { item: TransportReturn }) {
  const queryClient = useQueryClient();
  const [busy, setBusy] = useState(false);
  const change = async (status: string) => {
    if (status === item.status) return;
    setBusy(true);
    await saveAndTell(async (done) => {
      await transportReturnsApi.setStatus(item.id, status);
      done("Status actualizat.");
    }, "Eroare.");
    // Either way the select shows what the service holds.
    await invalidateKeys(queryClient, ["transport-returns"]);
    setBusy(false);
  };
  return (
    <select className={`${inputClass} w-40`} aria-label={`Schimbă stare ${item.code}`} value={item.status} disabled={busy} onChange={(e) => void change(e.target.value)}>
      {returnStatuses.map((s) => (
        <option key={s.value} value={s.value}>
          {s.label}
        </option>
      ))}
    </select>
  );
}

export function TransportReturnsPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [creating, setCreating] = useState(false);
  const { typed, setTyped, page, perPage, setPage, setPerPage, list } = useSearchedList("transport-returns", transportReturnsApi.list);
  const rows = list.data?.items ?? [];
  return (
    <div className="space-y-4">
      <PageHeader title="Retururi" subtitle="Marfă returnată / refuzată, legată de cursă sau expediție.">
        <SearchField value={typed} onChange={setTyped} placeholder="Caută cod retur, cod cursă…" label="Caută retururi" className="relative w-64" />
        <button type="button" className={buttonClass.primary} onClick={() => setCreating(true)}>
          <Plus className="h-4 w-4" aria-hidden /> Retur nou
        </button>
      </PageHeader>
      <ListTable headers={["Cod", "Cursă", "Motiv", "Stare", "Schimbă stare"]}>
        {failedRead(list) ? (
          <ReadFailureRow span={5} read={list} />
        ) : list.data && rows.length === 0 ? (
          <EmptyRow span={5}>Niciun retur.</EmptyRow>
        ) : (
          rows.map((r) => {
            const badge = returnBadge(r.status);
            return (
              <tr key={r.id} data-testid="return-row">
                <td className={cellClass}>
                  <div className="font-medium">{r.code}</div>
                  <div className="text-xs text-slate-500 md:hidden">
                    Cursă: {r.trip_code ?? "—"}
                    <br />
                    {r.reason}
                  </div>
                </td>
                <td className={cellClass}>{r.trip_code ?? "—"}</td>
                <td className={cellClass}>{r.reason || "—"}</td>
                <td className={cellClass}>
                  <StatusBadge tone={badge.tone}>{badge.label}</StatusBadge>
                </td>
                <td className={cellClass}>
                  <StatusSelect item={r} />
                </td>
              </tr>
            );
          })
        )}
      </ListTable>
      <Pagination page={page} perPage={perPage} total={list.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />
      {creating ? <NewReturnDialog companyId={companyId} onClose={() => setCreating(false)} /> : null}
    </div>
  );
}
