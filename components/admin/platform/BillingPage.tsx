"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";
import { toast } from "sonner";
import { ListTable } from "@/components/ui/list-table";
import { billingRows, centsMoney, paymentRequestToast } from "@/lib/admin/billing";
import { adminBillingApi, type BillingTenant } from "@/lib/api/admin-billing";
import { errorText } from "@/lib/api/error-text";
import { AdminGate, Check, PageHeader, Tile, secondaryButton } from "./shared";
import { startSave } from "@/components/ui/use-save-action";

export const BILLING_REFRESH_MS = 60_000;
const KEY = ["admin-billing-overview"];

/** What each tenant owes for metered AI and SMS, and the actions to collect it. */
export function BillingPage() {
  return (
    <div className="space-y-5">
      <PageHeader title="Facturare centralizată" />
      <AdminGate>
        <Billing />
      </AdminGate>
    </div>
  );
}

function Billing() {
  const queryClient = useQueryClient();
  const overview = useQuery({ queryKey: KEY, queryFn: () => adminBillingApi.overview(), refetchInterval: BILLING_REFRESH_MS });
  const [owingOnly, setOwingOnly] = useState(true);
  const [running, setRunning] = useState<Set<number>>(new Set());

  if (overview.isLoading) return <p className="text-sm text-slate-500">Se încarcă soldurile…</p>;
  if (failedRead(overview)) return <ReadFailure lead="Eroare: " error={overview.error} fallback="necunoscută" onRetry={() => overview.refetch()} />;
  const summary = overview.data?.summary;
  const currency = summary?.currency || "EUR";
  const rows = billingRows(overview.data?.tenants ?? [], owingOnly);
  const money = (cents: number | undefined, cur = currency) => centsMoney(cents ?? 0, cur);

  const act = async (row: BillingTenant, work: () => Promise<string>) => {
    setRunning((r) => new Set(r).add(row.company_id));
    const outcome = startSave();
    try {
      outcome.done(await work());
    } catch (error) {
      toast.error(errorText(error, "Eroare."));
    } finally {
      setRunning((r) => {
        const next = new Set(r);
        next.delete(row.company_id);
        return next;
      });
      await queryClient.invalidateQueries({ queryKey: KEY });
    }
  };

  const requestPayment = (row: BillingTenant) =>
    act(row, async () => paymentRequestToast(await adminBillingApi.requestPayment(row.company_id), row.currency || currency));
  const suspend = (row: BillingTenant) =>
    act(row, async () => {
      await adminBillingApi.setSuspended(row.company_id, !row.usage_suspended);
      return row.usage_suspended ? "Servicii reactivate." : "Servicii suspendate.";
    });

  return (
    <div className="space-y-4">
      <div className="grid grid-cols-2 gap-3 md:grid-cols-5">
        <Tile label="Datorăm la Anthropic" value={money(summary?.anthropic_real_cents)} />
        <Tile label="Datorăm la OpenAI" value={money(summary?.openai_real_cents)} />
        <Tile label="De încasat AI" value={money(summary?.ai_charged_cents)} />
        <Tile label="De încasat SMS" value={money(summary?.sms_charged_cents)} />
        <Tile label="Marjă AI" value={money(summary?.ai_margin_cents)} />
      </div>
      <div className="flex items-center gap-3">
        <Check label="Doar firme cu sold / suspendate" checked={owingOnly} onChange={setOwingOnly} />
        <span className="text-sm text-slate-500">{`${rows.length} firme`}</span>
      </div>
      {rows.length === 0 ? (
        <p className="py-6 text-center text-sm text-slate-500">Nicio firmă cu sold de încasat. 🎉</p>
      ) : (
        <ListTable headers={["Firmă", "AI (facturat / real)", "SMS", "Credit", "Total de încasat", "Card", "Acțiuni"]}>
          {rows.map((r) => {
            const busy = running.has(r.company_id);
            const cur = r.currency || currency;
            return (
              <tr key={r.company_id} aria-label={r.name} className={r.usage_suspended ? "bg-red-50" : undefined}>
                <td className="px-3 py-2">
                  <span className="font-medium text-slate-900">{r.name}</span>{" "}
                  {r.usage_suspended ? (
                    <span className="rounded bg-red-100 px-1.5 py-0.5 text-xs text-red-800">suspendat</span>
                  ) : r.payment_requested ? (
                    <span className="rounded bg-amber-100 px-1.5 py-0.5 text-xs text-amber-800">plată cerută</span>
                  ) : null}
                </td>
                <td className="px-3 py-2">
                  {`${money(r.ai_charged_cents, cur)} / ${money(r.ai_real_cents, cur)}`}
                  {r.ai_calls > 0 ? <div className="text-xs text-slate-500">{`${r.ai_calls} apeluri`}</div> : null}
                </td>
                <td className="px-3 py-2">
                  {money(r.sms_charged_cents, cur)}
                  <div className="text-xs text-slate-500">{`${r.sms_count} SMS`}</div>
                </td>
                <td className="px-3 py-2">{r.credit_cents > 0 ? <span className="text-emerald-700">{money(r.credit_cents, cur)}</span> : "—"}</td>
                <td className="px-3 py-2 font-medium">{money(r.total_owed_cents, cur)}</td>
                <td className="px-3 py-2">{r.has_card ? <span aria-label="card salvat">✓</span> : "fără"}</td>
                <td className="px-3 py-2">
                  <div className="flex gap-2">
                    <button
                      type="button"
                      className={secondaryButton}
                      title="Încearcă cardul salvat; dacă nu merge, trimite anunț de plată"
                      disabled={busy || r.total_owed_cents <= 0}
                      onClick={() => void requestPayment(r)}
                    >
                      Cere plata
                    </button>
                    <button type="button" className={secondaryButton} disabled={busy} onClick={() => void suspend(r)}>
                      {r.usage_suspended ? "Reactivează" : "Suspendă"}
                    </button>
                  </div>
                </td>
              </tr>
            );
          })}
        </ListTable>
      )}
    </div>
  );
}
