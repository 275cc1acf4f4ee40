"use client";

import { useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { Loader2, Upload } from "lucide-react";
import { migrationImportApi, type MigrationImportResult } from "@/lib/api/migration-import";
import { warehousesApi } from "@/lib/api/warehouses";
import { awaitsLaterReads, LaterReadFailure } from "@/components/ui/read-gate";
import { useAuthStore } from "@/lib/auth/store";
import { canImport, defaultBalancesDate, migrationKinds, type MigrationKind } from "@/lib/settings/migration";
import { displayText, listOf } from "@/lib/format/display-text";
import { SettingsSection } from "@/components/settings/SettingsSection";
import { useSaveAction } from "@/components/ui/use-save-action";

const input = "rounded-md border border-slate-300 px-3 py-1.5 text-sm focus:border-indigo-500 focus:outline-none";

/** "/setari/import-migrare": suppliers, opening balances and opening stock from CSV files. */
export function MigrationImportPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId);
  const [kind, setKind] = useState<MigrationKind>("furnizori");
  const [file, setFile] = useState<File | null>(null);
  const [warehouseId, setWarehouseId] = useState("");
  const [date, setDate] = useState(defaultBalancesDate);
  const { saving: running, runSave: runRunning } = useSaveAction();
  const [result, setResult] = useState<MigrationImportResult | null>(null);
  const warehouses = useQuery({
    queryKey: ["warehouses", companyId, "import"],
    queryFn: () => warehousesApi.list(),
    enabled: kind === "stoc" && companyId !== null && companyId !== undefined,
  });
  const current = migrationKinds.find((k) => k.key === kind)!;

  const run = async () => {
    if (!file) return;
    await runRunning(async (done) => {
      const answer =
        kind === "furnizori"
          ? await migrationImportApi.suppliers(file)
          : kind === "solduri"
            ? await migrationImportApi.openingBalances(file, date)
            : await migrationImportApi.initialStock(file, Number(warehouseId));
      setResult(answer);
      done(`Import: ${displayText(answer.created)} înregistrări, ${displayText(answer.errors)} erori.`);
    }, "Import eșuat.");
  };

  return (
    <div className="space-y-4">
      <header className="space-y-1">
        <h1 className="text-2xl font-semibold text-slate-900">Import de migrare</h1>
        <p className="text-sm text-slate-600">Adu datele de la WinMentor/SAGA: furnizori, solduri inițiale și stoc inițial (CSV).</p>
      </header>
      <SettingsSection>
        <div className="space-y-4 py-3">
          <div role="radiogroup" aria-label="Ce imporți" className="flex flex-wrap gap-4">
            {migrationKinds.map((k) => (
              <label key={k.key} className="flex items-center gap-2 text-sm text-slate-800">
                <input
                  type="radio"
                  name="migration-kind"
                  checked={kind === k.key}
                  onChange={() => {
                    setKind(k.key);
                    setResult(null);
                  }}
                />
                {k.label}
              </label>
            ))}
          </div>
          {kind === "stoc" ? (
            <select aria-label="Gestiune destinație" className={input} value={warehouseId} onChange={(e) => setWarehouseId(e.target.value)}>
              <option value="">— Gestiune destinație —</option>
              {(warehouses.data ?? []).map((w) => (
                <option key={w.id} value={String(w.id)}>
                  {w.name}
                </option>
              ))}
            </select>
          ) : null}
          {kind === "stoc" ? <LaterReadFailure read={warehouses} className="" /> : null}
          {kind === "solduri" ? (
            <label className="flex items-center gap-2 text-sm text-slate-800">
              Data soldurilor
              <input type="date" className={input} value={date} onChange={(e) => setDate(e.target.value)} />
            </label>
          ) : null}
          <div className="flex flex-wrap items-center gap-3">
            <label className="cursor-pointer rounded-md border border-slate-300 bg-white px-3 py-1.5 text-sm font-medium text-slate-700 hover:bg-slate-50">
              Alege fișier CSV
              <input
                type="file"
                className="sr-only"
                aria-label="Fișier CSV"
                accept=".csv,text/csv"
                onChange={(e) => {
                  setFile(e.target.files?.[0] ?? null);
                  setResult(null);
                  e.target.value = "";
                }}
              />
            </label>
            <span className="text-sm text-slate-600">{file ? file.name : "Niciun fișier"}</span>
          </div>
          <p className="text-xs text-slate-500">
            {`Coloane așteptate: ${current.columns}.`}
            {current.note}
          </p>
          <button
            type="button"
            className="inline-flex items-center gap-2 rounded-md bg-indigo-600 px-4 py-2 text-sm font-medium text-white hover:bg-indigo-700 disabled:cursor-not-allowed disabled:opacity-50"
            disabled={running || !canImport(kind, file !== null, warehouseId) || awaitsLaterReads([warehouses])}
            onClick={() => void run()}
          >
            {running ? <Loader2 className="h-4 w-4 animate-spin" aria-hidden /> : <Upload className="h-4 w-4" aria-hidden />}
            Importă
          </button>
          {result ? (
            <div className="space-y-1 rounded-lg border border-slate-200 bg-slate-50 p-3 text-sm" data-testid="import-result">
              <p className="text-slate-900">{`Importate: ${displayText(result.created)}`}</p>
              <p className={result.errors > 0 ? "text-red-700" : "text-slate-500"}>{`Erori: ${displayText(result.errors)}`}</p>
              {listOf(result.error_rows).length > 0 ? (
                <ul className="max-h-60 list-disc overflow-auto pl-5 text-xs text-red-700">
                  {listOf(result.error_rows).map((row, i) => (
                    <li key={i}>{displayText(row)}</li>
                  ))}
                </ul>
              ) : null}
            </div>
          ) : null}
        </div>
      </SettingsSection>
    </div>
  );
}
