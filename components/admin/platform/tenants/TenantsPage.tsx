"use client";

import { useDeferredValue, useState } from "react";
import dynamic from "next/dynamic";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { buttonClass } from "@/components/purchases/page-parts";
import { DroppedFields, ListTable, wideColumn } from "@/components/ui/list-table";
import { Pagination } from "@/components/ui/pagination";
import { tenantPlace, tenantSmsText } from "@/lib/admin/tenants";
import { adminTenantsApi, type Tenant } from "@/lib/api/admin-tenants";
import { errorText } from "@/lib/api/error-text";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { usePagination } from "@/lib/ui/use-pagination";
import { AdminGate, Check, PageHeader, inputClass, primaryButton } from "../shared";
import { deleteTenantForGood } from "./delete-tenant";
import { saveAndTell } from "@/components/ui/use-save-action";
import { asReadNow } from "@/lib/ui/use-read-form";

// Opened only from their buttons: fetched on first use.
const TenantDialog = dynamic(() => import("./TenantDialog").then((m) => m.TenantDialog), { ssr: false });
const TenantUsersDialog = dynamic(() => import("./TenantUsersDialog").then((m) => m.TenantUsersDialog), { ssr: false });

const DENIED = "Acces interzis. Această pagină e disponibilă doar pentru administratori platformă.";

/** The platform's client companies. */
export function TenantsPage() {
  return (
    <div className="space-y-5">
      <PageHeader title="Tenants" subtitle="Management firme client — vizibil doar pentru administratori platformă." />
      <AdminGate denied={DENIED}>
        <Tenants />
      </AdminGate>
    </div>
  );
}

function Tenants() {
  const queryClient = useQueryClient();
  const [search, setSearch] = useState("");
  const [activeOnly, setActiveOnly] = useState(false);
  const q = useDeferredValue(search.trim());
  const { page, perPage, offset, setPage, setPerPage } = usePagination({ resetKey: [q, activeOnly] });
  const list = useQuery({
    queryKey: ["admin-tenants", page, perPage, q, activeOnly],
    queryFn: () => adminTenantsApi.list({ q, active_only: activeOnly, limit: perPage, offset }),
  });
  const [editing, setEditing] = useState<Tenant | null | "new">(null);
  const [usersOf, setUsersOf] = useState<Tenant | null>(null);
  const rows = list.data?.items ?? [];
  // The dialog follows the company as the list reads it again, not as it was when opened.
  const shown = editing && editing !== "new" ? asReadNow(editing, rows) : null;

  const run = async (work: () => Promise<string>) => {
    await saveAndTell(async (done) => done(await work()), "Operația a eșuat.");
    await queryClient.invalidateQueries({ queryKey: ["admin-tenants"] });
  };

  const togglePlatform = async (t: Tenant) => {
    if (!t.is_platform) {
      const ok = await confirmDialog(
        `Setezi „${t.name}” ca firma platformei? Toate facturile către tenanți vor fi emise din ea; seria de facturare se creează automat dacă lipsește.`,
      );
      if (!ok) return;
    }
    await run(async () => {
      const answer = await adminTenantsApi.togglePlatform(t.id, !t.is_platform);
      return answer.is_platform ? "Firma platformei setată — din ea se emit toate facturile către tenanți (serie creată automat)." : "Firma platformei a fost demarcată.";
    });
  };

  const toggleActive = async (t: Tenant) => {
    if (t.is_active) {
      if (!(await confirmDialog(`Dezactivezi tenantul „${t.name}”? Userii nu vor mai putea accesa.`, { danger: true }))) return;
      await run(async () => (await adminTenantsApi.deactivate(t.id), "Tenant dezactivat."));
    } else {
      await run(async () => (await adminTenantsApi.activate(t.id), "Tenant activat."));
    }
  };

  const hardDelete = async (t: Tenant) => {
    if (await deleteTenantForGood(t.id, t.name)) await queryClient.invalidateQueries({ queryKey: ["admin-tenants"] });
  };

  // Small buttons, two to a line in the table: a row stays two lines high.
  const actions = (t: Tenant) => (
    <div className="flex flex-wrap gap-1">
      <button type="button" className={buttonClass.small} onClick={() => setEditing(t)}>
        Editează
      </button>
      <button type="button" className={buttonClass.small} onClick={() => void togglePlatform(t)}>
        {t.is_platform ? "Demarchează platforma" : "Marchează platformă"}
      </button>
      <button type="button" className={buttonClass.small} onClick={() => void toggleActive(t)}>
        {t.is_active ? "Dezactivează" : "Activează"}
      </button>
      <button type="button" className={`${buttonClass.small} text-red-700`} onClick={() => void hardDelete(t)}>
        Șterge definitiv
      </button>
    </div>
  );

  const platformBadge = (t: Tenant) => (t.is_platform ? <span className="ml-1 rounded bg-indigo-100 px-1.5 py-0.5 text-xs text-indigo-800">Platformă</span> : null);
  const usersButton = (t: Tenant) => (
    <button type="button" className="text-indigo-700 hover:underline" aria-label={`Useri ${t.name}`} onClick={() => setUsersOf(t)}>
      {t.users_count}
    </button>
  );

  return (
    <div className="space-y-3">
      <div className="flex flex-wrap items-center gap-3">
        <input aria-label="Caută tenant" placeholder="Caută după nume, CUI, denumire legală..." className={`${inputClass} mt-0 max-w-md`} value={search} onChange={(e) => setSearch(e.target.value)} />
        <Check label="Doar active" checked={activeOnly} onChange={setActiveOnly} />
        <button type="button" className={`${primaryButton} ml-auto`} onClick={() => setEditing("new")}>
          Tenant nou
        </button>
      </div>
      {failedRead(list) ? <ReadFailure lead="Eroare la încărcarea tenants: " error={list.error} fallback="necunoscută" onRetry={() => list.refetch()} /> : null}
      {list.isLoading ? <p className="text-sm text-slate-500">Se încarcă…</p> : null}
      {list.isSuccess && rows.length === 0 ? <p className="py-6 text-center text-sm text-slate-500">{q ? "Niciun tenant pentru filtru." : "Niciun tenant creat încă."}</p> : null}
      {rows.length > 0 ? (
        <>
          <div className="hidden md:block">
            <ListTable headers={["Firmă", "CUI", "Reg. Com.", "Localitate", "Useri", "TVA", "SMS", "Status", "Acțiuni"]} wideHeaders={["Reg. Com.", "Localitate", "SMS"]}>
              {rows.map((t) => (
                <tr key={t.id} aria-label={t.name}>
                  <td className="px-3 py-2 font-medium text-slate-900">
                    {t.name}
                    {platformBadge(t)}
                    <DroppedFields fields={[t.registration_number, tenantPlace(t) === "—" ? null : tenantPlace(t), `SMS ${tenantSmsText(t)}`]} />
                  </td>
                  <td className="px-3 py-2">{t.cui}</td>
                  <td className={`px-3 py-2 ${wideColumn}`}>{t.registration_number || "—"}</td>
                  <td className={`px-3 py-2 ${wideColumn}`}>{tenantPlace(t)}</td>
                  <td className="px-3 py-2">{usersButton(t)}</td>
                  <td className="px-3 py-2">{t.is_vat_payer ? "Da" : "Nu"}</td>
                  <td className={`px-3 py-2 ${wideColumn}`}>{tenantSmsText(t)}</td>
                  <td className="px-3 py-2">{t.is_active ? <span className="text-emerald-700">Activ</span> : <span className="text-slate-500">Inactiv</span>}</td>
                  <td className="min-w-[16rem] px-3 py-2">{actions(t)}</td>
                </tr>
              ))}
            </ListTable>
          </div>
          <ul className="space-y-2 md:hidden">
            {rows.map((t) => (
              <li key={t.id} className="space-y-1 rounded-xl border border-slate-200 bg-white p-3 text-sm" aria-label={t.name}>
                <div className="font-medium text-slate-900">
                  {t.name}
                  {platformBadge(t)}
                </div>
                <div className="text-slate-600">{`CUI ${t.cui} · ${t.registration_number || "—"} · ${tenantPlace(t)}`}</div>
                <div className="text-slate-600">
                  Useri {usersButton(t)}
                  {` · TVA ${t.is_vat_payer ? "Da" : "Nu"} · SMS ${tenantSmsText(t)} · ${t.is_active ? "Activ" : "Inactiv"}`}
                </div>
                {actions(t)}
              </li>
            ))}
          </ul>
        </>
      ) : null}
      <Pagination page={page} perPage={perPage} total={list.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />
      {editing ? <TenantDialog key={editing === "new" ? "new" : editing.id} tenant={shown} onClose={() => setEditing(null)} /> : null}
      {usersOf ? <TenantUsersDialog tenantId={usersOf.id} name={usersOf.name} onClose={() => setUsersOf(null)} /> : null}
    </div>
  );
}
