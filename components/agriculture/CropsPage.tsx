"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Eye, Pencil, Trash2 } from "lucide-react";
import { DroppedFields, ListTable, wideColumn } from "@/components/ui/list-table";
import { SideDrawer } from "@/components/ui/side-drawer";
import { useSaveAction, saveAndTell } from "@/components/ui/use-save-action";
import { cropCampaignsApi, cropsApi, type Crop, type CropCycle } from "@/lib/api/agriculture";
import { bbchLabel, bbchStages, campaignStatuses, cropCategories, formatQty, formatRon, numberOrNull, operationTypes } from "@/lib/agriculture/display";
import { rotationGrid } from "@/lib/agriculture/monitoring";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { AgriField, AgriModal, AgriPageHeader, asText, buttonClass, cellClass, EmptyRow, inputClass, Options, pickedId, PickerOptions, refetch, RowActions, SaveFooter, useCompanyId, useDeactivate, useParcelPicker } from "./kit";
import { ReadFailureRow, failedRead, gateReads } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";
import { useReadForm, asReadNow } from "@/lib/ui/use-read-form";

const TABS = ["Campanii", "Rotație", "Catalog culturi"] as const;
const CYCLE_KEYS = ["agri-cycles", "agri-cycles-all", "agri-cycle-detail", "agri-cycles-picker", "agri-cycle-costs", "agri-dashboard"];

type CycleForm = Record<"parcel_id" | "crop_id" | "season_year" | "status" | "area_ha" | "sowing_date" | "expected_yield_kg" | "actual_yield_kg", string> & { bbch: string };

/** The form's stage choice; a stored stage between the principal ones stays until another is picked. */
export function stageToStore(choice: string, stored: number | null): number | null {
  if (choice === "") return null;
  if (choice === "keep") return stored;
  return Number(choice) * 10;
}

function CycleDialog({ cycle, onClose }: { cycle: CropCycle | null; onClose: () => void }) {
  const companyId = useCompanyId();
  const queryClient = useQueryClient();
  const { saving, runSave } = useSaveAction();
  const stored = cycle?.bbch_stage ?? null;
  const [form, setForm] = useReadForm([cycle, stored], (): CycleForm => ({
    parcel_id: asText(cycle?.parcel_id),
    crop_id: asText(cycle?.crop_id),
    season_year: asText(cycle?.season_year ?? new Date().getFullYear()),
    status: cycle?.status ?? "planned",
    bbch: stored === null ? "" : stored % 10 === 0 ? String(stored / 10) : "keep",
    area_ha: asText(cycle?.area_ha),
    sowing_date: cycle?.sowing_date ?? "",
    expected_yield_kg: asText(cycle?.expected_yield_kg),
    actual_yield_kg: asText(cycle?.actual_yield_kg),
  }));
  const set = (key: keyof CycleForm) => (e: { target: { value: string } }) => setForm((f) => ({ ...f, [key]: e.target.value }));
  const parcels = useParcelPicker();
  const crops = useQuery({ queryKey: ["agri-crops-picker", companyId], queryFn: () => cropsApi.list({ active_only: true, limit: 300 }), staleTime: 300_000 });
  const stage = stageToStore(form.bbch, stored);
  const save = () =>
    runSave(async (done) => {
      const year = Number.parseInt(form.season_year, 10);
      const body = {
        parcel_id: pickedId(parcels.data?.items, form.parcel_id),
        crop_id: pickedId(crops.data?.items, form.crop_id),
        season_year: Number.isFinite(year) ? year : new Date().getFullYear(),
        status: form.status,
        bbch_stage: stage,
        area_ha: numberOrNull(form.area_ha),
        sowing_date: form.sowing_date || null,
        expected_harvest_date: cycle?.expected_harvest_date ?? null,
        harvest_date: cycle?.harvest_date ?? null,
        expected_yield_kg: numberOrNull(form.expected_yield_kg),
        actual_yield_kg: numberOrNull(form.actual_yield_kg),
        notes: cycle?.notes ?? "",
      };
      if (cycle) await cropCampaignsApi.update(cycle.id, body);
      else await cropCampaignsApi.create(body);
      done(cycle ? "Campanie actualizată." : "Campanie adăugată.");
      await refetch(queryClient, CYCLE_KEYS);
      onClose();
    }, "Eroare.");
  return (
    <AgriModal
      title={cycle ? "Editează campanie" : "Campanie nouă"}
      onClose={onClose}
      reads={[parcels, crops]}
      footer={<SaveFooter onClose={onClose} onSave={() => void save()} disabled={saving || !form.parcel_id || !form.crop_id || !form.season_year} />}
    >
      <div className="grid gap-3 sm:grid-cols-2">
        <AgriField label="Parcelă *">
          <select className={inputClass} value={form.parcel_id} onChange={set("parcel_id")}>
            <PickerOptions items={parcels.data?.items} label={(p) => p.name} />
          </select>
        </AgriField>
        <AgriField label="Cultură *">
          <select className={inputClass} value={form.crop_id} onChange={set("crop_id")}>
            <PickerOptions items={crops.data?.items} label={(c) => (c.variety ? `${c.name} (${c.variety})` : c.name)} />
          </select>
        </AgriField>
        <AgriField label="An agricol *">
          <input className={inputClass} type="number" value={form.season_year} onChange={set("season_year")} />
        </AgriField>
        <AgriField label="Status">
          <select className={inputClass} value={form.status} onChange={set("status")}>
            <Options labels={campaignStatuses} />
          </select>
        </AgriField>
        <AgriField label={`Stadiu BBCH (${bbchLabel(stage)})`}>
          <select className={inputClass} value={form.bbch} onChange={set("bbch")}>
            <option value="">— nesetat —</option>
            {form.bbch === "keep" ? <option value="keep">{bbchLabel(stored)}</option> : null}
            {bbchStages.map((s) => (
              <option key={s.code} value={String(s.code)}>
                {s.label}
              </option>
            ))}
          </select>
        </AgriField>
        <AgriField label="Suprafață (ha)">
          <input className={inputClass} type="number" step="0.0001" value={form.area_ha} onChange={set("area_ha")} />
        </AgriField>
        <AgriField label="Data semănat">
          <input className={inputClass} type="date" value={form.sowing_date} onChange={set("sowing_date")} />
        </AgriField>
        <AgriField label="Recoltă estimată (kg)">
          <input className={inputClass} type="number" value={form.expected_yield_kg} onChange={set("expected_yield_kg")} />
        </AgriField>
        <AgriField label="Recoltă realizată (kg)">
          <input className={inputClass} type="number" value={form.actual_yield_kg} onChange={set("actual_yield_kg")} />
        </AgriField>
      </div>
    </AgriModal>
  );
}

function CycleDetailPanel({ id, onClose }: { id: CropCycle["id"]; onClose: () => void }) {
  const detail = useQuery({ queryKey: ["agri-cycle-detail", id], queryFn: () => cropCampaignsApi.detail(id), staleTime: 30_000 });
  const d = detail.data;
  return (
    <SideDrawer open onClose={onClose} title="Detaliu campanie" reads={[detail]}>
      {() =>
        d ? (
        <div className="space-y-3 text-sm" data-testid="cycle-detail">
          <p className="text-lg font-semibold">{d.cycle.crop_name}</p>
          <p className="text-slate-600">
            {d.cycle.parcel_name} · {d.cycle.season_year} · {formatQty(d.cycle.area_ha, 4)} ha
          </p>
          <p>Stadiu: {bbchLabel(d.cycle.bbch_stage)}</p>
          <dl className="grid grid-cols-2 gap-2">
            {(
              [
                ["Manoperă + combustibil", formatRon(d.labor_fuel_cost)],
                ["Inputuri", formatRon(d.inputs_cost)],
                ["Cost total", formatRon(d.total_cost)],
                ["Cost / ha", d.cost_per_ha === null ? "—" : formatRon(d.cost_per_ha)],
              ] as const
            ).map(([label, value]) => (
              <div key={label} className="rounded-lg border border-slate-200 p-2">
                <dt className="text-xs text-slate-500">{label}</dt>
                <dd className="font-semibold">{value}</dd>
              </div>
            ))}
          </dl>
          <h3 className="font-semibold">Jurnal lucrări ({d.operations_count})</h3>
          {d.operations.length === 0 ? (
            <p className="text-slate-500">Nicio lucrare pe această campanie.</p>
          ) : (
            <ul className="divide-y divide-slate-100">
              {d.operations.map((o) => (
                <li key={o.id} className="flex justify-between gap-2 py-1.5">
                  <span>
                    <span className="font-medium">{ownEntry(operationTypes, o.operation_type) ?? operationTypes.other}</span>
                    <span className="block text-xs text-slate-500">
                      {o.date ?? "—"} · {o.status}
                    </span>
                  </span>
                  <span>{formatRon(o.total_cost)}</span>
                </li>
              ))}
            </ul>
          )}
        </div>
        ) : null
      }
    </SideDrawer>
  );
}

function CampaignsTab() {
  const companyId = useCompanyId();
  const queryClient = useQueryClient();
  const [editing, setEditing] = useState<CropCycle | null | "new">(null);
  const [detail, setDetail] = useState<CropCycle["id"] | null>(null);
  const list = useQuery({ queryKey: ["agri-cycles", companyId], queryFn: () => cropCampaignsApi.list({ limit: 200 }), staleTime: 60_000, enabled: companyId !== null });
  const rows = list.data?.items ?? [];
  const remove = async (c: CropCycle) => {
    if (!(await confirmDialog("Ștergi campania?", { danger: true }))) return;
    await saveAndTell(async (done) => {
      await cropCampaignsApi.remove(c.id);
      done("Campanie ștearsă.");
      await refetch(queryClient, CYCLE_KEYS);
    }, "Ștergere eșuată.");
  };
  const harvest = (c: CropCycle) => (c.actual_yield_kg !== null ? formatQty(c.actual_yield_kg) : c.expected_yield_kg !== null ? `~${formatQty(c.expected_yield_kg)}` : "—");
  return (
    <div className="space-y-3">
      <button type="button" className={buttonClass.primary} onClick={() => setEditing("new")}>
        + Campanie nouă
      </button>
      <ListTable headers={["Cultură", "Parcelă", "An", "Suprafață (ha)", "Stadiu (BBCH)", "Recoltă (kg)", "Status", ""]} wideHeaders={["Suprafață (ha)", "Recoltă (kg)"]}>
        {failedRead(list) ? (
          <ReadFailureRow span={8} read={list} />
        ) : rows.length === 0 && !list.isFetching ? (
          <EmptyRow span={8}>Nicio campanie. Adaugă prima.</EmptyRow>
        ) : (
          rows.map((c) => (
            <tr key={c.id} data-testid="cycle-row">
              <td className={cellClass}>
                <button type="button" className="font-medium text-emerald-800 hover:underline" onClick={() => setDetail(c.id)}>
                  {c.crop_name}
                </button>
                <DroppedFields fields={[`${formatQty(c.area_ha, 4)} ha`, harvest(c) === "—" ? null : `Recoltă ${harvest(c)} kg`]} />
              </td>
              <td className={cellClass}>{c.parcel_name}</td>
              <td className={cellClass}>{c.season_year}</td>
              <td className={`${cellClass} ${wideColumn}`}>{formatQty(c.area_ha, 4)}</td>
              <td className={cellClass}>{bbchLabel(c.bbch_stage)}</td>
              <td className={`${cellClass} ${wideColumn}`}>{harvest(c)}</td>
              <td className={cellClass}>{ownEntry(campaignStatuses, c.status) ?? c.status}</td>
              <td className={`${cellClass} whitespace-nowrap`}>
                <div className="flex justify-end gap-1">
                  <button type="button" className={buttonClass.icon} aria-label="Detaliu campanie" title="Detaliu campanie" onClick={() => setDetail(c.id)}>
                    <Eye className="h-4 w-4" aria-hidden />
                  </button>
                  <button type="button" className={buttonClass.icon} aria-label={`Editează ${c.crop_name}`} title="Editează" onClick={() => setEditing(c)}>
                    <Pencil className="h-4 w-4" aria-hidden />
                  </button>
                  <button type="button" className={buttonClass.danger} aria-label={`Șterge ${c.crop_name}`} title="Șterge" onClick={() => void remove(c)}>
                    <Trash2 className="h-4 w-4" aria-hidden />
                  </button>
                </div>
              </td>
            </tr>
          ))
        )}
      </ListTable>
      {editing ? <CycleDialog cycle={editing === "new" ? null : asReadNow(editing, rows)} onClose={() => setEditing(null)} /> : null}
      {detail !== null ? <CycleDetailPanel id={detail} onClose={() => setDetail(null)} /> : null}
    </div>
  );
}

function RotationTab() {
  const companyId = useCompanyId();
  const cycles = useQuery({ queryKey: ["agri-cycles-all", companyId], queryFn: () => cropCampaignsApi.list({ limit: 500 }), enabled: companyId !== null });
  const crops = useQuery({ queryKey: ["agri-crops-cat", companyId], queryFn: () => cropsApi.list({ limit: 500 }), staleTime: 300_000, enabled: companyId !== null });
  const grid = rotationGrid(cycles.data?.items ?? [], crops.data?.items ?? []);
  return (
    <div className="space-y-3">
      <p className="text-sm text-slate-600">Asolamentul: ce cultură a fost pe fiecare parcelă, an de an.</p>
      {gateReads([cycles, crops]) ?? (grid.years.length === 0 ? (
        <p className="text-sm text-slate-500">Nicio campanie pentru a construi rotația. Adaugă campanii.</p>
      ) : (
        <div className="overflow-x-auto rounded-xl border border-slate-200 bg-white">
          <table className="w-full text-sm" data-testid="rotation-grid">
            <thead className="bg-slate-50 text-xs uppercase text-slate-500">
              <tr>
                <th className="px-3 py-2 text-left">Parcelă</th>
                {grid.years.map((y) => (
                  <th key={y} className="px-3 py-2">
                    {y}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody className="divide-y divide-slate-100">
              {grid.rows.map((row) => (
                <tr key={row.parcel}>
                  <td className="px-3 py-2 font-medium">{row.parcel}</td>
                  {row.cells.map((cell, i) => (
                    <td key={grid.years[i]} className="px-2 py-1.5 text-center">
                      {cell ? (
                        <span className="inline-block rounded px-2 py-0.5 text-xs font-medium text-white" style={{ backgroundColor: cell.color }} title={cell.title}>
                          {cell.crop}
                        </span>
                      ) : (
                        <span className="text-slate-300">·</span>
                      )}
                    </td>
                  ))}
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      ))}
      <ul className="flex flex-wrap gap-3 text-xs text-slate-600">
        {Object.values(cropCategories).map((c) => (
          <li key={c.label} className="flex items-center gap-1">
            <span className="inline-block h-3 w-3 rounded-full" style={{ backgroundColor: c.color }} aria-hidden />
            {c.label}
          </li>
        ))}
      </ul>
    </div>
  );
}

function CropDialog({ crop, onClose }: { crop: Crop | null; onClose: () => void }) {
  const queryClient = useQueryClient();
  const { saving, runSave } = useSaveAction();
  const [form, setForm] = useReadForm(crop, () => ({ name: crop?.name ?? "", variety: crop?.variety ?? "", category: crop?.category ?? "other", unit: crop?.unit ?? "kg" }));
  const set = (key: keyof typeof form) => (e: { target: { value: string } }) => setForm((f) => ({ ...f, [key]: e.target.value }));
  const save = () =>
    runSave(async (done) => {
      const body = { ...form, notes: crop?.notes ?? "" };
      if (crop) await cropsApi.update(crop.id, body);
      else await cropsApi.create(body);
      done(crop ? "Cultură actualizată." : "Cultură adăugată.");
      await refetch(queryClient, ["agri-crops", "agri-crops-cat", "agri-crops-picker"]);
      onClose();
    }, "Eroare.");
  const labels = Object.fromEntries(Object.entries(cropCategories).map(([k, v]) => [k, v.label]));
  return (
    <AgriModal title={crop ? "Editează cultură" : "Cultură nouă"} onClose={onClose} size="md" footer={<SaveFooter onClose={onClose} onSave={() => void save()} disabled={saving || !form.name.trim()} />}>
      <div className="grid gap-3 sm:grid-cols-2">
        <AgriField label="Nume *">
          <input className={inputClass} placeholder="ex: Grâu" value={form.name} onChange={set("name")} />
        </AgriField>
        <AgriField label="Soi/hibrid">
          <input className={inputClass} value={form.variety} onChange={set("variety")} />
        </AgriField>
        <AgriField label="Categorie">
          <select className={inputClass} value={form.category} onChange={set("category")}>
            <Options labels={labels} />
          </select>
        </AgriField>
        <AgriField label="Unitate recoltă">
          <input className={inputClass} placeholder="kg, to..." value={form.unit} onChange={set("unit")} />
        </AgriField>
      </div>
    </AgriModal>
  );
}

function CatalogueTab() {
  const companyId = useCompanyId();
  const [editing, setEditing] = useState<Crop | null | "new">(null);
  const list = useQuery({ queryKey: ["agri-crops", companyId], queryFn: () => cropsApi.list({ limit: 300 }), staleTime: 60_000, enabled: companyId !== null });
  const rows = list.data?.items ?? [];
  const deactivate = useDeactivate<Crop>((crop) => cropsApi.remove(crop.id), (crop) => `Dezactivezi „${crop.name}"?`, "Cultură dezactivată.", ["agri-crops", "agri-crops-cat", "agri-crops-picker"]);
  return (
    <div className="space-y-3">
      <button type="button" className={buttonClass.primary} onClick={() => setEditing("new")}>
        + Cultură nouă
      </button>
      <ListTable headers={["Cultură", "Soi/hibrid", "Categorie", "Unitate", ""]}>
        {failedRead(list) ? (
          <ReadFailureRow span={5} read={list} />
        ) : rows.length === 0 && !list.isFetching ? (
          <EmptyRow span={5}>Nicio cultură în catalog. Adaugă prima.</EmptyRow>
        ) : (
          rows.map((crop) => {
            const category = ownEntry(cropCategories, crop.category) ?? cropCategories.other;
            return (
              <tr key={crop.id} data-testid="crop-row" className={crop.is_active ? "" : "text-slate-400"}>
                <td className={`${cellClass} font-medium`}>{crop.name}</td>
                <td className={cellClass}>{crop.variety || "—"}</td>
                <td className={cellClass}>
                  <span className="inline-flex items-center gap-1">
                    <span className="inline-block h-2.5 w-2.5 rounded-full" style={{ backgroundColor: category.color }} aria-hidden />
                    {category.label}
                  </span>
                </td>
                <td className={cellClass}>{crop.unit}</td>
                <td className={`${cellClass} whitespace-nowrap`}>
                  <RowActions name={crop.name} active={crop.is_active} onEdit={() => setEditing(crop)} onDeactivate={() => void deactivate(crop)} />
                </td>
              </tr>
            );
          })
        )}
      </ListTable>
      {editing ? <CropDialog crop={editing === "new" ? null : asReadNow(editing, rows)} onClose={() => setEditing(null)} /> : null}
    </div>
  );
}

export function CropsPage() {
  const [tab, setTab] = useState<(typeof TABS)[number]>("Campanii");
  return (
    <div className="space-y-4">
      <AgriPageHeader title="Culturi" subtitle="Campaniile pe parcele, rotația și catalogul de culturi." />
      <div role="tablist" className="flex gap-1 border-b border-slate-200">
        {TABS.map((t) => (
          <button key={t} type="button" role="tab" aria-selected={tab === t} className={`px-3 py-2 text-sm ${tab === t ? "border-b-2 border-emerald-700 font-semibold text-emerald-800" : "text-slate-600"}`} onClick={() => setTab(t)}>
            {t}
          </button>
        ))}
      </div>
      {tab === "Campanii" ? <CampaignsTab /> : tab === "Rotație" ? <RotationTab /> : <CatalogueTab />}
    </div>
  );
}
