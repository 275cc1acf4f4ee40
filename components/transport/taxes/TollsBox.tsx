"use client";

import { useRef, useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { StatusBadge } from "@/components/invoices/StatusBadge";
import { ListTable } from "@/components/ui/list-table";
import { buttonClass, cellClass, EmptyRow, Field, inputClass, LoadError } from "@/components/purchases/page-parts";
import { tollsApi, type TollQuote } from "@/lib/api/transport-taxes";
import { useAuthStore } from "@/lib/auth/store";
import { money, tollTypeText, withoutPlatformVignettes } from "@/lib/transport/taxes";
import { invalidateKeys } from "../parts";
import { VehiclePlate, type FleetRead } from "./VehiclePlate";

import { awaitsLaterReads, ReadFailureRow, failedRead } from "@/components/ui/read-gate";
import { saveAndTell, type SaveWrite } from "@/components/ui/use-save-action";

export function TollsBox({ vehicles }: { vehicles: FleetRead }) {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const catalog = useQuery({ queryKey: ["tolls-catalog", companyId], queryFn: () => tollsApi.catalog(), enabled: companyId !== null, staleTime: 300_000 });
  const orders = useQuery({ queryKey: ["tolls-orders", companyId], queryFn: () => tollsApi.orders(), enabled: companyId !== null });
  const [countryCode, setCountryCode] = useState("");
  const [duration, setDuration] = useState("");
  const [vehicleId, setVehicleId] = useState("");
  const [plate, setPlate] = useState("");
  const [quote, setQuote] = useState<TollQuote | null>(null);
  const [working, setWorking] = useState(false);
  const busy = useRef(false);

  const countries = withoutPlatformVignettes(catalog.data?.countries ?? []);
  const country = countries.find((c) => c.country_code === countryCode);
  const picked = country?.durations.find((d) => d.code === duration);
  const hasVehicle = vehicleId !== "" || plate.trim() !== "";

  const run = async (work: SaveWrite) => {
    if (busy.current) return;
    busy.current = true;
    setWorking(true);
    await saveAndTell(work, "Eroare.");
    busy.current = false;
    setWorking(false);
  };
  const ask = () =>
    run(async (done) => {
      if (!country || !picked) return;
      setQuote(await tollsApi.quote(country.country_code, picked.code));
    });
  const buy = () =>
    run(async (done) => {
      if (!country || !picked || !hasVehicle) return;
      const body = vehicleId ? { country_code: country.country_code, duration_code: picked.code, vehicle_id: Number(vehicleId) } : { country_code: country.country_code, duration_code: picked.code, plate_number: plate };
      const order = await tollsApi.buy(body);
      done(`Emis: ${order.provider_ref}`);
      setQuote(null);
      await invalidateKeys(queryClient, ["tolls-orders", "transport-compliance"]);
    });

  const rows = withoutPlatformVignettes(orders.data ?? []);
  return (
    <section className="space-y-4 rounded-xl border border-slate-200 bg-white p-4" aria-label="Alte vignete și taxe de drum">
      <div>
        <h2 className="text-base font-semibold">Alte vignete și taxe de drum</h2>
        <p className="text-sm text-slate-600">Rovinietă RO, taxe EU/EETS și pass-uri.</p>
      </div>
      {catalog.isError ? <LoadError error={catalog.error} onRetry={() => catalog.refetch()} fallback="Eroare." /> : null}
      {catalog.data?.is_demo ? (
        <p className="rounded-md bg-amber-50 p-2 text-xs text-amber-800">
          Demo — emitere simulată pentru prezentare. La activare se conectează la providerul real (EETS pentru taxe de drum/pass-uri). Comision platformă inclus în preț: {catalog.data.markup_pct}%.
        </p>
      ) : null}
      <div className="flex flex-wrap gap-2">
        {countries.map((c) => (
          <button
            key={c.country_code}
            type="button"
            className={c.country_code === countryCode ? buttonClass.primary : buttonClass.secondary}
            aria-pressed={c.country_code === countryCode}
            onClick={() => {
              setCountryCode(c.country_code);
              setDuration(c.durations[0]?.code ?? "");
              setQuote(null);
            }}
          >
            {c.flag} {c.country} · {c.name}
          </button>
        ))}
      </div>
      <div className="grid gap-4 md:grid-cols-3">
        <Field label="2. Durată">
          <select
            className={inputClass}
            value={duration}
            onChange={(e) => {
              setDuration(e.target.value);
              setQuote(null);
            }}
          >
            {(country?.durations ?? []).map((d) => (
              <option key={d.code} value={d.code}>
                {d.label} — {money(d.total_price, country?.currency ?? "")}
              </option>
            ))}
          </select>
        </Field>
        <VehiclePlate
          label="3. Vehicul"
          vehicles={vehicles}
          vehicleId={vehicleId}
          plate={plate}
          onVehicle={(id) => {
            setVehicleId(id);
            setQuote(null);
          }}
          onPlate={(p) => {
            setPlate(p);
            setQuote(null);
          }}
        />
        <div className="space-y-1 rounded-lg bg-slate-50 p-3 text-sm" aria-label="Sumar comandă taxă">
          <h3 className="font-semibold">Sumar comandă</h3>
          {!country ? (
            <p className="text-slate-500">Alege o țară pentru a vedea prețul.</p>
          ) : !quote ? (
            <>
              <p>
                {country.flag} {country.country} · {picked?.label ?? ""}
              </p>
              <button type="button" className={buttonClass.secondary} disabled={!picked || working} onClick={() => void ask()}>
                {" "}
                Calculează prețul
              </button>
            </>
          ) : (
            <>
              <dl className="space-y-0.5">
                <div className="flex justify-between">
                  <dt>Preț bază</dt>
                  <dd>{money(quote.base_price, quote.currency)}</dd>
                </div>
                <div className="flex justify-between">
                  <dt>Comision platformă</dt>
                  <dd>{money(quote.markup_amount, quote.currency)}</dd>
                </div>
                <div className="flex justify-between font-semibold">
                  <dt>Total</dt>
                  <dd>{money(quote.total_price, quote.currency)}</dd>
                </div>
              </dl>
              <p className="text-xs text-slate-500">
                Valabil {quote.valid_from} → {quote.valid_until}
              </p>
              <button type="button" className={`${buttonClass.primary} w-full justify-center`} disabled={!picked || !hasVehicle || working || awaitsLaterReads([vehicles])} onClick={() => void buy()}>
                {" "}
                Plătește și emite
              </button>
              {hasVehicle ? null : <p className="text-xs text-amber-700">Alege vehicul sau introdu numărul.</p>}
            </>
          )}
        </div>
      </div>
      <section className="space-y-2">
        <h3 className="text-sm font-semibold">Comenzi vignete & taxe</h3>
        <ListTable headers={["Data", "Țară", "Tip", "Vehicul", "Cod emis", "Valabil până la", "Total", "Status"]}>
          {failedRead(orders) ? (
            <ReadFailureRow span={8} read={orders} />
          ) : orders.data && rows.length === 0 ? (
            <EmptyRow span={8}>Nicio comandă încă.</EmptyRow>
          ) : (
            rows.map((o) => (
              <tr key={o.id} data-testid="toll-order-row">
                <td className={cellClass}>{o.created_at.slice(0, 10)}</td>
                <td className={cellClass}>{o.country_code}</td>
                <td className={cellClass}>{tollTypeText(o.product_type, o.duration_label)}</td>
                <td className={cellClass}>{o.plate_number}</td>
                <td className={cellClass}>
                  {o.provider_ref}
                  {o.is_demo ? <span className="ml-1 rounded bg-amber-100 px-1 text-[10px] font-semibold text-amber-800">DEMO</span> : null}
                </td>
                <td className={cellClass}>{o.valid_until || "—"}</td>
                <td className={cellClass}>{money(o.total_price, o.currency)}</td>
                <td className={cellClass}>
                  <StatusBadge tone="green"> Emis</StatusBadge>
                </td>
              </tr>
            ))
          )}
        </ListTable>
      </section>
    </section>
  );
}
