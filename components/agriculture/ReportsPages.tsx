"use client";

import { useState } from "react";
import Link from "next/link";
import { useQuery } from "@tanstack/react-query";
import { AlertTriangle } from "lucide-react";
import { ListTable, DroppedFields, wideColumn } from "@/components/ui/list-table";
import { agriReportsApi, fieldWorksApi, weatherApi } from "@/lib/api/agriculture";
import { dashboardOperationLabel, formatQty, formatRon, safeDateAhead } from "@/lib/agriculture/display";
import { inputCategories } from "@/lib/agriculture/inputs";
import { AgriPageHeader, cellClass, EmptyRow, inputClass, Spinner, useCompanyId } from "./kit";
import { gateReads } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";

const dash = (value: string | null) => value ?? "—";
const qty1 = (v: number | null | undefined) => (v === null || v === undefined ? "—" : Number(v).toLocaleString("ro-RO", { minimumFractionDigits: 1, maximumFractionDigits: 1 }));

function useSummary() {
  const companyId = useCompanyId();
  return useQuery({ queryKey: ["agri-dashboard", companyId], queryFn: () => agriReportsApi.dashboard(), staleTime: 60_000, enabled: companyId !== null });
}

function Tile({ label, value, href }: { label: string; value: string; href?: string }) {
  const body = (
    <>
      <span className="block text-xs text-slate-500">{label}</span>
      <span className="mt-1 block text-xl font-semibold text-slate-900">{value}</span>
    </>
  );
  const box = "block rounded-xl border border-slate-200 bg-white p-4";
  return href ? (
    <Link href={href} className={`${box} hover:border-emerald-400`} data-testid="agri-tile">
      {body}
    </Link>
  ) : (
    <div className={box} data-testid="agri-tile">
      {body}
    </div>
  );
}

function Card({ title, href, linkText = "Vezi tot", children }: { title: string; href: string; linkText?: string; children: React.ReactNode }) {
  return (
    <section className="rounded-xl border border-slate-200 bg-white p-4">
      <div className="mb-2 flex items-center justify-between">
        <h2 className="text-sm font-semibold">{title}</h2>
        <Link href={href} className="text-xs text-emerald-700 hover:underline">
          {linkText}
        </Link>
      </div>
      {children}
    </section>
  );
}

export function AgriDashboardPage() {
  const companyId = useCompanyId();
  const summary = useSummary();
  const s = summary.data;
  const alerts = useQuery({ queryKey: ["agri-meteo-alerts", companyId], queryFn: () => weatherApi.alerts(), staleTime: 1_800_000, retry: false, enabled: companyId !== null });
  const recent = useQuery({ queryKey: ["agri-ops-recent", companyId], queryFn: () => fieldWorksApi.list({ limit: 6 }), enabled: companyId !== null });
  const costs = useQuery({ queryKey: ["agri-cycle-costs", companyId, ""], queryFn: () => agriReportsApi.cycleCosts(), staleTime: 60_000, enabled: companyId !== null });
  const v = (value: number | undefined, format: (n: number) => string = String) => (s && value !== undefined ? format(value) : null);
  const tiles: Array<[string, string | null, string]> = [
    ["Parcele active", v(s?.parcels_count), "/agricultura/parcele"],
    ["Suprafață totală", v(s?.total_area_ha, (n) => `${formatQty(n)} ha`), "/agricultura/parcele"],
    ["Campanii în lucru", v(s?.active_cycles), "/agricultura/culturi"],
    ["Lucrări planificate", v(s?.operations_planned), "/agricultura/lucrari"],
    ["Lucrări finalizate", v(s?.operations_done), "/agricultura/lucrari"],
    ["Inputuri sub stoc minim", v(s?.low_stock_inputs), "/agricultura/inputuri"],
    ["Cost total lucrări", v(s?.total_cost, formatRon), "/agricultura/costuri"],
    ["Cost inputuri consumate", v(s?.total_input_cost, formatRon), "/agricultura/inputuri"],
  ];
  return (
    <div className="space-y-4">
      <AgriPageHeader title="Agricultură — tablou de bord" subtitle="Suprafețe, campanii, lucrări, costuri, meteo — totul într-un loc." />
      {gateReads([summary], { loading: null })}
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
        {tiles.map(([label, value, href]) => (
          <Tile key={label} label={label} value={dash(value)} href={href} />
        ))}
      </div>
      <div className="grid gap-4 lg:grid-cols-3">
        <Card title="Alerte meteo" href="/agricultura/meteo">
          {gateReads([alerts], { loading: <p className="text-sm text-slate-500">Se verifică prognoza…</p> }) ??
            (!alerts.data?.length ? (
            <p className="text-sm text-slate-500">Nicio alertă meteo importantă pe parcele.</p>
          ) : (
            <ul className="space-y-1 text-sm">
              {alerts.data.slice(0, 6).map((row) => (
                <li key={row.parcel_id}>
                  <span className="font-medium">{row.parcel_name}:</span> {row.alerts.map((a) => a.message).join(" ")}
                </li>
              ))}
            </ul>
          ))}
        </Card>
        <Card title="Lucrări recente" href="/agricultura/lucrari">
          {gateReads([recent], { loading: null })}
          {recent.data && recent.data.items.length === 0 ? (
            <p className="text-sm text-slate-500">Nicio lucrare înregistrată.</p>
          ) : (
            <ul className="divide-y divide-slate-100 text-sm">
              {recent.data?.items.slice(0, 6).map((o) => (
                <li key={o.id} className="flex justify-between gap-2 py-1.5">
                  <span>
                    <span className="font-medium">{dashboardOperationLabel(o.operation_type)}</span>
                    <span className="block text-xs text-slate-500">
                      {o.parcel_name} · {o.done_date ?? o.planned_date ?? "—"}
                    </span>
                  </span>
                  <span className="whitespace-nowrap">{formatRon(o.total_cost)}</span>
                </li>
              ))}
            </ul>
          )}
        </Card>
        <Card title="Cost pe campanie" href="/agricultura/costuri">
          {gateReads([costs], { loading: null })}
          {costs.data && costs.data.length === 0 ? (
            <p className="text-sm text-slate-500">Nicio campanie de raportat.</p>
          ) : (
            <ul className="divide-y divide-slate-100 text-sm">
              {costs.data?.slice(0, 6).map((c) => (
                <li key={c.cycle_id} className="flex justify-between gap-2 py-1.5">
                  <span>
                    <span className="font-medium">{c.crop_name}</span>
                    <span className="block text-xs text-slate-500">
                      {c.parcel_name} · {c.season_year}
                      {c.cost_per_ha !== null ? ` · ${formatRon(c.cost_per_ha)}/ha` : ""}
                    </span>
                  </span>
                  <span className="whitespace-nowrap">{formatRon(c.total_cost)}</span>
                </li>
              ))}
            </ul>
          )}
        </Card>
      </div>
    </div>
  );
}

const REPORT_TABS = ["Cost campanii", "Inputuri/parcelă", "Registru tratamente", "Balanță NPK"] as const;

/** "Toți anii" and the last six years, the current one first. */
export function reportYears(now = new Date()): number[] {
  return Array.from({ length: 6 }, (_v, i) => now.getFullYear() - i);
}

function CycleCostsTab({ year }: { year: number | null }) {
  const companyId = useCompanyId();
  const q = useQuery({ queryKey: ["agri-cycle-costs", companyId, year], queryFn: () => agriReportsApi.cycleCosts(year), staleTime: 60_000 });
  const unread = gateReads([q], { loading: <Spinner /> });
  if (unread) return unread;
  return (
    <ListTable headers={["Cultură", "Parcelă", "An", "Suprafață (ha)", "Nr. lucrări", "Cost total", "Cost/ha", "Recoltă (kg)"]}>
      {!q.data?.length ? (
        <EmptyRow span={8}>Nicio campanie de raportat.</EmptyRow>
      ) : (
        q.data.map((c) => (
          <tr key={c.cycle_id} data-testid="cost-row">
            <td className={cellClass}>{c.crop_name}</td>
            <td className={cellClass}>{c.parcel_name}</td>
            <td className={cellClass}>{c.season_year}</td>
            <td className={cellClass}>{formatQty(c.area_ha, 4)}</td>
            <td className={cellClass}>{c.operations_count}</td>
            <td className={`${cellClass} whitespace-nowrap`}>{formatRon(c.total_cost)}</td>
            <td className={`${cellClass} whitespace-nowrap`}>{c.cost_per_ha === null ? "—" : formatRon(c.cost_per_ha)}</td>
            <td className={cellClass}>{formatQty(c.actual_yield_kg)}</td>
          </tr>
        ))
      )}
    </ListTable>
  );
}

function InputsByParcelTab({ year }: { year: number | null }) {
  const companyId = useCompanyId();
  const q = useQuery({ queryKey: ["agri-inputs-by-parcel", companyId, year], queryFn: () => agriReportsApi.inputsByParcel(year), staleTime: 60_000 });
  const unread = gateReads([q], { loading: <Spinner /> });
  if (unread) return unread;
  if (!q.data?.length) return <p className="text-sm text-slate-500">Niciun consum de inputuri înregistrat.</p>;
  return (
    <div className="space-y-4">
      {q.data.map((block) => (
        <section key={block.parcel_id} className="space-y-1">
          <h3 className="flex justify-between text-sm font-semibold">
            <span>{block.parcel_name}</span>
            <span>{formatRon(block.total_cost)}</span>
          </h3>
          <ListTable headers={["Input", "Categorie", "Cantitate", "Cost"]}>
            {block.lines.map((line, i) => (
              <tr key={`${line.input_name}-${i}`}>
                <td className={cellClass}>{line.input_name}</td>
                <td className={cellClass}>{ownEntry(inputCategories, line.category) ?? line.category}</td>
                <td className={cellClass}>
                  {formatQty(line.quantity, 3)} {line.unit}
                </td>
                <td className={cellClass}>{formatRon(line.cost)}</td>
              </tr>
            ))}
          </ListTable>
        </section>
      ))}
    </div>
  );
}

function TreatmentsTab({ year }: { year: number | null }) {
  const companyId = useCompanyId();
  const q = useQuery({ queryKey: ["agri-treatment-register", companyId, year], queryFn: () => agriReportsApi.treatmentRegister(year), staleTime: 60_000 });
  const unread = gateReads([q], { loading: <Spinner /> });
  if (unread) return unread;
  return (
    <ListTable headers={["Data", "Parcelă", "Cultură", "Produs", "Substanță activă", "Doză", "PHI (zile)", "Recoltare sigură din", "Operator"]} wideHeaders={["Substanță activă", "Operator", "Cultură"]}>
      {!q.data?.length ? (
        <EmptyRow span={9}>Niciun tratament fitosanitar înregistrat.</EmptyRow>
      ) : (
        q.data.map((t, i) => {
          const ahead = safeDateAhead(t.harvest_safe_date);
          return (
            <tr key={i} data-testid="treatment-row">
              <td className={`${cellClass} whitespace-nowrap`}>
                {t.date ?? "—"}
                <DroppedFields fields={[t.active_substance, t.crop_name, t.operator ? `Operator ${t.operator}` : null]} />
              </td>
              <td className={cellClass}>{t.parcel_name ?? "—"}</td>
              <td className={`${cellClass} ${wideColumn}`}>{t.crop_name ?? "—"}</td>
              <td className={cellClass}>{t.product ?? "—"}</td>
              <td className={`${cellClass} ${wideColumn}`}>{t.active_substance ?? "—"}</td>
              <td className={`${cellClass} whitespace-nowrap`}>{t.dose === null ? "—" : `${formatQty(t.dose, 3)} ${t.unit ?? ""}`.trim()}</td>
              <td className={cellClass}>{t.phi_days ?? "—"}</td>
              <td className={`${cellClass} whitespace-nowrap ${t.harvest_safe_date ? (ahead ? "font-semibold text-red-700" : "text-emerald-700") : ""}`} data-testid="safe-date" data-ahead={ahead ? "yes" : "no"}>
                {t.harvest_safe_date ? (
                  <>
                    {ahead ? <AlertTriangle className="mr-1 inline h-3.5 w-3.5" aria-hidden /> : null}
                    {t.harvest_safe_date}
                  </>
                ) : (
                  "—"
                )}
              </td>
              <td className={`${cellClass} ${wideColumn}`}>{t.operator ?? "—"}</td>
            </tr>
          );
        })
      )}
    </ListTable>
  );
}

function NpkTab({ year }: { year: number | null }) {
  const companyId = useCompanyId();
  const q = useQuery({ queryKey: ["agri-npk-by-parcel", companyId, year], queryFn: () => agriReportsApi.npkByParcel(year), staleTime: 60_000 });
  const unread = gateReads([q], { loading: <Spinner /> });
  if (unread) return unread;
  return (
    <ListTable headers={["Parcelă", "Suprafață (ha)", "N (kg)", "P (kg)", "K (kg)", "N/ha", "P/ha", "K/ha"]}>
      {!q.data?.length ? (
        <EmptyRow span={8}>Niciun îngrășământ aplicat (sau fără compoziție NPK).</EmptyRow>
      ) : (
        q.data.map((r) => (
          <tr key={r.parcel_name} data-testid="npk-row">
            <td className={cellClass}>{r.parcel_name}</td>
            <td className={cellClass}>{formatQty(r.area_ha, 4)}</td>
            <td className={cellClass}>{qty1(r.n_kg)}</td>
            <td className={cellClass}>{qty1(r.p_kg)}</td>
            <td className={cellClass}>{qty1(r.k_kg)}</td>
            <td className={cellClass}>{qty1(r.n_per_ha)}</td>
            <td className={cellClass}>{qty1(r.p_per_ha)}</td>
            <td className={cellClass}>{qty1(r.k_per_ha)}</td>
          </tr>
        ))
      )}
    </ListTable>
  );
}

export function AgriReportsPage() {
  const summary = useSummary();
  const s = summary.data;
  const [tab, setTab] = useState<(typeof REPORT_TABS)[number]>("Cost campanii");
  const [yearText, setYearText] = useState("");
  const year = yearText === "" ? null : Number(yearText);
  return (
    <div className="space-y-4">
      <AgriPageHeader title="Rapoarte" subtitle="Costuri, consum de inputuri pe câmp, tratamente și balanță nutrienți." />
      {gateReads([summary], { loading: null })}
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
        <Tile label="Cost total lucrări" value={s ? formatRon(s.total_cost) : "—"} />
        <Tile label="Cost inputuri" value={s ? formatRon(s.total_input_cost) : "—"} />
        <Tile label="Suprafață totală" value={s ? `${formatQty(s.total_area_ha)} ha` : "—"} />
        <Tile label="Campanii active" value={s ? String(s.active_cycles) : "—"} />
      </div>
      <div className="flex flex-wrap items-center justify-between gap-2 border-b border-slate-200">
        <div role="tablist" className="flex flex-wrap gap-1">
          {REPORT_TABS.map((t) => (
            <button key={t} type="button" role="tab" aria-selected={tab === t} className={`px-3 py-2 text-sm ${tab === t ? "border-b-2 border-emerald-700 font-semibold text-emerald-800" : "text-slate-600"}`} onClick={() => setTab(t)}>
              {t}
            </button>
          ))}
        </div>
        <select className={`${inputClass} mb-1 w-36`} aria-label="An" value={yearText} onChange={(e) => setYearText(e.target.value)}>
          <option value="">Toți anii</option>
          {reportYears().map((y) => (
            <option key={y} value={String(y)}>
              {y}
            </option>
          ))}
        </select>
      </div>
      {tab === "Cost campanii" ? <CycleCostsTab year={year} /> : tab === "Inputuri/parcelă" ? <InputsByParcelTab year={year} /> : tab === "Registru tratamente" ? <TreatmentsTab year={year} /> : <NpkTab year={year} />}
    </div>
  );
}
