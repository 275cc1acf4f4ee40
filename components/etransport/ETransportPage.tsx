"use client";

import { useDeferredValue, useState } from "react";
import { keepPreviousData, useQuery, useQueryClient } from "@tanstack/react-query";
import { Plus, Send, Trash2 } from "lucide-react";
import { toast } from "sonner";
import { AccountingShell, Field, cell, inputClass, numCell, primaryButton, secondaryButton } from "@/components/accounting/common";
import { StatusBadge } from "@/components/invoices/StatusBadge";
import { ListTable, DroppedFields, wideColumn } from "@/components/ui/list-table";
import { Pagination } from "@/components/ui/pagination";
import { SearchField } from "@/components/ui/search-field";
import {
  eTransportApi,
  eTransportOperationLabels,
  eTransportStatusLabels,
  type ETransportDeclaration,
  type ETransportOperation,
  type ETransportStatus,
} from "@/lib/api/etransport";
import type { BadgeTone } from "@/lib/efactura/status";
import { useAuthStore } from "@/lib/auth/store";
import { canSaveDeclaration, declarationBody, emptyDeclaration, emptyGoodsLine, upperPlate, weightText, type DeclarationForm, type GoodsLineForm } from "@/lib/etransport/declaration-form";
import { localIsoDate } from "@/lib/sales/due-dates";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { usePagination } from "@/lib/ui/use-pagination";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";
import { saveAndTell, useSaveAction } from "@/components/ui/use-save-action";

const statusTones: Record<ETransportStatus, BadgeTone> = {
  draft: "grey",
  pending: "amber",
  submitted: "emerald",
  rejected: "red",
  cancelled: "light",
  expired: "grey",
};

const GOODS_FIELDS: ReadonlyArray<readonly [keyof GoodsLineForm, string, string]> = [
  ["nc_code", "NC", "text"],
  ["product_name", "Denumire produs", "text"],
  ["quantity", "Qty", "number"],
  ["unit", "UM", "text"],
  ["unit_value", "Val/unitate", "number"],
  ["weight_kg", "Kg", "number"],
];

/** ANAF e-Transport declarations: the list with submit and cancel on drafts, and the new-declaration form. */
export function ETransportPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const [typed, setTyped] = useState("");
  const q = useDeferredValue(typed.trim());
  const [status, setStatus] = useState("");
  const { page, perPage, offset, setPage, setPerPage } = usePagination({ resetKey: [q, status] });
  const [formOpen, setFormOpen] = useState(false);
  const [form, setForm] = useState<DeclarationForm>(() => emptyDeclaration(localIsoDate()));
  const { saving, runSave: runSaving } = useSaveAction();
  const list = useQuery({
    queryKey: ["etransport", companyId, page, perPage, status, q],
    queryFn: () => eTransportApi.list({ status, q, limit: perPage, offset }),
    staleTime: 30_000,
    enabled: companyId !== null,
    placeholderData: keepPreviousData,
  });

  if (companyId === null) {
    return (
      <AccountingShell title="e-Transport ANAF">
        <p className="text-sm text-slate-600">Selectează o firmă.</p>
      </AccountingShell>
    );
  }

  const refetch = () => queryClient.invalidateQueries({ queryKey: ["etransport"] });
  const save = async () => {
    if (!canSaveDeclaration(form, saving)) return;
    await runSaving(async (done) => {
      const created = await eTransportApi.create(declarationBody(form));
      done(`Declarație ${created.internal_number} salvată (DRAFT).`);
      setFormOpen(false);
      setForm(emptyDeclaration(localIsoDate()));
      await refetch();
    }, "Salvare eșuată.");
  };
  const submit = async (d: ETransportDeclaration) => {
    await saveAndTell(async () => {
      const answer = await eTransportApi.submit(d.id);
      // A submit kept in the outbox has no answer of the service to show.
      if (answer.message) toast.info(answer.message, { duration: 6_000 });
      await refetch();
    }, "Submit eșuat.");
  };
  const cancel = async (d: ETransportDeclaration) => {
    if (!(await confirmDialog(`Anulezi declarația ${d.internal_number}?`, { danger: true }))) return;
    await saveAndTell(async (done) => {
      await eTransportApi.cancel(d.id);
      done("Declarație anulată.");
      await refetch();
    }, "Eșec.");
  };
  const set = <K extends keyof DeclarationForm>(key: K, value: DeclarationForm[K]) => setForm((f) => ({ ...f, [key]: value }));
  const setLine = (index: number, key: keyof GoodsLineForm, value: string) =>
    setForm((f) => ({ ...f, goods: f.goods.map((g, i) => (i === index ? { ...g, [key]: value } : g)) }));
  const rows = list.data?.items ?? [];

  return (
    <AccountingShell title="e-Transport ANAF" subtitle="Declarații transport bunuri (UIT). Obligatoriu pentru transporturi > 500 kg sau valoare > 10000 RON.">
      <div className="flex flex-wrap items-center gap-2">
        <SearchField value={typed} onChange={setTyped} placeholder="Caută după nr, UIT, vehicul, șofer..." label="Caută declarații" className="relative min-w-64 flex-1" />
        <select aria-label="Status" value={status} onChange={(e) => setStatus(e.target.value)} className={inputClass}>
          <option value="">Toate statusurile</option>
          {Object.entries(eTransportStatusLabels).map(([value, label]) => (
            <option key={value} value={value}>
              {label}
            </option>
          ))}
        </select>
        {formOpen ? null : (
          <button type="button" className={primaryButton} onClick={() => setFormOpen(true)}>
            <Plus className="h-4 w-4" aria-hidden /> Declarație nouă
          </button>
        )}
      </div>

      {formOpen ? (
        <form
          aria-label="Declarație nouă"
          className="space-y-3 rounded-xl border border-slate-200 bg-white p-4"
          onSubmit={(e) => {
            e.preventDefault();
            void save();
          }}
        >
          <h2 className="text-base font-semibold text-slate-900">Declarație nouă</h2>
          <div className="grid grid-cols-2 gap-3 lg:grid-cols-3">
            <Field label="Tip operațiune *">
              <select value={form.operation_type} onChange={(e) => set("operation_type", e.target.value as ETransportOperation)} className={inputClass}>
                {Object.entries(eTransportOperationLabels).map(([value, label]) => (
                  <option key={value} value={value}>
                    {label}
                  </option>
                ))}
              </select>
            </Field>
            <Field label="Data transport *">
              <input type="date" value={form.transport_date} onChange={(e) => set("transport_date", e.target.value)} className={inputClass} />
            </Field>
            <Field label="Sosire estimată">
              <input type="date" value={form.estimated_arrival_date} onChange={(e) => set("estimated_arrival_date", e.target.value)} className={inputClass} />
            </Field>
            <Field label="Adresă expediere">
              <input value={form.pickup_address} onChange={(e) => set("pickup_address", e.target.value)} className={inputClass} />
            </Field>
            <Field label="Adresă livrare">
              <input value={form.delivery_address} onChange={(e) => set("delivery_address", e.target.value)} className={inputClass} />
            </Field>
            <Field label="Nr. vehicul *">
              <input value={form.vehicle_plate} placeholder="B 123 ABC" onChange={(e) => set("vehicle_plate", upperPlate(e.target.value))} className={inputClass} />
            </Field>
            <Field label="Remorcă">
              <input value={form.trailer_plate} onChange={(e) => set("trailer_plate", upperPlate(e.target.value))} className={inputClass} />
            </Field>
            <Field label="Șofer">
              <input value={form.driver_name} onChange={(e) => set("driver_name", e.target.value)} className={inputClass} />
            </Field>
            <Field label="CNP șofer">
              <input value={form.driver_cnp} onChange={(e) => set("driver_cnp", e.target.value)} className={inputClass} />
            </Field>
          </div>
          <h3 className="text-sm font-semibold text-slate-800">Bunuri transportate</h3>
          <div className="space-y-2 overflow-x-auto">
            {form.goods.map((g, i) => (
              <div key={i} className="flex min-w-max items-center gap-2" data-testid="goods-line">
                {GOODS_FIELDS.map(([key, label, type]) => (
                  <input
                    key={key}
                    type={type}
                    step={type === "number" ? "any" : undefined}
                    aria-label={`${label} linia ${i + 1}`}
                    placeholder={label}
                    value={g[key]}
                    onChange={(e) => setLine(i, key, e.target.value)}
                    className={`${inputClass} ${key === "product_name" ? "w-56" : "w-24"}`}
                  />
                ))}
                {form.goods.length >= 2 ? (
                  <button
                    type="button"
                    aria-label={`Șterge linia ${i + 1}`}
                    className="rounded p-1 text-slate-500 hover:bg-slate-100"
                    onClick={() => setForm((f) => ({ ...f, goods: f.goods.filter((_, j) => j !== i) }))}
                  >
                    <Trash2 className="h-4 w-4" aria-hidden />
                  </button>
                ) : null}
              </div>
            ))}
          </div>
          <button type="button" className="text-sm font-medium text-slate-700 hover:underline" onClick={() => setForm((f) => ({ ...f, goods: [...f.goods, emptyGoodsLine()] }))}>
            + Adaugă linie
          </button>
          <div className="flex gap-2">
            <button type="submit" className={primaryButton} disabled={!canSaveDeclaration(form, saving)}>
              {saving ? "Se salvează..." : "Salvează (DRAFT)"}
            </button>
            <button type="button" className={secondaryButton} onClick={() => setFormOpen(false)}>
              Renunță
            </button>
          </div>
        </form>
      ) : null}

      {failedRead(list) ? (
        <ReadFailure error={list.error} onRetry={() => list.refetch()} />
      ) : list.isLoading ? (
        <p className="text-sm text-slate-500"> Se încarcă...</p>
      ) : (
        <>
          <ListTable headers={["Nr.", "UIT", "Operațiune", "Vehicul", "Traseu", "Greutate", "Data", "Status", ""]} wideHeaders={["Operațiune", "Greutate"]}>
            {rows.length === 0 ? (
              <tr>
                <td colSpan={9} className="px-3 py-6 text-center text-sm text-slate-500">
                  Nicio declarație încă. Apasă „Declarație nouă&quot; pentru a crea prima.
                </td>
              </tr>
            ) : (
              rows.map((d) => (
                <tr key={d.id} data-testid="etransport-row">
                  <td className={`${cell} whitespace-nowrap font-medium`}>
                    {d.internal_number}
                    <DroppedFields fields={[ownEntry(eTransportOperationLabels, d.operation_type) ?? d.operation_type, weightText(d.goods_weight_kg)]} />
                  </td>
                  <td className={`${cell} font-mono text-xs`}>{d.uit_code || "—"}</td>
                  <td className={`${cell} ${wideColumn}`}>{ownEntry(eTransportOperationLabels, d.operation_type) ?? d.operation_type}</td>
                  <td className={`${cell} whitespace-nowrap`}>{d.vehicle_plate || "—"}</td>
                  <td className={`${cell} whitespace-nowrap`}>
                    {d.pickup_country} → {d.delivery_country}
                  </td>
                  <td className={`${numCell} whitespace-nowrap ${wideColumn}`}>{weightText(d.goods_weight_kg)}</td>
                  <td className={`${cell} whitespace-nowrap`}>{d.transport_date}</td>
                  <td className={`${cell} whitespace-nowrap`}>
                    <StatusBadge tone={ownEntry(statusTones, d.status) ?? "grey"}>{ownEntry(eTransportStatusLabels, d.status) ?? d.status}</StatusBadge>
                  </td>
                  <td className={cell}>
                    {d.status === "draft" ? (
                      <span className="flex flex-wrap gap-1">
                        <button type="button" title="Submit la ANAF" className={`${secondaryButton} py-1`} onClick={() => void submit(d)}>
                          <Send className="h-4 w-4" aria-hidden /> Submit
                        </button>
                        <button type="button" className={`${secondaryButton} py-1 text-red-700`} onClick={() => void cancel(d)}>
                          Anulează
                        </button>
                      </span>
                    ) : null}
                  </td>
                </tr>
              ))
            )}
          </ListTable>
          <Pagination page={page} perPage={perPage} total={list.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />
        </>
      )}
    </AccountingShell>
  );
}
