"use client";


import { useQuery, useQueryClient } from "@tanstack/react-query";
import { inputClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { hrApi, type Employee } from "@/lib/api/hr";
import { useSaveAction } from "@/components/ui/use-save-action";
import { useReadForm } from "@/lib/ui/use-read-form";

/** Links an employee to a company user, for the employee's own page. */
export function AccountDialog({ employee, onClose }: { employee: Employee; onClose: () => void }) {
  const queryClient = useQueryClient();
  const users = useQuery({ queryKey: ["hr-company-users"], queryFn: hrApi.employees.companyUsers });
  const [chosen, setChosen] = useReadForm(employee, () => employee.user_id !== null ? String(employee.user_id) : "");
  const { saving, runSave } = useSaveAction();

  const link = async (userId: number | null) => {
    await runSave(async (done) => {
      await hrApi.employees.linkUser(employee.id, userId);
      done("Asociere actualizată.");
      await queryClient.invalidateQueries({ queryKey: ["hr-employees"] });
      await queryClient.invalidateQueries({ queryKey: ["hr-company-users"] });
      onClose();
    }, "Eroare.");
  };

  return (
    <PanelDialog
      open
      onClose={onClose}
      title={`Cont ERP — ${employee.full_name}`}
      reads={[users]}
      footer={
        <>
          {employee.user_id !== null ? (
            <button type="button" className={secondaryButton} disabled={saving} onClick={() => void link(null)}>
              Dezasociază
            </button>
          ) : null}
          <button type="button" className={secondaryButton} onClick={onClose}>
            Anulează
          </button>
          <button type="button" className={primaryButton} disabled={saving} onClick={() => void link(chosen ? Number(chosen) : null)}>
            Salvează
          </button>
        </>
      }
    >
      <p className="mb-3 text-sm text-slate-600">
        Asociază angajatul cu un cont ERP ca să-și poată vedea singur fluturașii, să depună cereri de concediu și să-și vadă documentele („Contul meu”). Doar utilizatorii activi ai firmei apar mai jos.
      </p>
      <select aria-label="Cont ERP" value={chosen} onChange={(e) => setChosen(e.target.value)} className={inputClass}>
          <option value="">— niciun cont (neasociat) —</option>
          {(users.data ?? []).map((u) => {
            const elsewhere = u.already_linked && u.user_id !== employee.user_id;
            return (
              <option key={u.user_id} value={u.user_id} disabled={elsewhere}>
                {u.name} ({u.email}){elsewhere ? " · deja asociat" : ""}
              </option>
            );
          })}
      </select>
    </PanelDialog>
  );
}
