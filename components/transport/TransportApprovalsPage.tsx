"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Check, X } from "lucide-react";
import { StatusBadge } from "@/components/invoices/StatusBadge";
import { buttonClass, inputClass, PageHeader } from "@/components/purchases/page-parts";
import { approvalKindLabels, transportApprovalsApi, type ApprovalRequest } from "@/lib/api/transport-approvals";
import { useAuthStore } from "@/lib/auth/store";
import { formatRoDateTime } from "@/lib/invoices/display-dates";
import { approvalAmount, approvalFilters, approvalsEmptyText, approvalTag } from "@/lib/transport/flow";
import { invalidateKeys } from "./parts";
import { useSaveAction } from "@/components/ui/use-save-action";
import { gateReads } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";

function ApprovalCard({ request }: { request: ApprovalRequest }) {
  const queryClient = useQueryClient();
  const [reason, setReason] = useState("");
  const { saving: busy, runSave } = useSaveAction();
  const decide = async (approve: boolean) => {
    if (busy) return;
    await runSave(async (done) => {
      if (approve) await transportApprovalsApi.approve(request.id, reason);
      else await transportApprovalsApi.reject(request.id, reason);
      done(approve ? "Cerere aprobată." : "Cerere respinsă.");
      await invalidateKeys(queryClient, ["transport-approvals"]);
    }, "Eroare.");
  };
  const tag = approvalTag(request.status);
  const amount = approvalAmount(request);
  return (
    <li className="rounded-xl border border-slate-200 bg-white p-4" data-testid="approval-card">
      <div className="flex flex-wrap items-start justify-between gap-2">
        <div className="flex items-center gap-2">
          <span className="font-medium">{ownEntry(approvalKindLabels, request.action) ?? request.action}</span>
          <StatusBadge tone={tag.tone}>{tag.label}</StatusBadge>
        </div>
        {amount !== null ? <span className="font-semibold">{amount}</span> : null}
      </div>
      <p className="mt-1 text-sm">{request.reason}</p>
      <p className="text-xs text-slate-500">
        {request.entity_type ? `${request.entity_type} · ` : ""}
        {formatRoDateTime(request.created_at)}
      </p>
      {request.status !== "pending" && request.decision_reason ? <p className="mt-1 text-xs text-slate-600">Motiv decizie: {request.decision_reason}</p> : null}
      {request.status === "pending" ? (
        <div className="mt-2 flex flex-wrap items-center gap-2">
          <input className={`${inputClass} flex-1`} placeholder="Motiv (opțional)" aria-label="Motiv (opțional)" value={reason} onChange={(e) => setReason(e.target.value)} />
          <button type="button" className={buttonClass.secondary} disabled={busy} onClick={() => void decide(false)}>
            <X className="h-4 w-4" aria-hidden /> Respinge
          </button>
          <button type="button" className={buttonClass.primary} disabled={busy} onClick={() => void decide(true)}>
            <Check className="h-4 w-4" aria-hidden /> Aprobă
          </button>
        </div>
      ) : null}
    </li>
  );
}

export function TransportApprovalsPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [status, setStatus] = useState<string>("pending");
  const list = useQuery({ queryKey: ["transport-approvals", companyId, status], queryFn: () => transportApprovalsApi.list(status), enabled: companyId !== null });
  return (
    <div className="space-y-4">
      <PageHeader title=" Aprobări" subtitle="Coadă de aprobare pentru operațiuni sensibile: subcontractare peste prag, anulare cursă, retur, depășire cost." />
      <div className="flex flex-wrap gap-2" role="group" aria-label="Filtru">
        {approvalFilters.map((f) => (
          <button key={f.label} type="button" className={f.value === status ? buttonClass.primary : buttonClass.secondary} aria-pressed={f.value === status} onClick={() => setStatus(f.value)}>
            {f.label}
          </button>
        ))}
      </div>
      {gateReads([list])}
      {list.data && list.data.length === 0 ? <p className="text-sm text-slate-500">{approvalsEmptyText(status)}</p> : null}
      <ul className="space-y-3">
        {list.data?.map((r) => (
          <ApprovalCard key={r.id} request={r} />
        ))}
      </ul>
    </div>
  );
}
