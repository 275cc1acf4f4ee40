"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { RefreshCw } from "lucide-react";
import { SearchField } from "@/components/ui/search-field";
import { vignetteAdminApi } from "@/lib/api/vignette-admin";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";

const select = "rounded-md border border-slate-300 bg-white px-2 py-2 text-sm";
const KIND_CHIP: Record<string, string> = { received: "bg-sky-100 text-sky-800", emitted: "bg-emerald-100 text-emerald-800", reminder: "bg-amber-100 text-amber-800" };

export function VignetteEmailsTab() {
  const queryClient = useQueryClient();
  const [days, setDays] = useState(30);
  const [kind, setKind] = useState("");
  const [status, setStatus] = useState("");
  const [search, setSearch] = useState("");
  const q = search.trim();
  const report = useQuery({
    queryKey: ["admin-vignette-emails", status, kind, q, days],
    queryFn: () => vignetteAdminApi.emailReport({ status: status || undefined, kind: kind || undefined, q: q || undefined, days }),
  });
  const r = report.data;
  return (
    <div className="space-y-4 pt-4">
      <div className="flex flex-wrap items-center gap-2">
        <select aria-label="Perioadă" className={select} value={days} onChange={(e) => setDays(Number(e.target.value))}>
          <option value={7}>Ultimele 7 zile</option>
          <option value={30}>Ultimele 30 zile</option>
          <option value={90}>Ultimele 90 zile</option>
        </select>
        <select aria-label="Tip" className={select} value={kind} onChange={(e) => setKind(e.target.value)}>
          <option value="">Toate tipurile</option>
          <option value="received">Confirmare primire</option>
          <option value="emitted">Vinietă emisă</option>
          <option value="reminder">Memento plată</option>
        </select>
        <select aria-label="Stare email" className={select} value={status} onChange={(e) => setStatus(e.target.value)}>
          <option value="">Trimise și eșuate</option>
          <option value="sent">Doar trimise</option>
          <option value="failed">Doar eșuate</option>
        </select>
        <SearchField className="relative block min-w-[16rem] flex-1" value={search} onChange={setSearch} placeholder="Caută email sau nr. înmatriculare…" label="Caută email sau nr. înmatriculare…" />
        <button type="button" className="flex items-center gap-1.5 rounded-md border border-slate-300 bg-white px-3 py-2 text-sm" onClick={() => void queryClient.invalidateQueries({ queryKey: ["admin-vignette-emails"] })}>
          <RefreshCw className="h-4 w-4" aria-hidden />
          Reîmprospătează
        </button>
      </div>
      <div className="grid grid-cols-3 gap-3">
        {(
          [
            ["Trimise", r?.sent],
            ["Eșuate", r?.failed],
            ["Memento-uri", r?.reminded],
          ] as const
        ).map(([label, value]) => (
          <div key={label} className="rounded-lg border border-slate-200 bg-white p-3">
            <div className="text-xs uppercase text-slate-500">{label}</div>
            <div className="text-xl font-semibold text-slate-900">{value ?? "—"}</div>
          </div>
        ))}
      </div>
      <p className="text-xs text-slate-500">„Trimis” înseamnă că serverul de email a acceptat mesajul — nu confirmă că a ajuns în inbox și nici că a fost deschis.</p>
      {failedRead(report) ? (
        <ReadFailure error={report.error} onRetry={() => report.refetch()} />
      ) : report.isPending ? (
        <p className="py-6 text-center text-sm text-slate-500">Se încarcă...</p>
      ) : !r || r.rows.length === 0 ? (
        <p className="py-6 text-center text-sm text-slate-500">Niciun email în perioada aleasă.</p>
      ) : (
        <div className="overflow-x-auto rounded-lg border border-slate-200 bg-white">
          <table className="w-full text-sm">
            <thead>
              <tr className="border-b border-slate-200 text-left text-xs uppercase text-slate-500">
                {["Când", "Tip", "Destinatar", "Număr", "Stare"].map((h) => (
                  <th key={h} className="px-3 py-2 font-medium">
                    {h}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {r.rows.map((row) => (
                <tr key={row.id} className="border-b border-slate-100 last:border-0">
                  <td className="whitespace-nowrap px-3 py-2">{new Date(row.created_at).toLocaleString("ro-RO")}</td>
                  <td className="px-3 py-2">
                    <span className={`rounded px-1.5 py-0.5 text-xs ${ownEntry(KIND_CHIP, row.kind) ?? "bg-slate-100 text-slate-700"}`}>{row.kind_label}</span>
                  </td>
                  <td className="px-3 py-2">{row.recipient}</td>
                  <td className="px-3 py-2 font-mono">{row.plate_number || "—"}</td>
                  <td className={`px-3 py-2 ${row.status === "sent" ? "text-emerald-700" : "text-red-700"}`}>{row.status === "sent" ? "Trimis" : `Eșuat${row.error ? ` · ${row.error}` : ""}`}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      )}
    </div>
  );
}
