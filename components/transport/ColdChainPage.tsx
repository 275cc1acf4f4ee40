"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Plus, Thermometer } from "lucide-react";
import { toast } from "sonner";
import { ListTable } from "@/components/ui/list-table";
import { useSaveAction } from "@/components/ui/use-save-action";
import { buttonClass, cellClass, EmptyRow, Field, inputClass, PageHeader } from "@/components/purchases/page-parts";
import { coldChainApi } from "@/lib/api/cargo-security";
import { errorText } from "@/lib/api/error-text";
import { vehiclesApi } from "@/lib/api/vehicles";
import { useAuthStore } from "@/lib/auth/store";
import { monthToDate, seenText } from "@/lib/transport/security";
import { invalidateKeys } from "./parts";
import { ReadFailureRow, failedRead, gateReads } from "@/components/ui/read-gate";

const START = { vehicle: "", min: "-20", max: "-18" };

export function ColdChainPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const [period] = useState(monthToDate);
  const [form, setForm] = useState(START);
  const { saving, runSave } = useSaveAction();
  const vehicles = useQuery({ queryKey: ["vehicles", companyId, "coldchain"], queryFn: () => vehiclesApi.list({ active_only: true, limit: 200 }), enabled: companyId !== null });
  const profiles = useQuery({ queryKey: ["coldchain-profiles", companyId], queryFn: () => coldChainApi.listProfiles(), enabled: companyId !== null });
  const excursions = useQuery({
    queryKey: ["coldchain-excursions", companyId, period.from, period.to],
    queryFn: () => coldChainApi.excursions(period.from, period.to),
    enabled: companyId !== null,
  });
  if (companyId === null) return <p className="text-sm text-slate-500">Selectați o firmă.</p>;

  const plateOf = (id: number) => vehicles.data?.items.find((v) => v.id === id)?.plate_number ?? "?";
  const reload = () => invalidateKeys(queryClient, ["coldchain-profiles", "coldchain-excursions"]);
  const add = () =>
    runSave(async (done) => {
      // Sent as typed: the service checks the range.
      await coldChainApi.createProfile({ vehicle_id: Number(form.vehicle), min_temp_c: Number(form.min), max_temp_c: Number(form.max) });
      done("Profil adăugat.");
      setForm(START);
      await reload();
    }, "Eroare.");
  const remove = async (id: number) => {
    try {
      await coldChainApi.deleteProfile(id);
      await reload();
    } catch (error) {
      toast.error(errorText(error, "Eroare."));
    }
  };
  const rows = excursions.data?.rows ?? [];
  return (
    <div className="space-y-4">
      <PageHeader title="Cold chain" subtitle="Praguri de temperatură și abateri (dovada lanțului de frig)." />
      <section className="space-y-3 rounded-xl border border-slate-200 bg-white p-4">
        <h2 className="flex items-center gap-2 text-base font-semibold">
          <Thermometer className="h-4 w-4" aria-hidden /> Profiluri temperatură
        </h2>
        {gateReads([profiles, vehicles]) ?? (
          <ul className="flex flex-wrap gap-2 text-sm">
            {profiles.data
              ?.filter((p) => p.is_active)
              .map((p) => (
                <li key={p.id} className="inline-flex items-center gap-2 rounded-full bg-sky-50 px-3 py-1 text-sky-800" data-testid="coldchain-profile">
                  {plateOf(p.vehicle_id)} {p.label ? `(${p.label})` : ""} {p.min_temp_c}…{p.max_temp_c}°C
                  <button type="button" aria-label={`Șterge profilul ${plateOf(p.vehicle_id)}`} className="text-sky-600 hover:text-red-600" onClick={() => void remove(p.id)}>
                    ×
                  </button>
                </li>
              ))}
          </ul>
        )}
        <div className="flex flex-wrap items-end gap-2">
          <Field label="Vehicul" className="w-48">
            <select className={inputClass} value={form.vehicle} onChange={(e) => setForm((f) => ({ ...f, vehicle: e.target.value }))}>
              <option value="">— Vehicul —</option>
              {vehicles.data?.items.map((v) => (
                <option key={v.id} value={v.id}>
                  {v.plate_number}
                </option>
              ))}
            </select>
          </Field>
          <Field label="Min °C" className="w-24">
            <input className={inputClass} type="number" step="0.5" value={form.min} onChange={(e) => setForm((f) => ({ ...f, min: e.target.value }))} />
          </Field>
          <Field label="Max °C" className="w-24">
            <input className={inputClass} type="number" step="0.5" value={form.max} onChange={(e) => setForm((f) => ({ ...f, max: e.target.value }))} />
          </Field>
          <button type="button" className={buttonClass.primary} disabled={!form.vehicle || saving} onClick={() => void add()}>
            <Plus className="h-4 w-4" aria-hidden /> Adaugă profil
          </button>
        </div>
      </section>
      <section className="space-y-2">
        <h2 className="text-base font-semibold">Abateri de temperatură</h2>
        <p className="text-xs text-slate-500">
          {period.from} → {period.to}
        </p>
        <ListTable headers={["Vehicul", "Interval", "Citiri", "Abateri", "Min/Max văzut"]}>
          {failedRead(excursions) ? (
            <ReadFailureRow span={5} read={excursions} />
          ) : excursions.data && rows.length === 0 ? (
            <EmptyRow span={5}>Fără date. Adăugați profiluri de temperatură și telemetrie cu senzor.</EmptyRow>
          ) : (
            rows.map((r) => (
              <tr key={r.vehicle_id} className={r.excursion_count > 0 ? "bg-red-50" : ""} data-testid="excursion-row">
                <td className={cellClass}>{r.plate_number}</td>
                <td className={cellClass}>{r.range}°C</td>
                <td className={cellClass}>{r.readings}</td>
                <td className={`${cellClass} font-semibold ${r.excursion_count > 0 ? "text-red-700" : "text-green-700"}`}>{r.excursion_count}</td>
                <td className={cellClass}>{seenText(r.min_seen, r.max_seen)}</td>
              </tr>
            ))
          )}
        </ListTable>
      </section>
    </div>
  );
}
