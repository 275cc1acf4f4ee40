"use client";

import { useEffect, useRef } from "react";
import * as maplibregl from "maplibre-gl";
import type { Map as MapLibreMap, Marker, StyleSpecification } from "maplibre-gl";
import "maplibre-gl/dist/maplibre-gl.css";
import type { VehiclePosition } from "@/lib/api/fleet-live";
import { formatRoDateTime } from "@/lib/invoices/display-dates";
import { boundsToFit, diffMarkers, markerColour, speedText } from "@/lib/transport/live-map";

// The library looks for its worker beside its own file, which bundling does not keep; the build emits this copy.
maplibregl.setWorkerUrl(new URL("maplibre-gl/dist/maplibre-gl-worker.mjs", import.meta.url).href);

export const TILE_URL = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";

const STYLE: StyleSpecification = {
  version: 8,
  sources: {
    osm: { type: "raster", tiles: [TILE_URL], tileSize: 256, attribution: "© OpenStreetMap contributors" },
  },
  layers: [
    // Drawn even when no tile arrives (offline), so the map is never blank.
    { id: "background", type: "background", paint: { "background-color": "#e5e7eb" } },
    { id: "osm", type: "raster", source: "osm" },
  ],
};

// A white truck glyph; built as DOM, never from service text.
const TRUCK_PATH = "M3 6h11v9H3zM14 9h4l3 3v3h-7zM7 18a2 2 0 1 1 0-4 2 2 0 0 1 0 4zm10 0a2 2 0 1 1 0-4 2 2 0 0 1 0 4z";

function markerElement(row: VehiclePosition): HTMLDivElement {
  const el = document.createElement("div");
  el.dataset.testid = "vehicle-marker";
  el.dataset.vehicleId = String(row.vehicle_id);
  Object.assign(el.style, {
    width: "26px",
    height: "26px",
    borderRadius: "50%",
    border: "3px solid #fff",
    boxShadow: "0 1px 4px rgba(0,0,0,0.35)",
    display: "flex",
    alignItems: "center",
    justifyContent: "center",
    cursor: "pointer",
  });
  const svg = document.createElementNS("http://www.w3.org/2000/svg", "svg");
  svg.setAttribute("viewBox", "0 0 24 24");
  svg.setAttribute("width", "14");
  svg.setAttribute("height", "14");
  const path = document.createElementNS("http://www.w3.org/2000/svg", "path");
  path.setAttribute("d", TRUCK_PATH);
  path.setAttribute("fill", "#fff");
  svg.appendChild(path);
  el.appendChild(svg);
  return el;
}

function popupContent(row: VehiclePosition): HTMLElement {
  const box = document.createElement("div");
  box.className = "text-sm";
  const title = document.createElement("strong");
  title.textContent = row.plate_number || "Vehicul";
  const speed = document.createElement("div");
  speed.textContent = `Viteză: ${speedText(row.speed_kph)}`;
  const state = document.createElement("div");
  state.textContent = row.ignition ? "Stare: contact pornit" : "Stare: oprit";
  const time = document.createElement("div");
  time.style.color = "#6b7280";
  time.textContent = formatRoDateTime(row.time);
  box.append(title, speed, state, time);
  return box;
}

function paint(marker: Marker, row: VehiclePosition) {
  const el = marker.getElement();
  el.style.background = markerColour(row);
  el.title = row.plate_number;
  marker.setLngLat([row.lon!, row.lat!]);
  marker.getPopup()?.setDOMContent(popupContent(row));
}

export default function LiveFleetMap({ rows }: { rows: VehiclePosition[] }) {
  const container = useRef<HTMLDivElement>(null);
  const map = useRef<MapLibreMap | null>(null);
  const markers = useRef(new Map<number, Marker>());
  const fitted = useRef(false);

  useEffect(() => {
    if (!container.current) return;
    const created = new maplibregl.Map({
      container: container.current,
      style: STYLE,
      center: [25, 45.9],
      zoom: 6,
      attributionControl: { compact: true },
    });
    created.addControl(new maplibregl.NavigationControl({ showCompass: false }), "top-right");
    map.current = created;
    const kept = markers.current;
    return () => {
      created.remove();
      map.current = null;
      kept.clear();
      fitted.current = false;
    };
  }, []);

  useEffect(() => {
    const m = map.current;
    if (!m) return;
    const kept = markers.current;
    const diff = diffMarkers(kept.keys(), rows);
    for (const id of diff.remove) {
      kept.get(id)?.remove();
      kept.delete(id);
    }
    for (const row of diff.update) paint(kept.get(row.vehicle_id)!, row);
    for (const row of diff.add) {
      const marker = new maplibregl.Marker({ element: markerElement(row) }).setPopup(new maplibregl.Popup({ offset: 18 }));
      paint(marker, row);
      marker.addTo(m);
      kept.set(row.vehicle_id, marker);
    }
    const bounds = boundsToFit(fitted.current, rows);
    if (bounds) {
      fitted.current = true;
      m.fitBounds(bounds, { padding: 60, maxZoom: 13, animate: false });
    }
  }, [rows]);

  return <div ref={container} className="h-full min-h-[420px] w-full rounded-xl" data-testid="live-map" />;
}
