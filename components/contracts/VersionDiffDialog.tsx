"use client";

import { useQuery } from "@tanstack/react-query";
import { secondaryButton } from "@/components/documents/form-classes";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { contractVersionsApi, type ContractVersion } from "@/lib/api/contracts";
import { diffPlainText } from "@/lib/contracts/content-text";
import { versionDiffColumns, type DiffLine } from "@/lib/contracts/version-diff";

const when = (iso: string) => new Date(iso).toLocaleString("ro-RO");

const lineClass: Record<DiffLine["kind"], string> = {
  same: "",
  removed: "bg-red-50 text-red-900",
  added: "bg-emerald-50 text-emerald-900",
  pad: "",
};
const marker: Record<DiffLine["kind"], string> = { same: " ", removed: "−", added: "+", pad: " " };

export function VersionDiffDialog({ left, right, onClose }: { left: ContractVersion; right: ContractVersion; onClose: () => void }) {
  const leftDetail = useQuery({ queryKey: ["contract-version-detail", left.id], queryFn: () => contractVersionsApi.get(left.id) });
  const rightDetail = useQuery({ queryKey: ["contract-version-detail", right.id], queryFn: () => contractVersionsApi.get(right.id) });
  const ready = leftDetail.data && rightDetail.data;
  const columns = ready ? versionDiffColumns(diffPlainText(leftDetail.data!.content), diffPlainText(rightDetail.data!.content)) : null;
  const head = (v: ContractVersion) => (
    <div className="border-b border-slate-200 pb-1 text-xs">
      <p className="font-semibold">v{v.version_number}</p>
      <p className="text-slate-500">
        {when(v.created_at)}
        {v.created_by_name ? ` • ${v.created_by_name}` : ""}
      </p>
      {v.summary ? <p>{v.summary}</p> : null}
    </div>
  );
  const column = (lines: DiffLine[], testId: string) => (
    <pre data-testid={testId} className="overflow-x-auto whitespace-pre-wrap font-mono text-xs">
      {lines.map((line, i) => (
        <div key={i} data-kind={line.kind} className={lineClass[line.kind]}>
          <span className="mr-1 select-none text-slate-400">{marker[line.kind]}</span>
          {line.text || "\u00a0"}
        </div>
      ))}
    </pre>
  );
  return (
    <PanelDialog
      open
      onClose={onClose}
      size="xl"
      title={`Diff versiuni — v${left.version_number} vs v${right.version_number}`}
      footer={
        <button type="button" className={secondaryButton} onClick={onClose}>
          Închide
        </button>
      }
    >
      <p className="mb-2 flex gap-3 text-xs">
        <span className="rounded bg-red-50 px-1 text-red-900">Șters</span>
        <span className="rounded bg-emerald-50 px-1 text-emerald-900">Adăugat</span>
      </p>
      {columns ? (
        <div className="grid grid-cols-2 gap-3">
          <div>
            {head(left)}
            {column(columns.left, "diff-left")}
          </div>
          <div>
            {head(right)}
            {column(columns.right, "diff-right")}
          </div>
        </div>
      ) : (
        <p className="text-sm text-slate-500">Se încarcă...</p>
      )}
    </PanelDialog>
  );
}
