"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { CheckCircle2, Plus, Save, Trash2, Wrench } from "lucide-react";
import { StatusBadge } from "@/components/invoices/StatusBadge";
import { ListTable } from "@/components/ui/list-table";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { useSaveAction, saveAndTell } from "@/components/ui/use-save-action";
import { buttonClass, cellClass, EmptyRow, Field, inputClass, PageHeader } from "@/components/purchases/page-parts";
import { maintenanceApi, type MaintenancePlan } from "@/lib/api/maintenance";
import { vehiclesApi } from "@/lib/api/vehicles";
import { useAuthStore } from "@/lib/auth/store";
import { typedNumber } from "@/lib/transport/fleet";
import { intervalText, maintenanceTypeLabels, money2, nextDueText, partLineBodies, partsTotal, remainingText, type PartLine } from "@/lib/transport/maintenance";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { PartsEditor, usePartsReads } from "./PartsEditor";
import { TabStrip } from "../tab-strip";
import { ReadFailureRow, failedRead } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";
import { useReadForm, asReadNow } from "@/lib/ui/use-read-form";

type CompanyId = string | number;

const TABS = [
  ["plans", "Planuri & scadențe"],
  ["history", "Istoric intervenții"],
] as const;

const refreshKeys = (queryClient: ReturnType<typeof useQueryClient>) =>
  Promise.all([queryClient.invalidateQueries({ queryKey: ["transport-maintenance"] }), queryClient.invalidateQueries({ queryKey: ["transport-maintenance-history"] })]);

const optionalInt = (value: string): number | null => (value.trim() === "" ? null : typedNumber(value));

function PlanStatus({ status }: { status: MaintenancePlan["status"] }) {
  if (status === "overdue") return <StatusBadge tone="red"> Depășit</StatusBadge>;
  if (status === "due_soon") return <StatusBadge tone="amber"> Curând</StatusBadge>;
  return <StatusBadge tone="emerald"> OK</StatusBadge>;
}

/** The vehicles a dialog picks from: the dialog holds the read, so it can wait for it before offering its save. */
function useVehiclePicker(companyId: CompanyId, picker: string) {
  return useQuery({ queryKey: [picker, companyId], queryFn: () => vehiclesApi.list({ active_only: true, limit: 200 }) });
}

function VehicleSelect({ vehicles, value, onChange }: { vehicles: ReturnType<typeof useVehiclePicker>; value: string; onChange: (v: string) => void }) {
  return (
    <Field label="Vehicul *">
      <select className={inputClass} value={value} onChange={(e) => onChange(e.target.value)}>
        <option value="">— vehicul —</option>
        {vehicles.data?.items.map((v) => (
          <option key={v.id} value={String(v.id)}>
            {v.plate_number}
          </option>
        ))}
      </select>
    </Field>
  );
}

function TypeSelect({ value, onChange }: { value: string; onChange: (v: string) => void }) {
  return (
    <Field label="Tip">
      <select className={inputClass} value={value} onChange={(e) => onChange(e.target.value)}>
        {Object.entries(maintenanceTypeLabels).map(([key, label]) => (
          <option key={key} value={key}>
            {label}
          </option>
        ))}
      </select>
    </Field>
  );
}

function NewPlanDialog({ companyId, onClose }: { companyId: CompanyId; onClose: () => void }) {
  const queryClient = useQueryClient();
  const [v, setV] = useState({ vehicle_id: "", name: "", maintenance_type: "service", interval_km: "", interval_days: "" });
  const vehicles = useVehiclePicker(companyId, "transport-vehicles-mnt-picker");
  const { saving, runSave } = useSaveAction();
  const save = () =>
    runSave(async (done) => {
      await maintenanceApi.createPlan({ vehicle_id: Number(v.vehicle_id), name: v.name, maintenance_type: v.maintenance_type, interval_km: optionalInt(v.interval_km), interval_days: optionalInt(v.interval_days) });
      done("Plan creat.");
      await refreshKeys(queryClient);
      onClose();
    }, "Eroare.");
  return (
    <PanelDialog
      open
      onClose={onClose}
      title="Plan de mentenanță nou"
      reads={[vehicles]}
      footer={
        <button type="button" className={buttonClass.primary} disabled={!v.vehicle_id || !v.name.trim() || saving} onClick={() => void save()}>
          <Plus className="h-4 w-4" aria-hidden /> Creează
        </button>
      }
    >
      <div className="grid gap-3 sm:grid-cols-2">
        <VehicleSelect vehicles={vehicles} value={v.vehicle_id} onChange={(x) => setV({ ...v, vehicle_id: x })} />
        <Field label="Denumire *">
          <input className={inputClass} placeholder="ex: Revizie 30k" value={v.name} onChange={(e) => setV({ ...v, name: e.target.value })} />
        </Field>
        <TypeSelect value={v.maintenance_type} onChange={(x) => setV({ ...v, maintenance_type: x })} />
        <Field label="Interval km">
          <input type="number" className={inputClass} value={v.interval_km} onChange={(e) => setV({ ...v, interval_km: e.target.value })} />
        </Field>
        <Field label="Interval zile">
          <input type="number" className={inputClass} value={v.interval_days} onChange={(e) => setV({ ...v, interval_days: e.target.value })} />
        </Field>
      </div>
    </PanelDialog>
  );
}

function NoteField({ value, onChange }: { value: string; onChange: (v: string) => void }) {
  return (
    <Field label="Piese de schimb (notă)">
      <input className={inputClass} placeholder="ex: filtru ulei, set plăcuțe" value={value} onChange={(e) => onChange(e.target.value)} />
    </Field>
  );
}

export function CompletePlanDialog({ companyId, plan, onClose }: { companyId: CompanyId; plan: MaintenancePlan; onClose: () => void }) {
  const queryClient = useQueryClient();
  const [odometer, setOdometer] = useReadForm(plan, () => plan.current_odometer_km === null ? "" : String(plan.current_odometer_km));
  const [labor, setLabor] = useState("0");
  const [partsCost, setPartsCost] = useState("0");
  const [note, setNote] = useState("");
  const [supplier, setSupplier] = useState("");
  const [warehouseId, setWarehouseId] = useState("");
  const [lines, setLines] = useState<PartLine[]>([]);
  const partsReads = usePartsReads(companyId, warehouseId);
  const { saving, runSave } = useSaveAction();
  const withLines = lines.length > 0;
  const save = () =>
    runSave(async (done) => {
      await maintenanceApi.complete(plan.id, {
        odometer_km: optionalInt(odometer),
        labor_cost: typedNumber(labor),
        parts_cost: withLines ? partsTotal(lines) : typedNumber(partsCost),
        parts_description: withLines ? "" : note,
        supplier_name: supplier,
        parts: partLineBodies(lines),
      });
      done("Mentenanță înregistrată.");
      await refreshKeys(queryClient);
      onClose();
    }, "Eroare.");
  return (
    <PanelDialog
      open
      onClose={onClose}
      title={`Mentenanță efectuată — ${plan.vehicle_plate}`}
      footer={
        <button type="button" className={buttonClass.primary} disabled={saving || partsReads.waiting} onClick={() => void save()}>
          <Save className="h-4 w-4" aria-hidden /> Salvează
        </button>
      }
    >
      <p className="mb-2 text-sm text-slate-600">{plan.name}. Scadența avansează automat.</p>
      <div className="grid gap-3 sm:grid-cols-3">
        <Field label="Odometru (km)">
          <input type="number" className={inputClass} value={odometer} onChange={(e) => setOdometer(e.target.value)} />
        </Field>
        <Field label="Manoperă">
          <input type="number" className={inputClass} value={labor} onChange={(e) => setLabor(e.target.value)} />
        </Field>
        <Field label={withLines ? "Cost piese (calculat din linii)" : "Cost piese"}>
          <input type={withLines ? "text" : "number"} className={inputClass} readOnly={withLines} value={withLines ? money2(partsTotal(lines)) : partsCost} onChange={(e) => setPartsCost(e.target.value)} />
        </Field>
      </div>
      <div className="mt-3 space-y-3">
        <PartsEditor reads={partsReads} warehouseId={warehouseId} onWarehouse={setWarehouseId} lines={lines} onLines={setLines} />
        {withLines ? null : <NoteField value={note} onChange={setNote} />}
        <Field label="Furnizor / service">
          <input className={inputClass} value={supplier} onChange={(e) => setSupplier(e.target.value)} />
        </Field>
      </div>
    </PanelDialog>
  );
}

function AdHocDialog({ companyId, onClose, onSaved }: { companyId: CompanyId; onClose: () => void; onSaved: () => void }) {
  const queryClient = useQueryClient();
  const [vehicleId, setVehicleId] = useState("");
  const vehicles = useVehiclePicker(companyId, "transport-vehicles-rec-picker");
  const [type, setType] = useState("service");
  const [date, setDate] = useState("");
  const [labor, setLabor] = useState("0");
  const [note, setNote] = useState("");
  const [supplier, setSupplier] = useState("");
  const [warehouseId, setWarehouseId] = useState("");
  const [lines, setLines] = useState<PartLine[]>([]);
  const partsReads = usePartsReads(companyId, warehouseId);
  const { saving, runSave } = useSaveAction();
  const save = () =>
    runSave(async (done) => {
      await maintenanceApi.addRecord({
        vehicle_id: Number(vehicleId),
        maintenance_type: type,
        labor_cost: typedNumber(labor),
        parts_description: lines.length ? "" : note,
        supplier_name: supplier,
        ...(date ? { performed_at: date } : {}),
        parts: partLineBodies(lines),
      });
      done("Intervenție înregistrată.");
      await refreshKeys(queryClient);
      onSaved();
    }, "Eroare.");
  return (
    <PanelDialog
      open
      onClose={onClose}
      title="Intervenție nouă"
      reads={[vehicles]}
      footer={
        <button type="button" className={buttonClass.primary} disabled={!vehicleId || saving || partsReads.waiting} onClick={() => void save()}>
          <Save className="h-4 w-4" aria-hidden /> Salvează
        </button>
      }
    >
      <p className="mb-2 text-sm text-slate-600">Reparație / service fără plan asociat. Piesele consumate scad din stocul de service.</p>
      <div className="grid gap-3 sm:grid-cols-2">
        <VehicleSelect vehicles={vehicles} value={vehicleId} onChange={setVehicleId} />
        <TypeSelect value={type} onChange={setType} />
        <Field label="Data">
          <input type="date" className={inputClass} value={date} onChange={(e) => setDate(e.target.value)} />
        </Field>
        <Field label="Manoperă">
          <input type="number" className={inputClass} value={labor} onChange={(e) => setLabor(e.target.value)} />
        </Field>
      </div>
      <div className="mt-3 space-y-3">
        <PartsEditor reads={partsReads} warehouseId={warehouseId} onWarehouse={setWarehouseId} lines={lines} onLines={setLines} />
        {lines.length ? null : <NoteField value={note} onChange={setNote} />}
        <Field label="Furnizor / service">
          <input className={inputClass} value={supplier} onChange={(e) => setSupplier(e.target.value)} />
        </Field>
      </div>
    </PanelDialog>
  );
}

function HistoryTab({ companyId }: { companyId: CompanyId }) {
  const history = useQuery({ queryKey: ["transport-maintenance-history", companyId], queryFn: () => maintenanceApi.history() });
  return (
    <ListTable headers={["Data", "Vehicul", "Tip", "Odometru", "Piese folosite", "Manoperă", "Piese", "Total"]}>
      {failedRead(history) ? (
        <ReadFailureRow span={8} read={history} />
      ) : history.data && history.data.length === 0 ? (
        <EmptyRow span={8}>Nicio intervenție înregistrată încă.</EmptyRow>
      ) : (
        history.data?.map((r) => (
          <tr key={r.id} data-testid="history-row">
            <td className={cellClass}>{r.performed_at}</td>
            <td className={cellClass}>{r.vehicle_plate}</td>
            <td className={cellClass}>{ownEntry(maintenanceTypeLabels, r.maintenance_type) ?? r.maintenance_type}</td>
            <td className={cellClass}>{r.odometer_km === null ? "—" : `${r.odometer_km} km`}</td>
            <td className={cellClass}>
              {r.parts.length ? (
                <div className="flex flex-wrap gap-1">
                  {r.parts.map((p) => (
                    <span key={p.id} data-stock={p.from_stock ? "true" : "false"} className={`rounded-full px-2 py-0.5 text-xs ${p.from_stock ? "bg-emerald-100 text-emerald-800" : "bg-slate-100 text-slate-700"}`}>
                      {p.description} ×{p.quantity}
                    </span>
                  ))}
                </div>
              ) : (
                r.parts_description || "—"
              )}
            </td>
            <td className={cellClass}>{money2(r.labor_cost)}</td>
            <td className={cellClass}>{money2(r.parts_cost)}</td>
            <td className={cellClass}>
              {money2(r.total_cost)} {r.currency}
            </td>
          </tr>
        ))
      )}
    </ListTable>
  );
}

export function FleetMaintenancePage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const [tab, setTab] = useState<"plans" | "history">("plans");
  const [dialog, setDialog] = useState<{ kind: "plan" | "adhoc" } | { kind: "complete"; plan: MaintenancePlan } | null>(null);
  const plans = useQuery({ queryKey: ["transport-maintenance", companyId], queryFn: () => maintenanceApi.plans(true), enabled: companyId !== null });
  const rows = plans.data ?? [];
  const remove = async (plan: MaintenancePlan) => {
    if (!(await confirmDialog(`Dezactivezi planul „${plan.name}"?`))) return;
    await saveAndTell(async (done) => {
      await maintenanceApi.deletePlan(plan.id);
      done("Plan dezactivat.");
      await refreshKeys(queryClient);
    }, "Eroare.");
  };
  return (
    <div className="space-y-4">
      <PageHeader title="Mentenanță & piese" subtitle="Planuri pe km (din odometrul real CAN) și pe timp, plus istoric intervenții cu consum de piese din stocul de service.">
        <button type="button" className={buttonClass.secondary} onClick={() => setDialog({ kind: "adhoc" })}>
          <Wrench className="h-4 w-4" aria-hidden /> Intervenție nouă
        </button>
        <button type="button" className={buttonClass.primary} onClick={() => setDialog({ kind: "plan" })}>
          <Plus className="h-4 w-4" aria-hidden /> Plan nou
        </button>
      </PageHeader>
      <TabStrip tabs={TABS} value={tab} onChange={setTab} />
      {tab === "plans" ? (
        <>
          <div className="grid gap-2 md:grid-cols-2 xl:grid-cols-3">
            {rows
              .filter((p) => p.status !== "ok")
              .map((p) => (
                <div key={p.id} className={`rounded-lg border p-3 text-sm ${p.status === "overdue" ? "border-red-300 bg-red-50" : "border-amber-300 bg-amber-50"}`} data-testid="plan-alert">
                  <div className="flex items-center justify-between gap-2">
                    <span className="font-medium">{p.vehicle_plate}</span>
                    <PlanStatus status={p.status} />
                  </div>
                  <p className="text-xs text-slate-700">
                    {p.name} · {remainingText(p)}
                  </p>
                  <button type="button" className="mt-1 text-xs text-indigo-700 hover:underline" onClick={() => setDialog({ kind: "complete", plan: p })}>
                    Marchează efectuat →
                  </button>
                </div>
              ))}
          </div>
          <ListTable headers={["Vehicul", "Plan", "Tip", "Interval", "Următoarea scadență", "Rămas", "Stare", "Acțiuni"]}>
            {failedRead(plans) ? (
              <ReadFailureRow span={8} read={plans} />
            ) : plans.data && rows.length === 0 ? (
              <EmptyRow span={8}>Niciun plan de mentenanță. Adaugă primul.</EmptyRow>
            ) : (
              rows.map((p) => (
                <tr key={p.id} data-testid="plan-row">
                  <td className={cellClass}>{p.vehicle_plate}</td>
                  <td className={cellClass}>{p.name}</td>
                  <td className={cellClass}>{ownEntry(maintenanceTypeLabels, p.maintenance_type) ?? p.maintenance_type}</td>
                  <td className={cellClass}>{intervalText(p)}</td>
                  <td className={cellClass}>{nextDueText(p)}</td>
                  <td className={cellClass}>{remainingText(p)}</td>
                  <td className={cellClass}>
                    <PlanStatus status={p.status} />
                  </td>
                  <td className={cellClass}>
                    <div className="flex justify-end gap-1">
                      <button type="button" className={buttonClass.small} onClick={() => setDialog({ kind: "complete", plan: p })}>
                        <CheckCircle2 className="h-3.5 w-3.5" aria-hidden /> Efectuat
                      </button>
                      <button type="button" className={buttonClass.danger} aria-label={`Dezactivează ${p.name}`} onClick={() => void remove(p)}>
                        <Trash2 className="h-3.5 w-3.5" aria-hidden />
                      </button>
                    </div>
                  </td>
                </tr>
              ))
            )}
          </ListTable>
        </>
      ) : companyId !== null ? (
        <HistoryTab companyId={companyId} />
      ) : null}
      {companyId !== null && dialog?.kind === "plan" ? <NewPlanDialog companyId={companyId} onClose={() => setDialog(null)} /> : null}
      {companyId !== null && dialog?.kind === "complete" ? <CompletePlanDialog companyId={companyId} plan={asReadNow(dialog.plan, rows)} onClose={() => setDialog(null)} /> : null}
      {companyId !== null && dialog?.kind === "adhoc" ? (
        <AdHocDialog
          companyId={companyId}
          onClose={() => setDialog(null)}
          onSaved={() => {
            setDialog(null);
            setTab("history");
          }}
        />
      ) : null}
    </div>
  );
}
