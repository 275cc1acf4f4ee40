"use client";

import { useState } from "react";
import Link from "next/link";
import { useQueryClient } from "@tanstack/react-query";
import { KeyRound, Pencil, Plus } from "lucide-react";
import { ListTable } from "@/components/ui/list-table";
import { PanelDialog } from "@/components/ui/panel-dialog";
import { Pagination } from "@/components/ui/pagination";
import { SearchField } from "@/components/ui/search-field";
import { useSaveAction } from "@/components/ui/use-save-action";
import { buttonClass, cellClass, DialogActions, EmptyRow, Field, inputClass, PageHeader } from "@/components/purchases/page-parts";
import { driverApi, driversApi, type TransportDriver, type TransportDriverWrite } from "@/lib/api/transport-drivers";
import { canSaveAccount } from "@/lib/transport/staff";
import { invalidateKeys, useSearchedList } from "./parts";
import { ReadFailureRow, failedRead } from "@/components/ui/read-gate";
import { useReadForm } from "@/lib/ui/use-read-form";

function driverValues(driver: TransportDriver | null): TransportDriverWrite {
  return {
    full_name: driver?.full_name ?? "",
    cnp: driver?.cnp ?? "",
    phone: driver?.phone ?? "",
    license_categories: driver?.license_categories ?? "",
    tacho_card_number: driver?.tacho_card_number ?? "",
    has_adr: driver?.has_adr ?? false,
  };
}

function DriverForm({ editing, onClose }: { editing: TransportDriver | null; onClose: () => void }) {
  const queryClient = useQueryClient();
  const [values, setValues] = useReadForm(editing, () => driverValues(editing));
  const { saving, runSave } = useSaveAction();
  const set = <K extends keyof TransportDriverWrite>(key: K, value: TransportDriverWrite[K]) => setValues((v) => ({ ...v, [key]: value }));
  const save = () =>
    runSave(async (done) => {
      if (editing) await driversApi.update(editing.id, values);
      else await driversApi.create(values);
      done(editing ? "Șofer actualizat." : "Șofer adăugat.");
      await invalidateKeys(queryClient, ["transport-drivers", "transport-personnel"]);
      onClose();
    }, "Eroare.");
  const input = (key: "full_name" | "cnp" | "phone" | "license_categories" | "tacho_card_number", label: string, placeholder?: string) => (
    <Field label={label}>
      <input className={inputClass} placeholder={placeholder} value={values[key]} onChange={(e) => set(key, e.target.value)} />
    </Field>
  );
  return (
    <PanelDialog
      open
      onClose={onClose}
      title={editing ? "Editează șofer" : "Șofer nou"}
      footer={
        <DialogActions onCancel={onClose} onConfirm={() => void save()} disabled={!values.full_name.trim() || saving}>
          Salvează
        </DialogActions>
      }
    >
      <div className="grid gap-3 sm:grid-cols-2">
        {input("full_name", "Nume complet *")}
        {input("cnp", "CNP")}
        {input("phone", "Telefon")}
        {input("license_categories", "Categorii permis", "ex: B,C,CE")}
        {input("tacho_card_number", "Nr. card tahograf")}
        <label className="flex items-center gap-2 text-sm">
          <input type="checkbox" checked={values.has_adr} onChange={(e) => set("has_adr", e.target.checked)} /> Certificat ADR (mărfuri periculoase)
        </label>
      </div>
    </PanelDialog>
  );
}

function AccountDialog({ driver, onClose }: { driver: TransportDriver; onClose: () => void }) {
  const queryClient = useQueryClient();
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const { saving, runSave } = useSaveAction();
  const save = () =>
    runSave(async (done) => {
      const answer = await driverApi.createAccount(driver.id, email, password);
      done(answer.created ? "Cont creat." : "Cont asociat.");
      await invalidateKeys(queryClient, ["transport-personnel"]);
      onClose();
    }, "Eroare.");
  return (
    <PanelDialog
      open
      onClose={onClose}
      title={`Cont app șofer — ${driver.full_name}`}
      description="Creează un login (rol șofer) pentru app-ul mobil. Șoferul accesează apoi /driver."
      footer={
        <DialogActions onCancel={onClose} onConfirm={() => void save()} disabled={!canSaveAccount(email, password) || saving}>
          Salvează
        </DialogActions>
      }
    >
      <div className="space-y-3">
        <Field label="Email">
          <input className={inputClass} type="email" value={email} onChange={(e) => setEmail(e.target.value)} />
        </Field>
        <Field label="Parolă inițială">
          <input className={inputClass} type="password" autoComplete="new-password" value={password} onChange={(e) => setPassword(e.target.value)} />
        </Field>
      </div>
    </PanelDialog>
  );
}

export function DriversPage() {
  const [form, setForm] = useState<TransportDriver | "new" | null>(null);
  const [account, setAccount] = useState<TransportDriver | null>(null);
  const { typed, setTyped, page, perPage, setPage, setPerPage, list } = useSearchedList("transport-drivers", driversApi.list, { staleTime: 60_000 });
  const rows = list.data?.items ?? [];
  const count = list.data?.count ?? 0;

  return (
    <div className="space-y-4">
      <PageHeader title="Șoferi" subtitle={list.data ? (count === 1 ? "1 șofer" : `${count} șoferi`) : undefined}>
        <button type="button" className={buttonClass.primary} onClick={() => setForm("new")}>
          <Plus className="h-4 w-4" aria-hidden /> Adaugă șofer
        </button>
      </PageHeader>
      <SearchField value={typed} onChange={setTyped} placeholder="Caută după nume, telefon..." label="Caută șoferi" className="relative block max-w-md" />
      <ListTable headers={["Nume", "Telefon", "Categorii permis", "Card tahograf", "ADR", "Stare", "Acțiuni"]}>
        {failedRead(list) ? (
          <ReadFailureRow span={7} read={list} />
        ) : rows.length === 0 && !list.isFetching ? (
          <EmptyRow span={7}>Niciun șofer. Adaugă primul.</EmptyRow>
        ) : (
          rows.map((d) => (
            <tr key={d.id} data-testid="driver-row">
              <td className={cellClass}>
                <Link href={`/transport/soferi/${d.id}`} className="font-medium text-indigo-700 hover:underline">
                  {d.full_name}
                </Link>
                <div className="text-xs text-slate-500 md:hidden">
                  {d.tacho_card_number ? `Tahograf: ${d.tacho_card_number}` : null}
                  {d.has_adr ? " ADR" : null}
                </div>
              </td>
              <td className={cellClass}>{d.phone}</td>
              <td className={cellClass}>{d.license_categories}</td>
              <td className={cellClass}>{d.tacho_card_number}</td>
              <td className={cellClass}>{d.has_adr ? "Da" : "—"}</td>
              <td className={cellClass}>{d.is_active ? "Activ" : "Inactiv"}</td>
              <td className={`${cellClass} whitespace-nowrap text-right`}>
                <button type="button" className={buttonClass.icon} title="Cont app șofer" aria-label={`Cont app șofer ${d.full_name}`} onClick={() => setAccount(d)}>
                  <KeyRound className="h-4 w-4" aria-hidden />
                </button>
                <button type="button" className={buttonClass.icon} title="Editează" aria-label={`Editează ${d.full_name}`} onClick={() => setForm(d)}>
                  <Pencil className="h-4 w-4" aria-hidden />
                </button>
              </td>
            </tr>
          ))
        )}
      </ListTable>
      <Pagination page={page} perPage={perPage} total={list.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />
      {form ? <DriverForm key={form === "new" ? "new" : form.id} editing={form === "new" ? null : form} onClose={() => setForm(null)} /> : null}
      {account ? <AccountDialog driver={account} onClose={() => setAccount(null)} /> : null}
    </div>
  );
}
