"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { toast } from "sonner";
import { ListTable } from "@/components/ui/list-table";
import { accountingApi, type AccountingPeriod } from "@/lib/api/accounting";
import { errorText } from "@/lib/api/error-text";
import { shortMonthLabel } from "@/lib/accounting/format";
import { EmptyRow, cell, secondaryButton } from "../common";
import { WorksheetPage, useCompanyId } from "./shared";
import { startSave } from "@/components/ui/use-save-action";

type Closing = "vat" | "pl";

export function PeriodClosingPage() {
  const companyId = useCompanyId();
  const queryClient = useQueryClient();
  // Each button waits only for its own request.
  const [running, setRunning] = useState<ReadonlySet<string>>(new Set());
  const periods = useQuery({
    queryKey: ["accounting-periods", companyId],
    queryFn: () => accountingApi.periods(),
    enabled: companyId !== null,
  });

  const run = async (period: AccountingPeriod, kind: Closing) => {
    const key = `${period.id}:${kind}`;
    setRunning((s) => new Set(s).add(key));
    const outcome = startSave();
    try {
      const answer = kind === "vat" ? await accountingApi.closePeriodVat(period.id) : await accountingApi.closePeriodPl(period.id);
      outcome.done(answer.message);
      await queryClient.invalidateQueries({ queryKey: ["accounting-periods", companyId] });
    } catch (error) {
      toast.error(errorText(error, "Eroare."));
    } finally {
      setRunning((s) => {
        const next = new Set(s);
        next.delete(key);
        return next;
      });
    }
  };

  const rows = periods.data ?? [];
  return (
    <WorksheetPage
      title="Închideri de lună"
      subtitle="Închidere TVA (4427/4426→4423/4424) și venituri/cheltuieli (6xx/7xx→121)."
      companyId={companyId}
      reads={[periods]}
    >
      <ListTable headers={["Perioadă", "Status", "Acțiuni"]}>
        {rows.length === 0 ? (
          <EmptyRow colSpan={3} text="Nicio perioadă contabilă încă (se creează la prima notă)." />
        ) : (
          rows.map((p) => {
            const label = shortMonthLabel(p.year, p.month);
            return (
              <tr key={p.id} data-testid="period-row">
                <td className={`${cell} font-medium`}>{label}</td>
                <td className={cell}>{p.status}</td>
                <td className={`${cell} flex flex-wrap gap-2`}>
                  <button
                    type="button"
                    aria-label={`Închide TVA ${label}`}
                    className={`${secondaryButton} py-1`}
                    disabled={running.has(`${p.id}:vat`)}
                    onClick={() => void run(p, "vat")}
                  >
                    Închide TVA
                  </button>
                  <button
                    type="button"
                    aria-label={`Închide venituri/cheltuieli ${label}`}
                    className={`${secondaryButton} py-1`}
                    disabled={running.has(`${p.id}:pl`)}
                    onClick={() => void run(p, "pl")}
                  >
                    Închide venituri/cheltuieli
                  </button>
                </td>
              </tr>
            );
          })
        )}
      </ListTable>
      <p className="text-sm text-slate-600">Notele de închidere sunt idempotente. De validat cu contabilul înainte de raportare.</p>
    </WorksheetPage>
  );
}
