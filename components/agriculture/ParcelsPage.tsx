"use client";

import { useDeferredValue, useRef, useState } from "react";
import dynamic from "next/dynamic";
import { keepPreviousData, useQuery, useQueryClient } from "@tanstack/react-query";
import { Layers, Upload } from "lucide-react";
import { toast } from "sonner";
import { ListTable, DroppedFields, wideColumn } from "@/components/ui/list-table";
import { onDemand, useLoadWhenIdle, useOnDemand } from "@/components/ui/on-demand";
import { Pagination } from "@/components/ui/pagination";
import { startSave } from "@/components/ui/use-save-action";
import { ApiError } from "@/lib/api/api-error";
import { agriMapApi, parcelImportApi, parcelsApi, type Parcel } from "@/lib/api/agriculture";
import { formatQty, soilTypes } from "@/lib/agriculture/display";
import { importItem, parseParcelsFile } from "@/lib/agriculture/geometry";
import { usePagination } from "@/lib/ui/use-pagination";
import { AgriPageHeader, AgriSearchBox, buttonClass, cellClass, EmptyRow, refetch, RowActions, useCompanyId, useDeactivate } from "./kit";
import { LaterReadFailure, ReadFailureRow, failedRead, gateReads } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";
import { PARCEL_KEYS } from "./query-keys";

// The map library arrives with the first map shown, never with the page.
const FarmMap = dynamic(() => import("./FarmMap").then((m) => m.FarmMap), { ssr: false, loading: () => <div className="h-80 animate-pulse rounded-xl bg-slate-100" aria-hidden /> });
// The parcel and overlay dialogs follow the list.
const parcelDialogs = onDemand(() => import("./ParcelDialogs"));
const pieces = [parcelDialogs] as const;

const hasBoundary = (p: Parcel) => Boolean(p.boundary && typeof p.boundary === "object" && Object.keys(p.boundary).length);

/** The import's toast, as the service counts. */
export function importToast(created: number, skipped: number): string {
  return `${created} parcele importate${skipped > 0 ? `, ${skipped} ignorate` : ""}.`;
}

/** A failed import's message: the service's detail, the file's fault, or a plain failure. */
function importFailure(error: unknown): string {
  if (error instanceof ApiError && error.detail) return error.detail;
  if (error instanceof Error && error.message) return error.message;
  return "Import eșuat.";
}

export function ParcelsPage() {
  const companyId = useCompanyId();
  const queryClient = useQueryClient();
  const [view, setView] = useState<"list" | "map">("list");
  const [typed, setTyped] = useState("");
  const search = useDeferredValue(typed);
  const { page, perPage, offset, setPage, setPerPage } = usePagination({ resetKey: search });
  const [editing, setEditing] = useState<Parcel | null | "new">(null);
  const [overlaysOpen, setOverlaysOpen] = useState(false);
  const bulkFile = useRef<HTMLInputElement>(null);
  const dialogs = useOnDemand(parcelDialogs, editing !== null || overlaysOpen);
  useLoadWhenIdle(pieces);
  const list = useQuery({
    queryKey: ["agri-parcels", companyId, page, perPage, search],
    queryFn: () => parcelsApi.list({ q: search, limit: perPage, offset }),
    staleTime: 60_000,
    enabled: companyId !== null && view === "list",
    placeholderData: keepPreviousData,
  });
  const mapParcels = useQuery({ queryKey: ["agri-parcels-map", companyId], queryFn: () => parcelsApi.list({ active_only: true, limit: 500 }), staleTime: 60_000, enabled: companyId !== null && view === "map" });
  const overlays = useQuery({ queryKey: ["agri-map-overlays", companyId], queryFn: () => agriMapApi.overlays(), staleTime: 600_000, enabled: companyId !== null && view === "map" });
  const rows = list.data?.items ?? [];
  const ownOverlays = overlays.data?.overlays ?? [];

  const bulkImport = async (chosen: File | undefined) => {
    if (bulkFile.current) bulkFile.current.value = "";
    if (!chosen) return;
    const outcome = startSave();
    try {
      const rings = parseParcelsFile(chosen.name, await chosen.text());
      if (!rings.length) throw new Error("Niciun poligon valid în fișier (GeoJSON/KML).");
      const answer = await parcelImportApi.bulk(rings.map(importItem));
      outcome.done(importToast(answer.created, answer.skipped));
      await refetch(queryClient, PARCEL_KEYS);
    } catch (error) {
      toast.error(importFailure(error));
    }
  };
  const deactivate = useDeactivate<Parcel>((p) => parcelsApi.remove(p.id), (p) => `Dezactivezi „${p.name}"?`, "Parcelă dezactivată.", PARCEL_KEYS);
  const openParcel = (id: Parcel["id"]) => {
    const found = mapParcels.data?.items.find((p) => String(p.id) === String(id));
    if (found) setEditing(found);
  };

  return (
    <div className="space-y-4">
      <AgriPageHeader title="Parcele" count={view === "list" ? list.data?.count : undefined} unit={["parcelă", "parcele"]} addLabel="Adaugă parcelă" onAdd={() => setEditing("new")}>
        <div className="inline-flex rounded-md border border-slate-300" role="group" aria-label="Vizualizare">
          {(
            [
              ["list", "Listă"],
              ["map", "Hartă"],
            ] as const
          ).map(([key, label]) => (
            <button key={key} type="button" aria-pressed={view === key} className={`px-3 py-1.5 text-sm ${view === key ? "bg-slate-900 text-white" : "bg-white text-slate-700"}`} onClick={() => setView(key)}>
              {label}
            </button>
          ))}
        </div>
        <label className={`${buttonClass.secondary} cursor-pointer`}>
          <Upload className="h-4 w-4" aria-hidden /> Import parcele (GeoJSON/KML)
          <input ref={bulkFile} type="file" accept=".geojson,.json,.kml" className="sr-only" aria-label="Import parcele (GeoJSON/KML)" onChange={(e) => void bulkImport(e.target.files?.[0])} />
        </label>
        {view === "map" ? (
          <button type="button" className={buttonClass.secondary} onClick={() => setOverlaysOpen(true)}>
            <Layers className="h-4 w-4" aria-hidden /> Straturi oficiale{ownOverlays.length ? ` (${ownOverlays.length})` : ""}
          </button>
        ) : null}
      </AgriPageHeader>
      {view === "list" ? (
        <>
          <AgriSearchBox value={typed} onChange={setTyped} placeholder="Caută după nume, cod, localitate..." busy={list.isFetching} />
          <ListTable headers={["Parcelă", "Fermă", "Suprafață (ha)", "Sol", "Localitate", "Contur", "Stare", ""]} wideHeaders={["Fermă", "Sol", "Localitate"]}>
            {failedRead(list) ? (
              <ReadFailureRow span={8} read={list} />
            ) : rows.length === 0 && !list.isFetching ? (
              <EmptyRow span={8}>Nicio parcelă. Adaugă prima.</EmptyRow>
            ) : (
              rows.map((p) => (
                <tr key={p.id} data-testid="parcel-row" className={p.is_active ? "" : "text-slate-400"}>
                  <td className={cellClass}>
                    <div className="font-medium">{p.code ? `${p.name} · ${p.code}` : p.name}</div>
                    <DroppedFields fields={[`${formatQty(p.area_ha, 4)} ha`, ownEntry(soilTypes, p.soil_type) ?? soilTypes.other, p.farm_name, p.locality]} />
                  </td>
                  <td className={`${cellClass} ${wideColumn}`}>{p.farm_name ?? "—"}</td>
                  <td className={cellClass} data-testid="parcel-area">
                    {formatQty(p.area_ha, 4)}
                  </td>
                  <td className={`${cellClass} ${wideColumn}`}>{ownEntry(soilTypes, p.soil_type) ?? soilTypes.other}</td>
                  <td className={`${cellClass} ${wideColumn}`}>{p.locality || "—"}</td>
                  <td className={cellClass}>{hasBoundary(p) ? "✓ hartă" : "—"}</td>
                  <td className={cellClass}>{p.is_active ? "Activă" : "Inactivă"}</td>
                  <td className={`${cellClass} whitespace-nowrap`}>
                    <RowActions name={p.name} active={p.is_active} onEdit={() => setEditing(p)} onDeactivate={() => void deactivate(p)} />
                  </td>
                </tr>
              ))
            )}
          </ListTable>
          <Pagination page={page} perPage={perPage} total={list.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />
        </>
      ) : (
        // An empty farm is what a failed read of the parcels would draw: the map waits for them.
        gateReads([mapParcels], { loading: <p className="text-sm text-slate-500">Se încarcă parcelele…</p> }) ?? (
          // The layers' failure belongs to the map it leaves without them: one section holds both.
          <section aria-label="Hartă parcele" className="space-y-2">
            <LaterReadFailure read={overlays} className="" />
            <FarmMap mode="view" className="h-[32rem]" parcels={mapParcels.data?.items ?? []} overlays={ownOverlays} onSelect={openParcel} />
          </section>
        )
      )}
      {editing && dialogs ? <dialogs.ParcelDialog parcel={editing === "new" ? null : editing} onClose={() => setEditing(null)} /> : null}
      {overlaysOpen && dialogs ? <dialogs.OverlaysDialog onClose={() => setOverlaysOpen(false)} /> : null}
    </div>
  );
}
