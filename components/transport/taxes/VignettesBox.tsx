"use client";

import { useRef, useState } from "react";
import dynamic from "next/dynamic";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { toast } from "sonner";
import { StatusBadge } from "@/components/invoices/StatusBadge";
import { ListTable } from "@/components/ui/list-table";
import { buttonClass, cellClass, EmptyRow, Field, inputClass, LoadError } from "@/components/purchases/page-parts";
import { getApiBase } from "@/lib/api/api-base";
import { tenantVignettesApi, type VignetteOrderAnswer } from "@/lib/api/transport-taxes";
import { useAuthStore } from "@/lib/auth/store";
import { feesTotal, money, vignetteBadge, vignetteDocumentHref } from "@/lib/transport/taxes";
import { invalidateKeys } from "../parts";
import { VehiclePlate, type FleetRead } from "./VehiclePlate";
import { awaitsLaterReads } from "@/components/ui/read-gate";
import { saveAndTell } from "@/components/ui/use-save-action";

// The card provider's libraries load only when a purchase needs a card.
const CardPaymentForm = dynamic(() => import("@/components/portal/CardPaymentForm").then((m) => m.CardPaymentForm), {
  ssr: false,
  loading: () => <p className="text-sm text-slate-500">Se încarcă...</p>,
});

const PAID_TEXT = "Plată reușită — vinieta se emite.";

function VignetteOrders({ companyId }: { companyId: unknown }) {
  const orders = useQuery({ queryKey: ["vignette-tenant-orders", companyId], queryFn: () => tenantVignettesApi.orders(), enabled: companyId !== null });
  return (
    <section className="space-y-2">
      <h3 className="text-sm font-semibold">Comenzi viniete</h3>
      {orders.isError ? <LoadError error={orders.error} onRetry={() => orders.refetch()} fallback="Eroare." /> : null}
      <ListTable headers={["Data", "Țară", "Durată", "Vehicul", "Cod emis", "Valabil până la", "Total", "Status", "Document"]}>
        {orders.data && orders.data.length === 0 ? (
          <EmptyRow span={9}>Nicio vinietă cumpărată încă.</EmptyRow>
        ) : (
          orders.data?.map((o) => {
            const badge = vignetteBadge(o.status);
            const href = vignetteDocumentHref(o.document_url, getApiBase());
            return (
              <tr key={o.id} data-testid="vignette-order-row">
                <td className={cellClass}>{o.created_at.slice(0, 10)}</td>
                <td className={cellClass}>{o.country_code}</td>
                <td className={cellClass}>{o.duration_label}</td>
                <td className={cellClass}>{o.plate_number}</td>
                <td className={cellClass}>{o.provider_ref || "—"}</td>
                <td className={cellClass}>{o.valid_until || "—"}</td>
                <td className={cellClass}>{money(o.total_price, o.currency)}</td>
                <td className={cellClass}>
                  <StatusBadge tone={badge.tone}>{badge.label}</StatusBadge>
                </td>
                <td className={cellClass}>
                  {href ? (
                    <a href={href} target="_blank" rel="noopener noreferrer" className="text-indigo-600 hover:underline">
                      {" "}
                      PDF
                    </a>
                  ) : (
                    "—"
                  )}
                </td>
              </tr>
            );
          })
        )}
      </ListTable>
    </section>
  );
}

export function VignettesBox({ vehicles }: { vehicles: FleetRead }) {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const countries = useQuery({ queryKey: ["vignette-tenant-countries", companyId], queryFn: () => tenantVignettesApi.countries(), enabled: companyId !== null, staleTime: 300_000 });
  const [chosen, setChosen] = useState("");
  const [duration, setDuration] = useState("");
  const [vehicleId, setVehicleId] = useState("");
  const [typedPlate, setTypedPlate] = useState("");
  const [payment, setPayment] = useState<VignetteOrderAnswer | null>(null);
  const [buying, setBuying] = useState(false);
  const busy = useRef(false);

  const list = countries.data ?? [];
  const country = chosen || list[0]?.country_code || "";
  const catalog = useQuery({
    queryKey: ["vignette-tenant-catalog", companyId, country],
    queryFn: () => tenantVignettesApi.catalog(country),
    enabled: companyId !== null && country !== "",
    staleTime: 300_000,
  });
  const cat = catalog.data;
  const picked = cat?.durations.find((d) => d.code === duration);
  const plate = vehicleId ? (vehicles.data?.items.find((v) => String(v.id) === vehicleId)?.plate_number ?? "") : typedPlate.trim();

  const clearVehicle = () => {
    setVehicleId("");
    setTypedPlate("");
  };
  const reloadOrders = () => invalidateKeys(queryClient, ["vignette-tenant-orders", "transport-compliance"]);

  const buy = async () => {
    if (busy.current || !picked || !plate) return;
    busy.current = true;
    setBuying(true);
    await saveAndTell(async (done) => {
      const answer = await tenantVignettesApi.buy({ country_code: country, duration_code: picked.code, plate_number: plate });
      if (answer.needs_payment) {
        setPayment(answer);
      } else {
        done(answer.status === "emitted" ? "Vinietă emisă." : PAID_TEXT);
        clearVehicle();
      }
      await reloadOrders();
    }, "Eroare la cumpărare.");
    busy.current = false;
    setBuying(false);
  };

  if (countries.isPending && companyId !== null) return <p className="text-sm text-slate-500"> Se încarcă vinietele…</p>;
  if (countries.isError) return <LoadError error={countries.error} onRetry={() => countries.refetch()} fallback="Eroare." />;
  if (list.length === 0) return <p className="text-sm text-slate-500">Nicio vinietă activă momentan. Reîncearcă mai târziu.</p>;

  return (
    <section className="space-y-4 rounded-xl border border-slate-200 bg-white p-4" aria-label="Viniete">
      {list.length > 1 ? (
        <div className="flex flex-wrap gap-2">
          {list.map((c) => (
            <button
              key={c.country_code}
              type="button"
              className={c.country_code === country ? buttonClass.primary : buttonClass.secondary}
              aria-pressed={c.country_code === country}
              onClick={() => {
                setChosen(c.country_code);
                setDuration("");
                setPayment(null);
              }}
            >
              {c.flag} {c.country}
            </button>
          ))}
        </div>
      ) : null}
      {catalog.isError ? <LoadError error={catalog.error} onRetry={() => catalog.refetch()} fallback="Eroare." /> : null}
      {cat ? (
        <>
          <div>
            <h2 className="text-base font-semibold">
              {cat.flag || "🛣"} Viniete — emitere reală
            </h2>
            <p className="text-sm text-slate-600">
              Plată din contul LOM. Prețurile sunt cele din magazinul public de viniete.{" "}
              {cat.api_enabled ? "Emitere automată." : "Emitere asistată (câteva ore, primești PDF-ul pe email)."}
            </p>
            {cat.is_active ? null : <p className="mt-1 text-sm text-red-700">Vânzarea de viniete este momentan indisponibilă.</p>}
          </div>
          <div className="grid gap-4 md:grid-cols-3">
            <Field label="1. Durată">
              <select
                className={inputClass}
                value={duration}
                onChange={(e) => {
                  setDuration(e.target.value);
                  setPayment(null);
                }}
              >
                <option value="">— alege —</option>
                {cat.durations.map((d) => (
                  <option key={d.code} value={d.code}>
                    {d.label} — {money(d.total_price, cat.currency)}
                  </option>
                ))}
              </select>
            </Field>
            <VehiclePlate
              label="2. Vehicul"
              vehicles={vehicles}
              vehicleId={vehicleId}
              plate={typedPlate}
              onVehicle={(id) => {
                setVehicleId(id);
                setPayment(null);
              }}
              onPlate={(p) => {
                setTypedPlate(p);
                setPayment(null);
              }}
            />
            <div className="space-y-1 rounded-lg bg-slate-50 p-3 text-sm" aria-label="Sumar comandă">
              <h3 className="font-semibold">Sumar comandă</h3>
              {picked ? (
                <dl className="space-y-0.5">
                  <div className="flex justify-between">
                    <dt>Preț bază</dt>
                    <dd>{money(picked.base_price, cat.currency)}</dd>
                  </div>
                  <div className="flex justify-between">
                    <dt>Comision + procesare</dt>
                    <dd>{money(feesTotal(picked.service_fee, picked.stripe_fee), cat.currency)}</dd>
                  </div>
                  <div className="flex justify-between font-semibold">
                    <dt>Total</dt>
                    <dd>{money(picked.total_price, cat.currency)}</dd>
                  </div>
                </dl>
              ) : (
                <p className="text-slate-500">Alege durata pentru a vedea prețul.</p>
              )}
              <button type="button" className={`${buttonClass.primary} mt-2 w-full justify-center`} disabled={!country || !picked || !plate || !cat.is_active || buying || awaitsLaterReads([vehicles])} onClick={() => void buy()}>
                {" "}
                Plătește din contul LOM
              </button>
              {picked && !plate ? <p className="text-xs text-amber-700">Alege vehicul sau introdu numărul.</p> : null}
              <p className="text-xs text-slate-500">Se folosește cardul salvat al firmei; dacă nu există, apare formularul de plată.</p>
            </div>
          </div>
          {payment ? (
            <div className="space-y-2 rounded-lg border border-slate-200 p-3" data-testid="vignette-card-payment">
              <p className="text-sm">Plătește cu cardul pentru a emite vinieta:</p>
              <CardPaymentForm
                clientSecret={payment.client_secret}
                publishableKey={payment.publishable_key}
                submitLabel="Plătește și emite"
                onConfirm={(intentId) => tenantVignettesApi.confirm(payment.token, intentId)}
                onSuccess={() => {
                  toast.success(PAID_TEXT);
                  setPayment(null);
                  clearVehicle();
                  void reloadOrders();
                }}
              />
              <button type="button" className={buttonClass.secondary} onClick={() => setPayment(null)}>
                Anulează
              </button>
            </div>
          ) : null}
        </>
      ) : null}
      <VignetteOrders companyId={companyId} />
    </section>
  );
}
