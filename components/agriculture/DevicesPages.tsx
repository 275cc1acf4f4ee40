"use client";

import { useDeferredValue, useEffect, useState } from "react";
import { keepPreviousData, useQuery, useQueryClient } from "@tanstack/react-query";
import { AlertTriangle, Radio } from "lucide-react";
import { DroppedFields, ListTable, wideColumn } from "@/components/ui/list-table";
import { Pagination } from "@/components/ui/pagination";
import { useSaveAction } from "@/components/ui/use-save-action";
import { agriMachineryApi, parcelsApi, sensorsApi, type AgriMachine, type Sensor } from "@/lib/api/agriculture";
import { batteryLow, changeSensorType, isOnline, isTracker, machineCategories, machineStates, readingAge, sensorTypes } from "@/lib/agriculture/devices";
import { formatQty, numberOrNull } from "@/lib/agriculture/display";
import { usePagination } from "@/lib/ui/use-pagination";
import { AgriField, AgriModal, AgriPageHeader, AgriSearchBox, asText, buttonClass, cellClass, EmptyRow, inputClass, Options, pickedId, PickerOptions, refetch, RowActions, SaveFooter, useCompanyId, useDeactivate } from "./kit";
import { ReadFailureRow, failedRead } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";
import { useReadForm } from "@/lib/ui/use-read-form";

function usePagedList<T>(key: string, fetcher: (filters: { q: string; limit: number; offset: number }) => Promise<{ items: T[]; count: number }>) {
  const companyId = useCompanyId();
  const [typed, setTyped] = useState("");
  const search = useDeferredValue(typed);
  const paging = usePagination({ resetKey: search });
  const list = useQuery({
    queryKey: [key, companyId, paging.page, paging.perPage, search],
    queryFn: () => fetcher({ q: search, limit: paging.perPage, offset: paging.offset }),
    staleTime: 60_000,
    enabled: companyId !== null,
    placeholderData: keepPreviousData,
  });
  return { typed, setTyped, paging, list, rows: list.data?.items ?? [] };
}

const MACHINE_KEYS = ["agri-equipment", "agri-equip-picker", "agri-equipment-picker"];

function MachineDialog({ machine, onClose }: { machine: AgriMachine | null; onClose: () => void }) {
  const queryClient = useQueryClient();
  const { saving, runSave } = useSaveAction();
  const [form, setForm] = useReadForm(machine, () => ({
    name: machine?.name ?? "",
    category: machine?.category ?? "tractor",
    registration: machine?.registration ?? "",
    status: machine?.status ?? "active",
    make: machine?.make ?? "",
    model: machine?.model ?? "",
    year: asText(machine?.year),
    engine_hours: asText(machine?.engine_hours),
  }));
  const set = (key: keyof typeof form) => (e: { target: { value: string } }) => setForm((f) => ({ ...f, [key]: e.target.value }));
  const save = () =>
    runSave(async (done) => {
      const year = numberOrNull(form.year);
      const body = { ...form, year: year === null ? null : Math.trunc(year), engine_hours: numberOrNull(form.engine_hours), notes: machine?.notes ?? "" };
      if (machine) await agriMachineryApi.update(machine.id, body);
      else await agriMachineryApi.create(body);
      done(machine ? "Utilaj actualizat." : "Utilaj adăugat.");
      await refetch(queryClient, MACHINE_KEYS);
      onClose();
    }, "Eroare.");
  return (
    <AgriModal title={machine ? "Editează utilaj" : "Utilaj nou"} onClose={onClose} footer={<SaveFooter onClose={onClose} onSave={() => void save()} disabled={saving || !form.name.trim()} />}>
      <div className="grid gap-3 sm:grid-cols-2">
        <AgriField label="Nume *">
          <input className={inputClass} value={form.name} onChange={set("name")} />
        </AgriField>
        <AgriField label="Categorie">
          <select className={inputClass} value={form.category} onChange={set("category")}>
            <Options labels={machineCategories} />
          </select>
        </AgriField>
        <AgriField label="Înmatriculare / inventar">
          <input className={inputClass} value={form.registration} onChange={set("registration")} />
        </AgriField>
        <AgriField label="Stare">
          <select className={inputClass} value={form.status} onChange={set("status")}>
            <Options labels={machineStates} />
          </select>
        </AgriField>
        <AgriField label="Marcă">
          <input className={inputClass} value={form.make} onChange={set("make")} />
        </AgriField>
        <AgriField label="Model">
          <input className={inputClass} value={form.model} onChange={set("model")} />
        </AgriField>
        <AgriField label="An fabricație">
          <input className={inputClass} type="number" value={form.year} onChange={set("year")} />
        </AgriField>
        <AgriField label="Ore motor">
          <input className={inputClass} type="number" step="0.1" value={form.engine_hours} onChange={set("engine_hours")} />
        </AgriField>
      </div>
    </AgriModal>
  );
}

export function MachineryPage() {
  const { typed, setTyped, paging, list, rows } = usePagedList("agri-equipment", (f) => agriMachineryApi.list(f));
  const [editing, setEditing] = useState<AgriMachine | null | "new">(null);
  const deactivate = useDeactivate<AgriMachine>((m) => agriMachineryApi.remove(m.id), (m) => `Dezactivezi „${m.name}"?`, "Utilaj dezactivat.", MACHINE_KEYS);
  return (
    <div className="space-y-4">
      <AgriPageHeader title="Utilaje" count={list.data?.count} unit={["utilaj", "utilaje"]} addLabel="Adaugă utilaj" onAdd={() => setEditing("new")} />
      <AgriSearchBox value={typed} onChange={setTyped} placeholder="Caută după nume, marcă, înmatriculare..." busy={list.isFetching} />
      <ListTable headers={["Utilaj", "Categorie", "Marcă / Model", "An", "Ore motor", "Stare", ""]} wideHeaders={["Marcă / Model", "An"]}>
        {failedRead(list) ? (
          <ReadFailureRow span={7} read={list} />
        ) : rows.length === 0 && !list.isFetching ? (
          <EmptyRow span={7}>Niciun utilaj. Adaugă primul.</EmptyRow>
        ) : (
          rows.map((m) => (
            <tr key={m.id} data-testid="machine-row" className={m.is_active ? "" : "text-slate-400"}>
              <td className={`${cellClass} font-medium`}>
                {m.registration ? `${m.name} · ${m.registration}` : m.name}
                <DroppedFields fields={[[m.make, m.model].filter(Boolean).join(" "), m.year ? `An ${m.year}` : null]} />
              </td>
              <td className={cellClass}>{ownEntry(machineCategories, m.category) ?? m.category}</td>
              <td className={`${cellClass} ${wideColumn}`}>{[m.make, m.model].filter(Boolean).join(" ") || "—"}</td>
              <td className={`${cellClass} ${wideColumn}`}>{m.year ?? "—"}</td>
              <td className={cellClass}>{Number(m.engine_hours ?? 0).toLocaleString("ro-RO", { minimumFractionDigits: 1, maximumFractionDigits: 1 })}</td>
              <td className={cellClass}>{ownEntry(machineStates, m.status) ?? m.status}</td>
              <td className={`${cellClass} whitespace-nowrap`}>
                <RowActions name={m.name} active={m.is_active} onEdit={() => setEditing(m)} onDeactivate={() => void deactivate(m)} />
              </td>
            </tr>
          ))
        )}
      </ListTable>
      <Pagination page={paging.page} perPage={paging.perPage} total={list.data?.count} onPageChange={paging.setPage} onPerPageChange={paging.setPerPage} />
      {editing ? <MachineDialog machine={editing === "new" ? null : editing} onClose={() => setEditing(null)} /> : null}
    </div>
  );
}

const SENSOR_KEYS = ["agri-sensors"];
const sensorTypeLabels = Object.fromEntries(Object.entries(sensorTypes).map(([k, v]) => [k, v.label]));

function SensorDialog({ sensor, onClose }: { sensor: Sensor | null; onClose: () => void }) {
  const companyId = useCompanyId();
  const queryClient = useQueryClient();
  const { saving, runSave } = useSaveAction();
  const [form, setForm] = useReadForm(sensor, () => ({
    name: sensor?.name ?? "",
    sensor_type: sensor?.sensor_type ?? "soil_moisture",
    unit: sensor ? asText(sensor.unit) : sensorTypes.soil_moisture.unit,
    parcel_id: asText(sensor?.parcel_id),
    equipment_id: asText(sensor?.equipment_id),
    provider: sensor?.provider ?? "manual",
    external_id: sensor?.external_id ?? "",
    notes: sensor?.notes ?? "",
  }));
  const set = (key: keyof typeof form) => (e: { target: { value: string } }) => setForm((f) => ({ ...f, [key]: e.target.value }));
  // Its limit is in the key: the crops and works pickers share the name with a limit of 300.
  const parcels = useQuery({ queryKey: ["agri-parcels-picker", companyId, 500], queryFn: () => parcelsApi.list({ active_only: true, limit: 500 }), staleTime: 300_000 });
  const machines = useQuery({ queryKey: ["agri-equipment-picker", companyId], queryFn: () => agriMachineryApi.list({ active_only: true, limit: 500 }), staleTime: 300_000 });
  const tracker = isTracker(form.sensor_type);
  const save = () =>
    runSave(async (done) => {
      const body = { ...form, parcel_id: pickedId(parcels.data?.items, form.parcel_id), equipment_id: pickedId(machines.data?.items, form.equipment_id) };
      if (sensor) await sensorsApi.update(sensor.id, body);
      else await sensorsApi.create(body);
      done(sensor ? "Senzor actualizat." : "Senzor adăugat.");
      await refetch(queryClient, SENSOR_KEYS);
      onClose();
    }, "Eroare.");
  return (
    <AgriModal title={sensor ? "Editează senzor" : "Senzor nou"} onClose={onClose} reads={[parcels, machines]} footer={<SaveFooter onClose={onClose} onSave={() => void save()} disabled={saving || !form.name.trim()} />}>
      <div className="grid gap-3 sm:grid-cols-2">
        <AgriField label="Nume *">
          <input className={inputClass} value={form.name} onChange={set("name")} />
        </AgriField>
        <AgriField label="Tip senzor">
          <select className={inputClass} value={form.sensor_type} onChange={(e) => setForm((f) => changeSensorType(f, e.target.value))}>
            <Options labels={sensorTypeLabels} />
          </select>
        </AgriField>
        {tracker ? (
          <AgriField label="Utilaj">
            <select className={inputClass} value={form.equipment_id} onChange={set("equipment_id")}>
              <PickerOptions items={machines.data?.items} label={(m) => m.name} />
            </select>
          </AgriField>
        ) : (
          <AgriField label="Parcelă">
            <select className={inputClass} value={form.parcel_id} onChange={set("parcel_id")}>
              <PickerOptions items={parcels.data?.items} blank="— Nicio parcelă —" label={(p) => p.name} />
            </select>
          </AgriField>
        )}
        <AgriField label="Unitate măsură">
          <input className={inputClass} placeholder="ex: %, °C, mm" value={form.unit} onChange={set("unit")} />
        </AgriField>
        <AgriField label="Provider">
          <input className={inputClass} value={form.provider} onChange={set("provider")} />
        </AgriField>
        <AgriField label="ID dispozitiv (extern)">
          <input className={inputClass} placeholder="IMEI / id la provider (pentru ingestie)" value={form.external_id} onChange={set("external_id")} />
        </AgriField>
        <AgriField label="Note" className="sm:col-span-2">
          <input className={inputClass} value={form.notes} onChange={set("notes")} />
        </AgriField>
      </div>
    </AgriModal>
  );
}

function ReadingDialog({ sensor, onClose }: { sensor: Sensor; onClose: () => void }) {
  const queryClient = useQueryClient();
  const { saving, runSave } = useSaveAction();
  const tracker = isTracker(sensor.sensor_type);
  const [form, setForm] = useState({ value: "", lat: "", lon: "", battery: "" });
  const set = (key: keyof typeof form) => (e: { target: { value: string } }) => setForm((f) => ({ ...f, [key]: e.target.value }));
  const ready = tracker ? numberOrNull(form.lat) !== null && numberOrNull(form.lon) !== null : numberOrNull(form.value) !== null;
  const save = () =>
    runSave(async (done) => {
      const battery = numberOrNull(form.battery);
      const reading = tracker
        ? { value: null, lat: numberOrNull(form.lat), lon: numberOrNull(form.lon), battery_pct: battery === null ? null : Math.round(battery) }
        : { value: numberOrNull(form.value), battery_pct: battery === null ? null : Math.round(battery) };
      await sensorsApi.addReading(sensor.id, reading);
      done("Citire înregistrată.");
      await refetch(queryClient, SENSOR_KEYS);
      onClose();
    }, "Eroare.");
  return (
    <AgriModal title={`Citire — ${sensor.name}`} onClose={onClose} size="md" footer={<SaveFooter onClose={onClose} onSave={() => void save()} disabled={saving || !ready} label=" Salvează citirea" />}>
      <div className="grid gap-3 sm:grid-cols-2">
        {tracker ? (
          <>
            <AgriField label="Latitudine *">
              <input className={inputClass} type="number" step="0.000001" value={form.lat} onChange={set("lat")} />
            </AgriField>
            <AgriField label="Longitudine *">
              <input className={inputClass} type="number" step="0.000001" value={form.lon} onChange={set("lon")} />
            </AgriField>
          </>
        ) : (
          <AgriField label={`Valoare *${sensor.unit ? ` (${sensor.unit})` : ""}`}>
            <input className={inputClass} type="number" step="0.0001" value={form.value} onChange={set("value")} />
          </AgriField>
        )}
        <AgriField label="Baterie (%)">
          <input className={inputClass} type="number" min="0" max="100" value={form.battery} onChange={set("battery")} />
        </AgriField>
      </div>
    </AgriModal>
  );
}

/** The clock the ages are read against, ticking once a minute. */
function useNow(): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = window.setInterval(() => setNow(Date.now()), 60_000);
    return () => window.clearInterval(timer);
  }, []);
  return now;
}

function lastValue(s: Sensor): string {
  if (isTracker(s.sensor_type)) return s.last_lat !== null && s.last_lon !== null ? `${s.last_lat.toFixed(5)}, ${s.last_lon.toFixed(5)}` : "—";
  return s.last_value === null ? "—" : `${formatQty(s.last_value)}${s.unit ? ` ${s.unit}` : ""}`;
}

export function SensorsPage() {
  const { typed, setTyped, paging, list, rows } = usePagedList("agri-sensors", (f) => sensorsApi.list(f));
  const [editing, setEditing] = useState<Sensor | null | "new">(null);
  const [reading, setReading] = useState<Sensor | null>(null);
  const deactivate = useDeactivate<Sensor>((x) => sensorsApi.remove(x.id), (x) => `Dezactivezi „${x.name}"?`, "Senzor dezactivat.", SENSOR_KEYS);
  const now = useNow();
  return (
    <div className="space-y-4">
      <AgriPageHeader
        title="Senzori IoT & tracking"
        count={list.data?.count}
        unit={["senzor", "senzori"]}
        addLabel="Adaugă senzor"
        onAdd={() => setEditing("new")}
        subtitle="Senzori de sol/meteo montați pe parcele și trackere GPS pe utilaje. Citirile pot fi înregistrate manual sau trimise automat de dispozitive prin endpoint-ul de ingestie."
      />
      <AgriSearchBox value={typed} onChange={setTyped} placeholder="Caută după nume sau ID dispozitiv..." busy={list.isFetching} />
      <ListTable headers={["Senzor", "Tip", "Plasare", "Ultima valoare", "Ultima citire", "Baterie", "Stare", ""]} wideHeaders={["Tip", "Plasare"]}>
        {failedRead(list) ? (
          <ReadFailureRow span={8} read={list} />
        ) : rows.length === 0 && !list.isFetching ? (
          <EmptyRow span={8}>Niciun senzor. Adaugă primul.</EmptyRow>
        ) : (
          rows.map((s) => (
            <tr key={s.id} data-testid="sensor-row" className={s.is_active ? "" : "text-slate-400"}>
              <td className={`${cellClass} font-medium`}>
                {s.external_id ? `${s.name} · ${s.external_id}` : s.name}
                <DroppedFields fields={[ownEntry(sensorTypes, s.sensor_type)?.label ?? s.sensor_type, s.parcel_name ? `Parcelă · ${s.parcel_name}` : s.equipment_name ? `Utilaj · ${s.equipment_name}` : null]} />
              </td>
              <td className={`${cellClass} ${wideColumn}`}>{ownEntry(sensorTypes, s.sensor_type)?.label ?? s.sensor_type}</td>
              <td className={`${cellClass} ${wideColumn}`}>{s.parcel_name ? `Parcelă · ${s.parcel_name}` : s.equipment_name ? `Utilaj · ${s.equipment_name}` : "—"}</td>
              <td className={cellClass}>{lastValue(s)}</td>
              <td className={cellClass} data-testid="sensor-age">
                {readingAge(s.last_reading_at, now)}
              </td>
              <td className={`${cellClass} whitespace-nowrap ${batteryLow(s.battery_pct) ? "font-semibold text-red-700" : ""}`}>
                {s.battery_pct === null ? (
                  "—"
                ) : (
                  <>
                    {batteryLow(s.battery_pct) ? <AlertTriangle className="mr-1 inline h-3.5 w-3.5" aria-hidden /> : null}
                    {s.battery_pct}%
                  </>
                )}
              </td>
              <td className={cellClass} data-testid="sensor-state">
                {isOnline(s.last_reading_at, now) ? <span className="text-emerald-700">Online</span> : <span className="text-slate-500">Offline</span>}
              </td>
              <td className={`${cellClass} whitespace-nowrap`}>
                <RowActions name={s.name} active={s.is_active} onEdit={() => setEditing(s)} onDeactivate={() => void deactivate(s)}>
                  <button type="button" className={buttonClass.icon} aria-label={`Înregistrează citire ${s.name}`} title="Înregistrează citire" onClick={() => setReading(s)}>
                    <Radio className="h-4 w-4" aria-hidden />
                  </button>
                </RowActions>
              </td>
            </tr>
          ))
        )}
      </ListTable>
      <Pagination page={paging.page} perPage={paging.perPage} total={list.data?.count} onPageChange={paging.setPage} onPerPageChange={paging.setPerPage} />
      {editing ? <SensorDialog sensor={editing === "new" ? null : editing} onClose={() => setEditing(null)} /> : null}
      {reading ? <ReadingDialog sensor={reading} onClose={() => setReading(null)} /> : null}
    </div>
  );
}
