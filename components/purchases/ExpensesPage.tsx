"use client";

import { useDeferredValue, useRef, useState } from "react";
import dynamic from "next/dynamic";
import { keepPreviousData, useQuery, useQueryClient } from "@tanstack/react-query";
import { Ban, Camera, CheckCircle2, FileSearch, Paperclip, Pencil, Plus, Undo2 } from "lucide-react";
import { toast } from "sonner";
import { StatusBadge } from "@/components/invoices/StatusBadge";
import { ListTable } from "@/components/ui/list-table";
import { Pagination } from "@/components/ui/pagination";
import { SearchField } from "@/components/ui/search-field";
import { expenseCategoryLabels, expensesApi, expenseStatusLabels, type Expense } from "@/lib/api/expenses";
import { useAuthStore } from "@/lib/auth/store";
import type { BadgeTone } from "@/lib/efactura/status";
import { formatRoDate, formatRoDateTime } from "@/lib/invoices/display-dates";
import { expenseActions, expenseCountText, PROOF_EXTENSIONS } from "@/lib/purchases/expense-rules";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { usePagination } from "@/lib/ui/use-pagination";
import { buttonClass, cellClass, EmptyRow, PageHeader, LoadError } from "./page-parts";
import { failedRead } from "@/components/ui/read-gate";
import { labelOf, ownEntry } from "@/lib/format/own-key";
import { saveAndTell } from "@/components/ui/use-save-action";
import { asReadNow } from "@/lib/ui/use-read-form";

// The dialogs come with their first use, not with the page.
const ExpenseFormDialog = dynamic(() => import("./ExpenseDialogs").then((m) => m.ExpenseFormDialog), { ssr: false });
const ReceiptPhotoDialog = dynamic(() => import("./ExpenseDialogs").then((m) => m.ReceiptPhotoDialog), { ssr: false });
const MarkPaidDialog = dynamic(() => import("./ExpenseDialogs").then((m) => m.MarkPaidDialog), { ssr: false });

const statusTones: Record<string, BadgeTone> = { draft: "grey", approved: "blue", paid: "emerald", cancelled: "red" };
const categoryLabel = (c: string) => labelOf(expenseCategoryLabels, c);
const amount = (e: Expense) => `${Number(e.amount_with_vat).toFixed(2)} ${e.currency}`;

function Status({ expense }: { expense: Expense }) {
  const label = ownEntry(expenseStatusLabels, expense.status) ?? expense.status;
  return (
    <span title={expense.status === "paid" && expense.paid_at ? `Plătită la ${formatRoDateTime(expense.paid_at)}` : undefined}>
      <StatusBadge tone={ownEntry(statusTones, expense.status) ?? "grey"}>{label}</StatusBadge>
    </span>
  );
}

function Recurring({ expense }: { expense: Expense }) {
  if (!expense.is_recurring) return null;
  return <span className="ml-2 rounded bg-violet-100 px-1.5 text-xs text-violet-800">{expense.recurrence_interval === "annual" ? "Abonament anual" : "Abonament lunar"}</span>;
}

export function ExpensesPage() {
  const queryClient = useQueryClient();
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [typed, setTyped] = useState("");
  const search = useDeferredValue(typed.trim());
  const [category, setCategory] = useState("");
  const { page, perPage, offset, setPage, setPerPage } = usePagination({ resetKey: [search, category] });
  const [form, setForm] = useState<Expense | "new" | null>(null);
  const [photo, setPhoto] = useState(false);
  const [paying, setPaying] = useState<Expense | null>(null);
  const proofInput = useRef<HTMLInputElement>(null);
  const [proofFor, setProofFor] = useState<Expense | null>(null);

  const list = useQuery({
    queryKey: ["cheltuieli", companyId, page, perPage, search, category],
    queryFn: () => expensesApi.list({ q: search, category, limit: perPage, offset }),
    staleTime: 60_000,
    placeholderData: keepPreviousData,
  });
  const rows = list.data?.items ?? [];
  const refetch = () => queryClient.invalidateQueries({ queryKey: ["cheltuieli"] });

  const undoPaid = async (e: Expense) => {
    if (!(await confirmDialog("Anulezi marcarea de plată? Cheltuiala revine la „Aprobată”."))) return;
    await saveAndTell(async (done) => {
      await expensesApi.markPaid(e.id, false);
      done("Marcarea de plată a fost anulată.");
      await Promise.all([refetch(), queryClient.invalidateQueries({ queryKey: ["cash-accounts-active"] }), queryClient.invalidateQueries({ queryKey: ["cash-accounts"] })]);
    }, "Operațiunea a eșuat.");
  };

  const cancel = async (e: Expense) => {
    if (!(await confirmDialog(`Anulezi cheltuiala „${e.description}"?`, { danger: true }))) return;
    await saveAndTell(async (done) => {
      await expensesApi.cancel(e.id);
      done("Cheltuială anulată.");
      await refetch();
    }, "Ștergere eșuată.");
  };

  const openProof = (e: Expense) => void expensesApi.openProof(e.id, e.document_name || "dovada").catch(() => toast.error("Nu am putut deschide dovada."));

  const uploadProof = async (e: Expense, file: File) => {
    await saveAndTell(async (done) => {
      await expensesApi.uploadProof(e.id, file);
      done("Dovada a fost atașată.");
      await refetch();
    }, "Încărcarea a eșuat.");
  };

  const pickProof = (e: Expense) => {
    setProofFor(e);
    proofInput.current?.click();
  };

  const actionButtons = (e: Expense, labelled: boolean) => {
    const can = expenseActions(e);
    const cls = labelled ? buttonClass.small : buttonClass.icon;
    const item = (show: boolean, title: string, label: string, icon: React.ReactNode, onClick: () => void) =>
      show ? (
        <button type="button" title={title} aria-label={labelled ? undefined : `${title} — ${e.description}`} className={cls} onClick={onClick}>
          {icon}
          {labelled ? label : null}
        </button>
      ) : null;
    return (
      <div className="flex flex-wrap gap-1">
        {item(can.markPaid, "Marchează plătită", "Plătită", <CheckCircle2 className="h-4 w-4" aria-hidden />, () => setPaying(e))}
        {item(can.undoPaid, "Anulează marcarea de plată", "Anulează plata", <Undo2 className="h-4 w-4" aria-hidden />, () => void undoPaid(e))}
        {item(can.viewProof, `Vezi dovada: ${e.document_name ?? ""}`, "Vezi dovada", <FileSearch className="h-4 w-4" aria-hidden />, () => openProof(e))}
        {item(can.uploadProof, e.document_name ? "Înlocuiește dovada" : "Încarcă dovada plății (PDF, imagine, CSV, XLS…)", "Încarcă dovada", <Paperclip className="h-4 w-4" aria-hidden />, () => pickProof(e))}
        {item(true, "Modifică", "Modifică", <Pencil className="h-4 w-4" aria-hidden />, () => setForm(e))}
        {item(can.cancel, "Anulează", "Anulează", <Ban className="h-4 w-4" aria-hidden />, () => void cancel(e))}
      </div>
    );
  };

  return (
    <div className="space-y-4">
      <PageHeader title="Cheltuieli" subtitle={list.data ? expenseCountText(list.data.count) : " "}>
        <button type="button" className={buttonClass.secondary} onClick={() => setPhoto(true)}>
          <Camera className="h-4 w-4" aria-hidden /> Fă poză bon
        </button>
        <button type="button" className={buttonClass.primary} onClick={() => setForm("new")}>
          <Plus className="h-4 w-4" aria-hidden /> Adaugă cheltuială
        </button>
      </PageHeader>
      <div className="flex flex-wrap items-center gap-3">
        <SearchField value={typed} onChange={setTyped} placeholder="Caută..." label="Caută cheltuieli" className="relative min-w-64 flex-1" />
        <select aria-label="Categorie" className="rounded-md border border-slate-300 px-2 py-2 text-sm" value={category} onChange={(e) => setCategory(e.target.value)}>
          <option value="">Toate categoriile</option>
          {Object.entries(expenseCategoryLabels).map(([k, label]) => (
            <option key={k} value={k}>
              {label}
            </option>
          ))}
        </select>
      </div>
      <input
        ref={proofInput}
        type="file"
        accept={PROOF_EXTENSIONS.join(",")}
        aria-label="Fișier dovadă"
        className="hidden"
        onChange={(ev) => {
          const file = ev.target.files?.[0];
          ev.target.value = "";
          if (file && proofFor) void uploadProof(proofFor, file);
        }}
      />
      {list.isError ? (
        <LoadError error={list.error} onRetry={() => list.refetch()} fallback="Eroare la încărcarea cheltuielilor." />
      ) : (
        <>
          {/* The columns fit from the extra-large breakpoint on; smaller windows get the cards. */}
          <div className="hidden xl:block">
            <ListTable headers={["Descriere", "Categorie", "Data", "Furnizor", "Doc ref.", "Valoare", "Status", "Acțiuni"]}>
              {failedRead(list) ? null : list.isLoading ? (
                <EmptyRow span={8}>Se încarcă…</EmptyRow>
              ) : rows.length === 0 ? (
                <EmptyRow span={8}>Nicio cheltuială înregistrată.</EmptyRow>
              ) : (
                rows.map((e) => (
                  <tr key={e.id} data-testid="expense-row">
                    <td className={cellClass}>
                      {e.description}
                      <Recurring expense={e} />
                    </td>
                    <td className={cellClass}>{categoryLabel(e.category)}</td>
                    <td className={cellClass}>{formatRoDate(e.expense_date)}</td>
                    <td className={cellClass}>{e.supplier_name || "—"}</td>
                    <td className={cellClass}>{e.reference_document || "—"}</td>
                    <td className={`${cellClass} whitespace-nowrap`}>{amount(e)}</td>
                    <td className={cellClass}>
                      <Status expense={e} />
                    </td>
                    <td className={cellClass}>{actionButtons(e, false)}</td>
                  </tr>
                ))
              )}
            </ListTable>
          </div>
          <div className="space-y-2 xl:hidden">
            {rows.length === 0 && !list.isLoading ? <p className="text-sm text-slate-500">Nicio cheltuială înregistrată.</p> : null}
            {rows.map((e) => (
              <div key={e.id} className="space-y-1 rounded-xl border border-slate-200 bg-white p-3 text-sm">
                <div className="flex justify-between gap-2">
                  <span className="font-medium">
                    {e.description}
                    <Recurring expense={e} />
                  </span>
                  <Status expense={e} />
                </div>
                <p className="text-slate-600">
                  {categoryLabel(e.category)} · {formatRoDate(e.expense_date)} · {amount(e)}
                </p>
                {actionButtons(e, true)}
              </div>
            ))}
          </div>
          <Pagination page={page} perPage={perPage} total={list.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />
        </>
      )}
      {form !== null ? <ExpenseFormDialog key={form === "new" ? "new" : form.id} expense={form === "new" ? null : asReadNow(form, rows)} onClose={() => setForm(null)} /> : null}
      {photo ? <ReceiptPhotoDialog onClose={() => setPhoto(false)} /> : null}
      {paying ? <MarkPaidDialog expense={paying} onClose={() => setPaying(null)} /> : null}
    </div>
  );
}
