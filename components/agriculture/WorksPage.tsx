"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Package, Pencil, Trash2 } from "lucide-react";
import { DroppedFields, ListTable, wideColumn } from "@/components/ui/list-table";
import { useSaveAction, saveAndTell } from "@/components/ui/use-save-action";
import { agriInputsApi, agriMachineryApi, cropCampaignsApi, fieldWorksApi, type FieldOperation, type FieldOperationDetail } from "@/lib/api/agriculture";
import { formatQty, formatRon, numberOrNull, numberOrZero, operationStatuses, operationTypes } from "@/lib/agriculture/display";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { AgriField, AgriModal, AgriPageHeader, asText, buttonClass, cellClass, EmptyRow, inputClass, Options, pickedId, PickerOptions, refetch, SaveFooter, useCompanyId, useParcelPicker } from "./kit";
import { awaitsLaterReads, LaterReadFailure, ReadFailureRow, failedRead } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";
import { useReadForm, asReadNow } from "@/lib/ui/use-read-form";

const WORK_KEYS = ["agri-operations", "agri-operation", "agri-ops-recent", "agri-dashboard", "agri-cycle-detail", "agri-cycle-costs"];
const FIELDS = ["parcel_id", "crop_cycle_id", "operation_type", "status", "planned_date", "done_date", "area_ha", "equipment_id", "operator_name", "labor_cost", "fuel_cost"] as const;
type Form = Record<(typeof FIELDS)[number], string>;

/** A new parcel clears a campaign chosen for the previous one, so no work is tied to another parcel's campaign. */
export function withParcel(form: Form, parcelId: string): Form {
  return { ...form, parcel_id: parcelId, crop_cycle_id: parcelId === form.parcel_id ? form.crop_cycle_id : "" };
}

function WorkDialog({ work, onClose }: { work: FieldOperation | null; onClose: () => void }) {
  const companyId = useCompanyId();
  const queryClient = useQueryClient();
  const { saving, runSave } = useSaveAction();
  const [form, setForm] = useReadForm(work, (): Form => {
    const start = Object.fromEntries(FIELDS.map((f) => [f, asText(work?.[f])])) as Form;
    return { ...start, operation_type: work?.operation_type ?? "other", status: work?.status ?? "planned" };
  });
  const set = (key: keyof Form) => (e: { target: { value: string } }) => setForm((f) => ({ ...f, [key]: e.target.value }));
  const parcels = useParcelPicker();
  const machines = useQuery({ queryKey: ["agri-equip-picker", companyId], queryFn: () => agriMachineryApi.list({ active_only: true, limit: 300 }), staleTime: 300_000 });
  const cycles = useQuery({
    queryKey: ["agri-cycles-picker", companyId, form.parcel_id],
    queryFn: () => cropCampaignsApi.list({ parcel_id: form.parcel_id, limit: 100 }),
    staleTime: 60_000,
    enabled: Boolean(form.parcel_id),
  });
  const save = () =>
    runSave(async (done) => {
      const body = {
        parcel_id: pickedId(parcels.data?.items, form.parcel_id),
        crop_cycle_id: pickedId(cycles.data?.items, form.crop_cycle_id),
        operation_type: form.operation_type,
        status: form.status,
        planned_date: form.planned_date || null,
        done_date: form.done_date || null,
        area_ha: numberOrNull(form.area_ha),
        equipment_id: pickedId(machines.data?.items, form.equipment_id),
        operator_name: form.operator_name,
        labor_cost: numberOrZero(form.labor_cost),
        fuel_cost: numberOrZero(form.fuel_cost),
        notes: work?.notes ?? "",
      };
      if (work) await fieldWorksApi.update(work.id, body);
      else await fieldWorksApi.create(body);
      done(work ? "Lucrare actualizată." : "Lucrare adăugată.");
      await refetch(queryClient, WORK_KEYS);
      onClose();
    }, "Eroare.");
  return (
    <AgriModal title={work ? "Editează lucrare" : "Lucrare nouă"} onClose={onClose} reads={[parcels, machines]} footer={<SaveFooter onClose={onClose} onSave={() => void save()} disabled={saving || !form.parcel_id || awaitsLaterReads([cycles])} />}>
      <div className="grid gap-3 sm:grid-cols-2">
        <AgriField label="Parcelă *">
          <select className={inputClass} value={form.parcel_id} onChange={(e) => setForm((f) => withParcel(f, e.target.value))}>
            <PickerOptions items={parcels.data?.items} label={(p) => p.name} />
          </select>
        </AgriField>
        <AgriField label="Campanie (opțional)">
          <select className={inputClass} value={form.crop_cycle_id} onChange={set("crop_cycle_id")} disabled={!form.parcel_id}>
            <option value="">— fără —</option>
            {(form.parcel_id ? (cycles.data?.items ?? []) : []).map((c) => (
              <option key={c.id} value={String(c.id)}>
                {c.crop_name} ({c.season_year})
              </option>
            ))}
          </select>
          {form.parcel_id ? <LaterReadFailure read={cycles} /> : null}
        </AgriField>
        <AgriField label="Tip lucrare">
          <select className={inputClass} value={form.operation_type} onChange={set("operation_type")}>
            <Options labels={operationTypes} />
          </select>
        </AgriField>
        <AgriField label="Status">
          <select className={inputClass} value={form.status} onChange={set("status")}>
            <Options labels={operationStatuses} />
          </select>
        </AgriField>
        <AgriField label="Data planificată">
          <input className={inputClass} type="date" value={form.planned_date} onChange={set("planned_date")} />
        </AgriField>
        <AgriField label="Data finalizare">
          <input className={inputClass} type="date" value={form.done_date} onChange={set("done_date")} />
        </AgriField>
        <AgriField label="Suprafață (ha)">
          <input className={inputClass} type="number" step="0.0001" value={form.area_ha} onChange={set("area_ha")} />
        </AgriField>
        <AgriField label="Utilaj">
          <select className={inputClass} value={form.equipment_id} onChange={set("equipment_id")}>
            <PickerOptions items={machines.data?.items} blank="— fără —" label={(m) => m.name} />
          </select>
        </AgriField>
        <AgriField label="Operator">
          <input className={inputClass} value={form.operator_name} onChange={set("operator_name")} />
        </AgriField>
        <AgriField label="Cost manoperă (RON)">
          <input className={inputClass} type="number" step="0.01" value={form.labor_cost} onChange={set("labor_cost")} />
        </AgriField>
        <AgriField label="Cost combustibil (RON)">
          <input className={inputClass} type="number" step="0.01" value={form.fuel_cost} onChange={set("fuel_cost")} />
        </AgriField>
      </div>
    </AgriModal>
  );
}

function ConsumedInputs({ work, onClose }: { work: FieldOperation; onClose: () => void }) {
  const companyId = useCompanyId();
  const queryClient = useQueryClient();
  const detail = useQuery({ queryKey: ["agri-operation", work.id], queryFn: () => fieldWorksApi.detail(work.id), staleTime: 30_000 });
  const inputs = useQuery({ queryKey: ["agri-inputs-picker", companyId], queryFn: () => agriInputsApi.list({ active_only: true, limit: 300 }), staleTime: 300_000 });
  const [inputId, setInputId] = useState("");
  const [quantity, setQuantity] = useState("");
  const { saving, runSave } = useSaveAction();
  const afterChange = async (next: FieldOperationDetail) => {
    queryClient.setQueryData(["agri-operation", work.id], next);
    await refetch(queryClient, ["agri-operations", "agri-inputs", "agri-inputs-picker", "agri-ops-recent", "agri-dashboard", "agri-input-journal"]);
  };
  const add = () =>
    runSave(async () => {
      // The id as the service gave it (a number), not the select's text.
      const chosen = inputs.data?.items.find((i) => String(i.id) === inputId)?.id ?? inputId;
      await afterChange(await fieldWorksApi.addInput(work.id, chosen, Number(quantity)));
      setInputId("");
      setQuantity("");
    }, "Eroare la consum input.");
  const remove = (lineId: FieldOperationDetail["inputs"][number]["id"]) =>
    runSave(async () => {
      await afterChange(await fieldWorksApi.removeInput(work.id, lineId));
    }, "Eroare.");
  const d = detail.data;
  const amount = Number(quantity);
  return (
    <AgriModal title="Inputuri consumate" onClose={onClose} reads={[detail, inputs]}>
      {!d ? null : (
        <div className="space-y-3 text-sm">
          <p className="font-medium">
            {ownEntry(operationTypes, d.operation_type) ?? operationTypes.other} · {d.parcel_name}
          </p>
          <p data-testid="work-totals">
            Cost total lucrare: {formatRon(d.total_cost)} (din care inputuri {formatRon(d.inputs_cost)})
          </p>
          {d.inputs.length === 0 ? (
            <p className="text-slate-500">Niciun input consumat încă.</p>
          ) : (
            <ul className="divide-y divide-slate-100">
              {d.inputs.map((line) => (
                <li key={line.id} className="flex items-center justify-between gap-2 py-1.5" data-testid="consumed-line">
                  <span>
                    {line.agri_input_name} — {formatQty(line.quantity, 3)} × {formatRon(line.unit_cost_snapshot)} = {formatRon(line.total_cost)}
                  </span>
                  <button type="button" className={buttonClass.danger} aria-label={`Elimină ${line.agri_input_name}`} disabled={saving} onClick={() => void remove(line.id)}>
                    <Trash2 className="h-4 w-4" aria-hidden />
                  </button>
                </li>
              ))}
            </ul>
          )}
          <div className="rounded-lg border border-slate-200 p-3">
            <p className="mb-2 font-semibold">Adaugă consum</p>
            <div className="flex flex-wrap items-end gap-2">
              <select className={`${inputClass} min-w-0 flex-1`} aria-label="Input" value={inputId} onChange={(e) => setInputId(e.target.value)}>
                <PickerOptions items={inputs.data?.items} blank="— alege input —" label={(i) => `${i.name} (stoc ${formatQty(i.stock_qty, 3)} ${i.unit})`} />
              </select>
              <input className={`${inputClass} w-28`} type="number" step="0.001" min="0" aria-label="Cantitate" value={quantity} onChange={(e) => setQuantity(e.target.value)} />
              <button type="button" className={buttonClass.primary} disabled={saving || !inputId || !(amount > 0)} onClick={() => void add()}>
                Adaugă
              </button>
            </div>
          </div>
        </div>
      )}
    </AgriModal>
  );
}

export function WorksPage() {
  const companyId = useCompanyId();
  const queryClient = useQueryClient();
  const [editing, setEditing] = useState<FieldOperation | null | "new">(null);
  const [consumed, setConsumed] = useState<FieldOperation | null>(null);
  const list = useQuery({ queryKey: ["agri-operations", companyId], queryFn: () => fieldWorksApi.list({ limit: 200 }), staleTime: 60_000, enabled: companyId !== null });
  const rows = list.data?.items ?? [];
  const remove = async (w: FieldOperation) => {
    if (!(await confirmDialog("Ștergi lucrarea?", { danger: true }))) return;
    await saveAndTell(async (done) => {
      await fieldWorksApi.remove(w.id);
      done("Lucrare ștearsă.");
      await refetch(queryClient, [...WORK_KEYS, "agri-inputs"]);
    }, "Ștergere eșuată.");
  };
  return (
    <div className="space-y-4">
      <AgriPageHeader title="Lucrări agricole" count={list.data?.count} unit={["lucrare", "lucrări"]} addLabel="Adaugă lucrare" onAdd={() => setEditing("new")} />
      <ListTable headers={["Lucrare", "Parcelă", "Data", "Suprafață (ha)", "Cost total", "Status", ""]} wideHeaders={["Suprafață (ha)"]}>
        {failedRead(list) ? (
          <ReadFailureRow span={7} read={list} />
        ) : rows.length === 0 && !list.isFetching ? (
          <EmptyRow span={7}>Nicio lucrare. Adaugă prima.</EmptyRow>
        ) : (
          rows.map((w) => {
            const label = ownEntry(operationTypes, w.operation_type) ?? operationTypes.other;
            return (
              <tr key={w.id} data-testid="work-row">
                <td className={cellClass}>
                  <button type="button" className="font-medium text-emerald-800 hover:underline" onClick={() => setConsumed(w)}>
                    {label}
                  </button>
                  <DroppedFields fields={[`${formatQty(w.area_ha, 4)} ha`]} />
                </td>
                <td className={cellClass}>{w.parcel_name}</td>
                <td className={`${cellClass} whitespace-nowrap`}>{w.done_date ?? w.planned_date ?? "—"}</td>
                <td className={`${cellClass} ${wideColumn}`}>{formatQty(w.area_ha, 4)}</td>
                <td className={`${cellClass} whitespace-nowrap`} data-testid="work-total">
                  {formatRon(w.total_cost)}
                </td>
                <td className={cellClass}>{ownEntry(operationStatuses, w.status) ?? w.status}</td>
                <td className={`${cellClass} whitespace-nowrap`}>
                  <div className="flex justify-end gap-1">
                    <button type="button" className={buttonClass.icon} aria-label="Inputuri consumate" title="Inputuri consumate" onClick={() => setConsumed(w)}>
                      <Package className="h-4 w-4" aria-hidden />
                    </button>
                    <button type="button" className={buttonClass.icon} aria-label={`Editează ${label}`} title="Editează" onClick={() => setEditing(w)}>
                      <Pencil className="h-4 w-4" aria-hidden />
                    </button>
                    <button type="button" className={buttonClass.danger} aria-label={`Șterge ${label}`} title="Șterge" onClick={() => void remove(w)}>
                      <Trash2 className="h-4 w-4" aria-hidden />
                    </button>
                  </div>
                </td>
              </tr>
            );
          })
        )}
      </ListTable>
      {editing ? <WorkDialog work={editing === "new" ? null : asReadNow(editing, rows)} onClose={() => setEditing(null)} /> : null}
      {consumed ? <ConsumedInputs work={consumed} onClose={() => setConsumed(null)} /> : null}
    </div>
  );
}
