"use client";

import { useState } from "react";
import dynamic from "next/dynamic";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { toast } from "sonner";
import { inputClass, primaryButton } from "@/components/documents/form-classes";
import { contractVersionsApi, type ContractVersion } from "@/lib/api/contracts";
import { confirmDialog } from "@/lib/ui/dialog-queue";
import { ReadFailure, failedRead, isMissingRecord } from "@/components/ui/read-gate";
import { useSaveAction } from "@/components/ui/use-save-action";

// The comparison and its diff library load on the first "Diff".
const VersionDiffDialog = dynamic(() => import("./VersionDiffDialog").then((m) => m.VersionDiffDialog), { ssr: false });

const when = (iso: string) => new Date(iso).toLocaleString("ro-RO");

/** The saved versions of a contract's text, with restore and comparison. */
export function ContractVersionsPanel({ contractId, beforeRestore, onRestored }: { contractId: string; beforeRestore?: () => Promise<boolean>; onRestored?: () => void }) {
  const queryClient = useQueryClient();
  const versions = useQuery({ queryKey: ["contract-versions", contractId], queryFn: () => contractVersionsApi.list(contractId), staleTime: 30_000 });
  const [summary, setSummary] = useState("");
  const { saving: busy, runSave } = useSaveAction();
  const [comparing, setComparing] = useState<[ContractVersion, ContractVersion] | null>(null);
  const list = versions.data?.items ?? [];
  // A contract the service no longer has takes no new version.
  const missing = failedRead(versions) && isMissingRecord(versions.error);

  const save = () =>
    runSave(async (done) => {
      const saved = await contractVersionsApi.save(contractId, summary.trim(), false);
      done(`Versiunea v${saved.version_number} a fost salvată.`);
      setSummary("");
      await queryClient.invalidateQueries({ queryKey: ["contract-versions", contractId] });
    }, "Salvare eșuată.");

  const restore = async (version: ContractVersion) => {
    if (busy) return;
    if (!(await confirmDialog(`Restaurezi v${version.version_number}? Versiunea curentă va fi salvată ca backup automat.`))) return;
    await runSave(async (done) => {
      // The editor saves unsaved typing first, so the restore does not lose it.
      if (beforeRestore && !(await beforeRestore())) return;
      const answer = await contractVersionsApi.restore(version.id);
      done(`Restaurat din v${answer.restored_from_version}. Versiunea curentă: v${answer.new_version_number}.`);
      await Promise.all([
        queryClient.invalidateQueries({ queryKey: ["contract-versions", contractId] }),
        queryClient.invalidateQueries({ queryKey: ["contract", contractId] }),
      ]);
      onRestored?.();
    }, "Restore eșuat.");
  };

  const compare = (version: ContractVersion) => {
    if (version.id === list[0]?.id) {
      toast.info("Aceasta e versiunea curentă — nu există ce compara.");
      return;
    }
    setComparing([version, list[0]]);
  };

  return (
    <section className="space-y-3 text-sm" aria-label="Istoric versiuni">
      <h2 className="font-semibold text-slate-900">
        Istoric versiuni {list.length > 0 ? `(${list.length} ${list.length === 1 ? "versiune" : "versiuni"})` : ""}
      </h2>
      {missing ? null : (
        <div className="flex gap-2">
          <input
            className={inputClass}
            value={summary}
            onChange={(e) => setSummary(e.target.value)}
            placeholder="Descriere modificare (ex: Adăugat clauză exclusivitate)"
          />
          <button type="button" className={primaryButton} disabled={busy} onClick={() => void save()}>
            Salvează versiune curentă
          </button>
        </div>
      )}
      {failedRead(versions) ? (
        <ReadFailure error={versions.error} onRetry={() => versions.refetch()} />
      ) : versions.isLoading ? (
        <p className="text-slate-500">Se încarcă...</p>
      ) : list.length === 0 ? (
        <p className="text-slate-500">Nicio versiune salvată încă. Apasă „Salvează versiune curentă&quot; pentru a crea prima.</p>
      ) : (
        <ul className="space-y-2">
          {list.map((v, index) => (
            <li key={v.id} className="rounded-md border border-slate-200 p-2">
              <div className="flex flex-wrap items-center gap-2">
                <span className="font-medium">v{v.version_number}</span>
                {index === 0 ? <span className="rounded bg-emerald-100 px-1.5 text-xs text-emerald-800">Curentă</span> : null}
                {v.auto_saved ? <span className="rounded bg-slate-100 px-1.5 text-xs text-slate-700">Auto</span> : null}
                <span className="text-xs text-slate-500">
                  {when(v.created_at)}
                  {v.created_by_name ? ` • ${v.created_by_name}` : ""}
                </span>
              </div>
              {v.summary ? <p className="text-slate-700">„{v.summary}”</p> : null}
              {index > 0 ? (
                <div className="mt-1 flex gap-2">
                  <button type="button" className="text-xs text-blue-700 hover:underline" title="Compară cu versiunea curentă" onClick={() => compare(v)}>
                    Diff
                  </button>
                  <button
                    type="button"
                    className="text-xs text-amber-700 hover:underline disabled:opacity-50"
                    title="Restaurează această versiune"
                    disabled={busy}
                    onClick={() => void restore(v)}
                  >
                    Restore
                  </button>
                </div>
              ) : null}
            </li>
          ))}
        </ul>
      )}
      {comparing ? <VersionDiffDialog left={comparing[0]} right={comparing[1]} onClose={() => setComparing(null)} /> : null}
    </section>
  );
}
