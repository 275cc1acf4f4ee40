"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { toast } from "sonner";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { useSaveAction } from "@/components/ui/use-save-action";
import { hintClass, inputClass, labelClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { cashAccountsApi, type CashAccount, type MovementKind } from "@/lib/api/cash-accounts";
import { useAuthStore } from "@/lib/auth/store";
import { localToday } from "@/lib/invoices/display-dates";
import { balanceText } from "@/lib/payments/collection";
import { checkTransfer, isValidMovementAmount, movementTitles } from "@/lib/payments/movements";

function useTreasuryInvalidation() {
  const queryClient = useQueryClient();
  return () =>
    Promise.all([["cash-accounts"], ["cash-accounts-picker"], ["payments"]].map((queryKey) => queryClient.invalidateQueries({ queryKey })));
}

/** The date and notes every treasury operation carries. */
function DateAndNotes({ date, notes, onDate, onNotes }: { date: string; notes: string; onDate: (v: string) => void; onNotes: (v: string) => void }) {
  return (
    <>
      <label className="block">
        <span className={labelClass}>Dată</span>
        <input type="date" className={inputClass} value={date} onChange={(e) => onDate(e.target.value)} />
      </label>
      <label className="block">
        <span className={labelClass}>Note (opțional)</span>
        <input className={inputClass} value={notes} onChange={(e) => onNotes(e.target.value)} />
      </label>
    </>
  );
}

function MovementDialog({ account, kind, onClose }: { account: CashAccount; kind: MovementKind; onClose: () => void }) {
  const [amount, setAmount] = useState("");
  const [date, setDate] = useState(localToday());
  const [notes, setNotes] = useState("");
  const { saving, runSave } = useSaveAction();
  const invalidate = useTreasuryInvalidation();
  const title = movementTitles[kind];
  const valid = isValidMovementAmount(kind, amount);
  const save = () =>
    runSave(async () => {
      await cashAccountsApi.addMovement(account.id, { kind, amount: amount.trim(), movement_date: date, notes });
      toast.success(`${title} înregistrată.`);
      await invalidate();
      onClose();
    }, "Operație eșuată.");
  return (
    <PanelDialog
      open
      onClose={onClose}
      title={`${title} — ${account.name}`}
      footer={
        <>
          <button type="button" className={secondaryButton} onClick={onClose}>
            Renunță
          </button>
          <button type="button" className={primaryButton} disabled={!valid || saving} onClick={() => void save()}>
            Salvează
          </button>
        </>
      }
    >
      <div className="space-y-3">
        <label className="block">
          <span className={labelClass}>{kind === "adjustment" ? "Sumă (poate fi negativă)" : "Sumă"}</span>
          <input type="number" step="0.01" className={inputClass} value={amount} onChange={(e) => setAmount(e.target.value)} />
          {kind === "adjustment" ? (
            <span className={hintClass}>
              {`Corecție de sold: o valoare pozitivă adaugă, una negativă scade. Sold curent: ${balanceText(account.current_balance, account.currency)}.`}
            </span>
          ) : null}
        </label>
        <DateAndNotes date={date} notes={notes} onDate={setDate} onNotes={setNotes} />
      </div>
    </PanelDialog>
  );
}

function TransferDialog({ accounts, onClose }: { accounts: CashAccount[]; onClose: () => void }) {
  const [fromId, setFromId] = useState<number | null>(accounts[0]?.id ?? null);
  const [toId, setToId] = useState<number | null>(accounts[1]?.id ?? null);
  const [amount, setAmount] = useState("");
  const [date, setDate] = useState(localToday());
  const [notes, setNotes] = useState("");
  const { saving, runSave } = useSaveAction();
  const invalidate = useTreasuryInvalidation();
  const check = checkTransfer(fromId, toId, amount);
  const label = (a: CashAccount) => `${a.name} (${balanceText(a.current_balance, a.currency)})`;
  const save = () =>
    runSave(async () => {
      await cashAccountsApi.transfer({ from_account_id: fromId!, to_account_id: toId!, amount: amount.trim(), movement_date: date, notes });
      toast.success("Transfer înregistrat.");
      await invalidate();
      onClose();
    }, "Transfer eșuat.");
  const select = (value: number | null, set: (id: number) => void, text: string) => (
    <label className="block">
      <span className={labelClass}>{text}</span>
      <select className={inputClass} value={value ?? ""} onChange={(e) => set(Number(e.target.value))}>
        {accounts.map((a) => (
          <option key={a.id} value={a.id}>
            {label(a)}
          </option>
        ))}
      </select>
    </label>
  );
  return (
    <PanelDialog
      open
      onClose={onClose}
      title="Transfer între conturi"
      footer={
        <>
          <button type="button" className={secondaryButton} onClick={onClose}>
            Renunță
          </button>
          <button type="button" className={primaryButton} disabled={check !== "ok" || saving} onClick={() => void save()}>
            Transferă
          </button>
        </>
      }
    >
      <div className="space-y-3">
        {select(fromId, setFromId, "Din contul")}
        {select(toId, setToId, "În contul")}
        {check === "same_account" ? (
          <p role="alert" className="text-sm text-red-700">
            Alege două conturi diferite pentru transfer.
          </p>
        ) : null}
        <label className="block">
          <span className={labelClass}>Sumă</span>
          <input type="number" step="0.01" min="0" className={inputClass} value={amount} onChange={(e) => setAmount(e.target.value)} />
        </label>
        <DateAndNotes date={date} notes={notes} onDate={setDate} onNotes={setNotes} />
      </div>
    </PanelDialog>
  );
}

/** The active accounts with their balances, deposits, withdrawals, corrections and transfers. */
export function TreasuryAccountsPanel() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const query = useQuery({ queryKey: ["cash-accounts", companyId], queryFn: () => cashAccountsApi.list(), staleTime: 60_000 });
  const accounts = (query.data?.items ?? []).filter((a) => a.is_active);
  const [movement, setMovement] = useState<{ account: CashAccount; kind: MovementKind } | null>(null);
  const [transferring, setTransferring] = useState(false);
  const button = "rounded-md border border-slate-300 bg-white px-2 py-1 text-xs font-medium text-slate-700 hover:bg-slate-50";

  return (
    <section className="rounded-xl border border-slate-200 bg-white p-4" aria-label="Trezorerie — conturi">
      <div className="mb-3 flex flex-wrap items-center justify-between gap-2">
        <h2 className="text-base font-semibold text-slate-900">Trezorerie — conturi</h2>
        {accounts.length >= 2 ? (
          <button type="button" className={secondaryButton} onClick={() => setTransferring(true)}>
            Transfer între conturi
          </button>
        ) : null}
      </div>
      {query.isLoading ? (
        <p className="text-sm text-slate-500">Se încarcă conturile de trezorerie...</p>
      ) : accounts.length === 0 ? (
        <p className="text-sm text-slate-600">
          Niciun cont de casă/bancă. Adaugă unul din Setări → Conturi casă & bancă (poți seta și soldul inițial).
        </p>
      ) : (
        <div className="grid grid-cols-[repeat(auto-fill,minmax(14rem,1fr))] gap-3">
          {accounts.map((a) => (
            <div key={a.id} data-testid="treasury-account" className="rounded-lg border border-slate-200 p-3">
              <p className="font-medium text-slate-900">{a.name}</p>
              {a.iban ? <p className="truncate text-xs text-slate-500">{a.iban}</p> : null}
              <p className="mt-1 text-xs text-slate-500">Sold curent</p>
              <p className={`text-lg font-semibold ${Number(a.current_balance) < 0 ? "text-red-700" : "text-slate-900"}`}>
                {balanceText(a.current_balance, a.currency)}
              </p>
              <div className="mt-2 flex gap-1">
                <button type="button" className={button} onClick={() => setMovement({ account: a, kind: "deposit" })}>
                  Depune
                </button>
                <button type="button" className={button} onClick={() => setMovement({ account: a, kind: "withdrawal" })}>
                  Retrage
                </button>
                <button type="button" className={button} onClick={() => setMovement({ account: a, kind: "adjustment" })}>
                  Ajustează
                </button>
              </div>
            </div>
          ))}
        </div>
      )}
      {movement ? <MovementDialog account={movement.account} kind={movement.kind} onClose={() => setMovement(null)} /> : null}
      {transferring ? <TransferDialog accounts={accounts} onClose={() => setTransferring(false)} /> : null}
    </section>
  );
}
