"use client";

import { useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { useSaveAction } from "@/components/ui/use-save-action";
import { hintClass, inputClass, labelClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { cashAccountsApi, type CashAccount, type MovementKind } from "@/lib/api/cash-accounts";
import { localToday } from "@/lib/invoices/display-dates";
import { balanceText } from "@/lib/payments/collection";
import { checkTransfer, isValidMovementAmount, movementTitles } from "@/lib/payments/movements";
import { useReadForm } from "@/lib/ui/use-read-form";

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

export function MovementDialog({ account, kind, onClose }: { account: CashAccount; kind: MovementKind; onClose: () => void }) {
  const [amount, setAmount] = useState("");
  const [date, setDate] = useState(localToday());
  const [notes, setNotes] = useState("");
  const { saving, runSave } = useSaveAction();
  const invalidate = useTreasuryInvalidation();
  const title = movementTitles[kind];
  const valid = isValidMovementAmount(kind, amount);
  const save = () =>
    runSave(async (done) => {
      await cashAccountsApi.addMovement(account.id, { kind, amount: amount.trim(), movement_date: date, notes });
      done(`${title} înregistrată.`);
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

export function TransferDialog({ accounts, onClose }: { accounts: CashAccount[]; onClose: () => void }) {
  const [fromId, setFromId] = useReadForm(accounts, (): number | null => accounts[0]?.id ?? null);
  const [toId, setToId] = useReadForm(accounts, (): number | null => accounts[1]?.id ?? null);
  const [amount, setAmount] = useState("");
  const [date, setDate] = useState(localToday());
  const [notes, setNotes] = useState("");
  const { saving, runSave } = useSaveAction();
  const invalidate = useTreasuryInvalidation();
  const check = checkTransfer(fromId, toId, amount);
  const label = (a: CashAccount) => `${a.name} (${balanceText(a.current_balance, a.currency)})`;
  const save = () =>
    runSave(async (done) => {
      await cashAccountsApi.transfer({ from_account_id: fromId!, to_account_id: toId!, amount: amount.trim(), movement_date: date, notes });
      done("Transfer înregistrat.");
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
