"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Plus, Trash2 } from "lucide-react";
import { LaterReadFailure } from "@/components/ui/read-gate";
import { SideDrawer } from "@/components/ui/side-drawer";
import { startSave, useSaveAction } from "@/components/ui/use-save-action";
import { buttonClass, Field, inputClass } from "@/components/purchases/page-parts";
import { transportComplianceApi } from "@/lib/api/transport-compliance";
import { vehicleCostsApi, type Vehicle } from "@/lib/api/vehicles";
import { complianceDocBody, expenseBody, expenseCategoryLabels, typedNumber, vehicleDocTypeLabels } from "@/lib/transport/fleet";
import { TabStrip } from "../tab-strip";
import { ownEntry } from "@/lib/format/own-key";

type Tab = "summary" | "docs" | "expenses";

const emptyDoc = { compliance_type: "itp", valid_until: "", document_ref: "", cost: "0" };
const emptyExpense = { category: "insurance", amount: "", description: "", supplier_name: "", expense_date: "" };

function useDrawerRefresh(vehicleId: number) {
  const queryClient = useQueryClient();
  return () =>
    Promise.all([
      queryClient.invalidateQueries({ queryKey: ["vehicle-cost-summary", vehicleId] }),
      queryClient.invalidateQueries({ queryKey: ["vehicle-expenses", vehicleId] }),
      queryClient.invalidateQueries({ queryKey: ["vehicle-compliance", vehicleId] }),
      queryClient.invalidateQueries({ queryKey: ["transport-compliance"] }),
    ]);
}

function DocumentsTab({ vehicle }: { vehicle: Vehicle }) {
  const refresh = useDrawerRefresh(vehicle.id);
  const [row, setRow] = useState<typeof emptyDoc | null>(null);
  const { saving, runSave } = useSaveAction();
  const docs = useQuery({
    queryKey: ["vehicle-compliance", vehicle.id],
    queryFn: async () => (await transportComplianceApi.list()).filter((d) => d.vehicle_id === vehicle.id),
  });
  const save = () =>
    runSave(async (done) => {
      await vehicleCostsApi.addComplianceDoc(complianceDocBody(vehicle.id, row!));
      done("Document adăugat.");
      setRow(null);
      await refresh();
    }, "Eroare.");
  const remove = async (id: number) => {
    const outcome = startSave();
    try {
      await vehicleCostsApi.deleteComplianceDoc(id);
      outcome.settle();
      await refresh();
    } catch {
      // The list keeps the document; the next load shows the truth.
    }
  };
  return (
    <div className="space-y-2">
      <div className="flex items-center justify-between">
        <p className="text-xs text-slate-500">ITP, RCA, CASCO, rovinietă...</p>
        <button type="button" className={buttonClass.small} onClick={() => setRow(emptyDoc)}>
          <Plus className="h-3.5 w-3.5" aria-hidden /> Adaugă
        </button>
      </div>
      {row ? (
        <div className="grid gap-2 rounded-md border border-slate-200 p-2 sm:grid-cols-2">
          <Field label="Tip document">
            <select className={inputClass} value={row.compliance_type} onChange={(e) => setRow({ ...row, compliance_type: e.target.value })}>
              {Object.entries(vehicleDocTypeLabels).map(([key, label]) => (
                <option key={key} value={key}>
                  {label}
                </option>
              ))}
            </select>
          </Field>
          <Field label="Valabil până la *">
            <input type="date" className={inputClass} value={row.valid_until} onChange={(e) => setRow({ ...row, valid_until: e.target.value })} />
          </Field>
          <Field label="Nr. document">
            <input className={inputClass} value={row.document_ref} onChange={(e) => setRow({ ...row, document_ref: e.target.value })} />
          </Field>
          <Field label="Cost (RON)">
            <input type="number" className={inputClass} value={row.cost} onChange={(e) => setRow({ ...row, cost: e.target.value })} />
          </Field>
          <button type="button" className={buttonClass.primary} disabled={!row.valid_until || saving} onClick={() => void save()}>
            Salvează
          </button>
        </div>
      ) : null}
      <LaterReadFailure read={docs} />
      {docs.data && docs.data.length === 0 ? <p className="text-sm text-slate-500">Niciun document. Adaugă ITP/RCA.</p> : null}
      <ul className="divide-y divide-slate-100">
        {docs.data?.map((d) => (
          <li key={d.id} className="flex items-center justify-between gap-2 py-2 text-sm" data-testid="drawer-document">
            <div>
              <p className="font-medium">{ownEntry(vehicleDocTypeLabels, d.compliance_type) ?? d.compliance_type}</p>
              <p className="text-xs text-slate-500">
                până la {d.valid_until} ({d.days_left}z)
              </p>
            </div>
            <button type="button" className={buttonClass.danger} aria-label="Șterge documentul" onClick={() => void remove(d.id)}>
              <Trash2 className="h-3.5 w-3.5" aria-hidden />
            </button>
          </li>
        ))}
      </ul>
    </div>
  );
}

function ExpensesTab({ vehicle }: { vehicle: Vehicle }) {
  const refresh = useDrawerRefresh(vehicle.id);
  const [row, setRow] = useState<typeof emptyExpense | null>(null);
  const { saving, runSave } = useSaveAction();
  const expenses = useQuery({ queryKey: ["vehicle-expenses", vehicle.id], queryFn: () => vehicleCostsApi.expenses(vehicle.id) });
  const save = () =>
    runSave(async (done) => {
      await vehicleCostsApi.addExpense(expenseBody(vehicle.id, row!));
      done("Cheltuială adăugată.");
      setRow(null);
      await refresh();
    }, "Eroare.");
  const remove = async (id: number) => {
    const outcome = startSave();
    try {
      await vehicleCostsApi.deleteExpense(id);
      outcome.settle();
      await refresh();
    } catch {
      // As with documents: nothing of its own on failure.
    }
  };
  return (
    <div className="space-y-2">
      <div className="flex items-center justify-between">
        <p className="text-xs text-slate-500">Asigurări, taxe, leasing, reparații, amenzi...</p>
        <button type="button" className={buttonClass.small} onClick={() => setRow(emptyExpense)}>
          <Plus className="h-3.5 w-3.5" aria-hidden /> Adaugă
        </button>
      </div>
      {row ? (
        <div className="grid gap-2 rounded-md border border-slate-200 p-2 sm:grid-cols-2">
          <Field label="Categorie">
            <select className={inputClass} value={row.category} onChange={(e) => setRow({ ...row, category: e.target.value })}>
              {Object.entries(expenseCategoryLabels).map(([key, label]) => (
                <option key={key} value={key}>
                  {label}
                </option>
              ))}
            </select>
          </Field>
          <Field label="Sumă (RON)">
            <input type="number" className={inputClass} value={row.amount} onChange={(e) => setRow({ ...row, amount: e.target.value })} />
          </Field>
          <Field label="Descriere">
            <input className={inputClass} value={row.description} onChange={(e) => setRow({ ...row, description: e.target.value })} />
          </Field>
          <Field label="Furnizor">
            <input className={inputClass} value={row.supplier_name} onChange={(e) => setRow({ ...row, supplier_name: e.target.value })} />
          </Field>
          <Field label="Data">
            <input type="date" className={inputClass} value={row.expense_date} onChange={(e) => setRow({ ...row, expense_date: e.target.value })} />
          </Field>
          <button type="button" className={buttonClass.primary} disabled={typedNumber(row.amount) === 0 || saving} onClick={() => void save()}>
            Salvează
          </button>
        </div>
      ) : null}
      <LaterReadFailure read={expenses} />
      {expenses.data && expenses.data.length === 0 ? <p className="text-sm text-slate-500">Nicio cheltuială. Adaugă asigurare/taxe.</p> : null}
      <ul className="divide-y divide-slate-100">
        {expenses.data?.map((e) => (
          <li key={e.id} className="flex items-center justify-between gap-2 py-2 text-sm" data-testid="drawer-expense">
            <div>
              <p className="font-medium">{ownEntry(expenseCategoryLabels, e.category) ?? e.category}</p>
              {e.description ? <p className="text-slate-600">{e.description}</p> : null}
              <p className="text-xs text-slate-500">
                {e.supplier_name ? `${e.expense_date} · ${e.supplier_name}` : e.expense_date}
              </p>
            </div>
            <span className="whitespace-nowrap">
              {e.amount} {e.currency}
            </span>
            <button type="button" className={buttonClass.danger} aria-label="Șterge cheltuiala" onClick={() => void remove(e.id)}>
              <Trash2 className="h-3.5 w-3.5" aria-hidden />
            </button>
          </li>
        ))}
      </ul>
    </div>
  );
}

function DrawerBody({ vehicle }: { vehicle: Vehicle }) {
  const [tab, setTab] = useState<Tab>("summary");
  const summary = useQuery({ queryKey: ["vehicle-cost-summary", vehicle.id], queryFn: () => vehicleCostsApi.summary(vehicle.id, 12) });
  const s = summary.data;
  const tabs: Array<[Tab, string]> = [
    ["summary", "Sumar"],
    ["docs", "Documente"],
    ["expenses", "Cheltuieli"],
  ];
  return (
    <div className="space-y-4">
      {s ? (
        <section className="space-y-2 rounded-md bg-slate-50 p-3 text-sm" data-testid="cost-summary">
          <div className="grid grid-cols-2 gap-2">
            <div>
              <p className="text-xs text-slate-500">Cost total (12 luni)</p>
              <p className="text-lg font-semibold">
                {s.grand_total} {s.currency}
              </p>
            </div>
            <div>
              <p className="text-xs text-slate-500">Cost / km</p>
              <p className="text-lg font-semibold">{s.cost_per_km ? `${s.cost_per_km} ${s.currency}` : "—"}</p>
            </div>
          </div>
          {s.by_category.length === 0 ? <p className="text-slate-500">Niciun cost încă.</p> : null}
          <ul>
            {s.by_category.map((c) => (
              <li key={c.label} className="flex justify-between">
                <span>{c.label}</span>
                <span>
                  {c.amount} {s.currency}
                </span>
              </li>
            ))}
          </ul>
          <p className="text-xs text-slate-500">Distanță în perioadă: {s.distance_km} km</p>
        </section>
      ) : (
        <LaterReadFailure read={summary} className="" />
      )}
      <TabStrip tabs={tabs} value={tab} onChange={setTab} />
      {tab === "summary" ? (
        <p className="text-sm text-slate-600">
          Sumarul de mai sus combină cheltuielile, mentenanța, documentele (ITP/RCA/...) și costurile curselor (combustibil real din CAN). Adaugă documente și cheltuieli din celelalte tab-uri.
        </p>
      ) : null}
      {tab === "docs" ? <DocumentsTab vehicle={vehicle} /> : null}
      {tab === "expenses" ? <ExpensesTab vehicle={vehicle} /> : null}
    </div>
  );
}

export function VehicleCostsDrawer({ vehicle, onClose }: { vehicle: Vehicle | null; onClose: () => void }) {
  return (
    <SideDrawer open={vehicle !== null} onClose={onClose} title={`Costuri vehicul · ${vehicle?.plate_number ?? ""}`} description="Control total al cheltuielilor (ultimele 12 luni)">
      {vehicle ? <DrawerBody vehicle={vehicle} /> : null}
    </SideDrawer>
  );
}
