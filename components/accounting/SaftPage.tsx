"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Download } from "lucide-react";
import { toast } from "sonner";
import { ListTable } from "@/components/ui/list-table";
import { LoadingSpinner } from "@/components/layout/spinner";
import { errorText } from "@/lib/api/error-text";
import { saftApi, type SaftExport } from "@/lib/api/saft";
import { saftFileName } from "@/lib/accounting/format";
import { useAuthStore } from "@/lib/auth/store";
import { AccountingShell, EmptyRow, Field, IntInput, YearInput, cell, numCell, primaryButton, secondaryButton } from "./common";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";
import { useSaveAction } from "@/components/ui/use-save-action";

/** The monthly SAF-T file (D406): generation, the list of exports and their XML. */
export function SaftPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const [year, setYear] = useState(() => new Date().getFullYear());
  const [month, setMonth] = useState(() => new Date().getMonth() + 1);
  const { saving: generating, runSave: runGenerating } = useSaveAction();
  const exports = useQuery({ queryKey: ["saft", companyId], queryFn: () => saftApi.list(), staleTime: 30_000, enabled: companyId !== null });

  if (companyId === null) {
    return (
      <AccountingShell title="SAF-T (D406)">
        <p className="text-sm text-slate-600">Selectează o firmă.</p>
      </AccountingShell>
    );
  }

  const generate = async () => {
    await runGenerating(async (done) => {
      const result = await saftApi.generate(year, month);
      done(`SAF-T generat: ${result.account_count} conturi, ${result.warning_count} avertismente.`);
      await queryClient.invalidateQueries({ queryKey: ["saft", companyId] });
    }, "Eșec generare.");
  };

  const download = (e: SaftExport) => saftApi.downloadXml(e.id, saftFileName(e.date_from)).catch((error) => toast.error(errorText(error, "Eșec descărcare.")));
  const rows = exports.data ?? [];

  return (
    <AccountingShell title="SAF-T (D406)">
      <div className="space-y-1 text-sm text-slate-600">
        <p>
          Fișierul conține Header, MasterFiles (conturi, clienți, furnizori, tabela de taxe, unități de măsură, produse), GeneralLedgerEntries și
          SourceDocuments, validat structural cu XSD-ul oficial versiunea 2.4.9 (Ro_SAFT_Schema_v249_2025).
        </p>
        <p className="text-amber-800">Validează cu DUKIntegrator-ul oficial (reguli de business) înainte de orice depunere.</p>
      </div>
      <div className="flex flex-wrap items-end gap-3">
        <span className="pb-2 text-sm font-medium text-slate-700">Generează pentru:</span>
        <Field label="An">
          <YearInput value={year} onChange={setYear} />
        </Field>
        <Field label="Lună">
          <IntInput value={month} onChange={setMonth} min={1} max={12} label="Luna" className="w-20" />
        </Field>
        <button type="button" className={primaryButton} disabled={generating} onClick={() => void generate()}>
          {generating ? "Se generează..." : "Generează SAF-T"}
        </button>
      </div>
      {failedRead(exports) ? (
        <ReadFailure error={exports.error} onRetry={() => exports.refetch()} />
      ) : exports.isLoading ? (
        <LoadingSpinner />
      ) : (
        <ListTable headers={["Perioadă", "Conturi", "Avertismente", "Status", "XML"]}>
          {rows.length === 0 ? (
            <EmptyRow colSpan={5} text="Niciun export SAF-T generat." />
          ) : (
            rows.map((e) => (
              <tr key={e.id} data-testid="saft-row">
                <td className={cell}>
                  {e.date_from} → {e.date_to}
                </td>
                <td className={numCell}>{e.account_count}</td>
                <td className={numCell}>{e.warning_count}</td>
                <td className={cell}>{e.status}</td>
                <td className={cell}>
                  <button type="button" aria-label={`XML ${e.date_from.slice(0, 7)}`} className={`${secondaryButton} py-1`} onClick={() => void download(e)}>
                    <Download className="h-4 w-4" aria-hidden /> XML
                  </button>
                </td>
              </tr>
            ))
          )}
        </ListTable>
      )}
    </AccountingShell>
  );
}
