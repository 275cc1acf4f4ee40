"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { FileDown, Plus } from "lucide-react";
import { toast } from "sonner";
import { formButtons, inputClass, labelClass } from "@/components/documents/form-classes";
import { DialogActions, Options } from "@/components/purchases/page-parts";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { isApiError } from "@/lib/api/api-error";
import { errorText } from "@/lib/api/error-text";
import { hrApi, ownLeaveTypeLabels, type OwnPayslip } from "@/lib/api/hr";
import { formatRoDate } from "@/lib/invoices/display-dates";
import { MONTH_NAMES, roAmount } from "@/lib/hr/rules";
import { PageTitle, smallButton, useCompanyId } from "./hr-ui";
import { useSaveAction } from "@/components/ui/use-save-action";
import { ReadFailure, failedRead, gateReads, type GatedRead } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";

const OWN_STATUS_COLORS: Record<string, string> = {
  pending: "text-amber-700",
  approved: "text-emerald-700",
  rejected: "text-rose-700",
  cancelled: "text-slate-500",
};

const emptyRequest = { leave_type: "co", start_date: "", end_date: "", reason: "" };

/** "/hr/eu": the signed-in employee's own data, payslips, leave and documents. */
export function SelfServicePage() {
  const companyId = useCompanyId();
  const queryClient = useQueryClient();
  const enabled = companyId !== null;
  const profile = useQuery({ queryKey: ["hr-me-profile", companyId], queryFn: hrApi.selfService.profile, enabled, retry: false });
  const ready = enabled && profile.isSuccess;
  const payslips = useQuery({ queryKey: ["hr-me-payslips", companyId], queryFn: hrApi.selfService.payslips, enabled: ready });
  const leaves = useQuery({ queryKey: ["hr-me-leaves", companyId], queryFn: hrApi.selfService.leaves, enabled: ready });
  const documents = useQuery({ queryKey: ["hr-me-docs", companyId], queryFn: hrApi.selfService.documents, enabled: ready });
  const [open, setOpen] = useState(false);
  const [request, setRequest] = useState(emptyRequest);
  const { saving: sending, runSave } = useSaveAction();

  if (isApiError(profile.error) && profile.error.status === 409) {
    return (
      <div className="mx-auto max-w-lg space-y-2 rounded-xl border border-amber-200 bg-amber-50 p-5">
        <h1 className="text-lg font-semibold text-amber-900">Cont neasociat</h1>
        <p className="text-sm text-amber-900">
          Contul tău nu este încă legat de o fișă de angajat. Roagă administratorul HR să te asocieze din <strong>Resurse umane → Angajați</strong>.
        </p>
      </div>
    );
  }

  const download = async (slip: OwnPayslip) => {
    try {
      await hrApi.selfService.payslipDownload(slip);
    } catch (error) {
      toast.error(errorText(error, "Descărcare eșuată."));
    }
  };

  const submit = async () => {
    if (!request.start_date || !request.end_date) {
      toast.error("Completează perioada.");
      return;
    }
    await runSave(async (done) => {
      const reason = request.reason.trim();
      await hrApi.selfService.requestLeave({ leave_type: request.leave_type, start_date: request.start_date, end_date: request.end_date, ...(reason ? { reason } : {}) });
      done("Cerere depusă. Așteaptă aprobarea HR.");
      await queryClient.invalidateQueries({ queryKey: ["hr-me-leaves", companyId] });
      setOpen(false);
      setRequest(emptyRequest);
    }, "Eroare.");
  };

  const me = profile.data;
  // Without the profile these are never asked: its failure above says why they are empty.
  const sectionGate = (read: GatedRead) => (failedRead(profile) ? <></> : gateReads([read]));
  return (
    <div className="space-y-4">
      <PageTitle title="Contul meu" subtitle="Datele tale de angajat — fluturași, concedii și documente." />
      <section aria-label="Profil" className="rounded-xl border border-slate-200 bg-white p-4">
        {failedRead(profile) ? (
          <ReadFailure error={profile.error} onRetry={() => profile.refetch()} />
        ) : !me ? (
          <p className="text-sm text-slate-500">Se încarcă…</p>
        ) : (
          <div className="space-y-1 text-sm text-slate-700">
            <p className="text-lg font-semibold text-slate-900">{me.full_name}</p>
            <p>
              {me.position || "—"}
              {me.department ? ` · ${me.department}` : ""}
            </p>
            {me.has_active_contract ? (
              <p>
                CIM {me.contract_number}
                {me.gross_salary !== null && me.gross_salary !== undefined && me.gross_salary !== "" ? ` · brut ${roAmount(me.gross_salary)} lei` : ""}
              </p>
            ) : null}
            {me.hire_date ? <p>Angajat din {formatRoDate(me.hire_date)}</p> : null}
            {me.iban ? <p>IBAN {me.iban}</p> : null}
          </div>
        )}
      </section>
      <div className="grid gap-4 lg:grid-cols-2">
        <section aria-label="Fluturașii mei" className="space-y-2 rounded-xl border border-slate-200 bg-white p-4">
          <h2 className="font-semibold text-slate-900">Fluturașii mei</h2>
          {sectionGate(payslips) ??
            ((payslips.data ?? []).length === 0 ? (
            <p className="text-sm text-slate-500">Niciun fluturaș disponibil încă.</p>
          ) : (
            <ul className="divide-y divide-slate-100">
              {(payslips.data ?? []).map((s) => (
                <li key={s.id} className="flex items-center justify-between gap-2 py-2 text-sm">
                  <span>
                    {MONTH_NAMES[s.month - 1] ?? s.month} {s.year}
                  </span>
                  <span className="tabular-nums text-slate-600">net {roAmount(s.net_salary)} lei</span>
                  <button type="button" className={smallButton} onClick={() => void download(s)}>
                    <FileDown className="h-3.5 w-3.5" aria-hidden /> PDF
                  </button>
                </li>
              ))}
            </ul>
          ))}
        </section>
        <section aria-label="Cererile mele de concediu" className="space-y-2 rounded-xl border border-slate-200 bg-white p-4">
          <div className="flex items-center justify-between">
            <h2 className="font-semibold text-slate-900">Cererile mele de concediu</h2>
            <button type="button" className={smallButton} onClick={() => setOpen(true)}>
              <Plus className="h-3.5 w-3.5" aria-hidden /> Cerere
            </button>
          </div>
          {sectionGate(leaves) ??
            ((leaves.data ?? []).length === 0 ? (
            <p className="text-sm text-slate-500">Nicio cerere depusă.</p>
          ) : (
            <ul className="divide-y divide-slate-100">
              {(leaves.data ?? []).map((l) => (
                <li key={l.id} className="flex items-center justify-between gap-2 py-2 text-sm">
                  <span className="font-medium">{l.leave_type_label}</span>
                  <span className="tabular-nums text-slate-600">
                    {formatRoDate(l.start_date)}–{formatRoDate(l.end_date)} · {l.days}z
                  </span>
                  <span className={ownEntry(OWN_STATUS_COLORS, l.status) ?? "text-slate-500"}>{l.status_label}</span>
                </li>
              ))}
            </ul>
          ))}
        </section>
      </div>
      <section aria-label="Documentele mele" className="space-y-2 rounded-xl border border-slate-200 bg-white p-4">
        <h2 className="font-semibold text-slate-900">Documentele mele</h2>
        {sectionGate(documents) ??
          ((documents.data ?? []).length === 0 ? (
          <p className="text-sm text-slate-500">Niciun document în dosar.</p>
        ) : (
          <div className="grid gap-2 sm:grid-cols-3">
            {(documents.data ?? []).map((d) => (
              <div key={d.id} className="rounded-md border border-slate-200 p-3 text-sm">
                <p className="font-medium">{d.name}</p>
                {d.expires_at ? <p className="text-xs text-slate-500">exp. {formatRoDate(d.expires_at)}</p> : null}
              </div>
            ))}
          </div>
        ))}
      </section>
      <PanelDialog
        open={open}
        onClose={() => setOpen(false)}
        title="Cerere de concediu"
        footer={
          <DialogActions look={formButtons} onCancel={() => setOpen(false)} onConfirm={() => void submit()} disabled={sending}>
            Depune cererea
          </DialogActions>
        }
      >
        <div className="grid gap-3 sm:grid-cols-2">
          <div className="sm:col-span-2">
            <label htmlFor="me-type" className={labelClass}>
              Tip
            </label>
            <select id="me-type" value={request.leave_type} onChange={(e) => setRequest({ ...request, leave_type: e.target.value })} className={inputClass}>
              <Options labels={ownLeaveTypeLabels} />
            </select>
          </div>
          <div>
            <label htmlFor="me-from" className={labelClass}>
              De la
            </label>
            <input id="me-from" type="date" value={request.start_date} onChange={(e) => setRequest({ ...request, start_date: e.target.value })} className={inputClass} />
          </div>
          <div>
            <label htmlFor="me-to" className={labelClass}>
              Până la
            </label>
            <input id="me-to" type="date" value={request.end_date} onChange={(e) => setRequest({ ...request, end_date: e.target.value })} className={inputClass} />
          </div>
          <div className="sm:col-span-2">
            <label htmlFor="me-reason" className={labelClass}>
              Motiv (opțional)
            </label>
            <input id="me-reason" value={request.reason} onChange={(e) => setRequest({ ...request, reason: e.target.value })} placeholder="ex: concediu de odihnă planificat" className={inputClass} />
          </div>
        </div>
      </PanelDialog>
    </div>
  );
}
