"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Banknote, CreditCard, Landmark, Pencil, Trash2, Wallet, Coins } from "lucide-react";
import { useSaveAction, saveAndTell } from "@/components/ui/use-save-action";
import { hintClass, inputClass, labelClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import {
  CASH_ACCOUNT_TYPES,
  cashAccountTypeLabels,
  cashAccountsApi,
  emptyCashAccountInput,
  type CashAccount,
  type CashAccountInput,
  type CashAccountType,
} from "@/lib/api/cash-accounts";
import { useAuthStore } from "@/lib/auth/store";
import { balanceText } from "@/lib/payments/collection";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { gateReads } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";

const ICONS: Record<CashAccountType, typeof Banknote> = { cash: Banknote, bank: Landmark, card: CreditCard, ewallet: Wallet, other: Coins };

/** The line under an account's name: bank and IBAN, else the type's label. */
export function accountSubtitle(a: Pick<CashAccount, "bank_name" | "iban" | "account_type">): string {
  const parts = [a.bank_name, a.iban].filter((p): p is string => Boolean(p && p.trim()));
  return parts.length ? parts.join(" • ") : (ownEntry(cashAccountTypeLabels, a.account_type) ?? a.account_type);
}

const toInput = (a: CashAccount): CashAccountInput => ({
  name: a.name,
  account_type: (CASH_ACCOUNT_TYPES.includes(a.account_type as CashAccountType) ? a.account_type : "other") as CashAccountType,
  currency: a.currency,
  iban: a.iban ?? "",
  bank_name: a.bank_name ?? "",
  opening_balance: a.opening_balance ?? "0",
  is_active: a.is_active,
  is_default: a.is_default,
  notes: a.notes ?? "",
});

export function CashAccountsCard() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const list = useQuery({ queryKey: ["cash-accounts", companyId], queryFn: () => cashAccountsApi.list(), staleTime: 60_000 });
  const accounts = list.data?.items ?? [];
  const [formOpen, setFormOpen] = useState(false);
  const [editing, setEditing] = useState<number | null>(null);
  const [form, setForm] = useState<CashAccountInput>(emptyCashAccountInput);
  const { saving, runSave } = useSaveAction();
  const set = (change: Partial<CashAccountInput>) => setForm((f) => ({ ...f, ...change }));

  const reload = () => Promise.all([["cash-accounts"], ["cash-accounts-picker"]].map((queryKey) => queryClient.invalidateQueries({ queryKey })));
  const close = () => {
    setFormOpen(false);
    setEditing(null);
    setForm(emptyCashAccountInput);
  };
  const save = () =>
    runSave(async (done) => {
      if (editing === null) await cashAccountsApi.create(form);
      else await cashAccountsApi.update(editing, form);
      done(editing === null ? "Cont adăugat." : "Cont actualizat.");
      await reload();
      close();
    }, "Salvare eșuată.");
  const deactivate = async (a: CashAccount) => {
    if (!(await confirmDialog(`Dezactivezi contul "${a.name}"? Plățile istoric rămân.`, { danger: true }))) return;
    await saveAndTell(async (done) => {
      await cashAccountsApi.delete(a.id);
      done("Cont dezactivat.");
      await reload();
    }, "Ștergere eșuată.");
  };

  return (
    <div className="space-y-3 py-3" data-testid="cash-accounts-card">
      <div className="flex flex-wrap items-start justify-between gap-2">
        <div>
          <h3 className="font-medium text-slate-900">Conturi casă & bancă</h3>
          <p className="text-sm text-slate-600">
            Conturile sunt sursele și destinațiile plăților. Contul marcat „Implicit” este preselectat la încasări.
          </p>
        </div>
        {!formOpen ? (
          <button type="button" className={primaryButton} onClick={() => (setForm(emptyCashAccountInput), setEditing(null), setFormOpen(true))}>
            Adaugă cont
          </button>
        ) : null}
      </div>
      {gateReads([list], { loading: <p className="text-sm text-slate-500">Se încarcă...</p> }) ??
        (accounts.length === 0 && !formOpen ? (
        <p className="text-sm text-slate-600">Niciun cont configurat. Adaugă unul ca să poți înregistra plăți.</p>
      ) : (
        <ul className="divide-y divide-slate-100 rounded-lg border border-slate-200">
          {accounts.map((a) => {
            const Icon = ownEntry(ICONS, a.account_type) ?? Coins;
            const negative = Number(a.current_balance) < 0;
            return (
              <li key={a.id} data-testid="cash-account" className={`flex flex-wrap items-center gap-3 px-3 py-2 ${a.is_active ? "" : "opacity-60"}`}>
                <Icon className="h-5 w-5 text-slate-500" aria-hidden />
                <div className="min-w-0 flex-1">
                  <p className="flex flex-wrap items-center gap-2 text-sm font-medium text-slate-900">
                    {a.name}
                    {a.is_default ? <span className="rounded-full bg-indigo-100 px-2 text-xs text-indigo-800">Implicit</span> : null}
                    {!a.is_active ? <span className="rounded-full bg-slate-200 px-2 text-xs text-slate-700">Inactiv</span> : null}
                  </p>
                  <p className="truncate text-xs text-slate-500">{accountSubtitle(a)}</p>
                </div>
                <div className="text-right">
                  <p className="text-xs text-slate-500">Sold curent</p>
                  <p className={`text-sm font-semibold ${negative ? "text-red-700" : "text-emerald-700"}`}>{balanceText(a.current_balance, a.currency)}</p>
                </div>
                <button
                  type="button"
                  aria-label={`Editează ${a.name}`}
                  className="rounded p-1 text-slate-500 hover:bg-slate-100"
                  onClick={() => (setForm(toInput(a)), setEditing(a.id), setFormOpen(true))}
                >
                  <Pencil className="h-4 w-4" aria-hidden />
                </button>
                {a.is_active ? (
                  <button type="button" aria-label={`Dezactivează ${a.name}`} className="rounded p-1 text-red-600 hover:bg-red-50" onClick={() => void deactivate(a)}>
                    <Trash2 className="h-4 w-4" aria-hidden />
                  </button>
                ) : null}
              </li>
            );
          })}
        </ul>
      ))}
      {formOpen ? (
        <div className="grid grid-cols-2 gap-3 rounded-lg border border-slate-200 p-3">
          <label className="col-span-2">
            <span className={labelClass}>Nume *</span>
            <input className={inputClass} placeholder="ex: BCR principal, Casa Sediu" value={form.name} onChange={(e) => set({ name: e.target.value })} />
          </label>
          <label>
            <span className={labelClass}>Tip cont</span>
            <select className={inputClass} value={form.account_type} onChange={(e) => set({ account_type: e.target.value as CashAccountType })}>
              {CASH_ACCOUNT_TYPES.map((t) => (
                <option key={t} value={t}>
                  {cashAccountTypeLabels[t]}
                </option>
              ))}
            </select>
          </label>
          <label>
            <span className={labelClass}>Valută</span>
            <select className={inputClass} value={form.currency} onChange={(e) => set({ currency: e.target.value })}>
              {["RON", "EUR", "USD"].map((c) => (
                <option key={c}>{c}</option>
              ))}
            </select>
          </label>
          <label>
            <span className={labelClass}>IBAN (pentru cont bancar)</span>
            <input className={inputClass} value={form.iban} onChange={(e) => set({ iban: e.target.value.toUpperCase() })} />
          </label>
          <label>
            <span className={labelClass}>Bancă (pentru cont bancar)</span>
            <input className={inputClass} value={form.bank_name} onChange={(e) => set({ bank_name: e.target.value })} />
          </label>
          <label className="col-span-2">
            <span className={labelClass}>Sold inițial</span>
            <input type="number" step="0.01" className={inputClass} value={form.opening_balance} onChange={(e) => set({ opening_balance: e.target.value })} />
            <span className={hintClass}>
              Soldul real de pornire al contului (pentru sincronizare la start). Soldul curent = sold inițial + încasări − plăți ± mișcări.
            </span>
          </label>
          <label className="flex items-center gap-2 text-sm">
            <input type="checkbox" checked={form.is_default} onChange={(e) => set({ is_default: e.target.checked })} />
            Cont implicit (auto-selectat la încasări)
          </label>
          <label className="flex items-center gap-2 text-sm">
            <input type="checkbox" checked={form.is_active} onChange={(e) => set({ is_active: e.target.checked })} />
            Activ
          </label>
          <label className="col-span-2">
            <span className={labelClass}>Note</span>
            <textarea rows={2} className={inputClass} value={form.notes} onChange={(e) => set({ notes: e.target.value })} />
          </label>
          <div className="col-span-2 flex justify-end gap-2">
            <button type="button" className={secondaryButton} onClick={close}>
              Renunță
            </button>
            <button type="button" className={primaryButton} disabled={form.name.trim().length < 2 || saving} onClick={() => void save()}>
              {saving ? "Se salvează..." : editing === null ? "Salvează" : "Actualizează"}
            </button>
          </div>
        </div>
      ) : null}
    </div>
  );
}
