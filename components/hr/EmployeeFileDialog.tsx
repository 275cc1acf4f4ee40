"use client";

import { useRef, useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { FileDown, Trash2, Upload } from "lucide-react";
import { inputClass, labelClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { equipmentApi, equipmentStatusLabels } from "@/lib/api/equipment";
import { employeeDocumentTypeLabels, hrApi, labelOf, type Employee } from "@/lib/api/hr";
import { uploadsApi } from "@/lib/api/uploads";
import { certificateQuery, sanitizeYear } from "@/lib/hr/rules";
import { formatRoDate } from "@/lib/invoices/display-dates";
import { Options } from "@/components/purchases/page-parts";
import { saveAndTell, useSaveAction } from "@/components/ui/use-save-action";

/** The employee file: the certificate of employment, the personnel documents and the equipment held. */
export function EmployeeFileDialog({ employee, onClose }: { employee: Employee; onClose: () => void }) {
  const queryClient = useQueryClient();
  const docs = useQuery({ queryKey: ["hr-docs", employee.id], queryFn: () => hrApi.documents.list(employee.id) });
  const equipment = useQuery({ queryKey: ["hr-equip", employee.id], queryFn: () => equipmentApi.list({ employee_id: employee.id }) });
  const [purpose, setPurpose] = useState("");
  const [includeSalary, setIncludeSalary] = useState(false);
  const [incomeYear, setIncomeYear] = useState("");
  const [docType, setDocType] = useState("other");
  const [expiresAt, setExpiresAt] = useState("");
  const { saving: busy, runSave } = useSaveAction();
  const picker = useRef<HTMLInputElement>(null);

  const certificate = () => runSave(() => hrApi.generated.employeeCertificate(employee.id, certificateQuery(purpose, includeSalary, incomeYear)), "Generare eșuată.");

  const upload = async (file: File) => {
    await runSave(async (done) => {
      const asset = await uploadsApi.upload(file, "contract");
      await hrApi.documents.add(employee.id, { doc_type: docType, name: file.name, media_asset_id: asset.id, expires_at: expiresAt || null });
      done("Document adăugat.");
      setExpiresAt("");
      await queryClient.invalidateQueries({ queryKey: ["hr-docs", employee.id] });
    }, "Încărcare eșuată.");
    if (picker.current) picker.current.value = "";
  };

  const remove = (documentId: number) =>
    saveAndTell(async () => {
      await hrApi.documents.remove(employee.id, documentId);
      await queryClient.invalidateQueries({ queryKey: ["hr-docs", employee.id] });
    }, "Eroare.");

  const documents = docs.data ?? [];
  const items = equipment.data ?? [];
  return (
    <PanelDialog open onClose={onClose} title={`Dosar — ${employee.full_name}`} size="lg" reads={[docs, equipment]}>
      <div className="space-y-5">
        <section aria-label="Generează adeverință (PDF)" className="space-y-2">
          <h3 className="text-sm font-semibold text-slate-900">Generează adeverință (PDF)</h3>
          <input aria-label="Scop" value={purpose} onChange={(e) => setPurpose(e.target.value)} placeholder="Scop (ex: dosar credit bancar, viză, instanță)…" className={inputClass} />
          <div className="flex flex-wrap items-center gap-3 text-sm">
            <label className="flex items-center gap-2">
              <input type="checkbox" checked={includeSalary} onChange={(e) => setIncludeSalary(e.target.checked)} /> Include salariul de bază
            </label>
            <label className="flex items-center gap-2">
              Venit anual:
              <input aria-label="Venit anual" inputMode="numeric" value={incomeYear} onChange={(e) => setIncomeYear(sanitizeYear(e.target.value))} placeholder="an (opțional)" className={`${inputClass} w-28`} />
            </label>
            <button type="button" className={primaryButton} disabled={busy} onClick={() => void certificate()}>
              <FileDown className="h-4 w-4" aria-hidden /> Descarcă
            </button>
          </div>
        </section>
        <section aria-label="Documente" className="space-y-2">
          <div className="flex flex-wrap items-end gap-3">
            <div>
              <label htmlFor="doc-type" className={labelClass}>
                Tip
              </label>
              <select id="doc-type" value={docType} onChange={(e) => setDocType(e.target.value)} className={inputClass}>
                <Options labels={employeeDocumentTypeLabels} />
              </select>
            </div>
            <div>
              <label htmlFor="doc-exp" className={labelClass}>
                Expiră (opțional)
              </label>
              <input id="doc-exp" type="date" value={expiresAt} onChange={(e) => setExpiresAt(e.target.value)} className={inputClass} />
            </div>
            <input
              ref={picker}
              type="file"
              aria-label="Fișier document"
              className="hidden"
              onChange={(e) => {
                const file = e.target.files?.[0];
                if (file) void upload(file);
              }}
            />
            <button type="button" className={secondaryButton} disabled={busy} onClick={() => picker.current?.click()}>
              <Upload className="h-4 w-4" aria-hidden /> Încarcă
            </button>
          </div>
          <h3 className="text-sm font-semibold text-slate-900">Documente ({documents.length})</h3>
          {documents.length === 0 ? (
            <p className="text-sm text-slate-500">Niciun document.</p>
          ) : (
            <ul className="divide-y divide-slate-100 text-sm">
              {documents.map((d) => (
                <li key={d.id} className="flex items-center justify-between gap-2 py-1.5">
                  <span>
                    <span className="font-medium">{d.name}</span> <span className="text-slate-500">{labelOf(employeeDocumentTypeLabels, d.doc_type)}</span>
                    {d.expires_at ? <span className="ml-2 text-xs text-slate-500">exp. {formatRoDate(d.expires_at)}</span> : null}
                  </span>
                  <button type="button" aria-label={`Șterge ${d.name}`} className="text-slate-400 hover:text-red-600" onClick={() => void remove(d.id)}>
                    <Trash2 className="h-4 w-4" aria-hidden />
                  </button>
                </li>
              ))}
            </ul>
          )}
        </section>
        <section aria-label="Echipament în dotare" className="space-y-2">
          <h3 className="text-sm font-semibold text-slate-900">Echipament în dotare ({items.length})</h3>
          {items.length === 0 ? (
            <p className="text-sm text-slate-500">Niciun echipament. Asignezi din pagina Echipament.</p>
          ) : (
            <ul className="divide-y divide-slate-100 text-sm">
              {items.map((item) => (
                <li key={item.id} className="py-1.5">
                  <span className="font-medium">{item.name}</span> <span className="text-slate-500">{item.code}</span>{" "}
                  <span className="text-xs text-slate-500">{labelOf(equipmentStatusLabels, item.status)}</span>
                </li>
              ))}
            </ul>
          )}
        </section>
      </div>
    </PanelDialog>
  );
}
