"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Download, FileCog } from "lucide-react";
import { toast } from "sonner";
import { ListTable } from "@/components/ui/list-table";
import { LoadingSpinner } from "@/components/layout/spinner";
import { GENERATED_DECLARATIONS, declarationCode, declarationStatusLabels, declarationsApi, type TaxReturn } from "@/lib/api/declarations";
import { errorText } from "@/lib/api/error-text";
import { declarationFileName, periodText } from "@/lib/accounting/format";
import { useAuthStore } from "@/lib/auth/store";
import { AccountingShell, Box, EmptyRow, Field, IntInput, YearInput, cell, secondaryButton } from "./common";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";
import { useSaveAction } from "@/components/ui/use-save-action";

/** The month's filing calendar, generation of D300/D390 and the XML of what was generated. */
export function TaxDeclarationsPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const [year, setYear] = useState(() => new Date().getFullYear());
  const [month, setMonth] = useState(() => new Date().getMonth() + 1);
  const { saving: generating, runSave: runGenerating } = useSaveAction();

  const calendar = useQuery({
    queryKey: ["tax-calendar", companyId, year, month],
    queryFn: () => declarationsApi.calendar(year, month),
    staleTime: 60_000,
    enabled: companyId !== null,
  });
  const returns = useQuery({
    queryKey: ["tax-returns", companyId, year],
    queryFn: () => declarationsApi.list({ year }),
    staleTime: 30_000,
    enabled: companyId !== null,
  });

  if (companyId === null) {
    return (
      <AccountingShell title="Declarații fiscale">
        <p className="text-sm text-slate-600">Selectează o firmă.</p>
      </AccountingShell>
    );
  }

  const generate = async (type: string) => {
    if (generating) return;
    await runGenerating(async (done) => {
      await declarationsApi.generate({ declaration_type: type, year, month });
      done(`${declarationCode(type)} generată pentru ${periodText(year, month)}.`);
      await queryClient.invalidateQueries({ queryKey: ["tax-returns", companyId, year] });
    }, "Eșec generare.");
  };

  const download = (r: TaxReturn) =>
    declarationsApi
      .downloadXml(r.id, declarationFileName(declarationCode(r.declaration_type), r.year, r.month))
      .catch((error) => toast.error(errorText(error, "Eșec descărcare XML.")));

  const entries = calendar.data ?? [];
  const rows = returns.data ?? [];
  return (
    <AccountingShell title="Declarații fiscale">
      <p className="text-sm text-amber-800">Verifică întotdeauna cu contabilul + DUKIntegrator înainte de depunere.</p>
      <div className="flex flex-wrap items-end gap-3">
        <span className="pb-2 text-sm font-medium text-slate-700">Perioadă</span>
        <Field label="An">
          <YearInput value={year} onChange={setYear} />
        </Field>
        <Field label="Lună">
          <IntInput value={month} onChange={setMonth} min={1} max={12} label="Luna" className="w-20" />
        </Field>
      </div>

      <Box title={`Calendar obligații — ${periodText(year, month)}`}>
        {failedRead(calendar) ? (
          <ReadFailure error={calendar.error} onRetry={() => calendar.refetch()} />
        ) : calendar.isLoading ? (
          <LoadingSpinner />
        ) : (
          <ul className="divide-y divide-slate-100 text-sm">
            {entries.map((entry) => (
              <li key={entry.declaration_type} data-testid="calendar-row" className="flex flex-wrap items-center gap-3 py-2">
                <span className="w-16 font-semibold">{declarationCode(entry.declaration_type)}</span>
                <span className="text-slate-600">Termen: {entry.due_date}</span>
                <span className={entry.submitted ? "text-green-700" : "text-slate-500"}>{entry.submitted ? "✓ Depusă" : "Nedepusă"}</span>
                {GENERATED_DECLARATIONS.includes(entry.declaration_type) ? (
                  <button type="button" className={`${secondaryButton} ml-auto py-1`} disabled={generating} onClick={() => void generate(entry.declaration_type)}>
                    <FileCog className="h-4 w-4" aria-hidden /> Generează
                  </button>
                ) : null}
              </li>
            ))}
          </ul>
        )}
      </Box>

      <div className="space-y-2">
        <h2 className="text-base font-semibold text-slate-900">Declarații generate ({year})</h2>
        {failedRead(returns) ? (
          <ReadFailure error={returns.error} onRetry={() => returns.refetch()} />
        ) : returns.isLoading ? (
          <LoadingSpinner />
        ) : (
          <ListTable headers={["Tip", "Perioadă", "Status", "XML"]}>
            {rows.length === 0 ? (
              <EmptyRow colSpan={4} text="Nicio declarație generată încă." />
            ) : (
              rows.map((r) => (
                <tr key={r.id} data-testid="declaration-row">
                  <td className={`${cell} font-medium`}>{declarationCode(r.declaration_type)}</td>
                  <td className={cell}>{periodText(r.year, r.month)}</td>
                  <td className={cell}>{ownEntry(declarationStatusLabels, r.status) ?? r.status}</td>
                  <td className={cell}>
                    {r.xml_ready ? (
                      <button
                        type="button"
                        aria-label={`XML ${declarationCode(r.declaration_type)} ${periodText(r.year, r.month)}`}
                        className={`${secondaryButton} py-1`}
                        onClick={() => void download(r)}
                      >
                        <Download className="h-4 w-4" aria-hidden /> XML
                      </button>
                    ) : (
                      <span className="text-slate-500">XML în curând</span>
                    )}
                  </td>
                </tr>
              ))
            )}
          </ListTable>
        )}
      </div>
    </AccountingShell>
  );
}
