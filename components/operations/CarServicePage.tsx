"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Plus } from "lucide-react";
import { buttonClass, cellClass, EmptyRow, Field, inputClass, PageHeader } from "@/components/purchases/page-parts";
import { ListTable } from "@/components/ui/list-table";
import { useSaveAction } from "@/components/ui/use-save-action";
import { carServiceApi } from "@/lib/api/car-service";
import { useAuthStore } from "@/lib/auth/store";
import { formNumber } from "@/lib/purchases/product-form";
import { zeroAsEmpty } from "@/lib/stock/operations-rules";
import { ModuleSwitch } from "./ModuleSwitch";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";

const emptyJob = { number: "", vehicle_plate: "", customer_name: "", labor_rate_per_hour: 0 };

function Jobs() {
  const queryClient = useQueryClient();
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const jobs = useQuery({ queryKey: ["svc-jobs", companyId], queryFn: () => carServiceApi.listJobs() });
  const [job, setJob] = useState(emptyJob);
  const { saving, runSave } = useSaveAction();
  const create = () =>
    runSave(async (done) => {
      await carServiceApi.createJob({ ...job, number: job.number.trim() });
      done("Comandă creată.");
      setJob(emptyJob);
      await queryClient.invalidateQueries({ queryKey: ["svc-jobs"] });
    }, "Eroare.");
  const rows = jobs.data ?? [];
  return (
    <div className="space-y-4">
      <div className="flex flex-wrap items-end gap-2">
        <Field label="Nr. comandă">
          <input className={inputClass} value={job.number} onChange={(e) => setJob((j) => ({ ...j, number: e.target.value }))} />
        </Field>
        <Field label="Nr. înmatriculare">
          <input className={inputClass} value={job.vehicle_plate} onChange={(e) => setJob((j) => ({ ...j, vehicle_plate: e.target.value }))} />
        </Field>
        <Field label="Client">
          <input className={inputClass} value={job.customer_name} onChange={(e) => setJob((j) => ({ ...j, customer_name: e.target.value }))} />
        </Field>
        <Field label="Tarif/oră">
          <input type="number" step="0.01" className={inputClass} value={zeroAsEmpty(job.labor_rate_per_hour)} onChange={(e) => setJob((j) => ({ ...j, labor_rate_per_hour: formNumber(e.target.value) }))} />
        </Field>
        <button type="button" className={buttonClass.primary} disabled={!job.number.trim() || saving} onClick={() => void create()}>
          <Plus className="h-4 w-4" aria-hidden /> Comandă
        </button>
      </div>
      <ListTable headers={["Nr.", "Vehicul", "Client", "Status", "Manoperă", "Piese", "Total", "Profit"]}>
        {failedRead(jobs) ? (
          <ReadFailure error={jobs.error} onRetry={() => jobs.refetch()} />
        ) : jobs.isLoading ? (
          <EmptyRow span={8}>Se încarcă…</EmptyRow>
        ) : rows.length === 0 ? (
          <EmptyRow span={8}>Nicio comandă încă.</EmptyRow>
        ) : (
          rows.map((j) => (
            <tr key={j.id} data-testid="job-row">
              <td className={`${cellClass} font-medium`}>{j.number}</td>
              <td className={cellClass}>{j.vehicle_plate}</td>
              <td className={cellClass}>{j.customer_name}</td>
              <td className={cellClass}>{j.status}</td>
              <td className={cellClass}>{j.labor_total}</td>
              <td className={cellClass}>{j.parts_total}</td>
              <td className={cellClass}>{j.total}</td>
              <td className={cellClass}>{j.profit}</td>
            </tr>
          ))
        )}
      </ListTable>
    </div>
  );
}

export function CarServicePage() {
  return (
    <ModuleSwitch module="service-auto" queryKey="svc-module" status={() => carServiceApi.moduleStatus()} enable={() => carServiceApi.toggleModule(true)}>
      <div className="space-y-4">
        <PageHeader title="Comenzi service" />
        <Jobs />
      </div>
    </ModuleSwitch>
  );
}
