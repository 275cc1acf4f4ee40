"use client";

import { useState } from "react";
import Link from "next/link";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Unplug } from "lucide-react";
import { toast } from "sonner";
import { useSaveAction, saveAndTell } from "@/components/ui/use-save-action";
import { inputClass, primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { openBankingApi, type OpenBankingConnection } from "@/lib/api/open-banking";
import { useAuthStore } from "@/lib/auth/store";
import { formatRoDate, formatRoDateTime } from "@/lib/invoices/display-dates";
import { bankConnectionStatusLabels } from "@/lib/integrations/status";
import { useConnectInBrowserFlow } from "@/lib/integrations/use-connect-flow";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { BANK_CONNECTED_TEXT, openBankingStatusQueryKey } from "./open-banking-keys";
import { LaterReadFailure, gateReads } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";
import { displayText, listOf } from "@/lib/format/display-text";

const hasLinked = (connections: readonly OpenBankingConnection[] | undefined) => listOf<OpenBankingConnection>(connections).some((c) => c.status === "linked");

/** The bank a connection is with, as text whatever the answer held. */
const bankName = (c: OpenBankingConnection) => displayText(c.institution_name) || displayText(c.institution_id);

export function OpenBankingCard({ finalizing = false }: { finalizing?: boolean }) {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const key = openBankingStatusQueryKey(companyId);
  const status = useQuery({ queryKey: key, queryFn: () => openBankingApi.getStatus() });
  const configured = status.data?.configured === true;
  const institutions = useQuery({
    queryKey: ["open-banking-institutions"],
    queryFn: () => openBankingApi.listInstitutions(),
    enabled: configured,
    staleTime: 86_400_000,
  });
  const [bank, setBank] = useState("");
  const sync = useSaveAction();
  const connections = listOf<OpenBankingConnection>(status.data?.connections);

  const flow = useConnectInBrowserFlow({
    request: async () => (await openBankingApi.connect(bank)).link,
    readStatus: async () => hasLinked((await status.refetch()).data?.connections),
    pollMs: 5_000,
    failureText: "Conectare eșuată.",
    missingUrlText: "Enable Banking nu a întors link-ul de conectare.",
    onWaiting: () => toast.info("Autorizează banca în browser și finalizează pe web; conectarea apare apoi aici."),
    onConnected: () => toast.success(BANK_CONNECTED_TEXT),
    onFailure: (message) => toast.error(message),
  });

  const disconnect = async (c: OpenBankingConnection) => {
    const name = bankName(c);
    if (!(await confirmDialog(`Deconectezi ${name}? Tranzacțiile importate rămân.`, { danger: true }))) return;
    await saveAndTell(async (done) => {
      await openBankingApi.disconnect(c.id);
      done("Bancă deconectată.");
      await queryClient.invalidateQueries({ queryKey: key });
    }, "Deconectare eșuată.");
  };
  const runSync = () =>
    sync.runSave(async (done) => {
      const answer = await openBankingApi.sync();
      done(`Sincronizat: ${answer.new_transactions} tranzacții noi, ${answer.auto_matched} încasări potrivite automat.`);
      await Promise.all([key, ["bank-transactions"], ["invoices"], ["payments"]].map((queryKey) => queryClient.invalidateQueries({ queryKey })));
    }, "Sincronizare eșuată.");

  const pending = connections.some((c) => c.status === "pending") || finalizing || flow.state === "waiting";
  return (
    <div className="space-y-3 py-3" data-testid="open-banking-card">
      <h3 className="font-medium text-slate-900">Open Banking — extras de cont</h3>
      <p className="text-sm text-slate-600">
        Tranzacțiile intră în Plăți, iar încasările care poartă numărul facturii și suma exactă se potrivesc automat. Două variante: conectarea
        automată a băncii (PSD2, mai jos) sau{" "}
        <Link href="/plati/banca" className="underline">
          importul manual de extras (CSV/MT940, orice bancă, fără activare)
        </Link>
        .
      </p>
      {gateReads([status], { loading: null })}
      {status.isSuccess && !configured ? (
        <p className="text-sm text-amber-800">
          Conectarea automată nu e activată pe platformă. Poți folosi între timp{" "}
          <Link href="/plati/banca" className="underline">
            importul manual de extras
          </Link>
          .
        </p>
      ) : null}
      {connections.length ? (
        <ul className="divide-y divide-slate-100 rounded-lg border border-slate-200">
          {connections.map((c) => {
            const badge = ownEntry(bankConnectionStatusLabels, c.status) ?? { label: displayText(c.status), className: "bg-slate-100" };
            return (
              <li key={c.id} data-testid="bank-connection" className="space-y-1 px-3 py-2 text-sm">
                <div className="flex items-center gap-2">
                  <span className="font-medium text-slate-900">{bankName(c)}</span>
                  <span className={`rounded-full px-2 py-0.5 text-xs font-medium ${badge.className}`}>{badge.label}</span>
                  <button
                    type="button"
                    aria-label={`Deconectează ${bankName(c)}`}
                    className="ml-auto rounded p-1 text-red-600 hover:bg-red-50"
                    onClick={() => void disconnect(c)}
                  >
                    <Unplug className="h-4 w-4" aria-hidden />
                  </button>
                </div>
                {listOf<OpenBankingConnection["accounts"][number]>(c.accounts).map((a, i) => (
                  <p key={`${i}-${displayText(a?.id)}`} className="text-xs text-slate-600">
                    {`${displayText(a?.iban) || displayText(a?.name)} (${displayText(a?.currency)})`}
                    {displayText(a?.cash_account_name) ? ` → cont „${displayText(a?.cash_account_name)}"` : ""}
                  </p>
                ))}
                {c.status === "linked" && c.consent_expires_at ? (
                  <p className="text-xs text-slate-500">
                    {`Consimțământ până la ${formatRoDate(c.consent_expires_at)}`}
                    {c.last_sync_at ? ` · ultima sincronizare ${formatRoDateTime(c.last_sync_at)}` : ""}
                  </p>
                ) : null}
                {displayText(c.error_message) ? <p className="text-xs text-red-700">{displayText(c.error_message)}</p> : null}
              </li>
            );
          })}
        </ul>
      ) : null}
      {configured ? (
        <div className="flex flex-wrap items-center gap-2">
          <select aria-label="Banca" className={`${inputClass} w-auto min-w-56`} value={bank} onChange={(e) => setBank(e.target.value)}>
            <option value="">— Alege banca —</option>
            {(institutions.data ?? []).map((i) => (
              <option key={i.id} value={i.id}>
                {i.name}
              </option>
            ))}
          </select>
          <button type="button" className={primaryButton} disabled={!bank || flow.state === "requesting" || flow.state === "waiting"} onClick={flow.start}>
            Conectează banca
          </button>
          {hasLinked(connections) ? (
            <button type="button" className={secondaryButton} disabled={sync.saving} onClick={() => void runSync()}>
              Sincronizează acum
            </button>
          ) : null}
        </div>
      ) : null}
      {/* Without the banks the picker is empty: say why, rather than offer no bank at all. */}
      {configured ? <LaterReadFailure read={institutions} /> : null}
      {configured && pending ? <p className="text-sm text-indigo-800">Așteaptă consimțământul la bancă…</p> : null}
    </div>
  );
}
