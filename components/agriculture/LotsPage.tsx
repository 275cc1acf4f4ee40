"use client";

import { builtFileName } from "@/lib/documents/file-name";
import { useDeferredValue, useState } from "react";
import { keepPreviousData, useQuery, useQueryClient } from "@tanstack/react-query";
import { Download, ExternalLink, QrCode } from "lucide-react";
import { dataUrlBlob, usePortalQr } from "@/components/settings/portal/PortalQr";
import { ListTable, DroppedFields, wideColumn } from "@/components/ui/list-table";
import { Pagination } from "@/components/ui/pagination";
import { useSaveAction } from "@/components/ui/use-save-action";
import { agriLotsApi, cropCampaignsApi, type HarvestLot } from "@/lib/api/agriculture";
import { saveBlob } from "@/lib/api/downloads";
import { formatQty, numberOrNull } from "@/lib/agriculture/display";
import { pathSegment } from "@/lib/api/url";
import { publicOrigin } from "@/lib/ui/public-origin";
import { usePagination } from "@/lib/ui/use-pagination";
import { AgriField, AgriModal, AgriPageHeader, AgriSearchBox, asText, buttonClass, cellClass, EmptyRow, inputClass, Options, pickedId, PickerOptions, refetch, RowActions, SaveFooter, useCompanyId, useDeactivate } from "./kit";
import { ReadFailureRow, failedRead } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";
import { useReadForm } from "@/lib/ui/use-read-form";

export const lotStatuses: Record<string, string> = { in_storage: "În depozit", sold: "Vândut", processed: "Procesat", recalled: "Retras (recall)" };

/** The public passport's link of a lot. */
export function passportLink(token: string): string {
  return `${publicOrigin()}/t/${pathSegment(token)}`;
}

function LotDialog({ lot, onClose }: { lot: HarvestLot | null; onClose: () => void }) {
  const companyId = useCompanyId();
  const queryClient = useQueryClient();
  const { saving, runSave } = useSaveAction();
  const cycles = useQuery({ queryKey: ["agri-cycles-picker", companyId], queryFn: () => cropCampaignsApi.list({ limit: 300 }), staleTime: 300_000 });
  const [form, setForm] = useReadForm(lot, () => ({
    crop_cycle_id: asText(lot?.crop_cycle_id),
    code: lot?.code ?? "",
    harvest_date: lot?.harvest_date ?? "",
    quantity_kg: asText(lot?.quantity_kg),
    unit: lot?.unit ?? "kg",
    status: lot?.status ?? "in_storage",
    storage: lot?.storage ?? "",
  }));
  const set = (key: keyof typeof form) => (e: { target: { value: string } }) => setForm((f) => ({ ...f, [key]: e.target.value }));
  const save = () =>
    runSave(async (done) => {
      const body = { ...form, crop_cycle_id: pickedId(cycles.data?.items, form.crop_cycle_id), harvest_date: form.harvest_date || null, quantity_kg: numberOrNull(form.quantity_kg), notes: lot?.notes ?? "" };
      if (lot) await agriLotsApi.update(lot.id, body);
      else await agriLotsApi.create(body);
      done(lot ? "Lot actualizat." : "Lot adăugat.");
      await refetch(queryClient, ["agri-lots"]);
      onClose();
    }, "Eroare.");
  return (
    <AgriModal title={lot ? "Editează lot" : "Lot de producție nou"} onClose={onClose} reads={[cycles]} footer={<SaveFooter onClose={onClose} onSave={() => void save()} disabled={saving || !form.crop_cycle_id || !form.code.trim()} />}>
      <div className="grid gap-3 sm:grid-cols-2">
        <AgriField label="Campanie (cultură × parcelă) *" className="sm:col-span-2">
          <select className={inputClass} value={form.crop_cycle_id} onChange={set("crop_cycle_id")}>
            <PickerOptions items={cycles.data?.items} label={(c) => `${c.crop_name} · ${c.parcel_name} (${c.season_year})`} />
          </select>
        </AgriField>
        <AgriField label="Cod lot *">
          <input className={inputClass} placeholder="ex: LOT-2026-001" value={form.code} onChange={set("code")} />
        </AgriField>
        <AgriField label="Data recoltă">
          <input className={inputClass} type="date" value={form.harvest_date} onChange={set("harvest_date")} />
        </AgriField>
        <AgriField label="Cantitate">
          <input className={inputClass} type="number" step="0.01" value={form.quantity_kg} onChange={set("quantity_kg")} />
        </AgriField>
        <AgriField label="Unitate">
          <input className={inputClass} placeholder="kg, to..." value={form.unit} onChange={set("unit")} />
        </AgriField>
        <AgriField label="Status">
          <select className={inputClass} value={form.status} onChange={set("status")}>
            <Options labels={lotStatuses} />
          </select>
        </AgriField>
        <AgriField label="Depozit/locație">
          <input className={inputClass} value={form.storage} onChange={set("storage")} />
        </AgriField>
      </div>
    </AgriModal>
  );
}

function QrDialog({ lot, onClose }: { lot: HarvestLot; onClose: () => void }) {
  const link = passportLink(lot.public_token);
  const qr = usePortalQr(link, 320);
  return (
    <AgriModal title={`Cod QR — ${lot.code}`} onClose={onClose} size="md">
      <div className="space-y-3 text-center text-sm">
        {qr ? (
          <img src={qr} alt={`Cod QR ${lot.code}`} width={320} height={320} className="mx-auto h-64 w-64 rounded border border-slate-200" data-testid="lot-qr" />
        ) : (
          <div className="mx-auto h-64 w-64 animate-pulse rounded border border-dashed border-slate-300" aria-hidden />
        )}
        <p className="text-slate-600">Scanat de client/regulator, deschide pașaportul produsului: origine, lucrări, tratamente și dată recoltă.</p>
        <div className="flex justify-center gap-2">
          <a href={link} target="_blank" rel="noopener noreferrer" className={buttonClass.secondary}>
            <ExternalLink className="h-4 w-4" aria-hidden /> Deschide pașaport
          </a>
          <button type="button" className={buttonClass.primary} disabled={!qr} onClick={() => qr && saveBlob(dataUrlBlob(qr), builtFileName`QR-${lot.code}.png`)}>
            <Download className="h-4 w-4" aria-hidden /> Descarcă QR
          </button>
        </div>
        <p className="break-all text-xs text-slate-500" data-testid="passport-link">
          {link}
        </p>
      </div>
    </AgriModal>
  );
}

export function LotsPage() {
  const companyId = useCompanyId();
  const [typed, setTyped] = useState("");
  const search = useDeferredValue(typed);
  const { page, perPage, offset, setPage, setPerPage } = usePagination({ resetKey: search });
  const [editing, setEditing] = useState<HarvestLot | null | "new">(null);
  const [qr, setQr] = useState<HarvestLot | null>(null);
  const list = useQuery({
    queryKey: ["agri-lots", companyId, page, perPage, search],
    queryFn: () => agriLotsApi.list({ q: search, limit: perPage, offset }),
    staleTime: 60_000,
    enabled: companyId !== null,
    placeholderData: keepPreviousData,
  });
  const rows = list.data?.items ?? [];
  const deactivate = useDeactivate<HarvestLot>((lot) => agriLotsApi.remove(lot.id), (lot) => `Dezactivezi lotul „${lot.code}"?`, "Lot dezactivat.", ["agri-lots"]);
  return (
    <div className="space-y-4">
      <AgriPageHeader title="Trasabilitate" count={list.data?.count} unit={["lot", "loturi"]} addLabel="Adaugă lot" onAdd={() => setEditing("new")} />
      <AgriSearchBox value={typed} onChange={setTyped} placeholder="Caută după cod lot, cultură, parcelă..." busy={list.isFetching} />
      <ListTable headers={["Cod lot", "Cultură", "Parcelă", "An", "Recoltă", "Cantitate", "Status", ""]} wideHeaders={["An", "Recoltă"]}>
        {failedRead(list) ? (
          <ReadFailureRow span={8} read={list} />
        ) : rows.length === 0 && !list.isFetching ? (
          <EmptyRow span={8}>Niciun lot. Adaugă primul (la recoltare).</EmptyRow>
        ) : (
          rows.map((lot) => (
            <tr key={lot.id} data-testid="lot-row" className={lot.is_active ? "" : "text-slate-400"}>
              <td className={`${cellClass} font-medium`}>
                {lot.code}
                <DroppedFields fields={[`An ${lot.season_year}`, lot.harvest_date ? `Recoltă ${lot.harvest_date}` : null]} />
              </td>
              <td className={cellClass}>{lot.crop_name}</td>
              <td className={cellClass}>{lot.parcel_name}</td>
              <td className={`${cellClass} ${wideColumn}`}>{lot.season_year}</td>
              <td className={`${cellClass} ${wideColumn} whitespace-nowrap`}>{lot.harvest_date ?? "—"}</td>
              <td className={`${cellClass} whitespace-nowrap`}>
                {formatQty(lot.quantity_kg)} {lot.unit}
              </td>
              <td className={cellClass}>{ownEntry(lotStatuses, lot.status) ?? lot.status}</td>
              <td className={`${cellClass} whitespace-nowrap`}>
                <RowActions name={lot.code} active={lot.is_active} onEdit={() => setEditing(lot)} onDeactivate={() => void deactivate(lot)}>
                  <button type="button" className={buttonClass.icon} aria-label={`Cod QR / pașaport ${lot.code}`} title="Cod QR / pașaport" onClick={() => setQr(lot)}>
                    <QrCode className="h-4 w-4" aria-hidden />
                  </button>
                </RowActions>
              </td>
            </tr>
          ))
        )}
      </ListTable>
      <Pagination page={page} perPage={perPage} total={list.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />
      {editing ? <LotDialog lot={editing === "new" ? null : editing} onClose={() => setEditing(null)} /> : null}
      {qr ? <QrDialog lot={qr} onClose={() => setQr(null)} /> : null}
    </div>
  );
}
