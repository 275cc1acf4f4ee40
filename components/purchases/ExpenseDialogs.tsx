"use client";

import { useEffect, useMemo, useRef, useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Camera } from "lucide-react";
import { toast } from "sonner";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { useSaveAction } from "@/components/ui/use-save-action";
import { cashAccountsApi, type CashAccount } from "@/lib/api/cash-accounts";
import { expenseCategoryLabels, expensesApi, PHOTO_EXPENSE_CATEGORIES, type Expense, type ExpenseCategory } from "@/lib/api/expenses";
import { supplierItems, suppliersApi } from "@/lib/api/suppliers";
import { useAuthStore } from "@/lib/auth/store";
import { localToday } from "@/lib/invoices/display-dates";
import { balanceAfter, expenseBody, expenseTotal, paidDiffers, parseTypedAmount, photoExpenseBody, type ExpenseFormValues } from "@/lib/purchases/expense-rules";
import { scaleReceiptPhoto } from "@/lib/purchases/photo-scaling";
import { formNumber } from "@/lib/purchases/product-form";
import { twoDecimals } from "@/lib/purchases/supplier-invoice";
import { exact } from "@/lib/sales/exact";
import { buttonClass, Field, inputClass, DialogActions } from "./page-parts";
import { canvasCodec } from "./canvas-codec";
import { useReadForm } from "@/lib/ui/use-read-form";

const CATEGORIES = Object.keys(expenseCategoryLabels) as ExpenseCategory[];

function useSuppliers() {
  return useQuery({ queryKey: ["suppliers-picker"], queryFn: () => suppliersApi.list(), staleTime: 300_000 });
}

export function useActiveAccounts() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  return useQuery({ queryKey: ["cash-accounts-active", companyId], queryFn: () => cashAccountsApi.list(true), staleTime: 300_000 });
}

const refetchExpenses = (queryClient: ReturnType<typeof useQueryClient>) => queryClient.invalidateQueries({ queryKey: ["cheltuieli"] });

export function ExpenseFormDialog({ expense, onClose }: { expense: Expense | null; onClose: () => void }) {
  const queryClient = useQueryClient();
  const suppliers = useSuppliers();
  const [values, setValues] = useReadForm(expense, (): ExpenseFormValues => ({
    description: expense?.description ?? "",
    category: expense?.category ?? "altele",
    expense_date: expense?.expense_date ?? localToday(),
    supplier_id: expense?.supplier_id ?? null,
    reference_document: expense?.reference_document ?? "",
    currency: expense?.currency ?? "RON",
    amount_no_vat: expense ? String(formNumber(expense.amount_no_vat)) : "0",
    vat_amount: expense ? String(formNumber(expense.vat_amount)) : "0",
    is_recurring: expense?.is_recurring ?? false,
    recurrence_interval: expense?.recurrence_interval === "annual" ? "annual" : "monthly",
  }));
  const { saving, runSave } = useSaveAction();
  const set = <K extends keyof ExpenseFormValues>(key: K, value: ExpenseFormValues[K]) => setValues((v) => ({ ...v, [key]: value }));

  const save = () => {
    if (!values.description.trim()) {
      toast.error("Descrierea e obligatorie.");
      return;
    }
    void runSave(async (done) => {
      const body = expenseBody(values, expense?.status ?? null);
      if (expense) await expensesApi.update(expense.id, body);
      else await expensesApi.create(body);
      done(expense ? "Cheltuială actualizată." : "Cheltuială înregistrată.");
      await refetchExpenses(queryClient);
      onClose();
    }, "Eroare la salvare.");
  };

  return (
    <PanelDialog
      open
      onClose={onClose}
      size="lg"
      title={expense ? "Editează cheltuială" : "Cheltuială nouă"}
      reads={[suppliers]}
      footer={
        <DialogActions onCancel={onClose} onConfirm={save} disabled={saving}>
          Salvează
        </DialogActions>
      }
    >
      <div className="grid gap-3 md:grid-cols-2">
        <Field label="Descriere *" className="md:col-span-2">
          <input className={inputClass} value={values.description} onChange={(e) => set("description", e.target.value)} />
        </Field>
        <Field label="Categorie">
          <select className={inputClass} value={values.category} onChange={(e) => set("category", e.target.value)}>
            {CATEGORIES.map((c) => (
              <option key={c} value={c}>
                {expenseCategoryLabels[c]}
              </option>
            ))}
          </select>
        </Field>
        <Field label="Data">
          <input type="date" className={inputClass} value={values.expense_date} onChange={(e) => set("expense_date", e.target.value)} />
        </Field>
        <Field label="Furnizor (opțional)">
          <select className={inputClass} value={values.supplier_id ?? ""} onChange={(e) => set("supplier_id", e.target.value ? Number(e.target.value) : null)}>
            <option value="">—</option>
            {supplierItems(suppliers.data).map((s) => (
              <option key={s.id} value={s.id}>
                {s.name} ({s.cui})
              </option>
            ))}
          </select>
        </Field>
        <Field label="Nr document referință (bon fiscal / chitanță)">
          <input className={inputClass} value={values.reference_document} onChange={(e) => set("reference_document", e.target.value)} />
        </Field>
        <Field label="Sumă fără TVA">
          <input type="number" step="0.01" className={inputClass} value={values.amount_no_vat} onChange={(e) => set("amount_no_vat", e.target.value)} />
        </Field>
        <Field label="TVA">
          <input type="number" step="0.01" className={inputClass} value={values.vat_amount} onChange={(e) => set("vat_amount", e.target.value)} />
        </Field>
        <Field label="Monedă">
          <select className={inputClass} value={values.currency} onChange={(e) => set("currency", e.target.value)}>
            {["RON", "EUR", "USD"].map((c) => (
              <option key={c}>{c}</option>
            ))}
          </select>
        </Field>
        <p className="self-end pb-2 text-sm font-semibold">
          Total: {twoDecimals(expenseTotal(values))} {values.currency}
        </p>
        <label className="flex items-center gap-2 text-sm md:col-span-2">
          <input type="checkbox" checked={values.is_recurring} onChange={(e) => set("is_recurring", e.target.checked)} /> Abonament recurent (se generează automat)
        </label>
        {values.is_recurring ? (
          <Field label="Frecvență">
            <select className={inputClass} value={values.recurrence_interval} onChange={(e) => set("recurrence_interval", e.target.value as "monthly" | "annual")}>
              <option value="monthly">Lunar</option>
              <option value="annual">Anual</option>
            </select>
            <span className="mt-1 block text-xs text-slate-500">Următoarea cheltuială se creează automat la scadență.</span>
          </Field>
        ) : null}
      </div>
    </PanelDialog>
  );
}

export function ReceiptPhotoDialog({ onClose }: { onClose: () => void }) {
  const queryClient = useQueryClient();
  const suppliers = useSuppliers();
  const input = useRef<HTMLInputElement>(null);
  const [photo, setPhoto] = useState<File | null>(null);
  const [amount, setAmount] = useState("");
  const [date, setDate] = useState(() => localToday());
  const [category, setCategory] = useState<ExpenseCategory>("combustibil");
  const [supplierId, setSupplierId] = useState<number | null>(null);
  const [description, setDescription] = useState("");
  // Once created, a failed upload retries on this expense instead of creating another.
  const [created, setCreated] = useState<Expense | null>(null);
  const { saving, runSave } = useSaveAction();
  const previewUrl = useMemo(() => (photo ? URL.createObjectURL(photo) : null), [photo]);
  useEffect(() => () => (previewUrl ? URL.revokeObjectURL(previewUrl) : undefined), [previewUrl]);
  const value = parseTypedAmount(amount);

  const choose = async (file: File | undefined) => {
    if (!file) return;
    setPhoto(await scaleReceiptPhoto(file, canvasCodec));
  };

  const save = () =>
    runSave(async (done) => {
      let expense = created;
      if (!expense) {
        const supplier = supplierItems(suppliers.data).find((s) => s.id === supplierId) ?? null;
        expense = await expensesApi.create(photoExpenseBody({ description, category, expense_date: date, supplier_id: supplierId, supplier_name: supplier?.name ?? null, amount: value }));
        setCreated(expense);
      }
      try {
        await expensesApi.uploadProof(expense.id, photo!);
      } catch (error) {
        await refetchExpenses(queryClient);
        throw error;
      }
      done("Cheltuiala a fost creată cu bonul atașat.");
      await refetchExpenses(queryClient);
      onClose();
    }, "Salvarea a eșuat.");

  return (
    <PanelDialog
      open
      onClose={onClose}
      title="Bon nou din poză"
      reads={[suppliers]}
      footer={
        <DialogActions onCancel={onClose} onConfirm={() => void save()} disabled={!photo || !(value > 0) || saving}>
          Salvează cheltuiala
        </DialogActions>
      }
    >
      <input
        ref={input}
        type="file"
        accept="image/*"
        capture="environment"
        aria-label="Poză bon"
        className="hidden"
        onChange={(e) => {
          const file = e.target.files?.[0];
          e.target.value = "";
          void choose(file);
        }}
      />
      {previewUrl ? (
        <div className="mb-3 space-y-2">
          {/* eslint-disable-next-line @next/next/no-img-element */}
          <img src={previewUrl} alt="Bon" className="max-h-64 w-full rounded-lg object-contain" />
          <button type="button" className={buttonClass.secondary} onClick={() => input.current?.click()}>
            <Camera className="h-4 w-4" aria-hidden /> Fă altă poză
          </button>
        </div>
      ) : (
        <button type="button" className={`${buttonClass.secondary} mb-3 w-full justify-center py-6`} onClick={() => input.current?.click()}>
          <Camera className="h-5 w-5" aria-hidden /> Fă o poză bonului
        </button>
      )}
      <div className="grid gap-3 md:grid-cols-2">
        <Field label="Sumă (cu TVA)">
          <input className={inputClass} inputMode="decimal" placeholder="0,00" value={amount} onChange={(e) => setAmount(e.target.value)} />
        </Field>
        <Field label="Data">
          <input type="date" className={inputClass} value={date} onChange={(e) => setDate(e.target.value)} />
        </Field>
        <Field label="Categorie">
          <select className={inputClass} value={category} onChange={(e) => setCategory(e.target.value as ExpenseCategory)}>
            {PHOTO_EXPENSE_CATEGORIES.map((c) => (
              <option key={c} value={c}>
                {expenseCategoryLabels[c]}
              </option>
            ))}
          </select>
        </Field>
        <Field label="Furnizor">
          <select className={inputClass} value={supplierId ?? ""} onChange={(e) => setSupplierId(e.target.value ? Number(e.target.value) : null)}>
            <option value="">— opțional —</option>
            {supplierItems(suppliers.data).map((s) => (
              <option key={s.id} value={s.id}>
                {s.name}
              </option>
            ))}
          </select>
        </Field>
        <Field label="Descriere" className="md:col-span-2">
          <input className={inputClass} value={description} onChange={(e) => setDescription(e.target.value)} />
        </Field>
      </div>
    </PanelDialog>
  );
}

function accountLabel(a: CashAccount): string {
  return `${a.name}${a.bank_name ? ` · ${a.bank_name}` : ""} — sold ${twoDecimals(exact(a.current_balance ?? 0))} ${a.currency}`;
}

export function MarkPaidDialog({ expense, onClose }: { expense: Expense; onClose: () => void }) {
  const queryClient = useQueryClient();
  const accountsQuery = useActiveAccounts();
  const accounts = useMemo(() => (accountsQuery.data?.items ?? []).filter((a) => a.is_active !== false), [accountsQuery.data]);
  const [accountId, setAccountId] = useState<number | null>(null);
  const [picked, setPicked] = useState(false);
  const [amount, setAmount] = useReadForm(expense, () => twoDecimals(exact(expense.amount_with_vat)));
  const { saving, runSave } = useSaveAction();
  const chosenId = picked ? accountId : ((accounts.find((a) => a.is_default) ?? accounts[0])?.id ?? null);
  const account = accounts.find((a) => a.id === chosenId) ?? null;
  const valid = amount.trim() !== "" && Number.isFinite(Number(amount)) && Number(amount) >= 0;
  const total = twoDecimals(exact(expense.amount_with_vat));

  const confirm = () =>
    runSave(async (done) => {
      await expensesApi.markPaid(expense.id, true, { accountId: chosenId, paidAmount: Number(amount) });
      done("Cheltuială marcată plătită.");
      await Promise.all([refetchExpenses(queryClient), queryClient.invalidateQueries({ queryKey: ["cash-accounts-active"] }), queryClient.invalidateQueries({ queryKey: ["cash-accounts"] })]);
      onClose();
    }, "Operațiunea a eșuat.");

  return (
    <PanelDialog
      open
      onClose={onClose}
      title="Marchează plătită"
      reads={[accountsQuery]}
      description={`${expense.description} · total ${total} ${expense.currency}`}
      footer={
        <DialogActions onCancel={onClose} onConfirm={() => void confirm()} disabled={!valid || saving}>
          Confirmă plata
        </DialogActions>
      }
    >
      <div className="space-y-3">
        <Field label="Din ce cont ai plătit">
          <select
            className={inputClass}
            value={chosenId ?? ""}
            onChange={(e) => {
              setPicked(true);
              setAccountId(e.target.value ? Number(e.target.value) : null);
            }}
          >
            <option value="">— Fără cont (doar marchează plătită) —</option>
            {accounts.map((a) => (
              <option key={a.id} value={a.id}>
                {accountLabel(a)}
              </option>
            ))}
          </select>
        </Field>
        {accountsQuery.data && accounts.length === 0 ? (
          <p className="text-sm text-amber-800">Niciun cont configurat. Poți marca plătită fără cont, sau adaugi conturi în Plăți → Conturi.</p>
        ) : null}
        <Field label={`Suma plătită (${expense.currency})`}>
          <input type="number" min="0" step="0.01" className={inputClass} value={amount} onChange={(e) => setAmount(e.target.value)} />
        </Field>
        {valid && paidDiffers(amount, expense.amount_with_vat) ? (
          <p className="text-sm text-amber-800">
            Diferă de totalul cheltuielii ({total} {expense.currency}) — se scade suma reală din cont.
          </p>
        ) : null}
        {account && valid ? (
          <p className="text-sm text-slate-700">
            Sold {account.name} după plată: {twoDecimals(balanceAfter(account.current_balance, amount))} {account.currency}
          </p>
        ) : null}
      </div>
    </PanelDialog>
  );
}
