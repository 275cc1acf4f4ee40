"use client";

import { useEffect, useState } from "react";
import { usePathname, useRouter, useSearchParams } from "next/navigation";
import { useQueryClient } from "@tanstack/react-query";
import { toast } from "sonner";
import { SettingsPageHeader, SettingsRow, SettingsSection } from "@/components/settings";
import { onDemand, useOnDemand } from "@/components/ui/on-demand";
import { eFacturaApi } from "@/lib/api/efactura";
import { errorText } from "@/lib/api/error-text";
import { openBankingApi } from "@/lib/api/open-banking";
import { stripeStatusQueryKey } from "@/lib/api/stripe";
import { useAuthStore } from "@/lib/auth/store";
import { readIntegrationReturns, withoutReturnQuery } from "@/lib/integrations/return-query";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { firstTimeThisPage } from "@/lib/ui/once-per-page";
import { AnafCard, anafStatusQueryKey } from "./AnafCard";
import { BANK_CONNECTED_TEXT, openBankingStatusQueryKey } from "./open-banking-keys";
import { useSaveAction } from "@/components/ui/use-save-action";

// The first card paints with the page; the others follow it, the import dialog comes with its first opening.
const stripeCard = onDemand(() => import("./StripeCard"));
const accountCards = onDemand(() => Promise.all([import("./CashAccountsCard"), import("./OpenBankingCard")]));
const csvImportDialog = onDemand(() => import("./CsvImportDialog"));
const velmoraSection = onDemand(() => import("./VelmoraSection"));

export function IntegrationsSettingsPage() {
  const router = useRouter();
  const pathname = usePathname();
  const searchParams = useSearchParams();
  const queryClient = useQueryClient();
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [csvOpen, setCsvOpen] = useState(false);
  const CsvImportDialog = useOnDemand(csvImportDialog, csvOpen)?.CsvImportDialog;
  const StripeCard = useOnDemand(stripeCard, true)?.StripeCard;
  const [accounts, banking] = useOnDemand(accountCards, true) ?? [];
  const VelmoraSection = useOnDemand(velmoraSection, true)?.VelmoraSection;
  const { saving: syncing, runSave: runSyncing } = useSaveAction();
  const [finalizing, setFinalizing] = useState(false);

  // The return from an outside party is acted on once, even when the page mounts twice.
  useEffect(() => {
    const params = new URLSearchParams(searchParams.toString());
    const returns = readIntegrationReturns(params);
    if (returns.length === 0 || !firstTimeThisPage(`integrations:${params.toString()}`)) return;
    for (const r of returns) {
      if (r.kind === "anaf_ok") {
        toast.success("Conectat cu succes la ANAF e-Factura!");
        void queryClient.invalidateQueries({ queryKey: anafStatusQueryKey(companyId) });
      } else if (r.kind === "anaf_err") {
        toast.error(`Conectare ANAF eșuată: ${r.detail}`);
      } else if (r.kind === "stripe_return") {
        toast.success("Onboarding Stripe finalizat. Verifică statusul mai jos.");
        void queryClient.invalidateQueries({ queryKey: stripeStatusQueryKey });
      } else if (r.kind === "stripe_refresh") {
        toast.info("Link onboarding expirat. Apasă din nou Conectează cont.");
      } else if (r.kind === "bank") {
        setFinalizing(true);
        openBankingApi
          .finalize(r.code, r.state)
          .then(async (answer) => {
            if ((answer?.connections ?? []).some((c) => c.status === "linked")) toast.success(BANK_CONNECTED_TEXT);
            await Promise.all(
              [openBankingStatusQueryKey(companyId), ["cash-accounts-picker"], ["bank-transactions"]].map((queryKey) =>
                queryClient.invalidateQueries({ queryKey }),
              ),
            );
          })
          .catch((error) => toast.error(errorText(error, "Finalizare conectare eșuată.")))
          .finally(() => setFinalizing(false));
      }
    }
    const next = withoutReturnQuery(params, returns);
    if (next) {
      const text = next.toString();
      router.replace(text ? `${pathname}?${text}` : pathname, { scroll: false });
    }
  }, [searchParams, queryClient, companyId, router, pathname]);

  const syncSpv = async () => {
    if (syncing) return;
    if (!(await confirmDialog("Sincronizezi facturile primite din SPV pentru ultimele 30 de zile?"))) return;
    await runSyncing(async (done) => {
      const answer = await eFacturaApi.syncSpv(30);
      done(answer.message ?? "");
      await queryClient.invalidateQueries({ queryKey: ["supplier-invoices"] });
    }, "Sincronizare SPV eșuată.");
  };

  return (
    <div className="space-y-4">
      <SettingsPageHeader title="SPV & Bancă" description="Conectează e-Factura (SPV), plățile cu cardul, conturile bancare și importă date." />
      <SettingsSection title="e-Factura și e-Transport">
        <AnafCard />
      </SettingsSection>
      <SettingsSection title="Bancă și încasări">
        {StripeCard ? <StripeCard /> : <p className="py-3 text-sm text-slate-500">Se încarcă...</p>}
      </SettingsSection>
      <SettingsSection title="Conturi casă & bancă">
        {accounts && banking ? (
          <>
            <accounts.CashAccountsCard />
            <banking.OpenBankingCard finalizing={finalizing} />
          </>
        ) : (
          <p className="py-3 text-sm text-slate-500">Se încarcă...</p>
        )}
      </SettingsSection>
      {/* The webshop section shows only when the service offers it. */}
      {VelmoraSection ? <VelmoraSection /> : null}
      <SettingsSection title="Import date">
        <SettingsRow
          title="Import din fișier CSV"
          description="Importă produse / servicii sau clienți dintr-un fișier CSV"
          actionLabel="Importă"
          onClick={() => setCsvOpen(true)}
        />
        <SettingsRow
          title="Import din SPV"
          description="Sincronizează facturile primite din Spațiul Privat Virtual (ultimele 30 zile)"
          actionLabel={syncing ? "Se sincronizează…" : "Sincronizează"}
          onClick={() => void syncSpv()}
        />
        <SettingsRow title="Import extrase bancare" description="Reconciliere automată din extrase bancare" comingSoon />
      </SettingsSection>
      <SettingsSection title="Alte integrări" description="În curs de pregătire.">
        {["SAGA", "Banca Transilvania", "Alte bănci", "Platforme e-Commerce", "eMag Marketplace"].map((name) => (
          <SettingsRow key={name} title={name} comingSoon />
        ))}
      </SettingsSection>
      {CsvImportDialog ? <CsvImportDialog open={csvOpen} onClose={() => setCsvOpen(false)} /> : null}
    </div>
  );
}
