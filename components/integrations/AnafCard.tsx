"use client";

import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Loader2 } from "lucide-react";
import { toast } from "sonner";
import { useSaveAction } from "@/components/ui/use-save-action";
import { primaryButton, secondaryButton } from "@/components/documents/form-classes";
import { eFacturaApi } from "@/lib/api/efactura";
import { useAuthStore } from "@/lib/auth/store";
import { formatRoDate } from "@/lib/invoices/display-dates";
import { anafBadge, anafPlatformConfigured } from "@/lib/integrations/status";
import { useConnectInBrowserFlow } from "@/lib/integrations/use-connect-flow";
import { gateReads } from "@/components/ui/read-gate";

export const anafStatusQueryKey = (companyId: unknown) => ["efactura-integration-status", companyId] as const;

export function AnafCard() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const key = anafStatusQueryKey(companyId);
  const status = useQuery({ queryKey: key, queryFn: () => eFacturaApi.getIntegrationStatus(), staleTime: 30_000 });
  const data = status.data;
  const configured = anafPlatformConfigured(data);
  const disconnect = useSaveAction();

  const flow = useConnectInBrowserFlow({
    request: async () => (await eFacturaApi.connect()).authorize_url,
    readStatus: async () => (await status.refetch()).data?.connected === true,
    pollMs: 4_000,
    failureText: "Conectare eșuată.",
    onWaiting: () => toast.info("Autorizează în browser cu certificatul tău, apoi revino în aplicație."),
    onConnected: () => toast.success("Conectat cu succes la ANAF e-Factura!"),
    onFailure: (message) => toast.error(message),
  });

  const runDisconnect = () =>
    disconnect.runSave(async (done) => {
      await eFacturaApi.disconnect();
      done("Integrare ANAF dezactivată.");
      await queryClient.invalidateQueries({ queryKey: key });
    }, "Deconectare eșuată.");

  const waiting = flow.state === "waiting" && !data?.connected;
  // Unread, the card cannot tell whether the company is connected: it says why instead.
  const failure = gateReads([status], { loading: null });
  if (failure) {
    return (
      <div className="space-y-2 py-3" data-testid="anaf-card">
        <h3 className="font-medium text-slate-900">ANAF e-Factura</h3>
        {failure}
      </div>
    );
  }
  return (
    <div className="space-y-2 py-3" data-testid="anaf-card">
      <div className="flex flex-wrap items-center gap-2">
        <h3 className="font-medium text-slate-900">ANAF e-Factura</h3>
        {status.isLoading ? (
          <Loader2 className="h-4 w-4 animate-spin text-slate-400" aria-label="Se încarcă" />
        ) : (
          <span className={`rounded-full px-2 py-0.5 text-xs font-medium ${data?.connected ? "bg-emerald-100 text-emerald-800" : "bg-slate-100 text-slate-600"}`}>
            {anafBadge(data)}
          </span>
        )}
      </div>
      <p className="text-sm text-slate-600">
        Conectează-te cu certificatul tău digital (token USB / SPV), exact ca pe portalul ANAF. La apăsare se deschide pagina ANAF care îți cere
        certificatul.
      </p>
      {data?.connected && data.expires_at ? <p className="text-sm text-slate-600">{`Token valabil până la: ${formatRoDate(data.expires_at)}`}</p> : null}
      {data?.connected ? (
        <button type="button" className={secondaryButton} disabled={disconnect.saving} onClick={() => void runDisconnect()}>
          {disconnect.saving ? "..." : "Deconectează"}
        </button>
      ) : (
        <>
          <button
            type="button"
            className={primaryButton}
            disabled={flow.state === "requesting" || waiting || !configured}
            title={configured ? undefined : "ANAF OAuth neconfigurat la nivel de platformă."}
            onClick={flow.start}
          >
            Conectează cu certificatul ANAF
          </button>
          {status.isSuccess && !configured ? (
            <p className="text-sm text-amber-800">
              Integrarea ANAF nu este configurată la nivel de platformă. Contactează administratorul platformei pentru a o activa.
            </p>
          ) : null}
        </>
      )}
      {waiting ? (
        <div className="flex flex-wrap items-center gap-2 rounded-md bg-indigo-50 p-2 text-sm text-indigo-900">
          <span>Aștept autorizarea în browser… după ce termeni acolo, conectarea apare automat aici.</span>
          <button type="button" className={secondaryButton} onClick={flow.check}>
            Verifică
          </button>
        </div>
      ) : null}
    </div>
  );
}
