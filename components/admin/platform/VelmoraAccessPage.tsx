"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { toast } from "sonner";
import { ListTable } from "@/components/ui/list-table";
import { velmoraApi, type VelmoraAccessRow } from "@/lib/api/velmora";
import { AdminGate, PageHeader, inputClass, secondaryButton } from "./shared";
import { gateReads } from "@/components/ui/read-gate";
import { startSave } from "@/components/ui/use-save-action";

const KEY = ["admin-velmora-access"];

/** Which companies may use the private webshop integration. */
export function VelmoraAccessPage() {
  return (
    <div className="space-y-5">
      <PageHeader title="Acces Velmora Webshop" subtitle="Integrare privată — dă acces doar firmelor care folosesc magazinul Velmora." />
      <AdminGate denied="Acces interzis. Disponibil doar pentru administratori platformă.">
        <VelmoraAccess />
      </AdminGate>
    </div>
  );
}

function VelmoraAccess() {
  const queryClient = useQueryClient();
  const rows = useQuery({ queryKey: KEY, queryFn: () => velmoraApi.adminGetAccess() });
  const [filter, setFilter] = useState("");
  const [busy, setBusy] = useState<number | null>(null);
  const needle = filter.trim().toLowerCase();
  const shown = (rows.data ?? []).filter((r) => !needle || r.name.toLowerCase().includes(needle));

  const flip = async (row: VelmoraAccessRow) => {
    setBusy(row.company_id);
    const outcome = startSave();
    try {
      await velmoraApi.adminSetAccess(row.company_id, !row.available);
      outcome.done("Acces actualizat.");
      await queryClient.invalidateQueries({ queryKey: KEY });
    } catch {
      toast.error("Actualizare eșuată.");
    } finally {
      setBusy(null);
    }
  };

  return (
    <div className="space-y-3">
      <input aria-label="Caută firmă" placeholder="Caută firmă…" className={`${inputClass} max-w-sm`} value={filter} onChange={(e) => setFilter(e.target.value)} />
      {rows.isLoading ? <p className="text-sm text-slate-500">Se încarcă…</p> : null}
      {gateReads([rows], { loading: null })}
      {rows.isSuccess && shown.length === 0 ? <p className="text-sm text-slate-500">Nicio firmă.</p> : null}
      {shown.length > 0 ? (
        <ListTable headers={["Firmă", "Acces", "Acțiune"]}>
          {shown.map((r) => (
            <tr key={r.company_id}>
              <td className="px-3 py-2">{r.name}</td>
              <td className="px-3 py-2">{r.available ? <span className="text-emerald-700">Activ</span> : <span className="text-slate-500">Inactiv</span>}</td>
              <td className="px-3 py-2">
                <button type="button" className={secondaryButton} disabled={busy === r.company_id} onClick={() => void flip(r)} aria-label={`${r.available ? "Dezactivează" : "Activează"} ${r.name}`}>
                  {r.available ? "Dezactivează" : "Activează"}
                </button>
              </td>
            </tr>
          ))}
        </ListTable>
      ) : null}
    </div>
  );
}
