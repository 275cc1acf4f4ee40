"use client";

import { useRef, useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { useSaveAction } from "@/components/ui/use-save-action";
import { labelClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { migrationImportApi, type CsvImportResult } from "@/lib/api/migration-import";
import { displayText, listOf } from "@/lib/format/display-text";

type ImportKind = "products" | "clients";

const COLUMNS: Record<ImportKind, string> = {
  products: "cod, nume, um, pret_vanzare, pret_achizitie, tva",
  clients: "nume, cui, email, telefon, oras, judet, adresa",
};

export function CsvImportDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  const queryClient = useQueryClient();
  const [kind, setKind] = useState<ImportKind>("products");
  const [file, setFile] = useState<File | null>(null);
  const [result, setResult] = useState<CsvImportResult | null>(null);
  const chooser = useRef<HTMLInputElement | null>(null);
  const { saving, runSave } = useSaveAction();

  const close = () => {
    setFile(null);
    setResult(null);
    if (chooser.current) chooser.current.value = "";
    onClose();
  };
  const submit = () =>
    runSave(async (done) => {
      const answer = kind === "products" ? await migrationImportApi.products(file!) : await migrationImportApi.clients(file!);
      setResult(answer);
      done(`Import finalizat: ${displayText(answer.created)} create, ${displayText(answer.updated)} actualizate.`);
      await queryClient.invalidateQueries({ queryKey: [kind] });
    }, "Import eșuat.");

  return (
    <PanelDialog
      open={open}
      onClose={close}
      title="Import din fișier CSV"
      footer={
        <>
          <button type="button" className={secondaryButton} onClick={close}>
            Închide
          </button>
          <button type="button" className={primaryButton} disabled={!file || saving} onClick={() => void submit()}>
            {saving ? "Se importă…" : "Importă"}
          </button>
        </>
      }
    >
      <div className="space-y-3">
        <fieldset>
          <legend className={labelClass}>Ce vrei să imporți?</legend>
          <div className="flex gap-4 text-sm">
            {(
              [
                ["products", "Produse / servicii"],
                ["clients", "Clienți"],
              ] as const
            ).map(([value, label]) => (
              <label key={value} className="flex items-center gap-2">
                <input
                  type="radio"
                  name="csv-import-kind"
                  checked={kind === value}
                  onChange={() => {
                    setKind(value);
                    setResult(null);
                  }}
                />
                {label}
              </label>
            ))}
          </div>
        </fieldset>
        <div>
          <span className={labelClass}>Fișier CSV</span>
          <div className="flex items-center gap-2">
            <button type="button" className={secondaryButton} onClick={() => chooser.current?.click()}>
              Alege fișier
            </button>
            <span className="text-sm text-slate-600">{file ? file.name : "Niciun fișier selectat"}</span>
          </div>
          <input
            ref={chooser}
            type="file"
            accept=".csv,text/csv"
            aria-label="Fișier CSV"
            className="sr-only"
            onChange={(e) => setFile(e.target.files?.[0] ?? null)}
          />
        </div>
        <p className="text-sm text-slate-600">
          Coloane așteptate: <code>{COLUMNS[kind]}</code>
        </p>
        <p className="text-xs text-slate-500">Salvează fișierul Excel ca CSV înainte de import. Prima linie = antet.</p>
        {result ? (
          <div className="space-y-1 rounded-lg border border-slate-200 bg-slate-50 p-3 text-sm" data-testid="csv-import-result">
            <p>
              Create: <strong>{displayText(result.created)}</strong>
            </p>
            <p>
              Actualizate: <strong>{displayText(result.updated)}</strong>
            </p>
            <p className={result.errors > 0 ? "text-red-700" : ""}>
              Erori: <strong>{displayText(result.errors)}</strong>
            </p>
            {listOf(result.error_rows).map((row, i) => (
              <p key={i} className="text-xs text-red-700">
                {displayText(row)}
              </p>
            ))}
          </div>
        ) : null}
      </div>
    </PanelDialog>
  );
}
