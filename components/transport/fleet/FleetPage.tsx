"use client";

import { useState } from "react";
import Link from "next/link";
import { useQueryClient } from "@tanstack/react-query";
import { Banknote, Pencil, Plus, Power, Save } from "lucide-react";
import { StatusBadge } from "@/components/invoices/StatusBadge";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { Pagination } from "@/components/ui/pagination";
import { SearchField } from "@/components/ui/search-field";
import { useSaveAction } from "@/components/ui/use-save-action";
import { buttonClass, cellClass, DialogActions, Field, inputClass, PageHeader } from "@/components/purchases/page-parts";
import { vehiclesApi, type Vehicle } from "@/lib/api/vehicles";
import { emptyVehicle, fuelTypeLabels, makeModelText, vehicleBody, vehicleCountText, vehicleTypeLabels, type VehicleFormValues } from "@/lib/transport/fleet";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { invalidateKeys, TableOrCards, useSearchedList } from "../parts";
import { VehicleCostsDrawer } from "./VehicleCostsDrawer";
import { ownEntry } from "@/lib/format/own-key";
import { useReadForm } from "@/lib/ui/use-read-form";

export function VehicleFormDialog({ vehicle, onClose }: { vehicle: Vehicle | "new"; onClose: () => void }) {
  const queryClient = useQueryClient();
  const isNew = vehicle === "new";
  const [values, setValues] = useReadForm([isNew, vehicle], (): VehicleFormValues => (isNew ? emptyVehicle : { ...emptyVehicle, ...vehicle, gps_tracking_active: false }));
  const { saving, runSave } = useSaveAction();
  const set = <K extends keyof VehicleFormValues>(key: K, value: VehicleFormValues[K]) => setValues((v) => ({ ...v, [key]: value }));
  const save = () =>
    runSave(async (done) => {
      if (isNew) await vehiclesApi.create(vehicleBody(values, true));
      else await vehiclesApi.update(vehicle.id, vehicleBody(values, false));
      done(isNew ? "Vehicul adăugat." : "Vehicul actualizat.");
      await invalidateKeys(queryClient, ["transport-vehicles"]);
      onClose();
    }, "Eroare.");
  return (
    <PanelDialog
      open
      onClose={onClose}
      title={isNew ? "Vehicul nou" : "Editează vehicul"}
      footer={
        <DialogActions onCancel={onClose} onConfirm={() => void save()} disabled={!values.plate_number.trim() || saving}>
          <Save className="h-4 w-4" aria-hidden /> Salvează
        </DialogActions>
      }
    >
      <div className="grid gap-3 sm:grid-cols-2">
        <Field label="Nr. înmatriculare *">
          <input className={inputClass} value={values.plate_number} onChange={(e) => set("plate_number", e.target.value)} />
        </Field>
        <Field label="VIN">
          <input className={inputClass} value={values.vin} onChange={(e) => set("vin", e.target.value)} />
        </Field>
        <Field label="Tip">
          <select className={inputClass} value={values.vehicle_type} onChange={(e) => set("vehicle_type", e.target.value)}>
            {Object.entries(vehicleTypeLabels).map(([key, label]) => (
              <option key={key} value={key}>
                {label}
              </option>
            ))}
          </select>
        </Field>
        <Field label="Combustibil">
          <select className={inputClass} value={values.fuel_type} onChange={(e) => set("fuel_type", e.target.value)}>
            {Object.entries(fuelTypeLabels).map(([key, label]) => (
              <option key={key} value={key}>
                {label}
              </option>
            ))}
          </select>
        </Field>
        <Field label="Marcă">
          <input className={inputClass} value={values.make} onChange={(e) => set("make", e.target.value)} />
        </Field>
        <Field label="Model">
          <input className={inputClass} value={values.model} onChange={(e) => set("model", e.target.value)} />
        </Field>
        <Field label="Clasă EURO">
          <input className={inputClass} value={values.euro_class} placeholder="ex: EURO 6" onChange={(e) => set("euro_class", e.target.value)} />
        </Field>
        <label className="flex items-center gap-2 self-end text-sm">
          <input type="checkbox" checked={values.has_adr} onChange={(e) => set("has_adr", e.target.checked)} />
          Certificat ADR
        </label>
        {isNew ? (
          <label className="flex items-center gap-2 text-sm sm:col-span-2">
            <input type="checkbox" checked={values.gps_tracking_active} onChange={(e) => set("gps_tracking_active", e.target.checked)} />
            Activează GPS tracking pe acest vehicul (hartă live)
          </label>
        ) : null}
      </div>
    </PanelDialog>
  );
}

function VehicleActions({ vehicle, onCosts, onEdit }: { vehicle: Vehicle; onCosts: () => void; onEdit: () => void }) {
  const queryClient = useQueryClient();
  const { saving: busy, runSave } = useSaveAction();
  const deactivate = async () => {
    if (!(await confirmDialog(`Dezactivezi „${vehicle.plate_number}"?`))) return;
    await runSave(async (done) => {
      await vehiclesApi.deactivate(vehicle.id);
      done("Vehicul dezactivat.");
      await invalidateKeys(queryClient, ["transport-vehicles"]);
    }, "Ștergere eșuată.");
  };
  return (
    <div className="flex flex-wrap justify-end gap-1">
      <button type="button" className={buttonClass.small} title="Costuri & documente" onClick={onCosts}>
        <Banknote className="h-3.5 w-3.5" aria-hidden /> Costuri
      </button>
      <button type="button" className={buttonClass.icon} aria-label={`Editează ${vehicle.plate_number}`} onClick={onEdit}>
        <Pencil className="h-3.5 w-3.5" aria-hidden />
      </button>
      {vehicle.is_active ? (
        <button type="button" className={buttonClass.danger} aria-label={`Dezactivează ${vehicle.plate_number}`} disabled={busy} onClick={() => void deactivate()}>
          <Power className="h-3.5 w-3.5" aria-hidden />
        </button>
      ) : null}
    </div>
  );
}

export function FleetPage() {
  const [form, setForm] = useState<Vehicle | "new" | null>(null);
  const [drawer, setDrawer] = useState<Vehicle | null>(null);
  const { typed, setTyped, page, perPage, setPage, setPerPage, list } = useSearchedList("transport-vehicles", vehiclesApi.list, { staleTime: 60_000 });
  const rows = list.data?.items ?? [];
  const state = (v: Vehicle) => (v.is_active ? <StatusBadge tone="emerald">Activ</StatusBadge> : <StatusBadge tone="grey">Inactiv</StatusBadge>);

  return (
    <div className="space-y-4">
      <PageHeader title="Flotă" subtitle={list.data ? vehicleCountText(list.data.count) : undefined}>
        <button type="button" className={buttonClass.primary} onClick={() => setForm("new")}>
          <Plus className="h-4 w-4" aria-hidden /> Adaugă vehicul
        </button>
      </PageHeader>
      <SearchField value={typed} onChange={setTyped} placeholder="Caută după nr. înmatriculare, marcă..." label="Caută vehicule" />
      <TableOrCards
        headers={["Nr. înmatriculare", "Tip", "Marcă / Model", "Combustibil", "EURO", "ADR", "Stare", "Acțiuni"]}
        rows={rows}
        read={list}
        empty="Niciun vehicul. Adaugă primul."
        row={(v) => (
          <tr key={v.id} data-testid="vehicle-row">
            <td className={cellClass}>
              <Link href={`/transport/flota/${v.id}`} className="font-medium text-indigo-700 hover:underline">
                {v.plate_number}
              </Link>
            </td>
            <td className={cellClass}>{ownEntry(vehicleTypeLabels, v.vehicle_type) ?? v.vehicle_type}</td>
            <td className={cellClass}>{makeModelText(v)}</td>
            <td className={cellClass}>{ownEntry(fuelTypeLabels, v.fuel_type) ?? v.fuel_type}</td>
            <td className={cellClass}>{v.euro_class}</td>
            <td className={cellClass}>{v.has_adr ? "Da" : "—"}</td>
            <td className={cellClass}>{state(v)}</td>
            <td className={cellClass}>
              <VehicleActions vehicle={v} onCosts={() => setDrawer(v)} onEdit={() => setForm(v)} />
            </td>
          </tr>
        )}
        card={(v) => (
          <article key={v.id} className="rounded-xl border border-slate-200 bg-white p-3 text-sm">
            <div className="flex items-center justify-between gap-2">
              <Link href={`/transport/flota/${v.id}`} className="font-medium text-indigo-700">
                {v.plate_number}
              </Link>
              {state(v)}
            </div>
            <p className="text-slate-600">
              {[makeModelText(v), v.euro_class ? `EURO ${v.euro_class.replace(/^EURO\s*/i, "")}` : "", v.has_adr ? "ADR" : ""].filter(Boolean).join(" · ")}
            </p>
            <div className="mt-2">
              <VehicleActions vehicle={v} onCosts={() => setDrawer(v)} onEdit={() => setForm(v)} />
            </div>
          </article>
        )}
      />
      <Pagination page={page} perPage={perPage} total={list.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />
      {form ? <VehicleFormDialog vehicle={form} onClose={() => setForm(null)} /> : null}
      <VehicleCostsDrawer vehicle={drawer} onClose={() => setDrawer(null)} />
    </div>
  );
}
