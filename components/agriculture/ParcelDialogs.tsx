"use client";

import { useRef, useState } from "react";
import dynamic from "next/dynamic";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Layers, Trash2, Upload } from "lucide-react";
import { toast } from "sonner";
import { useSaveAction } from "@/components/ui/use-save-action";
import { agriMapApi, farmsApi, parcelsApi, type GeoPolygon, type Parcel } from "@/lib/api/agriculture";
import { numberOrZero, soilTypes } from "@/lib/agriculture/display";
import { areaHectares, closedPolygon, parseBoundaryFile, ringCentroid, round, type Point } from "@/lib/agriculture/geometry";
import { AgriField, AgriModal, asText, buttonClass, inputClass, Options, pickedId, PickerOptions, refetch, SaveFooter, useCompanyId } from "./kit";
import { PARCEL_KEYS } from "./query-keys";
import { useReadForm } from "@/lib/ui/use-read-form";

// The map library arrives with the first map shown, never with the dialog.
const FarmMap = dynamic(() => import("./FarmMap").then((m) => m.FarmMap), { ssr: false, loading: () => <div className="h-80 animate-pulse rounded-xl bg-slate-100" aria-hidden /> });

type ParcelForm = Record<"name" | "code" | "farm_id" | "area_ha" | "soil_type" | "apia_block_code" | "county" | "locality", string> & {
  centroid_lat: number | null;
  centroid_lon: number | null;
  boundary: GeoPolygon | null;
};

/** A contour from the map or a file: the boundary, and the area and centroid it gives. */
export function withContour(form: ParcelForm, polygon: GeoPolygon | null, area: number, centroid: Point | null): ParcelForm {
  if (!polygon) return { ...form, boundary: null };
  return {
    ...form,
    boundary: polygon,
    area_ha: area > 0 ? String(round(area, 4)) : form.area_ha,
    centroid_lon: centroid ? round(centroid[0], 6) : form.centroid_lon,
    centroid_lat: centroid ? round(centroid[1], 6) : form.centroid_lat,
  };
}

export function ParcelDialog({ parcel, onClose }: { parcel: Parcel | null; onClose: () => void }) {
  const companyId = useCompanyId();
  const queryClient = useQueryClient();
  const { saving, runSave } = useSaveAction();
  const farms = useQuery({ queryKey: ["agri-farms-picker", companyId], queryFn: () => farmsApi.list({ active_only: true, limit: 200 }), staleTime: 300_000 });
  const [form, setForm] = useReadForm(parcel, (): ParcelForm => ({
    name: parcel?.name ?? "",
    code: parcel?.code ?? "",
    farm_id: asText(parcel?.farm_id),
    area_ha: asText(parcel?.area_ha),
    soil_type: parcel?.soil_type ?? "other",
    apia_block_code: parcel?.apia_block_code ?? "",
    county: parcel?.county ?? "",
    locality: parcel?.locality ?? "",
    centroid_lat: parcel?.centroid_lat ?? null,
    centroid_lon: parcel?.centroid_lon ?? null,
    boundary: parcel?.boundary ?? null,
  }));
  const [mapBoundary, setMapBoundary] = useReadForm(parcel, (): GeoPolygon | null => parcel?.boundary ?? null);
  const file = useRef<HTMLInputElement>(null);
  const set = (key: keyof ParcelForm) => (e: { target: { value: string } }) => setForm((f) => ({ ...f, [key]: e.target.value }));
  const importContour = async (chosen: File | undefined) => {
    if (file.current) file.current.value = "";
    if (!chosen) return;
    const ring = parseBoundaryFile(chosen.name, await chosen.text());
    if (!ring) {
      toast.error("Fișier invalid (acceptat: GeoJSON sau KML cu un poligon).");
      return;
    }
    const polygon = closedPolygon(ring);
    const area = areaHectares(ring);
    setForm((f) => withContour(f, polygon, area, ringCentroid(ring)));
    setMapBoundary(polygon);
    toast.success(`Contur importat: ${area.toFixed(2)} ha.`);
  };
  const save = () =>
    runSave(async (done) => {
      const body = {
        name: form.name,
        code: form.code,
        farm_id: pickedId(farms.data?.items, form.farm_id),
        area_ha: numberOrZero(form.area_ha),
        soil_type: form.soil_type,
        county: form.county,
        locality: form.locality,
        apia_block_code: form.apia_block_code,
        centroid_lat: form.centroid_lat,
        centroid_lon: form.centroid_lon,
        boundary: form.boundary,
        notes: parcel?.notes ?? "",
      };
      if (parcel) await parcelsApi.update(parcel.id, body);
      else await parcelsApi.create(body);
      done(parcel ? "Parcelă actualizată." : "Parcelă adăugată.");
      await refetch(queryClient, PARCEL_KEYS);
      onClose();
    }, "Eroare.");
  return (
    <AgriModal title={parcel ? "Editează parcelă" : "Parcelă nouă"} onClose={onClose} size="xl" reads={[farms]} footer={<SaveFooter onClose={onClose} onSave={() => void save()} disabled={saving || !form.name.trim()} />}>
      <div className="space-y-2">
        <div className="flex flex-wrap items-center justify-between gap-2">
          <p className="text-xs text-slate-600">Desenează conturul pe hartă (suprafața se calculează automat) sau importă un fișier.</p>
          <label className={`${buttonClass.small} cursor-pointer`}>
            <Upload className="h-3.5 w-3.5" aria-hidden /> Import GeoJSON/KML
            <input ref={file} type="file" accept=".geojson,.json,.kml" className="sr-only" aria-label="Import GeoJSON/KML" onChange={(e) => void importContour(e.target.files?.[0])} />
          </label>
        </div>
        <FarmMap mode="edit" initialBoundary={mapBoundary} onChange={(polygon, area, centroid) => setForm((f) => withContour(f, polygon, area, centroid))} />
      </div>
      <div className="mt-3 grid gap-3 sm:grid-cols-4">
        <AgriField label="Nume *">
          <input className={inputClass} value={form.name} onChange={set("name")} />
        </AgriField>
        <AgriField label="Cod parcelă">
          <input className={inputClass} value={form.code} onChange={set("code")} />
        </AgriField>
        <AgriField label="Fermă">
          <select className={inputClass} value={form.farm_id} onChange={set("farm_id")}>
            <PickerOptions items={farms.data?.items} blank="— fără fermă —" label={(f) => f.name} />
          </select>
        </AgriField>
        <AgriField label="Suprafață (ha)">
          <input className={inputClass} type="number" step="0.0001" value={form.area_ha} onChange={set("area_ha")} />
        </AgriField>
        <AgriField label="Tip sol">
          <select className={inputClass} value={form.soil_type} onChange={set("soil_type")}>
            <Options labels={soilTypes} />
          </select>
        </AgriField>
        <AgriField label="Bloc APIA (LPIS)">
          <input className={inputClass} value={form.apia_block_code} onChange={set("apia_block_code")} />
        </AgriField>
        <AgriField label="Județ">
          <input className={inputClass} value={form.county} onChange={set("county")} />
        </AgriField>
        <AgriField label="Localitate">
          <input className={inputClass} value={form.locality} onChange={set("locality")} />
        </AgriField>
      </div>
    </AgriModal>
  );
}

export function OverlaysDialog({ onClose }: { onClose: () => void }) {
  const companyId = useCompanyId();
  const queryClient = useQueryClient();
  const { saving, runSave } = useSaveAction();
  const overlays = useQuery({ queryKey: ["agri-map-overlays", companyId], queryFn: () => agriMapApi.overlays(), staleTime: 600_000 });
  const blank = { name: "", layer: "", url: "", version: "1.3.0", opacity: 0.7 };
  const [form, setForm] = useState(blank);
  const add = () =>
    runSave(async (done) => {
      await agriMapApi.addOverlay(form);
      done("Strat adăugat.");
      setForm(blank);
      await refetch(queryClient, ["agri-map-overlays"]);
    }, "Eroare.");
  const remove = (id: string | number) =>
    runSave(async (done) => {
      await agriMapApi.removeOverlay(id);
      done("Strat eliminat.");
      await refetch(queryClient, ["agri-map-overlays"]);
    }, "Eroare.");
  const list = overlays.data?.overlays ?? [];
  return (
    <AgriModal
      title="Straturi proprii (WMS / ArcGIS)"
      onClose={onClose}
      reads={[overlays]}
      footer={
        <button type="button" className={buttonClass.secondary} onClick={onClose}>
          Închide
        </button>
      }
    >
      <p className="text-sm text-slate-600">
        Straturile oficiale APIA/ANCPI sunt deja disponibile pe hartă (panoul „Straturi oficiale” stânga-sus, APIA pornit implicit). Aici adaugi orice alt serviciu propriu WMS/ArcGIS (ex. OCPI județean).
      </p>
      <ul className="my-3 divide-y divide-slate-100 text-sm">
        {overlays.data && list.length === 0 ? <li className="py-2 text-slate-500">Niciun strat adăugat.</li> : null}
        {list.map((o) => (
          <li key={o.id} className="flex items-center justify-between gap-2 py-2" data-testid="overlay-row">
            <span className="min-w-0">
              <span className="font-medium">{o.name}</span>
              <span className="block truncate text-xs text-slate-500">
                {o.layer || "—"} · {o.url}
              </span>
            </span>
            <button type="button" className={buttonClass.danger} aria-label={`Elimină ${o.name}`} disabled={saving} onClick={() => void remove(o.id)}>
              <Trash2 className="h-4 w-4" aria-hidden />
            </button>
          </li>
        ))}
      </ul>
      <div className="grid gap-3 sm:grid-cols-2">
        <AgriField label="Nume">
          <input className={inputClass} placeholder="ex: ANCPI cadastru" value={form.name} onChange={(e) => setForm((f) => ({ ...f, name: e.target.value }))} />
        </AgriField>
        <AgriField label="Layer (WMS)">
          <input className={inputClass} value={form.layer} onChange={(e) => setForm((f) => ({ ...f, layer: e.target.value }))} />
        </AgriField>
        <AgriField label="URL serviciu WMS">
          <input className={inputClass} placeholder="https://.../wms" value={form.url} onChange={(e) => setForm((f) => ({ ...f, url: e.target.value }))} />
        </AgriField>
        <AgriField label="Versiune WMS">
          <select className={inputClass} value={form.version} onChange={(e) => setForm((f) => ({ ...f, version: e.target.value }))}>
            <option value="1.3.0">1.3.0</option>
            <option value="1.1.1">1.1.1</option>
          </select>
        </AgriField>
      </div>
      <button type="button" className={`${buttonClass.primary} mt-3`} disabled={saving || !form.name.trim() || !form.url.trim()} onClick={() => void add()}>
        <Layers className="h-4 w-4" aria-hidden /> Adaugă strat
      </button>
    </AgriModal>
  );
}
