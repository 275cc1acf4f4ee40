"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Loader2, Pencil, Plus, ShieldCheck, Trash2 } from "lucide-react";
import { toast } from "sonner";
import { ListTable } from "@/components/ui/list-table";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { startSave, useSaveAction } from "@/components/ui/use-save-action";
import { buttonClass, cellClass, DialogActions, EmptyRow, Field, inputClass, Options } from "@/components/purchases/page-parts";
import { cargoSecurityApi, securityDeviceTypeLabels, securityEventTypeLabels, type SecurityDevice, type SecurityDeviceWrite } from "@/lib/api/cargo-security";
import { downloadAuthenticatedFile } from "@/lib/api/client";
import { moduleStatusQueryKey, transportModuleApi } from "@/lib/api/modules";
import { vehiclesApi } from "@/lib/api/vehicles";
import { useAuthStore } from "@/lib/auth/store";
import { activeDeviceCounts, deviceOptionText, eventPlace, momentText } from "@/lib/transport/security";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { invalidateKeys } from "./parts";
import { ReadFailureRow, failedRead } from "@/components/ui/read-gate";
import { useReadForm } from "@/lib/ui/use-read-form";

const emptyDevice: SecurityDeviceWrite = { device_type: "video", vehicle_id: null, label: "", serial: "", imei: "", provider: "", installed_at: null, is_active: true, notes: "" };

function deviceValues(d: SecurityDevice): SecurityDeviceWrite {
  return { device_type: d.device_type, vehicle_id: d.vehicle_id, label: d.label, serial: d.serial, imei: d.imei, provider: d.provider, installed_at: d.installed_at, is_active: d.is_active, notes: d.notes };
}

function DeviceDialog({ device, companyId, onClose }: { device: SecurityDevice | null; companyId: unknown; onClose: () => void }) {
  const queryClient = useQueryClient();
  const [values, setValues] = useReadForm(device, (): SecurityDeviceWrite => device ? deviceValues(device) : emptyDevice);
  const { saving, runSave } = useSaveAction();
  const vehicles = useQuery({ queryKey: ["transport-vehicles-picker", companyId], queryFn: () => vehiclesApi.list({ active_only: true, limit: 200 }), enabled: companyId !== null });
  const set = <K extends keyof SecurityDeviceWrite>(key: K, value: SecurityDeviceWrite[K]) => setValues((v) => ({ ...v, [key]: value }));
  const save = () =>
    runSave(async (done) => {
      if (device) await cargoSecurityApi.updateDevice(device.id, values);
      else await cargoSecurityApi.createDevice(values);
      done(device ? "Dispozitiv actualizat." : "Dispozitiv adăugat.");
      await invalidateKeys(queryClient, ["transport-security-devices"]);
      onClose();
    }, "Eroare.");
  const text = (key: "label" | "serial" | "imei" | "provider", label: string, placeholder?: string) => (
    <Field label={label}>
      <input className={inputClass} placeholder={placeholder} value={values[key]} onChange={(e) => set(key, e.target.value)} />
    </Field>
  );
  return (
    <PanelDialog open onClose={onClose} title={device ? "Editează dispozitiv" : "Dispozitiv nou"} reads={[vehicles]} footer={<DialogActions onCancel={onClose} onConfirm={() => void save()} disabled={saving}> Salvează</DialogActions>}>
      <div className="grid gap-3 sm:grid-cols-2">
        <Field label="Tip *">
          <select className={inputClass} value={values.device_type} onChange={(e) => set("device_type", e.target.value)}>
            <Options labels={securityDeviceTypeLabels} />
          </select>
        </Field>
        <Field label="Vehicul/Remorcă">
          <select className={inputClass} value={values.vehicle_id ?? ""} onChange={(e) => set("vehicle_id", e.target.value ? Number(e.target.value) : null)}>
            <option value="">— niciunul —</option>
            {vehicles.data?.items.map((v) => (
              <option key={v.id} value={v.id}>
                {v.plate_number}
              </option>
            ))}
          </select>
        </Field>
        {text("label", "Etichetă", "ex: Cameră ușă spate")}
        {text("serial", "Serie")}
        {text("imei", "IMEI")}
        {text("provider", "Furnizor")}
        <Field label="Data instalării">
          <input className={inputClass} type="date" value={values.installed_at ?? ""} onChange={(e) => set("installed_at", e.target.value || null)} />
        </Field>
        <label className="flex items-center gap-2 text-sm">
          <input type="checkbox" checked={values.is_active} onChange={(e) => set("is_active", e.target.checked)} /> Activ
        </label>
      </div>
    </PanelDialog>
  );
}

function EventDialog({ devices, onClose }: { devices: SecurityDevice[]; onClose: () => void }) {
  const queryClient = useQueryClient();
  const [deviceId, setDeviceId] = useReadForm(devices, () => String(devices[0]?.id ?? ""));
  const [type, setType] = useState("door_open");
  const [notes, setNotes] = useState("");
  const { saving, runSave } = useSaveAction();
  const save = () =>
    runSave(async (done) => {
      await cargoSecurityApi.createEvent({ device_id: Number(deviceId), event_type: type, notes });
      done("Eveniment adăugat.");
      await invalidateKeys(queryClient, ["transport-security-events"]);
      onClose();
    }, "Eroare.");
  return (
    <PanelDialog open onClose={onClose} title="Eveniment de securitate" footer={<DialogActions onCancel={onClose} onConfirm={() => void save()} disabled={!deviceId || saving}> Salvează</DialogActions>}>
      <div className="grid gap-3">
        <Field label="Dispozitiv *">
          <select className={inputClass} value={deviceId} onChange={(e) => setDeviceId(e.target.value)}>
            {devices.map((d) => (
              <option key={d.id} value={d.id}>
                {deviceOptionText(d)}
              </option>
            ))}
          </select>
        </Field>
        <Field label="Tip eveniment *">
          <select className={inputClass} value={type} onChange={(e) => setType(e.target.value)}>
            <Options labels={securityEventTypeLabels} />
          </select>
        </Field>
        <Field label="Notă / locație">
          <input className={inputClass} placeholder="ex: Deschidere neautorizată în parcare" value={notes} onChange={(e) => setNotes(e.target.value)} />
        </Field>
      </div>
    </PanelDialog>
  );
}

function Presentation({ companyId }: { companyId: unknown }) {
  const queryClient = useQueryClient();
  const { saving, runSave } = useSaveAction();
  const activate = () =>
    runSave(async (done) => {
      await transportModuleApi.toggle(true, { cargo_security: true });
      done("Securitate marfă activată.");
      await queryClient.invalidateQueries({ queryKey: moduleStatusQueryKey("transport", companyId) });
    }, "Eroare la activare.");
  return (
    <section className="mx-auto max-w-xl space-y-3 rounded-xl border border-slate-200 bg-white p-6 text-center">
      <ShieldCheck className="mx-auto h-10 w-10 text-indigo-600" aria-hidden />
      <h1 className="text-xl font-semibold"> Securitate marfă</h1>
      <p className="text-sm text-slate-600">Monitorizează senzorii de deschidere ușă și camerele de supraveghere de pe remorci, iar la nevoie emite dosarul de conformitate aliniat TAPA TSR pentru audit.</p>
      <button type="button" className={buttonClass.primary} disabled={saving} onClick={() => void activate()}>
        Activează Securitate marfă
      </button>
      <p className="text-xs text-slate-500">O poți dezactiva oricând din Setări → Transport.</p>
    </section>
  );
}

export function CargoSecurityPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const status = useQuery({
    queryKey: moduleStatusQueryKey("transport", companyId),
    queryFn: () => transportModuleApi.status(),
    enabled: companyId !== null,
    staleTime: 60_000,
    retry: false,
    // The menu asks for the same status as the page loads: its failure stands here too (with the
    // retry), rather than a second request the moment the page mounts.
    retryOnMount: false,
  });
  const featureOn = status.data?.features?.cargo_security === true;
  const devices = useQuery({ queryKey: ["transport-security-devices", companyId], queryFn: () => cargoSecurityApi.listDevices(), enabled: companyId !== null && featureOn, staleTime: 60_000 });
  const events = useQuery({ queryKey: ["transport-security-events", companyId], queryFn: () => cargoSecurityApi.listEvents({ limit: 100 }), enabled: companyId !== null && featureOn, staleTime: 30_000 });
  const [editing, setEditing] = useState<SecurityDevice | "new" | null>(null);
  const [addingEvent, setAddingEvent] = useState(false);
  const { saving: dossierBusy, runSave: runDossierBusy } = useSaveAction();

  if (companyId === null) return <p className="text-sm text-slate-500">Selectează o firmă mai întâi.</p>;
  if (status.isSuccess && !featureOn) return <Presentation companyId={companyId} />;

  const list = devices.data ?? [];
  const counts = activeDeviceCounts(list);
  const dossier = async () => {
    await runDossierBusy(async (done) => {
      await downloadAuthenticatedFile(cargoSecurityApi.dossierPath(), { download: true, filename: "Dosar_TAPA.pdf" });
      done("Dosar TAPA generat.");
    }, "Nu am putut genera dosarul.");
  };
  const remove = async (d: SecurityDevice) => {
    if (!(await confirmDialog("Ștergi dispozitivul?", { danger: true }))) return;
    const outcome = startSave();
    try {
      await cargoSecurityApi.deleteDevice(d.id);
      outcome.done("Dispozitiv șters.");
      await invalidateKeys(queryClient, ["transport-security-devices", "transport-security-events"]);
    } catch {
      toast.error("Eroare la ștergere.");
    }
  };
  return (
    <div className="space-y-4">
      <header className="flex flex-wrap items-end justify-between gap-3">
        <div>
          <h1 className="text-2xl font-semibold text-slate-900"> Securitate marfă</h1>
          <p className="text-sm text-slate-600" data-testid="security-counts">
            {counts.video} camere · {counts.door} senzori ușă active
          </p>
        </div>
        <div className="flex gap-2">
          <button type="button" className={buttonClass.secondary} disabled={dossierBusy} onClick={() => void dossier()}>
            {dossierBusy ? <Loader2 className="h-4 w-4 animate-spin" aria-hidden /> : null} Generează dosar TAPA
          </button>
          <button type="button" className={buttonClass.primary} onClick={() => setEditing("new")}>
            <Plus className="h-4 w-4" aria-hidden /> Adaugă dispozitiv
          </button>
        </div>
      </header>
      <p className="rounded-md bg-sky-50 p-2 text-xs text-sky-800">
        Dosarul TAPA este o evidență internă de conformitate aliniată TAPA TSR — un pachet de dovezi pentru auditul TAPA, nu certificatul oficial TAPA, pe care îl emit doar auditorii acreditați TAPA EMEA.
      </p>
      <ListTable headers={["Tip", "Etichetă", "Serie", "Vehicul/Remorcă", "Furnizor", "Instalat", "Stare", ""]}>
        {failedRead(devices) ? (
          <ReadFailureRow span={8} read={devices} />
        ) : devices.data && list.length === 0 ? (
          <EmptyRow span={8}>Niciun dispozitiv de securitate. Adaugă prima cameră sau primul senzor.</EmptyRow>
        ) : (
          list.map((d) => (
            <tr key={d.id} data-testid="security-device-row">
              <td className={cellClass}>
                {d.device_type_label}
                <div className="text-xs text-slate-500 md:hidden">
                  S/N: {d.serial || "—"} · Instalat: {d.installed_at || "—"}
                </div>
              </td>
              <td className={cellClass}>{d.label || "—"}</td>
              <td className={cellClass}>{d.serial || "—"}</td>
              <td className={cellClass}>{d.vehicle_plate || "—"}</td>
              <td className={cellClass}>{d.provider || "—"}</td>
              <td className={cellClass}>{d.installed_at || "—"}</td>
              <td className={cellClass}>{d.is_active ? "Activ" : "Inactiv"}</td>
              <td className={`${cellClass} whitespace-nowrap`}>
                <button type="button" className={buttonClass.icon} aria-label={`Editează ${d.label || d.device_type_label}`} onClick={() => setEditing(d)}>
                  <Pencil className="h-4 w-4" aria-hidden />
                </button>
                <button type="button" className={buttonClass.danger} aria-label={`Șterge ${d.label || d.device_type_label}`} onClick={() => void remove(d)}>
                  <Trash2 className="h-4 w-4" aria-hidden />
                </button>
              </td>
            </tr>
          ))
        )}
      </ListTable>
      <section className="space-y-2">
        <div className="flex items-center justify-between">
          <h2 className="text-base font-semibold"> Evenimente de securitate</h2>
          <button type="button" className={buttonClass.small} disabled={list.length === 0} onClick={() => setAddingEvent(true)}>
            <Plus className="h-3.5 w-3.5" aria-hidden /> Adaugă eveniment
          </button>
        </div>
        <ListTable headers={["Moment", "Eveniment", "Dispozitiv", "Locație / Notă"]}>
          {failedRead(events) ? (
            <ReadFailureRow span={4} read={events} />
          ) : events.data && events.data.length === 0 ? (
            <EmptyRow span={4}>Niciun eveniment înregistrat.</EmptyRow>
          ) : (
            events.data?.map((e) => (
              <tr key={e.id} data-testid="security-event-row">
                <td className={cellClass}>{momentText(e.occurred_at)}</td>
                <td className={cellClass}>{e.event_type_label}</td>
                <td className={cellClass}>{e.device_label}</td>
                <td className={cellClass}>{eventPlace(e)}</td>
              </tr>
            ))
          )}
        </ListTable>
      </section>
      {editing ? <DeviceDialog device={editing === "new" ? null : editing} companyId={companyId} onClose={() => setEditing(null)} /> : null}
      {addingEvent ? <EventDialog devices={list} onClose={() => setAddingEvent(false)} /> : null}
    </div>
  );
}
