"use client";

import { useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { gateReads } from "@/components/ui/read-gate";
import { inputClass, labelClass } from "@/components/documents/form-classes";
import { LoadingSpinner } from "@/components/layout/spinner";
import { ListTable } from "@/components/ui/list-table";
import { hrApi } from "@/lib/api/hr";
import { PageTitle, useCompanyId } from "./hr-ui";

const MONTHS = Array.from({ length: 12 }, (_, i) => i + 1);

/** "/hr/concedii-medicale": the month's medical certificates by indemnity code. */
export function MedicalLeavePage() {
  const companyId = useCompanyId();
  const now = new Date();
  const [year, setYear] = useState(now.getFullYear());
  const [month, setMonth] = useState(now.getMonth() + 1);
  const summary = useQuery({
    queryKey: ["medical-centralizer", companyId, year, month],
    queryFn: () => hrApi.leaves.medicalCentralizer(year, month),
    enabled: companyId !== null,
  });
  const data = summary.data;
  return (
    <div className="space-y-4">
      <PageTitle title="Centralizator concedii medicale" subtitle="Grupare pe cod indemnizație CNAS — anexă stat de plată." />
      <div className="flex flex-wrap items-end gap-3">
        <div>
          <label htmlFor="med-year" className={labelClass}>
            Anul
          </label>
          <input id="med-year" type="number" value={year} onChange={(e) => setYear(Number(e.target.value) || now.getFullYear())} className={`${inputClass} w-28`} />
        </div>
        <div>
          <label htmlFor="med-month" className={labelClass}>
            Luna
          </label>
          <select id="med-month" value={month} onChange={(e) => setMonth(Number(e.target.value))} className={`${inputClass} w-24`}>
            {MONTHS.map((m) => (
              <option key={m} value={m}>
                {String(m).padStart(2, "0")}
              </option>
            ))}
          </select>
        </div>
      </div>
      {companyId === null ? (
        <p className="text-sm text-slate-500">Selectați o firmă.</p>
      ) : summary.isLoading ? (
        <LoadingSpinner />
      ) : data ? (
        <div className="grid gap-4 lg:grid-cols-3">
          <section aria-label="Pe cod CNAS" className="space-y-2">
            <h2 className="font-semibold text-slate-900">Pe cod CNAS</h2>
            <p className="text-sm text-slate-600">
              Total: {data.total_certificates} certificate / {data.total_days} zile
            </p>
            <ListTable headers={["Cod", "Cert.", "Zile"]}>
              {data.groups.map((g) => (
                <tr key={g.medical_code}>
                  <td className="px-3 py-2 font-medium">{g.medical_code}</td>
                  <td className="px-3 py-2 tabular-nums">{g.count}</td>
                  <td className="px-3 py-2 tabular-nums">{g.days}</td>
                </tr>
              ))}
            </ListTable>
          </section>
          <section aria-label="Certificate" className="space-y-2 lg:col-span-2">
            <h2 className="font-semibold text-slate-900">Certificate</h2>
            {data.entries.length === 0 ? (
              <p className="text-sm text-slate-500">Niciun concediu medical în perioada selectată.</p>
            ) : (
              <ListTable headers={["Angajat", "Cod", "Diagnostic", "Certificat", "Perioadă", "Zile"]}>
                {data.entries.map((e, i) => (
                  <tr key={`${e.certificate}-${i}`} className={e.is_contagious ? "bg-rose-50" : undefined} data-testid="medical-row">
                    <td className="px-3 py-2 font-medium">{e.employee}</td>
                    <td className="px-3 py-2">{e.medical_code}</td>
                    <td className="px-3 py-2">{e.diagnostic_code}</td>
                    <td className="px-3 py-2">{e.certificate || "—"}</td>
                    <td className="px-3 py-2 tabular-nums">
                      {e.start_date} → {e.end_date}
                    </td>
                    <td className="px-3 py-2 tabular-nums">{e.days}</td>
                  </tr>
                ))}
              </ListTable>
            )}
          </section>
        </div>
      ) : (
        gateReads([summary])
      )}
    </div>
  );
}
