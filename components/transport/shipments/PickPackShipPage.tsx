"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Box, CheckCircle2, Hand, Plus, Send, Trash2 } from "lucide-react";
import { StatusBadge } from "@/components/invoices/StatusBadge";
import { ListTable } from "@/components/ui/list-table";
import { saveAndTell, useSaveAction } from "@/components/ui/use-save-action";
import { buttonClass, cellClass, EmptyRow, Field, inputClass, PageHeader } from "@/components/purchases/page-parts";
import { productsApi } from "@/lib/api/products";
import { pickTasksApi, shipmentsApi, type PickTask } from "@/lib/api/shipments";
import { warehousesApi } from "@/lib/api/warehouses";
import { useAuthStore } from "@/lib/auth/store";
import { typedNumber } from "@/lib/transport/fleet";
import { pickStatusLabels, pickStatusTones } from "@/lib/transport/planning";
import { useTripPicker } from "../planning/trip-picker";
import { ReadFailureRow, failedRead, gateReads } from "@/components/ui/read-gate";
import { ownEntry } from "@/lib/format/own-key";

type Step = "pick" | "pack" | "ship";
const STEP_OF: Record<string, { step: Step; label: string; done: string; icon: typeof Hand } | undefined> = {
  pending: { step: "pick", label: " Culege", done: "Marfă culeasă.", icon: Hand },
  picked: { step: "pack", label: " Ambalează", done: "Marfă ambalată.", icon: Box },
  packed: { step: "ship", label: " Expediază", done: "Expediat — stoc descărcat.", icon: Send },
};

export function PickPackShipPage() {
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const queryClient = useQueryClient();
  const [shipmentId, setShipmentId] = useState("");
  const [task, setTask] = useState({ product_id: "", warehouse_id: "", quantity: "" });
  const [shipTrip, setShipTrip] = useState("");
  const steps = useSaveAction<number>();
  const { saving, runSave } = useSaveAction();
  const enabled = companyId !== null;
  const shipments = useQuery({ queryKey: ["transport-shipments-picker", companyId], queryFn: () => shipmentsApi.list({ limit: 200 }), enabled });
  const products = useQuery({ queryKey: ["products-picker", companyId], queryFn: () => productsApi.list({ kind: "goods", limit: 300 }), enabled });
  const warehouses = useQuery({ queryKey: ["warehouses-picker", companyId], queryFn: () => warehousesApi.list(), enabled });
  const trips = useTripPicker(companyId, 200);
  const sid = Number(shipmentId);
  const tasks = useQuery({ queryKey: ["transport-pick-tasks", companyId, shipmentId], queryFn: () => pickTasksApi.list(sid), enabled: enabled && shipmentId !== "" });
  const refresh = () => Promise.all([queryClient.invalidateQueries({ queryKey: ["transport-pick-tasks"] }), queryClient.invalidateQueries({ queryKey: ["transport-shipments"] })]);

  const add = () =>
    runSave(async (done) => {
      await pickTasksApi.create(sid, { product_id: Number(task.product_id), warehouse_id: Number(task.warehouse_id), quantity: typedNumber(task.quantity) });
      done("Sarcină de culegere adăugată.");
      setTask({ product_id: "", warehouse_id: "", quantity: "" });
      await refresh();
    }, "Eroare.");

  const advance = async (t: PickTask) => {
    const view = ownEntry(STEP_OF, t.status);
    if (!view) return;
    await steps.runSave(
      async (done) => {
        if (view.step === "pick") await pickTasksApi.pick(sid, t.id);
        else if (view.step === "pack") await pickTasksApi.pack(sid, t.id);
        else await pickTasksApi.ship(sid, t.id, shipTrip ? Number(shipTrip) : null);
        done(view.done);
        await refresh();
      },
      "Eroare.",
      undefined,
      t.id,
    );
  };
  const remove = async (t: PickTask) => {
    await saveAndTell(async () => {
      await pickTasksApi.remove(sid, t.id);
      await refresh();
    }, "Eroare.");
  };

  return (
    <div className="space-y-4">
      <PageHeader title="Pick · Pack · Ship" subtitle="Culege marfa din gestiune, ambaleaz-o pe expediție și expediaz-o pe o cursă. La expediere stocul se descarcă automat (mișcare de ieșire)." />
      {gateReads([shipments, products, warehouses, trips], { loading: null })}
      <Field label="Expediție" className="max-w-sm">
        <select className={inputClass} value={shipmentId} onChange={(e) => setShipmentId(e.target.value)}>
          <option value="">— alege expediția —</option>
          {shipments.data?.items.map((s) => (
            <option key={s.id} value={String(s.id)}>
              {s.code}
            </option>
          ))}
        </select>
      </Field>
      {shipmentId === "" ? (
        <p className="text-sm text-slate-500">Alege o expediție pentru a gestiona culegerea și expedierea mărfii.</p>
      ) : (
        <>
          <section className="space-y-2 rounded-xl border border-slate-200 bg-white p-4">
            <h2 className="font-semibold">Adaugă sarcină de culegere</h2>
            <div className="grid gap-2 sm:grid-cols-[1fr_1fr_8rem_auto] sm:items-end">
              <Field label="Produs">
                <select className={inputClass} value={task.product_id} onChange={(e) => setTask({ ...task, product_id: e.target.value })}>
                  <option value="">— produs —</option>
                  {products.data?.items.map((p) => (
                    <option key={p.id} value={String(p.id)}>
                      {p.code} · {p.name}
                    </option>
                  ))}
                </select>
              </Field>
              <Field label="Gestiune">
                <select className={inputClass} value={task.warehouse_id} onChange={(e) => setTask({ ...task, warehouse_id: e.target.value })}>
                  <option value="">— gestiune —</option>
                  {warehouses.data?.map((w) => (
                    <option key={w.id} value={String(w.id)}>
                      {w.code} · {w.name}
                    </option>
                  ))}
                </select>
              </Field>
              <Field label="Cantitate">
                <input type="number" className={inputClass} value={task.quantity} onChange={(e) => setTask({ ...task, quantity: e.target.value })} />
              </Field>
              <button type="button" className={buttonClass.primary} disabled={!task.product_id || !task.warehouse_id || !task.quantity || saving} onClick={() => void add()}>
                <Plus className="h-4 w-4" aria-hidden /> Adaugă
              </button>
            </div>
          </section>
          <Field label="Cursă la expediere (opțional)" className="max-w-sm">
            <select className={inputClass} value={shipTrip} onChange={(e) => setShipTrip(e.target.value)}>
              <option value="">— fără cursă —</option>
              {trips.data?.items.map((t) => (
                <option key={t.id} value={String(t.id)}>
                  {t.code}
                </option>
              ))}
            </select>
          </Field>
          <ListTable headers={["Produs", "Gestiune", "Cantitate", "Disponibil", "Stare", "Acțiuni"]}>
            {failedRead(tasks) ? (
              <ReadFailureRow span={6} read={tasks} />
            ) : tasks.data && tasks.data.length === 0 ? (
              <EmptyRow span={6}>Nicio sarcină de culegere. Adaugă prima.</EmptyRow>
            ) : (
              tasks.data?.map((t) => {
                const view = ownEntry(STEP_OF, t.status);
                const Icon = view?.icon;
                return (
                  <tr key={t.id} data-testid="pick-task">
                    <td className={cellClass}>
                      {t.product_code} · {t.product_name}
                    </td>
                    <td className={cellClass}>{t.warehouse_code}</td>
                    <td className={cellClass}>{t.quantity}</td>
                    <td className={cellClass}>{t.available_qty}</td>
                    <td className={cellClass}>
                      <StatusBadge tone={ownEntry(pickStatusTones, t.status) ?? "grey"}>{ownEntry(pickStatusLabels, t.status) ?? t.status}</StatusBadge>
                    </td>
                    <td className={cellClass}>
                      <div className="flex justify-end gap-1">
                        {view && Icon ? (
                          <button
                            type="button"
                            className={buttonClass.small}
                            // Shipping with the trips unread would send "no trip" for a trip the user could not pick.
                            disabled={steps.saving || (view.step === "ship" && trips.data === undefined)}
                            onClick={() => void advance(t)}
                          >
                            <Icon className="h-3.5 w-3.5" aria-hidden />
                            {view.label}
                          </button>
                        ) : null}
                        {t.status === "shipped" ? (
                          <span className="inline-flex items-center gap-1 text-xs text-emerald-700">
                            <CheckCircle2 className="h-3.5 w-3.5" aria-hidden /> Stoc descărcat
                          </span>
                        ) : (
                          <button type="button" className={buttonClass.danger} aria-label="Șterge sarcina" onClick={() => void remove(t)}>
                            <Trash2 className="h-3.5 w-3.5" aria-hidden />
                          </button>
                        )}
                      </div>
                    </td>
                  </tr>
                );
              })
            )}
          </ListTable>
        </>
      )}
    </div>
  );
}
