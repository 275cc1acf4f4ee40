"use client";

import { useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { ListTable } from "@/components/ui/list-table";
import { accountingApi, type PartnerKind } from "@/lib/api/accounting";
import { clientsApi } from "@/lib/api/clients";
import { suppliersApi } from "@/lib/api/suppliers";
import { localIsoDate, localYearStart } from "@/lib/sales/due-dates";
import { DateRangeFields, EmptyRow, Field, ServiceNote, cell, inputClass, numCell } from "../common";
import { WorksheetPage, useCompanyId } from "./shared";

type Partner = { id: number | string; name: string };

/** The partners of an answer that is either the list envelope or a plain list. */
export function partnerItems(answer: unknown): Partner[] {
  if (Array.isArray(answer)) return answer as Partner[];
  const items = (answer as { items?: unknown } | null | undefined)?.items;
  return Array.isArray(items) ? (items as Partner[]) : [];
}

export function PartnerStatementPage() {
  const companyId = useCompanyId();
  const [kind, setKind] = useState<PartnerKind>("client");
  const [partnerId, setPartnerId] = useState("");
  const [from, setFrom] = useState(() => localYearStart());
  const [to, setTo] = useState(() => localIsoDate());
  const partners = useQuery({
    queryKey: ["statement-partners", companyId, kind],
    queryFn: async (): Promise<Partner[]> => partnerItems(kind === "client" ? await clientsApi.list({ limit: 500 }) : await suppliersApi.list()),
    enabled: companyId !== null,
    staleTime: 60_000,
  });
  const statement = useQuery({
    queryKey: ["partner-statement", companyId, kind, partnerId, from, to],
    queryFn: () => accountingApi.partnerStatement(partnerId, from, to, kind),
    enabled: companyId !== null && partnerId !== "",
  });
  const data = statement.data;
  const sorted = [...(partners.data ?? [])].sort((a, b) => a.name.localeCompare(b.name, "ro"));

  return (
    <WorksheetPage
      title="Fișă partener"
      subtitle="Extras de cont: facturi și plăți cu sold rulant."
      companyId={companyId}
      controls={
        <>
          <Field label="Tip">
            <select
              value={kind}
              onChange={(e) => {
                setKind(e.target.value as PartnerKind);
                setPartnerId("");
              }}
              className={inputClass}
            >
              <option value="client">Client</option>
              <option value="supplier">Furnizor</option>
            </select>
          </Field>
          <Field label="Partener">
            <select value={partnerId} onChange={(e) => setPartnerId(e.target.value)} className={`${inputClass} min-w-56`}>
              <option value="">{kind === "client" ? "— Alege client —" : "— Alege furnizor —"}</option>
              {sorted.map((p) => (
                <option key={p.id} value={String(p.id)}>
                  {p.name}
                </option>
              ))}
            </select>
          </Field>
          <DateRangeFields from={from} to={to} onFrom={setFrom} onTo={setTo} />
        </>
      }
      reads={partnerId !== "" ? [partners, statement] : [partners]}
    >
      {partnerId === "" ? (
        <p className="text-sm text-slate-600">Alegeți un partener.</p>
      ) : data ? (
        <>
          <h2 className="text-base font-semibold text-slate-900">{data.partner}</h2>
          <ListTable headers={["Data", "Tip", "Document", "Debit", "Credit", "Sold"]}>
            {data.rows.length === 0 ? (
              <EmptyRow colSpan={6} text="Niciun document în perioadă." />
            ) : (
              <>
                {data.rows.map((r, i) => (
                  <tr key={`${r.document}-${i}`} data-testid="statement-row">
                    <td className={cell}>{r.date}</td>
                    <td className={cell}>{r.type}</td>
                    <td className={cell}>{r.document}</td>
                    <td className={numCell}>{r.debit}</td>
                    <td className={numCell}>{r.credit}</td>
                    <td className={numCell}>{r.balance}</td>
                  </tr>
                ))}
                <tr className="bg-slate-50 font-semibold">
                  <td className={cell} colSpan={3}>
                    Total / Sold
                  </td>
                  <td className={numCell}>{data.total_debit}</td>
                  <td className={numCell}>{data.total_credit}</td>
                  <td className={numCell}>{data.balance}</td>
                </tr>
              </>
            )}
          </ListTable>
          <ServiceNote note={data.note} />
        </>
      ) : null}
    </WorksheetPage>
  );
}
