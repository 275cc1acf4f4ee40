"use client";

import { useState, type ReactNode } from "react";
import { useQuery } from "@tanstack/react-query";
import { AccountingShell, cell, inputClass, numCell } from "@/components/accounting/common";
import { LoadingSpinner } from "@/components/layout/spinner";
import { ListTable } from "@/components/ui/list-table";
import { companyReportsApi, managementReportsApi } from "@/lib/api/reports";
import { formatAmount2 } from "@/lib/accounting/format";
import { useAuthStore } from "@/lib/auth/store";
import { barHeightPercent, daysOverdueTone, offerStatusLabels, PERIOD_PRESETS, presetPeriod, profitTone, vatRateText, type PeriodPreset } from "@/lib/reports/report-rules";
import { gateReads } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";

type ReportId =
  | "sinteza"
  | "creante"
  | "tva"
  | "top_clienti"
  | "top_produse"
  | "oferte"
  | "uninvoiced"
  | "unsent"
  | "no_uit"
  | "vehicle_profit"
  | "client_balances";

const COMPANY_TABS: ReadonlyArray<readonly [ReportId, string]> = [
  ["sinteza", "Sinteză vânzări"],
  ["creante", "Creanțe (aging)"],
  ["tva", "TVA colectată"],
  ["top_clienti", "Top clienți"],
  ["top_produse", "Top produse"],
  ["oferte", "Pâlnie oferte"],
];
const OPERATIONAL_TABS: ReadonlyArray<readonly [ReportId, string]> = [
  ["uninvoiced", "Curse nefacturate"],
  ["unsent", "Facturi netrimise e-Factura"],
  ["no_uit", "Transporturi fără UIT"],
  ["vehicle_profit", "Profit pe vehicul"],
  ["client_balances", "Sold clienți"],
];
const DATED: ReadonlySet<ReportId> = new Set(["sinteza", "tva", "top_clienti", "top_produse", "oferte"]);

const money = (v: number | string | null | undefined) => formatAmount2(v ?? 0);
const ron = (v: number | string | null | undefined) => `${money(v)} RON`;
// A rate the answer left out is shown as unknown, never as "undefined%".
const percent = (v: number | string | null | undefined) => (v === null || v === undefined ? "—" : `${v}%`);
const toneText = { red: "text-red-700", amber: "text-amber-700", green: "text-green-700" } as const;

function Nothing() {
  return <p className="py-6 text-center text-sm text-slate-500"> Nimic de raportat pentru selecția curentă.</p>;
}

function Card({ label, value, tone = "" }: { label: string; value: ReactNode; tone?: string }) {
  return (
    <div className="rounded-xl border border-slate-200 bg-white p-3">
      <div className="text-xs text-slate-500">{label}</div>
      <div className={`text-lg font-semibold tabular-nums ${tone}`}>{value}</div>
    </div>
  );
}

function Table({ headers, rows }: { headers: string[]; rows: ReactNode[] }) {
  return rows.length === 0 ? <Nothing /> : <ListTable headers={headers}>{rows}</ListTable>;
}

/** Eleven ready-made reports: six of the company over a period, five operational ones. */
export function ReportsPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [report, setReport] = useState<ReportId>("sinteza");
  const [preset, setPreset] = useState<PeriodPreset | null>("month");
  const [period, setPeriod] = useState(() => presetPeriod("month"));
  const { from, to } = period;
  const on = (id: ReportId) => companyId !== null && report === id;

  const sinteza = useQuery({ queryKey: ["rep-sinteza", from, to], queryFn: () => companyReportsApi.sinteza(from, to), enabled: on("sinteza") });
  const creante = useQuery({ queryKey: ["rep-creante"], queryFn: () => companyReportsApi.creante(), enabled: on("creante") });
  const tva = useQuery({ queryKey: ["rep-tva", from, to], queryFn: () => companyReportsApi.tva(from, to), enabled: on("tva") });
  const topCli = useQuery({ queryKey: ["rep-topcli", from, to], queryFn: () => companyReportsApi.topClienti(from, to), enabled: on("top_clienti") });
  const topProd = useQuery({ queryKey: ["rep-topprod", from, to], queryFn: () => companyReportsApi.topProduse(from, to), enabled: on("top_produse") });
  const oferte = useQuery({ queryKey: ["rep-oferte", from, to], queryFn: () => companyReportsApi.oferte(from, to), enabled: on("oferte") });
  const uninvoiced = useQuery({ queryKey: ["rep-uninvoiced", companyId], queryFn: () => managementReportsApi.uninvoicedTrips(), enabled: on("uninvoiced") });
  const unsent = useQuery({ queryKey: ["rep-unsent", companyId], queryFn: () => managementReportsApi.unsentEfactura(), enabled: on("unsent") });
  const noUit = useQuery({ queryKey: ["rep-nouit", companyId], queryFn: () => managementReportsApi.transportsWithoutUit(), enabled: on("no_uit") });
  const vprofit = useQuery({ queryKey: ["rep-vprofit", companyId], queryFn: () => managementReportsApi.vehicleProfit(), enabled: on("vehicle_profit") });
  const cbal = useQuery({ queryKey: ["rep-cbal", companyId], queryFn: () => managementReportsApi.clientBalances(), enabled: on("client_balances") });

  const title = "Rapoarte";
  const subtitle = "Vânzări, creanțe, TVA, top clienți/produse, conversie oferte — plus rapoarte operaționale.";
  if (companyId === null) {
    return (
      <AccountingShell title={title} subtitle={subtitle}>
        <p className="text-sm text-slate-600">Selectează o firmă.</p>
      </AccountingShell>
    );
  }

  const current = { sinteza, creante, tva, top_clienti: topCli, top_produse: topProd, oferte, uninvoiced, unsent, no_uit: noUit, vehicle_profit: vprofit, client_balances: cbal }[report];
  const tab = ([id, label]: readonly [ReportId, string]) => (
    <button
      key={id}
      type="button"
      role="tab"
      aria-selected={report === id}
      onClick={() => setReport(id)}
      className={`whitespace-nowrap rounded-md px-3 py-1.5 text-sm ${report === id ? "bg-slate-900 text-white" : "text-slate-600 hover:bg-slate-100"}`}
    >
      {label}
    </button>
  );

  const body = (): ReactNode => {
    switch (report) {
      case "sinteza": {
        const d = sinteza.data;
        if (!d) return <Nothing />;
        const nets = d.timeline.map((t) => t.net);
        return (
          <div className="space-y-4">
            <div className="grid grid-cols-2 gap-3 md:grid-cols-4">
              <Card label="Vânzări (fără TVA)" value={ron(d.net)} />
              <Card label="TVA colectată" value={ron(d.tva)} />
              <Card label="Total facturat" value={ron(d.gross)} />
              <Card label="Nr. facturi" value={d.nr_facturi} />
              <Card label="Încasat" value={ron(d.incasat)} tone="text-green-700" />
              <Card label="De încasat" value={ron(d.de_incasat)} tone="text-amber-700" />
              <Card label="Factură medie" value={ron(d.medie_factura)} />
            </div>
            {d.timeline.length > 0 ? (
              <div className="rounded-xl border border-slate-200 bg-white p-4">
                <h2 className="mb-2 text-sm font-semibold text-slate-800">Evoluție lunară (net)</h2>
                <div className="flex h-40 items-end gap-2">
                  {d.timeline.map((t) => (
                    <div key={t.month} className="flex h-full min-w-10 flex-1 flex-col items-center justify-end gap-1">
                      <div data-testid="sinteza-bar" className="w-full rounded-t bg-slate-700" style={{ height: `${barHeightPercent(t.net, nets)}%` }} title={`${money(t.net)} RON`} />
                      <span className="text-xs text-slate-500">{t.month.slice(0, 7)}</span>
                    </div>
                  ))}
                </div>
              </div>
            ) : null}
          </div>
        );
      }
      case "creante": {
        const d = creante.data;
        if (!d) return <Nothing />;
        return (
          <div className="space-y-4">
            <div className="grid grid-cols-2 gap-3 md:grid-cols-5">
              <Card label="0–30 zile" value={ron(d.buckets.b0_30)} />
              <Card label="31–60 zile" value={ron(d.buckets.b31_60)} tone="text-amber-700" />
              <Card label="61–90 zile" value={ron(d.buckets.b61_90)} tone="text-orange-700" />
              <Card label="> 90 zile" value={ron(d.buckets.b90p)} tone="text-red-700" />
              <Card label="Total de încasat" value={ron(d.total)} />
            </div>
            <Table
              headers={["Factură", "Client", "Scadență", "Zile întârziere", "Rest de plată"]}
              rows={d.rows.map((r) => {
                const tone = daysOverdueTone(r.days_overdue);
                return (
                  <tr key={r.document_number} data-testid="report-row">
                    <td className={cell}>{r.document_number}</td>
                    <td className={cell}>{r.client_name}</td>
                    <td className={cell}>{r.due_date}</td>
                    <td className={`${numCell} ${tone ? toneText[tone] : ""}`}>{r.days_overdue}</td>
                    <td className={numCell}>{money(r.rest)}</td>
                  </tr>
                );
              })}
            />
          </div>
        );
      }
      case "tva": {
        const d = tva.data;
        if (!d || d.rows.length === 0) return <Nothing />;
        return (
          <ListTable headers={["Cotă TVA", "Bază impozabilă", "TVA"]}>
            {d.rows.map((r) => (
              <tr key={String(r.vat_rate)} data-testid="report-row">
                <td className={cell}>{vatRateText(r.vat_rate)}</td>
                <td className={numCell}>{money(r.net)}</td>
                <td className={numCell}>{money(r.vat)}</td>
              </tr>
            ))}
            <tr className="bg-slate-50 font-semibold">
              <td className={cell}>Total</td>
              <td className={numCell}>{money(d.total_net)}</td>
              <td className={numCell}>{money(d.total_vat)}</td>
            </tr>
          </ListTable>
        );
      }
      case "top_clienti":
        return (
          <Table
            headers={["Client", "Facturi", "Total facturat"]}
            rows={(topCli.data ?? []).map((r, i) => (
              <tr key={i} data-testid="report-row">
                <td className={cell}>{r.client_name || "—"}</td>
                <td className={numCell}>{r.nr}</td>
                <td className={numCell}>{money(r.gross)}</td>
              </tr>
            ))}
          />
        );
      case "top_produse":
        return (
          <Table
            headers={["Produs / serviciu", "Cantitate", "Total facturat"]}
            rows={(topProd.data ?? []).map((r, i) => (
              <tr key={i} data-testid="report-row">
                <td className={cell}>{r.name}</td>
                <td className={numCell}>{money(r.qty)}</td>
                <td className={numCell}>{money(r.gross)}</td>
              </tr>
            ))}
          />
        );
      case "oferte": {
        const d = oferte.data;
        if (!d || Object.keys(d.by_status ?? {}).length === 0) return <Nothing />;
        return (
          <div className="space-y-4">
            <div className="grid grid-cols-2 gap-3 md:grid-cols-4">
              <Card label="Total oferte" value={d.total} />
              <Card label="Câștigate (vândute)" value={d.won} tone="text-green-700" />
              <Card label="Rată conversie" value={percent(d.conversion_rate)} />
              <Card label="Valoare ofertată" value={ron(d.total_value)} />
            </div>
            <ListTable headers={["Status", "Număr"]}>
              {Object.entries(d.by_status).map(([status, count]) => (
                <tr key={status} data-testid="report-row">
                  <td className={cell}>{ownEntry(offerStatusLabels, status) ?? status}</td>
                  <td className={numCell}>{count}</td>
                </tr>
              ))}
            </ListTable>
          </div>
        );
      }
      case "uninvoiced":
        return (
          <Table
            headers={["Cursă", "Client", "Destinație", "Preț"]}
            rows={(uninvoiced.data ?? []).map((r) => (
              <tr key={r.id} data-testid="report-row">
                <td className={cell}>{r.code}</td>
                <td className={cell}>{r.customer_name || "—"}</td>
                <td className={cell}>{r.dest_address || "—"}</td>
                <td className={numCell}>{money(r.agreed_price)}</td>
              </tr>
            ))}
          />
        );
      case "unsent":
        return (
          <Table
            headers={["Factură", "Client", "Data", "Total"]}
            rows={(unsent.data ?? []).map((r) => (
              <tr key={r.id} data-testid="report-row">
                <td className={cell}>{r.document_number}</td>
                <td className={cell}>{r.client_name}</td>
                <td className={cell}>{r.issue_date}</td>
                <td className={numCell}>{money(r.total)}</td>
              </tr>
            ))}
          />
        );
      case "no_uit":
        return (
          <Table
            headers={["Document", "Operațiune", "Status"]}
            rows={(noUit.data ?? []).map((r) => (
              <tr key={r.id} data-testid="report-row">
                <td className={cell}>{r.internal_number}</td>
                <td className={cell}>{r.operation_type}</td>
                <td className={cell}>{r.status}</td>
              </tr>
            ))}
          />
        );
      case "vehicle_profit":
        return (
          <Table
            headers={["Vehicul", "Venituri", "Costuri", "Profit", "Curse"]}
            rows={(vprofit.data ?? []).map((r) => (
              <tr key={r.vehicle_id} data-testid="report-row">
                <td className={cell}>{r.plate_number}</td>
                <td className={numCell}>{money(r.revenue)}</td>
                <td className={numCell}>{money(r.cost)}</td>
                <td className={`${numCell} ${toneText[profitTone(r.profit)]}`}>{money(r.profit)}</td>
                <td className={numCell}>{r.trips}</td>
              </tr>
            ))}
          />
        );
      case "client_balances":
        return (
          <Table
            headers={["Client", "De încasat"]}
            rows={(cbal.data ?? []).map((r) => (
              <tr key={r.client_id} data-testid="report-row">
                <td className={cell}>{r.client_name || "—"}</td>
                <td className={numCell}>{money(r.due)}</td>
              </tr>
            ))}
          />
        );
    }
  };

  return (
    <AccountingShell title={title} subtitle={subtitle}>
      <div role="tablist" aria-label="Rapoarte" className="flex flex-wrap items-center gap-1 rounded-lg bg-slate-50 p-1">
        {COMPANY_TABS.map(tab)}
        <span className="px-2 text-xs font-semibold uppercase text-slate-400">Operațional:</span>
        {OPERATIONAL_TABS.map(tab)}
      </div>
      {DATED.has(report) ? (
        <div className="flex flex-wrap items-center gap-2" data-testid="report-period">
          {PERIOD_PRESETS.map(([id, label]) => (
            <button
              key={id}
              type="button"
              aria-pressed={preset === id}
              onClick={() => {
                setPreset(id);
                setPeriod(presetPeriod(id));
              }}
              className={`rounded-full px-3 py-1 text-sm ${preset === id ? "bg-slate-900 text-white" : "border border-slate-300 bg-white text-slate-700"}`}
            >
              {label}
            </button>
          ))}
          <input
            type="date"
            aria-label="De la"
            value={from}
            onChange={(e) => {
              setPreset(null);
              setPeriod((p) => ({ ...p, from: e.target.value }));
            }}
            className={inputClass}
          />
          <span aria-hidden>→</span>
          <input
            type="date"
            aria-label="Până la"
            value={to}
            onChange={(e) => {
              setPreset(null);
              setPeriod((p) => ({ ...p, to: e.target.value }));
            }}
            className={inputClass}
          />
        </div>
      ) : null}
      {gateReads([current], { loading: <LoadingSpinner /> }) ?? body()}
    </AccountingShell>
  );
}
