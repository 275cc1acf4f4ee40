"use client";

import { useState } from "react";
import dynamic from "next/dynamic";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { ReadFailure, failedRead, type GatedRead } from "@/components/ui/read-gate";
import { AlertTriangle, Cake, Clock, FileText, FileWarning, FolderOpen, Pencil, Plus, UserCheck, UserPlus, UserX } from "lucide-react";
import { primaryButton } from "@/components/documents/form-classes";
import { ListTable, DroppedFields, wideColumn } from "@/components/ui/list-table";
import { SearchField } from "@/components/ui/search-field";
import { hrApi, type Employee, type HrAlert } from "@/lib/api/hr";
import { alertDaysText } from "@/lib/hr/rules";
import { formatRoDate } from "@/lib/invoices/display-dates";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { EmployeeForm } from "./EmployeeForm";
import { PageTitle, smallButton, useCompanyId } from "./hr-ui";
import { ownEntry } from "@/lib/format/own-key";
import { saveAndTell } from "@/components/ui/use-save-action";

// The three dialogs load on first use.
const AccountDialog = dynamic(() => import("./AccountDialog").then((m) => m.AccountDialog), { ssr: false });
const ContractsDialog = dynamic(() => import("./ContractsDialog").then((m) => m.ContractsDialog), { ssr: false });
const EmployeeFileDialog = dynamic(() => import("./EmployeeFileDialog").then((m) => m.EmployeeFileDialog), { ssr: false });

const ALERT_ICONS: Record<string, { icon: typeof Clock; className: string }> = {
  contract_expiry: { icon: Clock, className: "text-amber-600" },
  probation_end: { icon: AlertTriangle, className: "text-orange-600" },
  birthday: { icon: Cake, className: "text-pink-600" },
  doc_expiry: { icon: FileWarning, className: "text-red-600" },
};

function AlertsBanner({ read }: { read: GatedRead & { data: HrAlert[] | undefined } }) {
  // Unread, the banner would look like there is nothing due in the next 30 days.
  if (failedRead(read))
    return (
      <section aria-label="Alerte HR (30 zile)" className="space-y-2">
        <h2 className="text-sm font-semibold text-slate-900">Alerte HR (30 zile)</h2>
        <ReadFailure error={read.error} onRetry={() => read.refetch()} />
      </section>
    );
  const alerts = read.data ?? [];
  if (alerts.length === 0) return null;
  return (
    <section aria-label="Alerte HR (30 zile)" className="rounded-xl border border-amber-200 bg-amber-50 p-3">
      <h2 className="mb-2 text-sm font-semibold text-amber-900">Alerte HR (30 zile)</h2>
      {/* Three columns only where each entry fits one line beside the side menu. */}
      <ul className="grid gap-x-4 gap-y-1 text-sm sm:grid-cols-2 2xl:grid-cols-3">
        {alerts.slice(0, 9).map((a, i) => {
          const { icon: Icon, className } = ownEntry(ALERT_ICONS, a.kind) ?? ALERT_ICONS.doc_expiry;
          const days = alertDaysText(a.days_left);
          return (
            <li key={`${a.kind}-${a.employee_name}-${i}`} className="flex min-w-0 items-start gap-1.5" data-testid="hr-alert">
              <Icon className={`mt-0.5 h-4 w-4 shrink-0 ${className}`} aria-hidden />
              {/* One run of text: the parts do not each wrap in a column of their own. */}
              <span className="min-w-0">
                <span className="font-medium">{a.employee_name}</span> <span className="text-slate-600">· {a.label}</span>{" "}
                <span className={days.urgent ? "font-bold text-red-700" : "text-slate-500"}>{days.text}</span>
              </span>
            </li>
          );
        })}
      </ul>
    </section>
  );
}

/** "/hr/angajati": employees, their files, contracts and account links. */
export function EmployeesPage() {
  const companyId = useCompanyId();
  const queryClient = useQueryClient();
  const [search, setSearch] = useState("");
  const [activeOnly, setActiveOnly] = useState(true);
  const [form, setForm] = useState<{ employee: Employee | null } | null>(null);
  const [dialog, setDialog] = useState<{ kind: "file" | "contracts" | "account"; employee: Employee } | null>(null);
  const alerts = useQuery({ queryKey: ["hr-alerts"], queryFn: () => hrApi.alerts(30), enabled: companyId !== null });
  const employees = useQuery({
    queryKey: ["hr-employees", companyId, search, activeOnly],
    queryFn: () => hrApi.employees.list({ q: search, active_only: activeOnly ? true : null }),
    enabled: companyId !== null,
    staleTime: 60_000,
  });

  const deactivate = async (e: Employee) => {
    if (!(await confirmDialog(`Dezactivezi angajatul „${e.full_name}"? Istoricul rămâne.`, { danger: true }))) return;
    await saveAndTell(async (done) => {
      await hrApi.employees.deactivate(e.id);
      done("Angajat dezactivat.");
      await queryClient.invalidateQueries({ queryKey: ["hr-employees", companyId] });
    }, "Dezactivare eșuată.");
  };

  const rows = employees.data ?? [];
  return (
    <div className="space-y-4">
      <PageTitle title="Angajați" subtitle="Salariați și contracte individuale de muncă (CIM).">
        {form === null ? (
          <button type="button" className={primaryButton} onClick={() => setForm({ employee: null })}>
            <Plus className="h-4 w-4" aria-hidden /> Adaugă angajat
          </button>
        ) : null}
      </PageTitle>
      <AlertsBanner read={alerts} />
      {form ? <EmployeeForm key={form.employee?.id ?? "new"} employee={form.employee} companyId={companyId} onClose={() => setForm(null)} /> : null}
      <div className="flex flex-wrap items-center gap-3">
        <SearchField value={search} onChange={setSearch} placeholder="Caută după nume, CNP, funcție..." label="Caută angajat" className="relative block w-full max-w-sm" />
        <label className="flex items-center gap-2 text-sm text-slate-700">
          <input type="checkbox" checked={activeOnly} onChange={(e) => setActiveOnly(e.target.checked)} /> Doar activi
        </label>
      </div>
      {employees.isLoading ? (
        <p className="text-sm text-slate-500">Se încarcă...</p>
      ) : employees.isError ? (
        <ReadFailure error={null} fallback="Eroare la încărcarea angajaților." onRetry={() => employees.refetch()} />
      ) : rows.length === 0 ? (
        <p className="text-sm text-slate-500">Niciun angajat găsit. Apasă „Adaugă angajat” sus.</p>
      ) : (
        <ListTable headers={["Nume", "CNP", "Funcție", "Departament", "Contact", "Angajat din", "Status", ""]} wideHeaders={["CNP", "Departament", "Angajat din"]}>
          {rows.map((e) => (
            <tr key={e.id} data-testid="employee-row">
              <td className="px-3 py-2 font-medium">
                {e.full_name}
                <DroppedFields fields={[e.cnp ? `CNP ${e.cnp}` : null, e.department, e.hire_date ? `Angajat din ${formatRoDate(e.hire_date)}` : null]} />
              </td>
              <td className={`px-3 py-2 tabular-nums ${wideColumn}`}>{e.cnp || "—"}</td>
              <td className="px-3 py-2">{e.position || "—"}</td>
              <td className={`px-3 py-2 ${wideColumn}`}>{e.department || "—"}</td>
              <td className="px-3 py-2 text-xs">
                {e.email || e.phone ? (
                  <div className="flex flex-col">
                    {e.email ? (
                      <a href={`mailto:${e.email}`} className="text-indigo-600 hover:underline">
                        {e.email}
                      </a>
                    ) : null}
                    {e.phone ? <span>{e.phone}</span> : null}
                  </div>
                ) : (
                  "—"
                )}
              </td>
              <td className={`px-3 py-2 tabular-nums ${wideColumn}`}>{e.hire_date ? formatRoDate(e.hire_date) : "—"}</td>
              <td className="px-3 py-2">{e.is_active ? <span className="text-emerald-700">Activ</span> : <span className="text-slate-500">Inactiv</span>}</td>
              <td className="px-3 py-2">
                <div className="flex flex-wrap gap-1">
                  <button type="button" title="Dosar (documente + echipament)" aria-label={`Dosar ${e.full_name}`} className={smallButton} onClick={() => setDialog({ kind: "file", employee: e })}>
                    <FolderOpen className="h-3.5 w-3.5" aria-hidden />
                  </button>
                  <button type="button" title="Contracte" aria-label={`Contracte ${e.full_name}`} className={smallButton} onClick={() => setDialog({ kind: "contracts", employee: e })}>
                    <FileText className="h-3.5 w-3.5" aria-hidden />
                  </button>
                  <button
                    type="button"
                    title={e.user_id !== null ? `Cont ERP: ${e.user_name ?? ""}` : "Asociază cont ERP (self-service)"}
                    aria-label={`Cont ERP ${e.full_name}`}
                    className={`${smallButton} ${e.user_id !== null ? "text-emerald-700" : ""}`}
                    onClick={() => setDialog({ kind: "account", employee: e })}
                  >
                    {e.user_id !== null ? <UserCheck className="h-3.5 w-3.5" aria-hidden /> : <UserPlus className="h-3.5 w-3.5" aria-hidden />}
                  </button>
                  <button type="button" title="Modifică" aria-label={`Modifică ${e.full_name}`} className={smallButton} onClick={() => setForm({ employee: e })}>
                    <Pencil className="h-3.5 w-3.5" aria-hidden />
                  </button>
                  {e.is_active ? (
                    <button type="button" title="Dezactivează" aria-label={`Dezactivează ${e.full_name}`} className={smallButton} onClick={() => void deactivate(e)}>
                      <UserX className="h-3.5 w-3.5" aria-hidden />
                    </button>
                  ) : null}
                </div>
              </td>
            </tr>
          ))}
        </ListTable>
      )}
      {dialog?.kind === "file" ? <EmployeeFileDialog employee={dialog.employee} onClose={() => setDialog(null)} /> : null}
      {dialog?.kind === "contracts" ? <ContractsDialog employee={dialog.employee} companyId={companyId} onClose={() => setDialog(null)} /> : null}
      {dialog?.kind === "account" ? <AccountDialog employee={dialog.employee} onClose={() => setDialog(null)} /> : null}
    </div>
  );
}
