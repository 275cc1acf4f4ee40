"use client";

import { useMemo, useState } from "react";
import Link from "next/link";
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";
import { RefreshCw } from "lucide-react";
import { SearchField } from "@/components/ui/search-field";
import { toast } from "sonner";
import { StatusBadge } from "@/components/invoices/StatusBadge";
import { invoicesApi, type Invoice } from "@/lib/api/invoices";
import { useAuthStore } from "@/lib/auth/store";
import { eFacturaApi } from "@/lib/api/efactura";
import {
  canSendToAnaf,
  efacturaLabel,
  efacturaPageStatusLabels,
  efacturaStatusTones,
  isEfacturaStatus,
  isResend,
} from "@/lib/efactura/status";
import { matchesEfacturaSearch, plainTotal, syncAwaitingStatuses } from "@/lib/efactura/sync";
import { formatRoDate } from "@/lib/invoices/display-dates";
import { EfacturaStatusDialog } from "./EfacturaStatusDialog";
import { ListTable } from "@/components/ui/list-table";
import { startSave } from "@/components/ui/use-save-action";

/** The page shows the newest invoices only, as the service orders them. */
export const EFACTURA_PAGE_LIMIT = 200;

export function EfacturaPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const listKey = ["invoices", companyId, "efactura"] as const;
  const statusKey = ["anaf-status", companyId] as const;
  const list = useQuery({
    queryKey: listKey,
    queryFn: () => invoicesApi.list({ document_type: "invoice", limit: EFACTURA_PAGE_LIMIT }),
  });
  const integration = useQuery({ queryKey: statusKey, queryFn: () => eFacturaApi.getIntegrationStatus() });
  const [text, setText] = useState("");
  const [open, setOpen] = useState<Invoice | null>(null);
  const [syncing, setSyncing] = useState(false);

  const rows = useMemo(() => (list.data?.items ?? []).filter((i) => matchesEfacturaSearch(i, text)), [list.data, text]);

  const autoSend = useMutation({
    mutationFn: async (enabled: boolean) => {
      const outcome = startSave();
      return { outcome, answer: await eFacturaApi.setAutoSend(enabled) };
    },
    onSuccess: ({ outcome, answer }, enabled) => {
      const on = typeof answer?.auto_send === "boolean" ? answer.auto_send : enabled;
      outcome.done(on ? "Auto-trimitere activată: facturile se trimit la ANAF în max 5 zile lucrătoare." : "Auto-trimitere dezactivată.");
      void queryClient.invalidateQueries({ queryKey: statusKey });
    },
    onError: () => toast.error("Nu am putut schimba setarea de auto-trimitere."),
  });

  const sync = async () => {
    setSyncing(true);
    const outcome = startSave();
    try {
      await syncAwaitingStatuses(list.data?.items ?? [], (id) => eFacturaApi.getInvoiceStatus(id, true));
      outcome.done("Status actualizat din ANAF.");
      await queryClient.invalidateQueries({ queryKey: listKey });
    } catch {
      toast.error("Nu am putut actualiza statusul.");
    } finally {
      setSyncing(false);
    }
  };

  const closeDialog = () => {
    setOpen(null);
    void queryClient.invalidateQueries({ queryKey: listKey });
  };

  return (
    <div className="space-y-4">
      <header className="flex flex-wrap items-end justify-between gap-3">
        <h1 className="text-2xl font-semibold text-slate-900">e-Factura</h1>
        <button
          type="button"
          onClick={sync}
          disabled={syncing || !list.data}
          className="inline-flex items-center gap-1 rounded-md border border-slate-300 bg-white px-3 py-2 text-sm hover:bg-slate-50 disabled:opacity-50"
        >
          <RefreshCw className={`h-4 w-4 ${syncing ? "animate-spin" : ""}`} aria-hidden /> Sincronizează status din ANAF
        </button>
      </header>

      <section className="rounded-xl border border-slate-200 bg-white p-4">
        <label className="flex items-start gap-3">
          <input
            type="checkbox"
            role="switch"
            checked={integration.data?.auto_send === true}
            disabled={!integration.data || autoSend.isPending}
            onChange={(e) => autoSend.mutate(e.target.checked)}
            className="mt-1 h-4 w-4"
          />
          <span>
            <span className="block text-sm font-medium text-slate-900">Trimite automat în SPV la 5 zile lucrătoare de la emitere</span>
            <span className="block text-xs text-slate-500">Se aplică facturilor netrimise; doar dacă integrarea ANAF e conectată.</span>
          </span>
        </label>
        {/* The switch stays off and unusable without the integration's answer: say why, with the retry. */}
        {failedRead(integration) ? <ReadFailure error={integration.error} onRetry={() => integration.refetch()} className="mt-3" /> : null}
      </section>

      {integration.data && integration.data.connected === false ? (
        <p role="alert" className="rounded-md bg-amber-50 p-3 text-sm text-amber-900">
          Integrarea ANAF nu e conectată. Conecteaz-o din Setări → Integrări ca să poți trimite facturi.
        </p>
      ) : null}

      <SearchField value={text} onChange={setText} placeholder="Caută după număr, denumire sau CUI" label="Caută facturi" />

      {list.isLoading ? (
        <p className="text-sm text-slate-500">Se încarcă facturile…</p>
      ) : list.isError ? (
        <ReadFailure error={null} fallback="Eroare la încărcarea facturilor." onRetry={() => list.refetch()} />
      ) : (list.data?.items ?? []).length === 0 ? (
        <p className="rounded-xl border border-dashed border-slate-300 p-8 text-center text-sm text-slate-600">
          Nicio factură încă. Facturile emise din Vânzări apar aici cu statusul lor e-Factura, de unde le poți trimite la ANAF.
        </p>
      ) : (
        <ListTable headers={["Număr", "Client", "Data", "Total", "Status e-Factura", "Acțiuni"]}>
          {rows.map((invoice) => {
            const status = invoice.efactura_status;
            const tone = efacturaStatusTones[isEfacturaStatus(status) ? status : "not_sent"];
            const sendable = canSendToAnaf(status);
            return (
              <tr key={invoice.id} data-testid="efactura-row">
                <td className="px-3 py-2 font-medium text-slate-900">{invoice.document_number}</td>
                <td className="px-3 py-2">{invoice.client_name}</td>
                <td className="whitespace-nowrap px-3 py-2">{formatRoDate(invoice.issue_date)}</td>
                <td className="whitespace-nowrap px-3 py-2">{plainTotal(invoice.total, invoice.currency)}</td>
                <td className="px-3 py-2">
                  <button
                    type="button"
                    title={sendable ? "Trimite la ANAF" : "Vezi status ANAF / descarcă răspuns"}
                    onClick={() => setOpen(invoice)}
                  >
                    <StatusBadge tone={tone}>{efacturaLabel(efacturaPageStatusLabels, status)}</StatusBadge>
                  </button>
                </td>
                <td className="px-3 py-2">
                  <div className="flex flex-wrap gap-2">
                    <Link
                      href={`/facturi?edit=${encodeURIComponent(String(invoice.id))}`}
                      className="rounded-md border border-slate-300 px-2 py-1 text-xs hover:bg-slate-50"
                    >
                      Vezi factura
                    </Link>
                    {sendable ? (
                      <button
                        type="button"
                        onClick={() => setOpen(invoice)}
                        className="rounded-md bg-slate-900 px-2 py-1 text-xs text-white hover:bg-slate-800"
                      >
                        {isResend(status) ? "Retrimite" : "Trimite"}
                      </button>
                    ) : null}
                  </div>
                </td>
              </tr>
            );
          })}
        </ListTable>
      )}

      <EfacturaStatusDialog open={open !== null} invoiceId={open?.id ?? null} invoiceNumber={open?.document_number} onClose={closeDialog} />
    </div>
  );
}
