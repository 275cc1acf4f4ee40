"use client";

import { useDeferredValue, useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { ReadFailure } from "@/components/ui/read-gate";
import { inputClass, labelClass } from "@/components/documents/form-classes";
import { ListTable } from "@/components/ui/list-table";
import { salesAgentsApi } from "@/lib/api/sales-agents";
import { useAuthStore } from "@/lib/auth/store";

const MONTHS = Array.from({ length: 12 }, (_, i) => i + 1);

export function SalesAgentsPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const now = new Date();
  const [year, setYear] = useState(now.getFullYear());
  const [month, setMonth] = useState(now.getMonth() + 1);
  const [typedPercent, setTypedPercent] = useState("5");
  const percent = useDeferredValue(Number.isFinite(Number(typedPercent)) && typedPercent.trim() !== "" ? Number(typedPercent) : 0);

  const report = useQuery({
    queryKey: ["agent-report", companyId, year, month, percent],
    queryFn: () => salesAgentsApi.report(year, month, percent),
    enabled: companyId !== null,
  });
  const rows = report.data?.rows ?? [];

  return (
    <div className="space-y-4">
      <h1 className="text-2xl font-semibold text-slate-900">Agenți de vânzări</h1>
      <div className="flex flex-wrap items-end gap-3">
        <div>
          <label htmlFor="ag-year" className={labelClass}>
            An
          </label>
          <input id="ag-year" type="number" value={year} onChange={(e) => setYear(Number(e.target.value) || now.getFullYear())} className={`${inputClass} w-28`} />
        </div>
        <div>
          <label htmlFor="ag-month" className={labelClass}>
            Lună
          </label>
          <select id="ag-month" value={month} onChange={(e) => setMonth(Number(e.target.value))} className={`${inputClass} w-24`}>
            {MONTHS.map((m) => (
              <option key={m} value={m}>
                {String(m).padStart(2, "0")}
              </option>
            ))}
          </select>
        </div>
        <div>
          <label htmlFor="ag-pct" className={labelClass}>
            Comision %
          </label>
          <input id="ag-pct" type="number" min={0} max={100} step="0.5" value={typedPercent} onChange={(e) => setTypedPercent(e.target.value)} className={`${inputClass} w-28`} />
        </div>
      </div>
      {report.isError ? (
        <ReadFailure error={report.error} fallback="Eroare." onRetry={() => report.refetch()} />
      ) : report.isLoading ? (
        <p className="text-sm text-slate-500">Se încarcă…</p>
      ) : rows.length === 0 ? (
        <p className="text-sm text-slate-500">Nicio factură cu agent în perioada selectată. Atribuiți agentul pe facturi.</p>
      ) : (
        <ListTable headers={["Agent", "Vânzări (cu TVA)", "Bază", `Comision (${percent}%)`]}>
          {rows.map((r) => (
            <tr key={r.agent_id} data-testid="agent-row">
              <td className="px-3 py-2 font-medium">{r.agent}</td>
              <td className="px-3 py-2 tabular-nums">{r.total}</td>
              <td className="px-3 py-2 tabular-nums">{r.net}</td>
              <td className="px-3 py-2 tabular-nums">{r.commission}</td>
            </tr>
          ))}
        </ListTable>
      )}
    </div>
  );
}
