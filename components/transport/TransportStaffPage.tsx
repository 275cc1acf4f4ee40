"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Headset, Trash2, UserPlus, Users } from "lucide-react";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { ReadGate } from "@/components/ui/read-gate";
import { useSaveAction } from "@/components/ui/use-save-action";
import { buttonClass, DialogActions, Field, inputClass, PageHeader } from "@/components/purchases/page-parts";
import { transportStaffApi } from "@/lib/api/transport-drivers";
import { useAuthStore } from "@/lib/auth/store";
import { canSaveAccount, employeeOptionText } from "@/lib/transport/staff";
import { invalidateKeys, removeAfterConfirm } from "./parts";

const STAFF_KEYS = ["transport-personnel", "transport-drivers", "eligible-employees"];

function DesignateDialog({ kind, onClose }: { kind: "driver" | "dispatcher"; onClose: () => void }) {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const eligible = useQuery({ queryKey: ["eligible-employees", companyId], queryFn: () => transportStaffApi.eligible(), enabled: companyId !== null });
  const [employeeId, setEmployeeId] = useState("");
  const [categories, setCategories] = useState("");
  const [adr, setAdr] = useState(false);
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const { saving, runSave } = useSaveAction();
  const employees = eligible.data ?? [];
  const chosen = employees.find((e) => String(e.id) === employeeId);

  const choose = (value: string) => {
    setEmployeeId(value);
    // The account's e-mail follows the chosen employee, over anything typed.
    setEmail(employees.find((e) => String(e.id) === value)?.email ?? "");
  };

  const ready = Boolean(employeeId) && (kind === "driver" || canSaveAccount(email, password));
  const save = () =>
    runSave(async (done) => {
      const answer =
        kind === "driver"
          ? await transportStaffApi.driverFromEmployee(Number(employeeId), categories, "", adr)
          : await transportStaffApi.dispatcherFromEmployee(Number(employeeId), email, password);
      done(answer.message);
      await invalidateKeys(queryClient, STAFF_KEYS);
      onClose();
    }, "Eroare.");

  return (
    <PanelDialog
      open
      onClose={onClose}
      title={kind === "driver" ? "Șofer din angajat HR" : "Dispecer din angajat HR"}
      description="Alege un angajat din Resurse Umane — datele de bază vin din HR."
      reads={[eligible]}
      footer={
        <DialogActions onCancel={onClose} onConfirm={() => void save()} disabled={!ready || saving}>
          <UserPlus className="h-4 w-4" aria-hidden /> Desemnează
        </DialogActions>
      }
    >
      {eligible.data && employees.length === 0 ? (
        <p className="text-sm text-slate-500">Niciun angajat eligibil. Adaugă angajați în Resurse Umane.</p>
      ) : (
        <div className="space-y-3">
          <Field label="Angajat">
            <select className={inputClass} value={employeeId} onChange={(e) => choose(e.target.value)}>
              <option value="">— alege angajat —</option>
              {employees.map((e) => (
                <option key={e.id} value={e.id}>
                  {employeeOptionText(e)}
                </option>
              ))}
            </select>
          </Field>
          {chosen ? <p className="text-xs text-slate-500">Telefon HR: {chosen.phone || "—"}</p> : null}
          {kind === "driver" ? (
            <>
              <Field label="Categorii permis">
                <input className={inputClass} placeholder="ex: C,CE" value={categories} onChange={(e) => setCategories(e.target.value)} />
              </Field>
              <label className="flex items-center gap-2 text-sm">
                <input type="checkbox" checked={adr} onChange={(e) => setAdr(e.target.checked)} /> Certificat ADR
              </label>
            </>
          ) : (
            <>
              <Field label="Email cont">
                <input className={inputClass} type="email" value={email} onChange={(e) => setEmail(e.target.value)} />
              </Field>
              <Field label="Parolă inițială">
                <input className={inputClass} type="password" autoComplete="new-password" value={password} onChange={(e) => setPassword(e.target.value)} />
              </Field>
            </>
          )}
        </div>
      )}
    </PanelDialog>
  );
}

export function TransportStaffPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const staff = useQuery({ queryKey: ["transport-personnel", companyId], queryFn: () => transportStaffApi.list(), enabled: companyId !== null });
  const [designating, setDesignating] = useState<"driver" | "dispatcher" | null>(null);
  const drivers = staff.data?.drivers ?? [];
  const dispatchers = staff.data?.dispatchers ?? [];

  const remove = (id: number, name: string) =>
    removeAfterConfirm(queryClient, { question: `Dezactivezi dispecerul ${name}?`, danger: true, remove: () => transportStaffApi.removeDispatcher(id), done: "Dispecer dezactivat.", keys: STAFF_KEYS });

  return (
    <div className="space-y-4">
      <PageHeader title="Personal transport" subtitle="Șoferi și dispeceri — desemnați din angajații din Resurse Umane.">
        <button type="button" className={buttonClass.primary} onClick={() => setDesignating("driver")}>
          <UserPlus className="h-4 w-4" aria-hidden /> Șofer din angajat
        </button>
        <button type="button" className={buttonClass.secondary} onClick={() => setDesignating("dispatcher")}>
          <UserPlus className="h-4 w-4" aria-hidden /> Dispecer din angajat
        </button>
      </PageHeader>
      <ReadGate reads={[staff]}>
        <div className="grid gap-4 md:grid-cols-2">
          <section className="rounded-xl border border-slate-200 bg-white p-4">
            <h2 className="mb-2 flex items-center gap-1 text-sm font-semibold">
              <Users className="h-4 w-4" aria-hidden /> Șoferi ({drivers.length})
            </h2>
            {drivers.length === 0 ? <p className="text-sm text-slate-500">Niciun șofer. Desemnează din angajați.</p> : null}
            <ul className="divide-y divide-slate-100 text-sm">
              {drivers.map((d) => (
                <li key={d.id} className="flex items-start justify-between gap-2 py-2" data-testid="staff-driver">
                  <div>
                    <div className="font-medium">
                      {d.full_name}
                      {d.has_adr ? <span className="ml-1 rounded bg-amber-100 px-1 text-xs text-amber-800">ADR</span> : null}
                    </div>
                    <div className="text-xs text-slate-500">
                      {d.employee_position || "—"} · {d.license_categories || "fără categorii"}
                      {d.has_account ? " · cont app" : ""}
                    </div>
                  </div>
                  <div className="flex items-center gap-1 text-xs text-slate-600">
                    <span className={`inline-block h-2 w-2 rounded-full ${d.busy ? "bg-amber-500" : "bg-emerald-500"}`} aria-hidden />
                    {d.busy ? d.current_trip : "liber"}
                    {d.current_vehicle_plate ? ` · ${d.current_vehicle_plate}` : ""}
                  </div>
                </li>
              ))}
            </ul>
          </section>
          <section className="rounded-xl border border-slate-200 bg-white p-4">
            <h2 className="mb-2 flex items-center gap-1 text-sm font-semibold">
              <Headset className="h-4 w-4" aria-hidden /> Dispeceri ({dispatchers.length})
            </h2>
            {dispatchers.length === 0 ? <p className="text-sm text-slate-500">Niciun dispecer. Desemnează din angajați.</p> : null}
            <ul className="divide-y divide-slate-100 text-sm">
              {dispatchers.map((d) => (
                <li key={d.id} className="flex items-start justify-between gap-2 py-2" data-testid="staff-dispatcher">
                  <div>
                    <div className="font-medium">{d.full_name}</div>
                    <div className="text-xs text-slate-500">
                      {d.employee_position || "—"} · {d.email}
                    </div>
                  </div>
                  <button type="button" className={buttonClass.danger} aria-label={`Dezactivează ${d.full_name}`} onClick={() => void remove(d.id, d.full_name)}>
                    <Trash2 className="h-4 w-4" aria-hidden />
                  </button>
                </li>
              ))}
            </ul>
          </section>
        </div>
      </ReadGate>
      {designating ? <DesignateDialog kind={designating} onClose={() => setDesignating(null)} /> : null}
    </div>
  );
}
