"use client";

import { useDeferredValue, useState } from "react";
import { keepPreviousData, useQuery, useQueryClient } from "@tanstack/react-query";
import { ReadFailure } from "@/components/ui/read-gate";
import { Pencil, Plus, Trash2 } from "lucide-react";
import { toast } from "sonner";
import { ListTable, DroppedFields, wideColumn } from "@/components/ui/list-table";
import { Pagination } from "@/components/ui/pagination";
import { SearchField } from "@/components/ui/search-field";
import { useSaveAction, saveAndTell, startSave } from "@/components/ui/use-save-action";
import { ApiError } from "@/lib/api/api-error";
import { companyLookupApi } from "@/lib/api/company-lookup";
import { suppliersApi, type Supplier, type SupplierWrite } from "@/lib/api/suppliers";
import { useAuthStore } from "@/lib/auth/store";
import { applyLookup, canLookupCui, canSaveSupplier, localityText, lookupToast, supplierBody, supplierFormValues } from "@/lib/purchases/supplier-form";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { usePagination } from "@/lib/ui/use-pagination";
import { useReadForm } from "@/lib/ui/use-read-form";
import { buttonClass, cellClass, EmptyRow, Field, inputClass, PageHeader } from "./page-parts";

function SupplierForm({ editing, onDone }: { editing: Supplier | null; onDone: () => void }) {
  const queryClient = useQueryClient();
  const [values, setValues] = useReadForm(editing, supplierFormValues);
  const [looking, setLooking] = useState(false);
  const { saving, runSave } = useSaveAction();
  const set = <K extends keyof SupplierWrite>(key: K, value: SupplierWrite[K]) => setValues((v) => ({ ...v, [key]: value }));

  const lookup = async () => {
    const cui = values.cui.trim();
    if (cui.length < 2) {
      toast.error("Introdu un CUI valid.");
      return;
    }
    setLooking(true);
    const outcome = startSave();
    try {
      const found = await companyLookupApi.lookup(cui);
      setValues((v) => applyLookup(v, found));
      outcome.done(lookupToast(found));
    } catch (error) {
      toast.error(error instanceof ApiError && error.status === 404 ? "Firma nu a fost găsită în ANAF." : "Eroare la căutare CUI.");
    } finally {
      setLooking(false);
    }
  };

  const save = () =>
    runSave(async (done) => {
      const body = supplierBody(values, editing);
      if (editing) await suppliersApi.update(editing.id, body);
      else await suppliersApi.create(body);
      done(editing ? "Furnizor actualizat." : "Furnizor adăugat.");
      await Promise.all(["suppliers-full", "suppliers", "suppliers-picker"].map((key) => queryClient.invalidateQueries({ queryKey: [key] })));
      onDone();
    }, "Salvare eșuată.");

  const text = (key: keyof SupplierWrite, label: string, extra: { placeholder?: string; upper?: boolean; type?: string } = {}) => (
    <Field label={label}>
      <input
        className={inputClass}
        type={extra.type ?? "text"}
        value={String(values[key] ?? "")}
        placeholder={extra.placeholder}
        onChange={(e) => set(key, (extra.upper ? e.target.value.toUpperCase() : e.target.value) as never)}
      />
    </Field>
  );

  return (
    <section aria-label={editing ? "Modifică furnizor" : "Adaugă furnizor nou"} className="space-y-3 rounded-xl border border-slate-200 bg-white p-4">
      <h2 className="text-base font-semibold">{editing ? "Modifică furnizor" : "Adaugă furnizor nou"}</h2>
      <div className="grid gap-3 md:grid-cols-3">
        <Field label="CUI *">
          <div className="flex gap-2">
            <input className={inputClass} value={values.cui} onChange={(e) => set("cui", e.target.value)} />
            <button type="button" className={buttonClass.secondary} disabled={!canLookupCui(values.cui) || looking} onClick={() => void lookup()}>
              ANAF
            </button>
          </div>
        </Field>
        {text("name", "Nume comercial *")}
        {text("registration_number", "Nr. Reg. Com.", { placeholder: "ex: J40/123/2026" })}
        {text("email", "Email", { type: "email" })}
        {text("phone", "Telefon")}
        {text("address", "Adresă")}
        {text("city", "Oraș")}
        {text("county", "Județ")}
        {text("iban", "IBAN", { upper: true })}
        {text("bank_name", "Bancă")}
        <Field label="Note" className="md:col-span-2">
          <textarea className={inputClass} rows={2} value={values.notes} onChange={(e) => set("notes", e.target.value)} />
        </Field>
        <label className="flex items-center gap-2 text-sm">
          <input type="checkbox" checked={values.is_active} onChange={(e) => set("is_active", e.target.checked)} /> Activ
        </label>
      </div>
      <div className="flex gap-2">
        <button type="button" className={buttonClass.primary} disabled={!canSaveSupplier(values) || saving} onClick={() => void save()}>
          {saving ? "Se salvează..." : editing ? "Actualizează" : "Salvează"}
        </button>
        <button type="button" className={buttonClass.secondary} onClick={onDone}>
          Renunță
        </button>
      </div>
    </section>
  );
}

export function SuppliersPage() {
  const queryClient = useQueryClient();
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [typed, setTyped] = useState("");
  const search = useDeferredValue(typed.trim());
  const [activeOnly, setActiveOnly] = useState(true);
  const { page, perPage, offset, setPage, setPerPage } = usePagination({ resetKey: [search, activeOnly] });
  // null: closed; "new"; or the supplier being edited.
  const [form, setForm] = useState<Supplier | "new" | null>(null);

  const list = useQuery({
    queryKey: ["suppliers-full", companyId, page, perPage, search, activeOnly],
    queryFn: () => suppliersApi.listFull({ q: search, is_active: activeOnly ? true : undefined, limit: perPage, offset }),
    staleTime: 60_000,
    placeholderData: keepPreviousData,
  });
  const rows = list.data?.items ?? [];

  const deactivate = async (s: Supplier) => {
    if (!(await confirmDialog(`Dezactivezi furnizorul "${s.name}"? Istoricul facturi/NIR rămâne.`, { danger: true }))) return;
    await saveAndTell(async (done) => {
      await suppliersApi.delete(s.id);
      done("Furnizor dezactivat.");
      await Promise.all(["suppliers-full", "suppliers", "suppliers-picker"].map((key) => queryClient.invalidateQueries({ queryKey: [key] })));
    }, "Ștergere eșuată.");
  };

  return (
    <div className="space-y-4">
      <PageHeader title="Furnizori" subtitle="Companii de la care cumpărați. Folosit pentru NIR + facturi furnizor.">
        {form === null ? (
          <button type="button" className={buttonClass.primary} onClick={() => setForm("new")}>
            <Plus className="h-4 w-4" aria-hidden /> Adaugă furnizor
          </button>
        ) : null}
      </PageHeader>

      {form !== null ? (
        // The row as the list reads it now: a refetch under an untouched form refills it.
        <SupplierForm key={form === "new" ? "new" : form.id} editing={form === "new" ? null : (rows.find((s) => s.id === form.id) ?? form)} onDone={() => setForm(null)} />
      ) : null}

      <div className="flex flex-wrap items-center gap-3">
        <SearchField value={typed} onChange={setTyped} placeholder="Caută după nume, CUI, email..." label="Caută furnizori" className="relative min-w-64 flex-1" />
        <label className="flex items-center gap-2 text-sm">
          <input type="checkbox" checked={activeOnly} onChange={(e) => setActiveOnly(e.target.checked)} /> Doar active
        </label>
      </div>

      {list.isLoading ? (
        <p className="text-sm text-slate-500"> Se încarcă...</p>
      ) : list.isError ? (
        <ReadFailure error={list.error} fallback="Eroare la încărcarea furnizorilor." onRetry={() => list.refetch()} />
      ) : (
        <>
          <ListTable headers={["Nume", "CUI", "Contact", "Localitate", "IBAN", "Status", ""]} wideHeaders={["IBAN"]}>
            {rows.length === 0 ? (
              <EmptyRow span={7}>Niciun furnizor găsit. Apasă „Adaugă furnizor&quot; sus.</EmptyRow>
            ) : (
              rows.map((s) => (
                <tr key={s.id} data-testid="supplier-row">
                  <td className={cellClass}>
                    <div className="font-medium text-slate-900">{s.name}</div>
                    {s.legal_name && s.legal_name !== s.name ? <div className="text-xs text-slate-500">{s.legal_name}</div> : null}
                    <DroppedFields fields={[s.iban ? `IBAN ${s.iban}` : null]} />
                  </td>
                  <td className={cellClass}>{s.cui}</td>
                  <td className={cellClass}>
                    {s.email ? (
                      <a className="block text-indigo-700 hover:underline" href={`mailto:${s.email}`}>
                        {s.email}
                      </a>
                    ) : null}
                    {s.phone ? <span className="block text-xs text-slate-600">{s.phone}</span> : null}
                  </td>
                  <td className={cellClass}>{localityText(s.city, s.county)}</td>
                  <td className={`${cellClass} font-mono text-xs ${wideColumn}`}>{s.iban || "—"}</td>
                  <td className={cellClass}>{s.is_active ? "Activ" : "Inactiv"}</td>
                  <td className={`${cellClass} whitespace-nowrap text-right`}>
                    <button type="button" title="Modifică" aria-label={`Modifică ${s.name}`} className={buttonClass.icon} onClick={() => setForm(s)}>
                      <Pencil className="h-4 w-4" aria-hidden />
                    </button>
                    {s.is_active ? (
                      <button type="button" title="Dezactivează" aria-label={`Dezactivează ${s.name}`} className={buttonClass.danger} onClick={() => void deactivate(s)}>
                        <Trash2 className="h-4 w-4" aria-hidden />
                      </button>
                    ) : null}
                  </td>
                </tr>
              ))
            )}
          </ListTable>
          <Pagination page={page} perPage={perPage} total={list.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />
        </>
      )}
    </div>
  );
}
