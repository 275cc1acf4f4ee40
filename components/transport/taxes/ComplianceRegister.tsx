"use client";

import { useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { ListTable } from "@/components/ui/list-table";
import { buttonClass, cellClass, EmptyRow, LoadError } from "@/components/purchases/page-parts";
import { transportComplianceApi } from "@/lib/api/transport-compliance";
import { useAuthStore } from "@/lib/auth/store";
import { appliesTo, complianceTypeLabels, expiryStatus, registerEmptyText } from "@/lib/transport/taxes";
import { ownEntry } from "@/lib/format/own-key";

const HORIZONS: Array<{ label: string; days: number | undefined }> = [
  { label: "Expiră în 30 zile", days: 30 },
  { label: "Expiră în 90 zile", days: 90 },
  { label: "Toate", days: undefined },
];

const toneClass = { red: "text-red-700", amber: "text-amber-700", green: "text-green-700" } as const;

export function ComplianceRegister() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [days, setDays] = useState<number | undefined>(30);
  const docs = useQuery({
    queryKey: ["transport-compliance", companyId, days ?? null],
    queryFn: () => transportComplianceApi.list(days),
    enabled: companyId !== null,
    staleTime: 60_000,
  });
  const [empty, hint] = registerEmptyText(days);
  return (
    <div className="space-y-3">
      <div className="flex flex-wrap gap-2" role="group" aria-label="Orizont">
        {HORIZONS.map((h) => (
          <button key={h.label} type="button" className={h.days === days ? buttonClass.primary : buttonClass.secondary} aria-pressed={h.days === days} onClick={() => setDays(h.days)}>
            {h.label}
          </button>
        ))}
      </div>
      {docs.isError ? <LoadError error={docs.error} onRetry={() => docs.refetch()} fallback="Eroare." /> : null}
      <ListTable headers={["Document / taxă", "Aplică la", "Valabil până la", "Referință", "Status"]}>
        {docs.data && docs.data.length === 0 ? (
          <EmptyRow span={5}>
            {empty}
            {hint}
          </EmptyRow>
        ) : (
          docs.data?.map((d) => {
            const status = expiryStatus(d.days_left);
            return (
              <tr key={d.id} data-testid="compliance-row">
                <td className={cellClass}>{ownEntry(complianceTypeLabels, d.compliance_type) ?? d.compliance_type}</td>
                <td className={cellClass}>{appliesTo(d)}</td>
                <td className={cellClass}>{d.valid_until}</td>
                <td className={cellClass}>{d.document_ref}</td>
                <td className={`${cellClass} font-medium ${toneClass[status.tone]}`}> {status.text}</td>
              </tr>
            );
          })
        )}
      </ListTable>
    </div>
  );
}
