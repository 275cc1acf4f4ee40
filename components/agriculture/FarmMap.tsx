"use client";

import { useEffect, useRef, useState } from "react";
import { GeolocateControl, LngLatBounds, Map as MapLibre, Marker, NavigationControl, setWorkerUrl, type GeoJSONSource, type StyleSpecification } from "maplibre-gl";
import "maplibre-gl/dist/maplibre-gl.css";
import { officialTilePrefix, type GeoPolygon, type MapOverlay, type Parcel } from "@/lib/api/agriculture";
import { apiAuthHooks } from "@/lib/api/auth-hooks";
import { areaHectares, closedPolygon, outerRing, ringCentroid, type Point, type Ring } from "@/lib/agriculture/geometry";
import { addressSearchUrl, readAddressHit } from "@/lib/agriculture/map-rules";
import { buttonClass, inputClass } from "./kit";

setWorkerUrl(new URL("maplibre-gl/dist/maplibre-gl-worker.mjs", import.meta.url).href);

const ESRI = "https://server.arcgisonline.com/ArcGIS/rest/services";
const APIA = { id: "apia_lpis", name: "APIA — parcele (LPIS)", opacity: 0.9 };

const BASE_STYLE: StyleSpecification = {
  version: 8,
  sources: {
    osm: { type: "raster", tiles: ["https://tile.openstreetmap.org/{z}/{x}/{y}.png"], tileSize: 256, attribution: "© OpenStreetMap contributors" },
    satellite: { type: "raster", tiles: [`${ESRI}/World_Imagery/MapServer/tile/{z}/{y}/{x}`], tileSize: 256, maxzoom: 19, attribution: "© Esri, Maxar, Earthstar Geographics" },
    labels: { type: "raster", tiles: [`${ESRI}/Reference/World_Boundaries_and_Places/MapServer/tile/{z}/{y}/{x}`], tileSize: 256 },
  },
  layers: [
    { id: "background", type: "background", paint: { "background-color": "#eef2f0" } },
    { id: "osm", type: "raster", source: "osm", layout: { visibility: "none" } },
    { id: "satellite", type: "raster", source: "satellite" },
    { id: "labels", type: "raster", source: "labels", paint: { "raster-opacity": 0.85 } },
  ],
};

type OfficialLayer = { id: string; name: string; opacity: number };

export type FarmMapProps =
  | { mode: "view"; parcels: Array<Pick<Parcel, "id" | "name" | "boundary" | "centroid_lat" | "centroid_lon">>; overlays?: MapOverlay[]; onSelect?: (id: Parcel["id"]) => void; className?: string }
  | { mode: "edit"; initialBoundary?: GeoPolygon | null; onChange: (polygon: GeoPolygon | null, areaHa: number, centroid: Point | null) => void; className?: string };

type Feature = { type: "Feature"; properties: Record<string, string>; geometry: GeoPolygon | { type: "Point"; coordinates: Point } };
const empty = { type: "FeatureCollection" as const, features: [] as Feature[] };

function parcelFeatures(parcels: Extract<FarmMapProps, { mode: "view" }>["parcels"]) {
  const features: Feature[] = [];
  const points: Point[] = [];
  for (const p of parcels) {
    const ring = outerRing(p.boundary);
    if (ring && ring.length >= 3) {
      features.push({ type: "Feature", properties: { id: String(p.id), name: p.name }, geometry: closedPolygon(ring) });
      points.push(...ring);
    } else if (p.centroid_lat !== null && p.centroid_lon !== null) points.push([p.centroid_lon, p.centroid_lat]);
  }
  return { features, points };
}

function fit(map: MapLibre, points: Point[], padding: number, maxZoom: number) {
  if (!points.length) return;
  const bounds = new LngLatBounds(points[0], points[0]);
  for (const p of points) bounds.extend(p);
  map.fitBounds(bounds, { padding, maxZoom, animate: false });
}

function labelElement(name: string): HTMLElement {
  const el = document.createElement("div");
  el.textContent = name;
  el.className = "farm-map-label";
  el.style.cssText = "font-size:12px;color:#14532d;text-shadow:0 0 1.5px #fff,0 0 1.5px #fff,0 0 1.5px #fff;pointer-events:none;white-space:nowrap;font-weight:600";
  return el;
}

/** The farm map: all parcels (view) or one contour drawn by clicks (edit). */
export function FarmMap(props: FarmMapProps) {
  const container = useRef<HTMLDivElement>(null);
  const mapRef = useRef<MapLibre | null>(null);
  const [loaded, setLoaded] = useState(false);
  const [satellite, setSatellite] = useState(true);
  const [panel, setPanel] = useState(false);
  const [shown, setShown] = useState<Record<string, boolean>>({ [APIA.id]: true });
  const [ring, setRing] = useState<Ring>(() => (props.mode === "edit" ? (outerRing(props.initialBoundary) ?? []).filter((_p, i, all) => !(i === all.length - 1 && all.length > 1 && all[0][0] === all[i][0] && all[0][1] === all[i][1])) : []));
  const [drawing, setDrawing] = useState(false);
  const [query, setQuery] = useState("");
  const [searchNote, setSearchNote] = useState("");
  const labels = useRef<Marker[]>([]);
  const propsRef = useRef(props);
  propsRef.current = props;
  const drawingRef = useRef(drawing);
  drawingRef.current = drawing;

  const official: OfficialLayer[] = [APIA, ...(props.mode === "view" ? (props.overlays ?? []).map((o) => ({ id: String(o.id), name: o.name, opacity: o.opacity ?? 0.7 })) : [])];

  useEffect(() => {
    if (!container.current) return;
    const map = new MapLibre({
      container: container.current,
      style: BASE_STYLE,
      center: [25, 45.9],
      zoom: 6,
      attributionControl: { compact: true },
      // Only the service's own tiles carry the session's bearer.
      transformRequest: (url) => {
        const token = apiAuthHooks().getAccessToken();
        return url.startsWith(officialTilePrefix()) && token ? { url, headers: { Authorization: `Bearer ${token}` } } : { url };
      },
    });
    map.addControl(new NavigationControl({ showCompass: false }), "top-right");
    map.addControl(new GeolocateControl({ positionOptions: { enableHighAccuracy: true }, trackUserLocation: false, showUserLocation: true }), "top-right");
    map.on("click", (e) => {
      if (drawingRef.current) setRing((r) => [...r, [e.lngLat.lng, e.lngLat.lat]]);
    });
    map.on("load", () => {
      map.addSource("parcels", { type: "geojson", data: empty });
      map.addLayer({ id: "parcels-fill", type: "fill", source: "parcels", paint: { "fill-color": "#16a34a", "fill-opacity": 0.25 } });
      map.addLayer({ id: "parcels-line", type: "line", source: "parcels", paint: { "line-color": "#15803d", "line-width": 2 } });
      map.addSource("vertices", { type: "geojson", data: empty });
      map.addLayer({ id: "vertices", type: "circle", source: "vertices", paint: { "circle-radius": 5, "circle-color": "#ffffff", "circle-stroke-color": "#15803d", "circle-stroke-width": 2 } });
      map.on("click", "parcels-fill", (e) => {
        const current = propsRef.current;
        const id = e.features?.[0]?.properties?.id;
        if (current.mode === "view" && id !== undefined) current.onSelect?.(current.parcels.find((p) => String(p.id) === String(id))?.id ?? id);
      });
      map.on("mouseenter", "parcels-fill", () => {
        if (propsRef.current.mode === "view") map.getCanvas().style.cursor = "pointer";
      });
      map.on("mouseleave", "parcels-fill", () => {
        map.getCanvas().style.cursor = "";
      });
      setLoaded(true);
    });
    mapRef.current = map;
    return () => {
      map.remove();
      mapRef.current = null;
    };
  }, []);

  // Base layers.
  useEffect(() => {
    const map = mapRef.current;
    if (!map || !loaded) return;
    map.setLayoutProperty("osm", "visibility", satellite ? "none" : "visible");
    map.setLayoutProperty("satellite", "visibility", satellite ? "visible" : "none");
    map.setLayoutProperty("labels", "visibility", satellite ? "visible" : "none");
  }, [satellite, loaded]);

  // Official layers, added, shown, hidden or removed by id, always under the parcels.
  const officialKey = official.map((o) => `${o.id}:${o.opacity}`).join("|");
  useEffect(() => {
    const map = mapRef.current;
    if (!map || !loaded) return;
    const wanted = new Set(official.map((o) => `official-${o.id}`));
    for (const layer of map.getStyle().layers ?? []) {
      if (layer.id.startsWith("official-") && !wanted.has(layer.id)) {
        map.removeLayer(layer.id);
        map.removeSource(layer.id);
      }
    }
    for (const o of official) {
      const id = `official-${o.id}`;
      if (!map.getSource(id)) {
        map.addSource(id, { type: "raster", tiles: [`${officialTilePrefix()}${encodeURIComponent(o.id)}/{z}/{x}/{y}`], tileSize: 256 });
        map.addLayer({ id, type: "raster", source: id, paint: { "raster-opacity": o.opacity } }, "parcels-fill");
      }
      map.setLayoutProperty(id, "visibility", shown[o.id] ? "visible" : "none");
    }
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [officialKey, shown, loaded]);

  // View mode: the parcels, their labels and the fit whenever the list changes.
  const viewParcels = props.mode === "view" ? props.parcels : null;
  useEffect(() => {
    const map = mapRef.current;
    if (!map || !loaded || !viewParcels) return;
    const { features, points } = parcelFeatures(viewParcels);
    (map.getSource("parcels") as GeoJSONSource).setData({ type: "FeatureCollection", features });
    for (const m of labels.current) m.remove();
    labels.current = features.map((f) => {
      const c = ringCentroid((f.geometry as GeoPolygon).coordinates[0].slice(0, -1) as Ring)!;
      return new Marker({ element: labelElement(String(f.properties?.name ?? "")) }).setLngLat(c).addTo(map);
    });
    fit(map, points, 60, 15);
  }, [viewParcels, loaded]);

  // Edit mode: the working ring.
  useEffect(() => {
    const map = mapRef.current;
    if (!map || !loaded || props.mode !== "edit") return;
    const polygon = ring.length >= 3 ? closedPolygon(ring) : null;
    (map.getSource("parcels") as GeoJSONSource).setData({ type: "FeatureCollection", features: polygon ? [{ type: "Feature", properties: {}, geometry: polygon }] : [] });
    (map.getSource("vertices") as GeoJSONSource).setData({ type: "FeatureCollection", features: ring.map((p) => ({ type: "Feature", properties: {}, geometry: { type: "Point", coordinates: p } })) });
  }, [ring, loaded, props.mode]);

  // Edit mode: a new initial contour (an imported file) replaces the ring and the view fits it.
  const initial = props.mode === "edit" ? props.initialBoundary : null;
  useEffect(() => {
    const map = mapRef.current;
    if (!map || !loaded || propsRef.current.mode !== "edit") return;
    const r = outerRing(initial);
    if (!r || r.length < 3) return;
    const open = r.length > 3 && r[0][0] === r[r.length - 1][0] && r[0][1] === r[r.length - 1][1] ? r.slice(0, -1) : r;
    setRing(open);
    fit(map, open, 50, 16);
  }, [initial, loaded]);

  const report = (next: Ring) => {
    const current = propsRef.current;
    if (current.mode !== "edit") return;
    if (next.length >= 3) current.onChange(closedPolygon(next), areaHectares(next), ringCentroid(next));
    else current.onChange(null, 0, null);
  };

  const search = async () => {
    const map = mapRef.current;
    if (!map || !query.trim()) return;
    setSearchNote("");
    try {
      const response = await fetch(addressSearchUrl(query), { headers: { "Accept-Language": "ro" } });
      if (!response.ok) throw new Error(String(response.status));
      const hit = readAddressHit(await response.json());
      if (!hit) setSearchNote("Adresă negăsită.");
      else if (hit.box) map.fitBounds([[hit.box[2], hit.box[0]], [hit.box[3], hit.box[1]]], { padding: 60, maxZoom: 16, duration: 800 });
      else map.flyTo({ center: hit.point, zoom: 15, duration: 800 });
    } catch {
      setSearchNote("Căutarea adresei a eșuat.");
    }
  };

  return (
    <div className={`relative overflow-hidden rounded-xl border border-slate-200 ${props.className ?? "h-80"}`}>
      {/* The library styles its own container, so it gets one inside the positioned box. */}
      <div className="absolute inset-0">
        <div ref={container} className="h-full w-full" data-testid="farm-map" data-loaded={loaded ? "true" : "false"} />
      </div>
      <div className="absolute left-2 top-2 z-10 flex flex-col items-start gap-1">
        <div className="flex gap-1">
          <button type="button" className={buttonClass.small} onClick={() => setSatellite((s) => !s)}>
            {satellite ? "Hartă" : "Satelit"}
          </button>
          <button type="button" className={buttonClass.small} aria-expanded={panel} onClick={() => setPanel((p) => !p)}>
            Straturi oficiale
          </button>
        </div>
        {panel ? (
          <fieldset className="rounded-md bg-white/95 p-2 text-xs shadow">
            <legend className="sr-only">Straturi oficiale</legend>
            {official.map((o) => (
              <label key={o.id} className="flex items-center gap-1">
                <input type="checkbox" checked={Boolean(shown[o.id])} onChange={(e) => setShown((s) => ({ ...s, [o.id]: e.target.checked }))} />
                {o.name}
              </label>
            ))}
          </fieldset>
        ) : null}
        <form
          className="flex gap-1"
          onSubmit={(e) => {
            e.preventDefault();
            void search();
          }}
        >
          <input className={`${inputClass} w-56 bg-white`} placeholder="Caută adresă, localitate, parcelă…" aria-label="Caută adresă" value={query} onChange={(e) => setQuery(e.target.value)} />
          <button type="submit" className={buttonClass.small}>
            Caută
          </button>
        </form>
        {searchNote ? <p className="rounded bg-white/95 px-2 py-1 text-xs text-amber-800">{searchNote}</p> : null}
      </div>
      {props.mode === "edit" ? (
        <div className="absolute bottom-2 left-2 right-2 z-10 flex flex-wrap items-center gap-2 rounded-md bg-white/95 p-2 text-xs shadow" data-testid="draw-bar">
          {drawing ? (
            <>
              <span>Click pe hartă pentru a adăuga vârfuri ({ring.length})</span>
              <button type="button" className={buttonClass.small} disabled={ring.length === 0} onClick={() => setRing((r) => r.slice(0, -1))}>
                Înapoi
              </button>
              <button
                type="button"
                className={buttonClass.small}
                disabled={ring.length < 3}
                onClick={() => {
                  setDrawing(false);
                  report(ring);
                }}
              >
                Termină
              </button>
            </>
          ) : (
            <>
              <button
                type="button"
                className={buttonClass.small}
                onClick={() => {
                  setRing([]);
                  setDrawing(true);
                }}
              >
                {ring.length >= 3 ? "Redesenează" : "Desenează contur"}
              </button>
              {ring.length >= 3 ? (
                <>
                  <span data-testid="drawn-area">{areaHectares(ring).toFixed(2)} ha</span>
                  <button
                    type="button"
                    className={buttonClass.small}
                    onClick={() => {
                      setRing([]);
                      setDrawing(false);
                      report([]);
                    }}
                  >
                    Șterge
                  </button>
                </>
              ) : null}
            </>
          )}
        </div>
      ) : null}
    </div>
  );
}
