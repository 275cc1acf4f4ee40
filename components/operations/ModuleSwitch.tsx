"use client";

import { type ReactNode } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { ReadFailure } from "@/components/ui/read-gate";
import { Loader2 } from "lucide-react";
import { buttonClass } from "@/components/purchases/page-parts";
import { errorText } from "@/lib/api/error-text";
import type { ModuleStatus } from "@/lib/api/pos";
import { useAuthStore } from "@/lib/auth/store";
import { moduleTexts, type OperationsModule } from "@/lib/stock/operations-rules";
import { useSaveAction } from "@/components/ui/use-save-action";

/**
 * The gate of an operational module's page: a company must be selected and the module switched
 * on; until then the page shows the module's text and the button that switches it on.
 */
export function ModuleSwitch({
  module,
  queryKey,
  status,
  enable,
  children,
}: {
  module: OperationsModule;
  queryKey: string;
  status: () => Promise<ModuleStatus>;
  enable: () => Promise<unknown>;
  children: ReactNode;
}) {
  const queryClient = useQueryClient();
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const { saving: busy, runSave: runBusySave } = useSaveAction();
  const query = useQuery({ queryKey: [queryKey, companyId], queryFn: status, enabled: companyId !== null });
  const texts = moduleTexts[module];
  if (companyId === null) return <p className="text-sm text-slate-600">Selectați o firmă.</p>;
  if (query.isLoading)
    return (
      <p role="status" aria-label="Se încarcă" className="flex justify-center py-10 text-slate-400">
        <Loader2 className="h-6 w-6 animate-spin" aria-hidden />
      </p>
    );
  if (query.isError)
    return (
      <ReadFailure error={query.error} fallback="Eroare." onRetry={() => query.refetch()} />
    );
  if (query.data?.enabled) return <>{children}</>;
  const activate = async () => {
    await runBusySave(async (done) => {
      await enable();
      done(texts.success);
      await queryClient.invalidateQueries({ queryKey: [queryKey] });
    }, "Eroare.");
  };
  return (
    <div className="mx-auto max-w-lg space-y-3 rounded-xl border border-slate-200 bg-white p-6 text-center">
      <h1 className="text-xl font-semibold text-slate-900">{texts.title}</h1>
      <p className="text-sm text-slate-600">{texts.description}</p>
      <button type="button" className={buttonClass.primary} disabled={busy} onClick={() => void activate()}>
        {busy ? "Se activează…" : texts.button}
      </button>
    </div>
  );
}
