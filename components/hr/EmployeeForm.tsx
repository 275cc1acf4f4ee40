"use client";


import { useQueryClient } from "@tanstack/react-query";
import { inputClass, labelClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { hrApi, type Employee, type EmployeeWrite } from "@/lib/api/hr";
import { useSaveAction } from "@/components/ui/use-save-action";
import { useReadForm } from "@/lib/ui/use-read-form";

type FormState = Required<Omit<EmployeeWrite, "is_active">> & { is_active: boolean };

const EMPTY: FormState = { first_name: "", last_name: "", cnp: "", birth_date: "", email: "", phone: "", position: "", department: "", hire_date: "", iban: "", address: "", notes: "", is_active: true };

function formOf(employee: Employee | null): FormState {
  if (!employee) return EMPTY;
  // Address, birth date and notes start empty on edit and are sent only when typed.
  return {
    ...EMPTY,
    first_name: employee.first_name ?? "",
    last_name: employee.last_name ?? "",
    cnp: employee.cnp ?? "",
    email: employee.email ?? "",
    phone: employee.phone ?? "",
    position: employee.position ?? "",
    department: employee.department ?? "",
    iban: employee.iban ?? "",
    hire_date: employee.hire_date ?? "",
    is_active: employee.is_active,
  };
}

/** The body of a save: on edit, the three fields that start empty go only when typed. */
export function employeeBody(form: FormState, editing: boolean): EmployeeWrite {
  const { address, birth_date, notes, ...rest } = form;
  const body: EmployeeWrite = { ...rest };
  if (!editing || address) body.address = address;
  if (!editing || birth_date) body.birth_date = birth_date;
  if (!editing || notes) body.notes = notes;
  return body;
}

const FIELDS: Array<[keyof FormState, string, string?]> = [
  ["first_name", "Prenume *"],
  ["last_name", "Nume *"],
  ["cnp", "CNP"],
  ["birth_date", "Data nașterii", "date"],
  ["email", "Email", "email"],
  ["phone", "Telefon", "tel"],
  ["position", "Funcție"],
  ["department", "Departament"],
  ["hire_date", "Data angajării", "date"],
  ["iban", "IBAN"],
  ["address", "Adresă"],
  ["notes", "Note"],
];

export function EmployeeForm({ employee, companyId, onClose }: { employee: Employee | null; companyId: number | string | null; onClose: () => void }) {
  const queryClient = useQueryClient();
  const [form, setForm] = useReadForm(employee, (): FormState => formOf(employee));
  const { saving, runSave } = useSaveAction();
  const editing = employee !== null;

  const set = (key: keyof FormState, value: string) => setForm((f) => ({ ...f, [key]: key === "iban" ? value.toUpperCase() : value }));

  const save = async () => {
    await runSave(async (done) => {
      const body = employeeBody(form, editing);
      if (employee) await hrApi.employees.update(employee.id, body);
      else await hrApi.employees.create(body);
      done(editing ? "Angajat actualizat." : "Angajat adăugat.");
      await queryClient.invalidateQueries({ queryKey: ["hr-employees", companyId] });
      onClose();
    }, "Salvare eșuată.");
  };

  return (
    <section aria-label={editing ? "Modifică angajat" : "Adaugă angajat nou"} className="space-y-3 rounded-xl border border-slate-200 bg-white p-4">
      <h2 className="font-semibold text-slate-900">{editing ? "Modifică angajat" : "Adaugă angajat nou"}</h2>
      <div className="grid gap-3 sm:grid-cols-2 lg:grid-cols-3">
        {FIELDS.map(([key, label, type]) => (
          <div key={key}>
            <label htmlFor={`emp-${key}`} className={labelClass}>
              {label}
            </label>
            <input id={`emp-${key}`} type={type ?? "text"} value={form[key] as string} onChange={(e) => set(key, e.target.value)} className={inputClass} />
          </div>
        ))}
        <label className="flex items-center gap-2 text-sm text-slate-700">
          <input type="checkbox" checked={form.is_active} onChange={(e) => setForm((f) => ({ ...f, is_active: e.target.checked }))} /> Activ
        </label>
      </div>
      <div className="flex gap-2">
        <button type="button" className={primaryButton} disabled={saving || !form.first_name.trim() || !form.last_name.trim()} onClick={() => void save()}>
          {editing ? "Actualizează" : "Salvează"}
        </button>
        <button type="button" className={secondaryButton} onClick={onClose}>
          Renunță
        </button>
      </div>
    </section>
  );
}
