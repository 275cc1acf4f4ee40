"use client";

import { useMemo, useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { ReadFailure } from "@/components/ui/read-gate";
import { Plus, Trash2 } from "lucide-react";
import { toast } from "sonner";
import { BulkActionBar, SelectAllBox, bulkSummary, runBulk, useBulkSelection } from "@/components/bulk";
import { inputClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { ListTable } from "@/components/ui/list-table";
import { ReadGate } from "@/components/ui/read-gate";
import { clientsApi } from "@/lib/api/clients";
import { customerOrdersApi, type CustomerOrder } from "@/lib/api/customer-orders";
import { errorText } from "@/lib/api/error-text";
import { useAuthStore } from "@/lib/auth/store";
import { canCancel, canConfirm, canInvoice, orderStatusLabel } from "@/lib/customer-orders/order-actions";
import { numberOrZero } from "@/lib/offers/offer-totals";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { startSave, useSaveAction } from "@/components/ui/use-save-action";

interface Line {
  key: number;
  name: string;
  quantity: string;
  unit_price: string;
}

let nextKey = 1;
const newLine = (): Line => ({ key: nextKey++, name: "", quantity: "1", unit_price: "0" });

function NewOrderForm({ onCreated }: { onCreated: () => void }) {
  const [number, setNumber] = useState("");
  const [clientId, setClientId] = useState("");
  const [lines, setLines] = useState<Line[]>(() => [newLine()]);
  const { saving, runSave: runSaving } = useSaveAction();
  const clients = useQuery({ queryKey: ["clients", "orders-form"], queryFn: () => clientsApi.list({ limit: 500 }) });
  const set = (key: number, patch: Partial<Line>) => setLines((all) => all.map((l) => (l.key === key ? { ...l, ...patch } : l)));

  const save = async () => {
    if (!number.trim() || !clientId) return void toast.error("Completează numărul comenzii și clientul.");
    await runSaving(async (done) => {
      await customerOrdersApi.create({
        client_id: Number(clientId),
        number: number.trim(),
        items: lines.map((l) => ({ name: l.name.trim(), quantity: numberOrZero(l.quantity), unit_price: numberOrZero(l.unit_price), vat_rate: 19 })),
      });
      done("Comandă creată.");
      setNumber("");
      setClientId("");
      setLines([newLine()]);
      onCreated();
    }, "Eroare.");
  };

  return (
    <section aria-label="Comandă nouă" className="space-y-3 rounded-xl border border-slate-200 bg-white p-4">
      <ReadGate reads={[clients]}>
        <div className="grid gap-3 sm:grid-cols-2">
          <input aria-label="Nr. comandă" placeholder="Nr. comandă" value={number} onChange={(e) => setNumber(e.target.value)} className={inputClass} />
          <select aria-label="Client" value={clientId} onChange={(e) => setClientId(e.target.value)} className={inputClass}>
            <option value="">— Client —</option>
            {(clients.data?.items ?? []).map((c) => (
              <option key={c.id} value={c.id}>
                {c.name}
              </option>
            ))}
          </select>
        </div>
        <div className="space-y-2">
          {lines.map((l, i) => (
            <div key={l.key} className="grid grid-cols-[1fr_6rem_7rem_auto] gap-2">
              <input aria-label={`Denumire rândul ${i + 1}`} placeholder="Denumire" value={l.name} onChange={(e) => set(l.key, { name: e.target.value })} className={inputClass} />
              <input aria-label={`Cant. rândul ${i + 1}`} placeholder="Cant." inputMode="decimal" value={l.quantity} onChange={(e) => set(l.key, { quantity: e.target.value })} className={inputClass} />
              <input aria-label={`Preț rândul ${i + 1}`} placeholder="Preț" inputMode="decimal" value={l.unit_price} onChange={(e) => set(l.key, { unit_price: e.target.value })} className={inputClass} />
              <button type="button" aria-label={`Șterge rândul ${i + 1}`} disabled={lines.length === 1} onClick={() => setLines((all) => all.filter((x) => x.key !== l.key))} className="rounded p-2 text-slate-500 hover:text-red-700 disabled:opacity-30">
                <Trash2 className="h-4 w-4" aria-hidden />
              </button>
            </div>
          ))}
          <button type="button" onClick={() => setLines((all) => [...all, newLine()])} className="text-sm font-medium text-indigo-700 hover:underline">
            + Adaugă linie
          </button>
        </div>
        <button type="button" disabled={saving} onClick={() => void save()} className={primaryButton}>
          Salvează comanda
        </button>
      </ReadGate>
    </section>
  );
}

type BulkKind = "confirm" | "invoice" | "cancel";

const BULK: Record<BulkKind, { eligible: (o: CustomerOrder) => boolean; none: string; done: string; run: (o: CustomerOrder) => Promise<unknown> }> = {
  confirm: { eligible: canConfirm, none: "Nicio comandă draft selectată.", done: "confirmate", run: (o) => customerOrdersApi.setStatus(o.id, "confirmed") },
  invoice: { eligible: canInvoice, none: "Nicio comandă facturabilă selectată.", done: "facturate", run: (o) => customerOrdersApi.toInvoice(o.id) },
  cancel: { eligible: canCancel, none: "Nicio comandă de anulat.", done: "anulate", run: (o) => customerOrdersApi.setStatus(o.id, "cancelled") },
};

export function CustomerOrdersPage() {
  const queryClient = useQueryClient();
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [creating, setCreating] = useState(false);
  const selection = useBulkSelection<number>([companyId]);
  const key = ["sales-orders", companyId];
  const orders = useQuery({ queryKey: key, queryFn: () => customerOrdersApi.list() });
  const rows = useMemo(() => orders.data ?? [], [orders.data]);
  const ids = rows.map((o) => o.id);
  const refetch = () => queryClient.invalidateQueries({ queryKey: ["sales-orders"] });

  const act = async (run: () => Promise<unknown>, success: string) => {
    const outcome = startSave();
    try {
      await run();
      outcome.done(success);
    } catch (error) {
      toast.error(errorText(error, "Eroare."));
    }
    await refetch();
  };

  const bulk = async (kind: BulkKind) => {
    const rule = BULK[kind];
    const chosen = rows.filter((o) => selection.isSelected(o.id) && rule.eligible(o));
    if (chosen.length === 0) return void toast.info(rule.none);
    if (kind === "cancel" && !(await confirmDialog(`Anulezi ${chosen.length} comenzi selectate?`, { danger: true }))) return;
    const outcome = startSave();
    try {
      const result = await runBulk(
        chosen.map((o) => o.id),
        (id) => rule.run(chosen.find((o) => o.id === id)!),
      );
      const text = bulkSummary(result, rule.done);
      if (result.failed.length === 0) outcome.done(text);
      else toast.info(text);
    } catch (error) {
      toast.error(errorText(error, "Eroare."));
    }
    selection.clear();
    await refetch();
  };

  return (
    <div className="space-y-4">
      <header className="flex flex-wrap items-end justify-between gap-3">
        <div>
          <h1 className="text-2xl font-semibold text-slate-900">Comenzi clienți</h1>
          <p className="text-sm text-slate-600">Confirmarea rezervă stocul; se transformă în factură.</p>
        </div>
        <button type="button" aria-expanded={creating} onClick={() => setCreating((v) => !v)} className={primaryButton}>
          <Plus className="h-4 w-4" aria-hidden /> Comandă nouă
        </button>
      </header>
      {creating ? <NewOrderForm onCreated={() => void refetch()} /> : null}

      <BulkActionBar count={selection.count} onClear={selection.clear}>
        <button type="button" onClick={() => void bulk("confirm")} className="rounded-md border border-slate-300 bg-white px-2 py-1 hover:bg-slate-100">
          Confirmă
        </button>
        <button type="button" onClick={() => void bulk("invoice")} className="rounded-md border border-slate-300 bg-white px-2 py-1 hover:bg-slate-100">
          Facturează
        </button>
        <button type="button" onClick={() => void bulk("cancel")} className="rounded-md border border-red-300 bg-white px-2 py-1 text-red-700 hover:bg-red-50">
          Anulează
        </button>
      </BulkActionBar>

      {orders.isError ? (
        <ReadFailure error={orders.error} fallback="Eroare." onRetry={() => orders.refetch()} />
      ) : orders.isLoading ? (
        <p className="text-sm text-slate-500">Se încarcă…</p>
      ) : rows.length === 0 ? (
        <p className="text-sm text-slate-500">Nicio comandă.</p>
      ) : (
        <ListTable
          headers={["Nr.", "Client", "Data", "Status", "Total", "Acțiuni"]}
          leadingHeader={
            <th className="w-8 px-3 py-2">
              <SelectAllBox all={selection.allOn(ids)} some={selection.someOn(ids)} onChange={(on) => selection.setAll(ids, on)} />
            </th>
          }
        >
          {rows.map((o) => (
            <tr key={o.id} data-testid="order-row">
              <td className="px-3 py-2">
                <input type="checkbox" aria-label={`Selectează ${o.number}`} checked={selection.isSelected(o.id)} onChange={() => selection.toggle(o.id)} className="h-4 w-4 rounded border-slate-300" />
              </td>
              <td className="whitespace-nowrap px-3 py-2 font-medium text-slate-900">{o.number}</td>
              <td className="px-3 py-2">{o.client_name}</td>
              <td className="whitespace-nowrap px-3 py-2">{o.order_date}</td>
              <td className="px-3 py-2">{orderStatusLabel(o.status)}</td>
              <td className="whitespace-nowrap px-3 py-2 tabular-nums">
                {o.total} {o.currency}
              </td>
              <td className="px-3 py-2">
                <div className="flex gap-2">
                  {canConfirm(o) ? (
                    <button type="button" onClick={() => void act(() => customerOrdersApi.setStatus(o.id, "confirmed"), "Comandă confirmată.")} className={secondaryButton}>
                      Confirmă
                    </button>
                  ) : null}
                  {canInvoice(o) ? (
                    <button type="button" onClick={() => void act(() => customerOrdersApi.toInvoice(o.id), "Factură creată din comandă.")} className={secondaryButton}>
                      Facturează
                    </button>
                  ) : null}
                </div>
              </td>
            </tr>
          ))}
        </ListTable>
      )}
    </div>
  );
}
