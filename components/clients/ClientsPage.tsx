"use client";

import { useDeferredValue, useMemo, useState } from "react";
import dynamic from "next/dynamic";
import { keepPreviousData, useQuery, useQueryClient } from "@tanstack/react-query";
import { ReadFailure } from "@/components/ui/read-gate";
import { KeyRound, Pencil, Plus, Trash2 } from "lucide-react";
import { toast } from "sonner";
import { BulkActionBar, SelectAllBox, bulkSummary, runBulk, useBulkSelection } from "@/components/bulk";
import { ListTable } from "@/components/ui/list-table";
import { Pagination } from "@/components/ui/pagination";
import { SearchField } from "@/components/ui/search-field";
import { clientsApi, clientsPickerQueryKey, clientsQueryKey, type Client } from "@/lib/api/clients";
import { useAuthStore } from "@/lib/auth/store";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { usePagination } from "@/lib/ui/use-pagination";
import { saveAndTell, startSave } from "@/components/ui/use-save-action";
import { asReadNow } from "@/lib/ui/use-read-form";

// The dialogs come with their first use, not with the list.
const ClientFormModal = dynamic(() => import("./ClientFormModal").then((m) => m.ClientFormModal), { ssr: false });
const PortalAccessDialog = dynamic(() => import("./PortalAccessDialog").then((m) => m.PortalAccessDialog), { ssr: false });

export function clientCountText(count: number): string {
  if (count === 0) return "Niciun client";
  return count === 1 ? "1 client activ" : `${count} clienți activi`;
}

const place = (c: Client) => [c.city, c.county].filter((v) => v && v.trim()).join(", ") || "—";
const HEADERS = ["Nume", "CUI", "Contact", "Localitate", "TVA", "Acțiuni"];

export function ClientsPage() {
  const queryClient = useQueryClient();
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [typed, setTyped] = useState("");
  const search = useDeferredValue(typed.trim());
  const { page, perPage, offset, setPage, setPerPage } = usePagination({ resetKey: [search] });
  const selection = useBulkSelection<number>([companyId, page, search]);
  const [editing, setEditing] = useState<Client | undefined>(undefined);
  const [formOpen, setFormOpen] = useState(false);
  const [portalFor, setPortalFor] = useState<Client | null>(null);

  const list = useQuery({
    queryKey: [...clientsQueryKey, companyId, page, perPage, search],
    queryFn: () => clientsApi.list({ q: search, is_active: true, limit: perPage, offset }),
    staleTime: 300_000,
    placeholderData: keepPreviousData,
  });
  const rows = useMemo(() => list.data?.items ?? [], [list.data]);
  const ids = rows.map((r) => r.id);
  // The customer as the list reads it now: a new read refills the dialog while it is untouched.
  const shownEditing = editing ? asReadNow(editing, rows) : undefined;

  // A deactivated customer also leaves the document forms' pickers.
  const refetch = () => Promise.all([queryClient.invalidateQueries({ queryKey: clientsQueryKey }), queryClient.invalidateQueries({ queryKey: clientsPickerQueryKey })]);

  const open = (client?: Client) => {
    setEditing(client);
    setFormOpen(true);
  };

  const remove = async (c: Client) => {
    if (!(await confirmDialog(`Dezactivezi clientul „${c.name}"? Datele rămân pentru istoric.`, { danger: true }))) return;
    await saveAndTell(async (done) => {
      await clientsApi.remove(c.id);
      done("Client dezactivat.");
      await refetch();
    }, "Eroare la ștergere.");
  };

  const removeSelected = async () => {
    const chosen = [...selection.ids];
    if (chosen.length === 0) return;
    if (!(await confirmDialog(`Dezactivezi ${chosen.length} clienți selectați? Datele rămân pentru istoric.`, { danger: true }))) return;
    const outcome = startSave();
    try {
      const result = await runBulk(chosen, (id) => clientsApi.remove(id));
      const text = bulkSummary(result, "clienți dezactivați");
      if (result.failed.length === 0) outcome.done(text);
      else toast.info(text);
      selection.clear();
      await refetch();
    } catch {
      toast.error("Eroare la dezactivare.");
    }
  };

  const actions = (c: Client) => (
    <div className="flex items-center gap-1">
      {c.email ? (
        <button type="button" title="Invită în portal client" aria-label={`Invită în portal client ${c.name}`} onClick={() => setPortalFor(c)} className="rounded p-1 text-indigo-700 hover:bg-indigo-50">
          <KeyRound className="h-4 w-4" aria-hidden />
        </button>
      ) : null}
      <button type="button" title="Editează" aria-label={`Editează ${c.name}`} onClick={() => open(c)} className="rounded p-1 text-slate-600 hover:bg-slate-100">
        <Pencil className="h-4 w-4" aria-hidden />
      </button>
      <button type="button" title="Dezactivează" aria-label={`Dezactivează ${c.name}`} onClick={() => void remove(c)} className="rounded p-1 text-red-700 hover:bg-red-50">
        <Trash2 className="h-4 w-4" aria-hidden />
      </button>
    </div>
  );

  return (
    <div className="space-y-4">
      <header className="flex flex-wrap items-end justify-between gap-3">
        <div>
          <h1 className="text-2xl font-semibold text-slate-900">Clienți</h1>
          <p className="text-sm text-slate-600">{list.data ? clientCountText(list.data.count) : " "}</p>
        </div>
        <button type="button" onClick={() => open()} className="inline-flex items-center gap-1 rounded-md bg-slate-900 px-3 py-2 text-sm font-medium text-white hover:bg-slate-800">
          <Plus className="h-4 w-4" aria-hidden /> Adaugă client
        </button>
      </header>

      <SearchField value={typed} onChange={setTyped} placeholder="Caută după nume, CUI, email..." label="Caută clienți" className="relative block" />

      <BulkActionBar count={selection.count} onClear={selection.clear}>
        <button type="button" onClick={() => void removeSelected()} className="rounded-md border border-red-300 bg-white px-2 py-1 text-red-700 hover:bg-red-50">
          Dezactivează selectate
        </button>
      </BulkActionBar>

      {list.isError ? (
        <ReadFailure lead="Eroare la încărcarea clienților: " error={list.error} fallback="Necunoscută" onRetry={() => list.refetch()} />
      ) : list.isLoading ? (
        <p className="text-sm text-slate-500">Se încarcă clienții...</p>
      ) : rows.length === 0 && search ? (
        // A search that matched nothing is no first use: the customers are there.
        <p className="rounded-xl border border-dashed border-slate-300 bg-white p-8 text-center text-sm text-slate-600">Niciun client găsit.</p>
      ) : rows.length === 0 ? (
        <div className="rounded-xl border border-dashed border-slate-300 bg-white p-8 text-center">
          <p className="font-medium text-slate-900">Niciun client încă</p>
          <p className="text-sm text-slate-600">Apasă „Adaugă Client&quot; pentru a începe.</p>
        </div>
      ) : (
        <>
          <div className="hidden md:block">
            <ListTable
              headers={HEADERS}
              leadingHeader={
                <th className="w-8 px-3 py-2">
                  <SelectAllBox all={selection.allOn(ids)} some={selection.someOn(ids)} onChange={(on) => selection.setAll(ids, on)} />
                </th>
              }
            >
              {rows.map((c) => (
                <tr key={c.id} data-testid="client-row" className="hover:bg-slate-50">
                  <td className="px-3 py-2">
                    <input type="checkbox" aria-label={`Selectează ${c.name}`} checked={selection.isSelected(c.id)} onChange={() => selection.toggle(c.id)} className="h-4 w-4 rounded border-slate-300" />
                  </td>
                  <td className="px-3 py-2">
                    <p className="font-medium text-slate-900">{c.name}</p>
                    {c.legal_name && c.legal_name !== c.name ? <p className="text-xs text-slate-500">{c.legal_name}</p> : null}
                  </td>
                  <td className="whitespace-nowrap px-3 py-2">{c.cui || "—"}</td>
                  <td className="px-3 py-2 text-xs">
                    {c.email ? <p>{c.email}</p> : null}
                    {c.phone ? <p className="text-slate-500">{c.phone}</p> : null}
                  </td>
                  <td className="px-3 py-2">{place(c)}</td>
                  <td className="px-3 py-2">{c.is_vat_payer ? "Da" : "Nu"}</td>
                  <td className="px-3 py-2">{actions(c)}</td>
                </tr>
              ))}
            </ListTable>
          </div>
          <ul className="space-y-2 md:hidden">
            {rows.map((c) => (
              <li key={c.id} className="flex items-start justify-between gap-2 rounded-xl border border-slate-200 bg-white p-3 text-sm">
                <div className="min-w-0">
                  <p className="font-medium text-slate-900">{c.name}</p>
                  <p className="text-xs text-slate-600">
                    {c.cui ? `CUI ${c.cui}` : "Fără CUI"}
                    {c.is_vat_payer ? " · TVA" : ""}
                  </p>
                  {c.email ? <p className="text-xs">{c.email}</p> : null}
                  {c.phone ? <p className="text-xs">{c.phone}</p> : null}
                  {c.city || c.county ? <p className="text-xs text-slate-500">{place(c)}</p> : null}
                </div>
                {actions(c)}
              </li>
            ))}
          </ul>
          <Pagination page={page} perPage={perPage} total={list.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />
        </>
      )}

      {formOpen ? <ClientFormModal isOpen={formOpen} editing={shownEditing} onClose={() => setFormOpen(false)} /> : null}
      {portalFor ? <PortalAccessDialog client={portalFor} onClose={() => setPortalFor(null)} /> : null}
    </div>
  );
}
