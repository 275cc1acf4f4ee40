"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Settings, Upload } from "lucide-react";
import { StatusBadge } from "@/components/invoices/StatusBadge";
import { ListTable } from "@/components/ui/list-table";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { useSaveAction } from "@/components/ui/use-save-action";
import { buttonClass, cellClass, EmptyRow, Field, inputClass, PageHeader } from "@/components/purchases/page-parts";
import { tachographApi, type TachographStatus } from "@/lib/api/driving-hours";
import { vehiclesApi } from "@/lib/api/vehicles";
import { useAuthStore } from "@/lib/auth/store";
import { formatRoDate } from "@/lib/invoices/display-dates";
import { tachoBadge, tachoUploadForm } from "@/lib/transport/hours";
import { ReadFailureRow, failedRead, gateReads } from "@/components/ui/read-gate";

function TachoBadge({ row }: { row: TachographStatus }) {
  const badge = tachoBadge(row);
  return <StatusBadge tone={badge.tone}>{` ${badge.text}`}</StatusBadge>;
}

function ConfigPanel({ companyId }: { companyId: string | number }) {
  const config = useQuery({ queryKey: ["tacho-config", companyId], queryFn: () => tachographApi.config() });
  const c = config.data;
  return (
    <section className="space-y-1 rounded-xl border border-slate-200 bg-white p-4 text-sm" data-testid="tacho-config">
      <h2 className="font-semibold">Configurare dispozitiv FMC650 (WEB Tacho)</h2>
      {gateReads([config])}
      {c ? (
        <>
          <p className="whitespace-pre-line text-slate-700">{c.instructions}</p>
          <p className="font-mono text-xs">Endpoint: {c.ingest_path}</p>
          <p className="font-mono text-xs">X-Tenant-Id: {c.tenant_id}</p>
          <p>Secret configurat: {c.secret_configured ? "DA" : "NU (setează TELEMATICS_INGEST_SECRET)"}</p>
          <p>
            Limite: card {c.driver_card_limit_days}z · VU {c.vehicle_unit_limit_days}z
          </p>
        </>
      ) : null}
    </section>
  );
}

function UploadDialog({ companyId, onClose }: { companyId: string | number; onClose: () => void }) {
  const queryClient = useQueryClient();
  const [fileType, setFileType] = useState("driver_card");
  const [vehicleId, setVehicleId] = useState("");
  const [card, setCard] = useState("");
  const [file, setFile] = useState<File | null>(null);
  const { saving, runSave } = useSaveAction();
  const vehicles = useQuery({ queryKey: ["transport-vehicles-tacho-picker", companyId], queryFn: () => vehiclesApi.list({ active_only: true, limit: 200 }) });
  const upload = () =>
    runSave(async (done) => {
      await tachographApi.uploadManual(tachoUploadForm(file!, { file_type: fileType, vehicle_id: vehicleId, card_number: card }));
      done("Fișier DDD încărcat.");
      await queryClient.invalidateQueries({ queryKey: ["tacho-status"] });
      onClose();
    }, "Eroare la încărcare.");
  return (
    <PanelDialog
      open
      onClose={onClose}
      title="Încărcare manuală fișier tahograf (DDD)"
      reads={[vehicles]}
      footer={
        <button type="button" className={buttonClass.primary} disabled={!file || saving} onClick={() => void upload()}>
          <Upload className="h-4 w-4" aria-hidden /> Încarcă
        </button>
      }
    >
      <div className="grid gap-3">
        <Field label="Tip fișier">
          <select className={inputClass} value={fileType} onChange={(e) => setFileType(e.target.value)}>
            <option value="driver_card">Card șofer</option>
            <option value="vehicle_unit">Unitate vehicul</option>
          </select>
        </Field>
        <Field label="Vehicul">
          <select className={inputClass} value={vehicleId} onChange={(e) => setVehicleId(e.target.value)}>
            <option value="">— opțional —</option>
            {vehicles.data?.items.map((v) => (
              <option key={v.id} value={String(v.id)}>
                {v.plate_number}
              </option>
            ))}
          </select>
        </Field>
        <Field label="Nr. card șofer (opțional)">
          <input className={inputClass} value={card} onChange={(e) => setCard(e.target.value)} />
        </Field>
        <Field label="Fișier .ddd / .tgd / .v1b">
          <input type="file" accept=".ddd,.tgd,.v1b,.c1b" className="text-sm" onChange={(e) => setFile(e.target.files?.[0] ?? null)} />
        </Field>
      </div>
    </PanelDialog>
  );
}

const alertTone = (row: TachographStatus) => (row.status === "overdue" ? "border-red-300 bg-red-50" : row.status === "never" ? "border-slate-300 bg-slate-50" : "border-amber-300 bg-amber-50");
const kindText = (row: TachographStatus) => (row.file_type === "driver_card" ? "Card șofer" : "Unitate vehicul");

export function TachographPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [configOpen, setConfigOpen] = useState(false);
  const [uploading, setUploading] = useState(false);
  const status = useQuery({ queryKey: ["tacho-status", companyId], queryFn: () => tachographApi.status(false), enabled: companyId !== null });
  const rows = status.data ?? [];
  return (
    <div className="space-y-4">
      <PageHeader title="Tahograf" subtitle="Descărcare automată DDD prin Teltonika FMC650 · card șofer ≤28 zile, unitate vehicul ≤90 zile (Reg. UE 581/2010).">
        <button type="button" className={buttonClass.secondary} aria-expanded={configOpen} onClick={() => setConfigOpen((o) => !o)}>
          <Settings className="h-4 w-4" aria-hidden /> Config FMC650
        </button>
        <button type="button" className={buttonClass.primary} onClick={() => setUploading(true)}>
          <Upload className="h-4 w-4" aria-hidden /> Încarcă DDD manual
        </button>
      </PageHeader>
      {configOpen && companyId !== null ? <ConfigPanel companyId={companyId} /> : null}
      <div className="grid gap-2 md:grid-cols-2 xl:grid-cols-3">
        {rows
          .filter((r) => r.status !== "ok")
          .map((r) => (
            <div key={`${r.scope}-${r.entity_id}`} className={`rounded-lg border p-3 text-sm ${alertTone(r)}`} data-testid="tacho-alert">
              <div className="flex items-center justify-between gap-2">
                <span className="font-medium">{r.label}</span>
                <TachoBadge row={r} />
              </div>
              <p className="text-xs text-slate-600">
                {kindText(r)}
                {r.last_download ? ` · ultima: ${formatRoDate(r.last_download)}` : " · nicio descărcare"}
              </p>
            </div>
          ))}
      </div>
      <ListTable headers={["Tip", "Șofer / Vehicul", "Sursă date", "Ultima descărcare", "Rămas", "Status"]}>
        {failedRead(status) ? (
          <ReadFailureRow span={6} read={status} />
        ) : status.data && rows.length === 0 ? (
          <EmptyRow span={6}>Niciun șofer/vehicul activ.</EmptyRow>
        ) : (
          rows.map((r) => (
            <tr key={`${r.scope}-${r.entity_id}`} data-testid="tacho-row">
              <td className={cellClass}>{r.file_type === "driver_card" ? "Card șofer (28z)" : "Unitate vehicul (90z)"}</td>
              <td className={cellClass}>{r.label}</td>
              <td className={cellClass}>{r.scope === "driver" ? "tahograf șofer" : "tahograf vehicul"}</td>
              <td className={cellClass}>{r.last_download ? formatRoDate(r.last_download) : "—"}</td>
              <td className={cellClass}>{r.days_remaining === null ? "—" : `${r.days_remaining} zile`}</td>
              <td className={cellClass}>
                <TachoBadge row={r} />
              </td>
            </tr>
          ))
        )}
      </ListTable>
      {uploading && companyId !== null ? <UploadDialog companyId={companyId} onClose={() => setUploading(false)} /> : null}
    </div>
  );
}
