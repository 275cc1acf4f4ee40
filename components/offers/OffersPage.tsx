"use client";

import { useDeferredValue, useMemo, useState } from "react";
import dynamic from "next/dynamic";
import Link from "next/link";
import { useRouter } from "next/navigation";
import { keepPreviousData, useQuery, useQueryClient } from "@tanstack/react-query";
import { ReadFailure } from "@/components/ui/read-gate";
import { LayoutTemplate, Plus } from "lucide-react";
import { toast } from "sonner";
import { BulkActionBar, SelectAllBox, bulkSummary, runBulk, useBulkSelection } from "@/components/bulk";
import { ListTable } from "@/components/ui/list-table";
import { Pagination } from "@/components/ui/pagination";
import { SearchField } from "@/components/ui/search-field";
import { clientsApi, clientsPickerQueryKey } from "@/lib/api/clients";
import { offersApi, offersQueryKey, type Offer } from "@/lib/api/offers";
import { useAuthStore } from "@/lib/auth/store";
import { formatRoDate } from "@/lib/invoices/display-dates";
import { money2 } from "@/lib/offers/offer-totals";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { usePagination } from "@/lib/ui/use-pagination";
import { OfferRowMenu } from "./OfferRowMenu";
import { OfferStatusBadge } from "./OfferStatusBadge";
import type { OfferActionContext } from "./run-offer-action";
import { saveAndTell } from "@/components/ui/use-save-action";

// The form and the dialog come with their first use, not with the list.
const NewOfferForm = dynamic(() => import("./NewOfferForm").then((m) => m.NewOfferForm), { ssr: false, loading: () => <p className="text-sm text-slate-500">Se încarcă…</p> });
const LinkOfferInvoiceDialog = dynamic(() => import("./LinkOfferInvoiceDialog").then((m) => m.LinkOfferInvoiceDialog), { ssr: false });

// The actions' code (downloads, e-mail, SMS, conversions) is fetched with the first one used.
const runOfferAction: typeof import("./run-offer-action").runOfferAction = async (...args) => (await import("./run-offer-action")).runOfferAction(...args);

export function offerCountText(count: number): string {
  if (count === 0) return "Nicio ofertă";
  return count === 1 ? "1 ofertă" : `${count} oferte`;
}

const HEADERS = ["Nr ofertă", "Client", "Total", "Data", "Valabilă până", "Status", "Acțiuni"];

export function OffersPage() {
  const router = useRouter();
  const queryClient = useQueryClient();
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [typed, setTyped] = useState("");
  const search = useDeferredValue(typed.trim());
  const { page, perPage, offset, setPage, setPerPage } = usePagination({ resetKey: [search] });
  const selection = useBulkSelection<number>([companyId, page, search]);
  const [creating, setCreating] = useState(false);
  const [linking, setLinking] = useState<Offer | null>(null);

  const list = useQuery({
    queryKey: [...offersQueryKey, companyId, page, perPage, search],
    queryFn: () => offersApi.list({ q: search, limit: perPage, offset }),
    staleTime: 120_000,
    placeholderData: keepPreviousData,
  });
  const rows = useMemo(() => list.data?.items ?? [], [list.data]);
  const ids = rows.map((r) => r.id);

  // The same customers query as the invoice form: one key, one shape.
  const clients = useQuery({
    queryKey: clientsPickerQueryKey,
    queryFn: () => clientsApi.list({ is_active: true, limit: 500 }),
    staleTime: 300_000,
    enabled: creating,
  });

  const invalidate = async (alsoInvoices = false) => {
    await queryClient.invalidateQueries({ queryKey: offersQueryKey });
    if (alsoInvoices) await queryClient.invalidateQueries({ queryKey: ["invoices"] });
  };
  const ctx: OfferActionContext = { navigate: (href) => router.push(href), invalidate, openLinkDialog: setLinking };

  const bulkCancel = async () => {
    const chosen = rows.filter((r) => selection.isSelected(r.id) && r.status !== "cancelled");
    if (chosen.length === 0) return void toast.info("Nicio ofertă de anulat.");
    if (!(await confirmDialog(`Anulezi ${chosen.length} oferte selectate? (rămân în listă, status Anulată)`, { danger: true }))) return;
    await saveAndTell(async (done) => {
      const result = await runBulk(
        chosen.map((r) => r.id),
        (id) => offersApi.cancel(id),
      );
      const text = bulkSummary(result, "oferte anulate");
      if (result.failed.length === 0) done(text);
      else toast.info(text);
      selection.clear();
      await invalidate();
    }, "Anulare eșuată.");
  };

  const bulkDelete = async () => {
    const chosen = [...selection.ids];
    if (chosen.length === 0) return;
    if (!(await confirmDialog(`Ștergi definitiv ${chosen.length} oferte selectate? Acțiunea nu poate fi anulată.`, { danger: true }))) return;
    await saveAndTell(async (done) => {
      const result = await runBulk(chosen, (id) => offersApi.deletePermanent(id));
      const text = bulkSummary(result, "oferte șterse");
      if (result.failed.length === 0) done(text);
      else toast.info(text);
      selection.clear();
      await invalidate();
    }, "Ștergere eșuată.");
  };

  return (
    <div className="space-y-4">
      <header className="flex flex-wrap items-end justify-between gap-3">
        <div>
          <h1 className="text-2xl font-semibold text-slate-900">Oferte</h1>
          <p className="text-sm text-slate-600">{list.data ? offerCountText(list.data.count) : " "}</p>
        </div>
        <div className="flex flex-wrap gap-2">
          <Link href="/sabloane-oferte" className="inline-flex items-center gap-1 rounded-md border border-slate-300 bg-white px-3 py-2 text-sm hover:bg-slate-50">
            <LayoutTemplate className="h-4 w-4" aria-hidden /> Șabloane
          </Link>
          <button
            type="button"
            onClick={() => setCreating((v) => !v)}
            aria-expanded={creating}
            className="inline-flex items-center gap-1 rounded-md bg-slate-900 px-3 py-2 text-sm font-medium text-white hover:bg-slate-800"
          >
            <Plus className="h-4 w-4" aria-hidden /> Adaugă ofertă
          </button>
        </div>
      </header>

      {creating ? <NewOfferForm clients={clients} onClose={() => setCreating(false)} /> : null}

      <SearchField value={typed} onChange={setTyped} placeholder="Caută după număr, client sau CUI..." label="Caută oferte" className="relative min-w-64" />

      <BulkActionBar count={selection.count} onClear={selection.clear}>
        <button type="button" onClick={() => void bulkCancel()} className="rounded-md border border-slate-300 bg-white px-2 py-1 hover:bg-slate-100">
          Anulează selectate
        </button>
        <button type="button" onClick={() => void bulkDelete()} className="rounded-md border border-red-300 bg-white px-2 py-1 text-red-700 hover:bg-red-50">
          Șterge definitiv selectate
        </button>
      </BulkActionBar>

      {list.isError ? (
        <ReadFailure lead="Eroare la încărcarea ofertelor: " error={list.error} fallback="Necunoscută" onRetry={() => list.refetch()} />
      ) : list.isLoading ? (
        <p className="text-sm text-slate-500">Se încarcă ofertele…</p>
      ) : (
        <>
          <ListTable
            headers={HEADERS}
            leadingHeader={
              <th className="w-8 px-3 py-2">
                <SelectAllBox all={selection.allOn(ids)} some={selection.someOn(ids)} onChange={(on) => selection.setAll(ids, on)} />
              </th>
            }
          >
            {rows.map((offer) => (
              <tr key={offer.id} data-testid="offer-row" className="hover:bg-slate-50">
                <td className="px-3 py-2">
                  <input
                    type="checkbox"
                    aria-label={`Selectează ${offer.number}`}
                    checked={selection.isSelected(offer.id)}
                    onChange={() => selection.toggle(offer.id)}
                    className="h-4 w-4 rounded border-slate-300"
                  />
                </td>
                <td className="whitespace-nowrap px-3 py-2 font-medium text-slate-900">
                  <Link href={`/oferte/${offer.id}/edit`} className="hover:underline">
                    {offer.number}
                  </Link>
                </td>
                <td className="px-3 py-2">{offer.client_name}</td>
                <td className="whitespace-nowrap px-3 py-2 tabular-nums">{money2(offer.total, offer.currency)}</td>
                <td className="whitespace-nowrap px-3 py-2">{formatRoDate(offer.issue_date)}</td>
                <td className="whitespace-nowrap px-3 py-2">{offer.valid_until ? formatRoDate(offer.valid_until) : "—"}</td>
                <td className="px-3 py-2">
                  <span className="inline-flex flex-wrap items-center gap-1">
                    <OfferStatusBadge status={offer.status} />
                    {offer.converted_invoice_id && offer.converted_invoice_number ? (
                      <Link href={`/facturi?edit=${offer.converted_invoice_id}`} className="text-xs text-indigo-700 hover:underline">
                        · {offer.converted_invoice_number}
                      </Link>
                    ) : null}
                  </span>
                </td>
                <td className="px-3 py-2">
                  <OfferRowMenu offer={offer} onAction={(key) => void runOfferAction(key, offer, ctx)} />
                </td>
              </tr>
            ))}
          </ListTable>
          <Pagination page={page} perPage={perPage} total={list.data?.count} onPageChange={setPage} onPerPageChange={setPerPage} />
        </>
      )}

      {linking ? <LinkOfferInvoiceDialog offer={linking} onClose={() => setLinking(null)} onLinked={() => void invalidate()} /> : null}
    </div>
  );
}
